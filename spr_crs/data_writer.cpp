// Writing the text data files: the layout is documented line by line in docs/engine.md ("Keys of
// spr_crs.tmp"); the library's positional reader and the report depend on it, so it changes only with it.
#include "data_writer.h"

#include "materials.h"
#include "result_layout.h"
#include "torsion_mechanics.h"

#include "cp1251.h"
#include "whole_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace spr::engine {
namespace {

// "Другой материал" in Windows-1251.
constexpr std::string_view kOtherMaterialCp1251 = "\xC4\xF0\xF3\xE3\xEE\xE9 \xEC\xE0\xF2\xE5\xF0\xE8\xE0\xEB";

// The shortest text that reads back as the same double, in plain decimals (300000, not 3e+05) unless the
// value is far from any spring figure; 0 for a value that is not a number.
std::string Exact(double x) {
  if (!std::isfinite(x)) return "0";
  if (x == 0.0) return "0";  // also for -0
  const double magnitude = std::fabs(x);
  const auto format = magnitude >= 1e-6 && magnitude < 1e15 ? std::chars_format::fixed : std::chars_format::scientific;
  std::array<char, 64> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, format);
  return ec == std::errc() ? std::string(buffer.data(), end) : "0";
}

// An integer entry of the positional layout must stay within the range the reader accepts.
double IntegerSafe(double x) { return std::isfinite(x) ? std::clamp(x, -2e9, 2e9) : 0.0; }

// A result rounded for the report, with a decimal point.
std::string Fixed(double x, int decimals) {
  if (!std::isfinite(x)) return "0";
  std::array<char, 400> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "0";
  std::string text(buffer.data(), end);
  if (text.find_first_not_of("-0.") == std::string::npos) return "0";  // no "-0.000"
  return text;
}

std::string Whole(long long x) { return std::to_string(x); }

// A name on one line: control characters (a CR or LF would split the line) become blanks.
std::string NameText(const ShortString& name) {
  std::string text(name.bytes());
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

// The catalogue identity of the block, when it is one (letters and digits); empty otherwise.
std::string IdentityText(const EngineBlock& in) {
  if (in.materialIdLength > kBlockIdCapacity) return {};
  std::string id(in.materialId, in.materialIdLength);
  for (const char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return {};
  return id;
}

// The input fields a record restores: from the engine's block, or rebuilt from the record's own figures
// when the record was not made by this engine (an empty or foreign block).
EngineBlock InputEcho(const EngineResult& r) {
  if (r.Block.magic == kEngineMagic && r.Block.layout == kEngineLayout) return r.Block;
  EngineBlock b{};
  b.clearance = r.HookGap;
  b.wireDiameter = r.WireDiameter;
  b.outerDiameter = r.OuterDiameter;
  b.workAngle = r.TwistAngle2 - r.TwistAngle1;
  b.workTurns = r.Turns;
  b.endurance = r.Endurance;
  b.torqueM1 = r.TorqueM1;
  b.torqueM2 = r.TorqueM2;
  b.addTurns = r.AddTurns;
  const double fraction = r.TurnsFraction;
  b.figurePosition = std::isfinite(fraction) ? 1 + static_cast<int>(std::lround(std::fmod(fraction, 1.0) * 4.0)) % 4 : 1;
  b.angleIndex = -1;
  b.otherMaterial = r.MaterialName.bytes() == kOtherMaterialCp1251 ? 1 : 0;
  return b;
}

// Figures of the sheet that the record gives only in parts.
struct SheetFigures {
  double index = 0, arbor = 0, utilisation = 0;
  double amplitude = 0, mean = 0, fatigueStrength = 0, amplitudeAllowed = 0;
  double bodyPerDiameter = 0;
  std::string standard, condition;  // Windows-1251
};

double Ratio(double x, double y) { return std::isfinite(x) && std::isfinite(y) && y > 0 ? x / y : 0.0; }

SheetFigures SheetFiguresOf(const EngineResult& r, const EngineBlock& in) {
  SheetFigures f;
  f.index = Ratio(r.MeanDiameter, r.WireDiameter);
  // An arbor must stay clear of the coils wound up to the largest angle: about 0.9 of that inner diameter.
  f.arbor = r.InnerDiameter3 > 0 ? kArborShare * r.InnerDiameter3 : 0.0;
  f.utilisation = Ratio(r.Stress3, r.PermissibleStress);
  f.amplitude = (r.Stress2 - r.Stress1) / 2.0;
  f.mean = (r.Stress2 + r.Stress1) / 2.0;
  if (in.fatigueChecked != 0) {
    f.fatigueStrength = r.FatigueStrength;
    // Along the load line (the same ratio of amplitude to mean) the Goodman line allows S times the amplitude.
    f.amplitudeAllowed = r.SafetyFatigue * f.amplitude;
  }
  f.bodyPerDiameter = Ratio(r.AssemblyLength, r.OuterDiameter);
  // A list material always has the table's standard, also in a record another engine made (its block
  // rebuilt, no table flag): a reader of the file takes the material's standard from here alone.
  if (const Material* m = in.otherMaterial == 0 ? FindMaterial(cp1251::toUtf8(r.MaterialName.bytes())) : nullptr) {
    f.standard = cp1251::fromUtf8(m->standard);
    f.condition = cp1251::fromUtf8(m->condition);
  }
  for (double* x : {&f.index, &f.arbor, &f.utilisation, &f.amplitude, &f.mean, &f.fatigueStrength,
                    &f.amplitudeAllowed, &f.bodyPerDiameter})
    if (!std::isfinite(*x)) *x = 0.0;
  return f;
}

}  // namespace

std::string FormatSpringData(const SpringResult& spring, std::int32_t calcKind) {
  if (calcKind != kCalcDesign && calcKind != kCalcVerify) return {};
  const EngineResult r = ToEngine(spring);
  if (!std::isfinite(r.WireDiameter) || r.WireDiameter <= 0.0001) return {};
  const EngineBlock in = InputEcho(r);

  std::string text;
  text.reserve(2048);
  auto line = [&](std::string_view key, const std::string& value) {
    text.append(key).append(" ").append(value).append("\r\n");
  };
  line("typCalc", Whole(calcKind));
  line("Rm", Fixed(r.TensileStrength, 1));                  // entry 1
  line("AllowStress", Exact(r.AllowStress));                // 2
  line("OtherAllowStress", Exact(r.OtherAllowStress));      // 3
  line("Sigma3", Fixed(r.Stress3, 1));                      // 4
  line("AllowStress2", Exact(r.AllowStress2));              // 5
  line("SigmaZul", Fixed(r.PermissibleStress, 1));          // 6
  line("Density", Exact(r.Density));                        // 7
  line("ShearModulus", Exact(r.ShearModulus));              // 8
  line("ElasticModulus", Exact(r.ElasticModulus));          // 9
  line("PoissonRatio", Exact(r.PoissonRatio));              // 10
  line("SpringClass", Whole(r.SpringClass));                // 11
  line("SpringGrade", Whole(r.SpringGrade));                // 12
  line("SafetyFatigue", Fixed(IntegerSafe(r.SafetyFatigue), 2));         // 13
  line("Clearance", Exact(in.clearance));                   // 14
  line("Pitch", Exact(in.pitch));                           // 15
  line("WireDiameter", Exact(in.wireDiameter));             // 16
  line("OuterDiameter", Exact(in.outerDiameter));           // 17
  line("WorkAngle", Exact(in.workAngle));                   // 18
  line("WireLength", Fixed(IntegerSafe(r.Length), 3));                   // 19
  line("Endurance", Exact(in.endurance));                   // 20
  line("q", Fixed(r.Correction, 4));                        // 21
  line("AngleIndex", Whole(in.angleIndex));                 // 22
  line("TorqueM1Copy", Exact(in.torqueM1Copy));             // 23
  line("TorqueM1", Exact(in.torqueM1));                     // 24
  line("TorqueM2", Exact(in.torqueM2));                     // 25
  line("TorqueMax", Exact(in.torqueMax));                   // 26
  line("Rate", Fixed(r.Rate, 4));                           // 27
  line("d", Fixed(r.WireDiameter, 3));                      // 28
  line("n", Fixed(r.Turns, 3));                             // 29
  line("M3", Fixed(r.TorqueM3, 3));                         // skipped by the positional reader
  line("AngleMax", Exact(in.angleMax));                     // 30
  line("WorkTurns", Exact(in.workTurns));                   // 31
  line("AddTurns", Exact(in.addTurns));                     // 32
  line("TurnsChange", Exact(in.turnsChange));               // 33
  line("M2", Fixed(r.TorqueM2, 3));                         // 34
  line("Alpha1", Fixed(r.TwistAngle1, 3));                  // 35
  line("Alpha2", Fixed(r.TwistAngle2, 3));                  // 36
  // The report lets a non-empty "InpMat_Spring" line answer for the material as well, the later line
  // winning: for a list material that line stays empty, or a name the engineer once typed for
  // "Другой материал" would stand on the sheet in place of the material computed with.
  const bool userMaterial = in.otherMaterial != 0;
  line("Mat_Spring", userMaterial ? std::string(kOtherMaterialCp1251) : NameText(r.MaterialName));  // 37
  line("InpMat_Spring", userMaterial ? NameText(r.OtherMaterialName) : std::string());             // 38
  line("OtherMaterial", Whole(in.otherMaterial));           // 39
  line("FigurePosition", Whole(in.figurePosition));         // 40
  line("Alpha3", Fixed(r.TwistAngle3, 3));
  line("Sigma2", Fixed(r.Stress2, 1));
  line("Dm", Fixed(r.MeanDiameter, 3));
  line("Di3", Fixed(r.InnerDiameter3, 3));
  line("L0", Fixed(r.AssemblyLength, 3));
  line("Mass", Fixed(r.Mass, 5));
  line("Sigma1", Fixed(r.Stress1, 1));  // 49
  // The calculation sheet's further figures (lines 50..63); the positional reader never gets here.
  const SheetFigures sheet = SheetFiguresOf(r, in);
  line("CoilGap", Fixed(r.HookGap, 3));
  line("CoilPitch", Fixed(r.WireDiameter + r.HookGap, 3));
  line("Index", Fixed(sheet.index, 3));
  line("Di0", Fixed(r.OuterDiameter - 2.0 * r.WireDiameter, 3));
  line("Arbor", Fixed(sheet.arbor, 3));
  line("Utilisation", Fixed(sheet.utilisation, 3));
  line("SigmaAmp", Fixed(sheet.amplitude, 1));
  line("SigmaMean", Fixed(sheet.mean, 1));
  line("FatigueStrength", Fixed(sheet.fatigueStrength, 1));
  line("SigmaAmpAllowed", Fixed(sheet.amplitudeAllowed, 1));
  line("BodyPerD", Fixed(sheet.bodyPerDiameter, 2));
  line("MassGrams", Fixed(r.Mass * 1000.0, 3));
  line("MatStandard", sheet.standard);
  line("MatCondition", sheet.condition);
  // 64: the catalogue material's identity, read back by the library's reader of user files.
  line("MaterialId", IdentityText(in));
  line("#", "#");  // 65: the end of the entries
  return text;
}

bool WriteFileReplacing(const std::string& path, const std::string& content) {
  if (path.empty() || content.empty()) return false;
  // The caller has asked the user about a read-only file; a device or FIFO under the name is never replaced.
  return static_cast<bool>(WriteWholeFile(path, content, /*replaceReadOnly=*/true));
}

}  // namespace spr::engine
