// The engine's text data files: the line layout the report and the positional reader rely on, and the
// round trip design -> file -> Input -> design that gives the same file again.
#include "cp1251.h"
#include "data_file.h"
#include "data_writer.h"
#include "engine_fixture.h"
#include "materials.h"
#include "result_layout.h"
#include "spring_calc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace spr::engine {
namespace {

using spr::testing::DesignInput;
using spr::testing::PointNumber;
using spr::testing::StandardDiameters;
using spr::testing::VerifyInput;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "spring-engine-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

std::string Key(const std::string& line) { return line.substr(0, line.find(' ')); }
std::string Value(const std::string& line) { return line.substr(line.find(' ') + 1); }

// The value the report finds for a key: the last line with it among the first 64, up to a "#" value.
std::string ReportValue(const std::string& text, const std::string& key) {
  std::string found;
  int count = 0;
  for (const std::string& line : Lines(text)) {
    if (++count > 64) break;
    if (Key(line) == key) found = Value(line);
    if (Value(line) == "#") break;
  }
  return found;
}

// The material the report's sheet names (without the appended wire diameter), by the report's own rules:
// in the first 64 lines a "Mat_Spring" line answers unless it is "Другой материал" spelt with its blank
// (then without the blank), and an "InpMat_Spring" line that is neither empty nor "Другой материал"
// answers as well; a later answer replaces an earlier one.
std::string ReportMaterial(const std::string& text) {
  const std::string other = cp1251::fromUtf8("Другой материал");
  std::string found;
  int count = 0;
  for (const std::string& line : Lines(text)) {
    if (++count > 64) break;
    const std::string key = Key(line), value = line.find(' ') == std::string::npos ? "" : Value(line);
    if (key == "InpMat_Spring" && !value.empty() && value != other) found = value;
    if (key == "Mat_Spring") found = value == other ? cp1251::fromUtf8("Другойматериал") : value;
    if (value == "#") break;
  }
  return cp1251::toUtf8(found);
}

SpringInput FullDesignInput() {
  SpringInput in = DesignInput();
  in.FigurePosition = 3;
  in.FigureIndex = 2;
  in.FigureTurns = 0.5;
  in.AddTurns = 0.5;
  in.SpringGrade = 1;
  in.Endurance = 300000;
  in.TorqueM1 = 150.25;
  in.Clearance = 0.1;
  in.AngleIndex = 1;
  in.WireDiameter = 1.6;        // left by a user variant
  in.WorkTurns = 8.5;
  in.EngineValue936 = 1.7;
  in.EngineValue984 = 620.5;
  in.EngineValue1016 = 140;
  in.OtherMaterialName.assign("Другой материал");
  return in;
}

std::string Format(const SpringInput& in) {
  const DesignOutcome out = Design(in, StandardDiameters(), 20);
  EXPECT_EQ(out.code, kDesignOk);
  if (out.springs.empty()) return {};
  return FormatSpringData(MakeResult(out.springs.front(), in, kCalcDesign, out.code, 0), kCalcDesign);
}

TEST(EngineDataFile, LayoutOfTheLines) {
  const std::string text = Format(FullDesignInput());
  const std::vector<std::string> lines = Lines(text);
  const std::vector<std::string> keys = {
      "typCalc", "Rm", "AllowStress", "OtherAllowStress", "Sigma3", "AllowStress2", "SigmaZul", "Density",
      "ShearModulus", "ElasticModulus", "PoissonRatio", "SpringClass", "SpringGrade", "SafetyFatigue",
      "Clearance", "Pitch", "WireDiameter", "OuterDiameter", "WorkAngle", "WireLength", "Endurance", "q",
      "AngleIndex", "TorqueM1Copy", "TorqueM1", "TorqueM2", "TorqueMax", "Rate", "d", "n", "M3", "AngleMax",
      "WorkTurns", "AddTurns", "TurnsChange", "M2", "Alpha1", "Alpha2", "Mat_Spring", "InpMat_Spring",
      "OtherMaterial", "FigurePosition", "Alpha3", "Sigma2", "Dm", "Di3", "L0", "Mass", "Sigma1",
      "CoilGap", "CoilPitch", "Index", "Di0", "Arbor", "Utilisation", "SigmaAmp", "SigmaMean", "FatigueStrength",
      "SigmaAmpAllowed", "BodyPerD", "MassGrams", "MatStandard", "MatCondition", "MaterialId", "#"};
  ASSERT_EQ(lines.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(Key(lines[i]), keys[i]) << "line " << i + 1;
  EXPECT_EQ(lines.front(), "typCalc 1001");
  EXPECT_EQ(lines[20], "Endurance 300000");
  EXPECT_EQ(lines[10], "PoissonRatio 0.3121019108280254");
  EXPECT_EQ(lines.back(), "# #");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // Windows-1251 at the file boundary: "Проволока Б-2".
  EXPECT_EQ(Value(lines[38]), "\xCF\xF0\xEE\xE2\xEE\xEB\xEE\xEA\xE0 \xC1-2");
  // Every value is a plain number with a point, or a name.
  for (std::size_t i = 1; i < lines.size() - 1; ++i) {
    if (i == 38 || i == 39 || i == 61 || i == 62) continue;  // the names, the standard and the condition
    const std::string v = Value(lines[i]);
    EXPECT_EQ(v.find_first_not_of("-0123456789.e+"), std::string::npos) << lines[i];
  }
}

// The sheet's further figures: close-wound pitch and gap, the index, the inner diameters and the arbor, the
// utilisation, the fatigue stresses and the material's standard, each agreeing with the spring's figures.
TEST(EngineDataFile, SheetFiguresAgreeWithTheSpring) {
  SpringInput in = FullDesignInput();
  in.MaterialName.assign("65Г");
  in.SpringGrade = 1;
  in.Endurance = 1e5;
  const DesignOutcome out = Design(in, StandardDiameters(), 20);
  ASSERT_EQ(out.code, kDesignOk);
  const SpringFigures& f = out.springs.front();
  const std::string text = FormatSpringData(MakeResult(f, in, kCalcDesign, 0, 0), kCalcDesign);
  const auto number = [&](const char* key) { return PointNumber(ReportValue(text, key)); };
  EXPECT_EQ(number("CoilGap"), 0);
  EXPECT_NEAR(number("CoilPitch"), f.d, 5e-4);
  EXPECT_NEAR(number("Index"), f.w, 5e-4);
  EXPECT_NEAR(number("Di0"), f.D - 2 * f.d, 5e-4);
  EXPECT_NEAR(number("Arbor"), 0.9 * f.di3, 5e-4);
  EXPECT_NEAR(number("Utilisation"), f.sigma3 / f.sigmaZul, 5e-4);
  EXPECT_LE(number("Utilisation"), 1.0);
  EXPECT_NEAR(number("SigmaAmp"), (f.sigma2 - f.sigma1) / 2, 0.05);
  EXPECT_NEAR(number("SigmaMean"), (f.sigma2 + f.sigma1) / 2, 0.05);
  EXPECT_NEAR(number("FatigueStrength"), f.fatigueStrength, 0.05);
  EXPECT_NEAR(number("SigmaAmpAllowed"), f.safetyFatigue * (f.sigma2 - f.sigma1) / 2, 0.05);
  EXPECT_NEAR(number("BodyPerD"), f.l0 / f.D, 5e-3);
  EXPECT_NEAR(number("MassGrams"), f.mass * 1000, 5e-4);
  EXPECT_EQ(cp1251::toUtf8(ReportValue(text, "MatStandard")), "ГОСТ 14959-79");
  EXPECT_EQ(cp1251::toUtf8(ReportValue(text, "MatCondition")), "закалка и отпуск после навивки");
}

TEST(EngineDataFile, ReportFindsTheFiguresOfTheSpring) {
  const SpringInput in = FullDesignInput();
  const DesignOutcome out = Design(in, StandardDiameters(), 20);
  ASSERT_EQ(out.code, kDesignOk);
  const SpringFigures& f = out.springs.front();
  const std::string text = FormatSpringData(MakeResult(f, in, kCalcDesign, 0, 0), kCalcDesign);
  EXPECT_DOUBLE_EQ(PointNumber(ReportValue(text, "d")), f.d);
  EXPECT_NEAR(PointNumber(ReportValue(text, "n")), f.n, 5e-4);
  EXPECT_NEAR(PointNumber(ReportValue(text, "M3")), f.m3, 5e-4);
  EXPECT_NEAR(PointNumber(ReportValue(text, "Alpha3")), f.alpha3, 5e-4);
  EXPECT_NEAR(PointNumber(ReportValue(text, "Sigma3")), f.sigma3, 0.05);
  EXPECT_NEAR(PointNumber(ReportValue(text, "SigmaZul")), f.sigmaZul, 0.05);
  EXPECT_NEAR(PointNumber(ReportValue(text, "L0")), f.l0, 5e-4);
  EXPECT_NEAR(PointNumber(ReportValue(text, "Mass")), f.mass, 5e-6);
  EXPECT_NEAR(PointNumber(ReportValue(text, "SafetyFatigue")), f.safetyFatigue, 5e-3);
  EXPECT_EQ(ReportValue(text, "InpMat_Spring"), "");
}

// The sheet names the material computed with. A name typed once for "Другой материал" stays in
// OtherMaterialName after the engineer picks a list material again; it must not reach the report then.
TEST(EngineDataFile, ReportNamesTheMaterialComputedWith) {
  struct Case {
    const char* what;
    std::uint8_t otherMaterial;
    const char* materialName;
    const char* line39;
    const char* line40;
    const char* sheet;
  };
  const Case cases[] = {
      {"list material after a user material", 0, "60С2А", "60С2А", "", "60С2А"},
      {"user material", 1, "Другой материал", "Другой материал", "EN 10270-1 DM", "EN 10270-1 DM"},
      // The Material page writes the typed name into MaterialName too; line 39 still says which kind it is.
      {"user material, name in MaterialName", 1, "EN 10270-1 DM", "Другой материал", "EN 10270-1 DM",
       "EN 10270-1 DM"},
  };
  for (const Case& c : cases) {
    SpringInput in = DesignInput();
    in.OtherMaterial = c.otherMaterial;
    in.MaterialName.assign(c.materialName);
    in.OtherMaterialName.assign("EN 10270-1 DM");
    const std::string text = Format(in);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 65u) << c.what;
    EXPECT_EQ(lines[38], "Mat_Spring " + cp1251::fromUtf8(c.line39)) << c.what;
    EXPECT_EQ(lines[39], "InpMat_Spring " + cp1251::fromUtf8(c.line40)) << c.what;
    EXPECT_EQ(ReportMaterial(text), c.sheet) << c.what;
  }
}

void ExpectSameEnteredFields(const SpringInput& a, const SpringInput& b) {
  EXPECT_EQ(a.AllowStress, b.AllowStress);
  EXPECT_EQ(a.OtherAllowStress, b.OtherAllowStress);
  EXPECT_EQ(a.AllowStress2, b.AllowStress2);
  EXPECT_EQ(a.SpringClass, b.SpringClass);
  EXPECT_EQ(a.SpringGrade, b.SpringGrade);
  EXPECT_EQ(a.Clearance, b.Clearance);
  EXPECT_EQ(a.EngineValue936, b.EngineValue936);
  EXPECT_EQ(a.WireDiameter, b.WireDiameter);
  EXPECT_EQ(a.OuterDiameter, b.OuterDiameter);
  EXPECT_EQ(a.WorkAngle, b.WorkAngle);
  EXPECT_EQ(a.Endurance, b.Endurance);
  EXPECT_EQ(a.AngleIndex, b.AngleIndex);
  EXPECT_EQ(a.EngineValue960, b.EngineValue960);
  EXPECT_EQ(a.TorqueM1, b.TorqueM1);
  EXPECT_EQ(a.TorqueM2, b.TorqueM2);
  EXPECT_EQ(a.EngineValue984, b.EngineValue984);
  EXPECT_EQ(a.EngineValue1016, b.EngineValue1016);
  EXPECT_EQ(a.WorkTurns, b.WorkTurns);
  EXPECT_EQ(a.AddTurns, b.AddTurns);
  EXPECT_EQ(a.EngineValue1408, b.EngineValue1408);
  EXPECT_EQ(a.MaterialName.text(), b.MaterialName.text());
  // The user-defined material's own name comes back only while that material is chosen: for a list
  // material its line stays empty (see ReportNamesTheMaterialComputedWith).
  EXPECT_EQ(a.OtherMaterial != 0 ? a.OtherMaterialName.text() : std::string(), b.OtherMaterialName.text());
  EXPECT_EQ(a.OtherMaterial, b.OtherMaterial);
  EXPECT_EQ(a.FigurePosition, b.FigurePosition);
}

TEST(EngineDataFile, RoundTripRestoresTheInputAndGivesTheSameFileAgain) {
  TempFolder folder;
  const SpringInput original = FullDesignInput();
  const std::string first = Format(original);
  const std::string name = folder.path() + "spring.dat_crs";
  ASSERT_TRUE(WriteFileReplacing(name, first));
  EXPECT_EQ(ReadCalcKind(name), kCalcDesign);

  SpringInput back{};
  ASSERT_TRUE(fnNamPathR(name, DataFileMode::File, back));
  ExpectSameEnteredFields(original, back);
  // The material constants are the table's, the values the calculation used.
  EXPECT_EQ(back.ElasticModulus, kSteelElasticModulus);
  EXPECT_EQ(back.ShearModulus, kSteelShearModulus);
  EXPECT_EQ(back.Density, kSteelDensity);

  // What the pages set besides, then the same design again: the same spring, the same file.
  back.CalcKindCopy = kCalcDesign;
  back.KindCode = kTorsionKindCode;
  back.FigureIndex = back.FigurePosition - 1;
  EXPECT_EQ(Format(back), first);
}

TEST(EngineDataFile, UserMaterialKeepsTheInputsConstants) {
  SpringInput in = FullDesignInput();
  in.OtherMaterial = 1;
  in.MaterialName.assign("Другой материал");
  in.OtherMaterialName.assign("Сталь 12Х18Н10Т");
  in.ElasticModulus = 185000.5;
  in.ShearModulus = 71000;
  in.Density = 7900.25;
  in.PoissonRatio = in.ElasticModulus / (2 * in.ShearModulus) - 1;
  TempFolder folder;
  const std::string name = folder.path() + "own.dat_crs";
  ASSERT_TRUE(WriteFileReplacing(name, Format(in)));
  SpringInput back{};
  ASSERT_TRUE(fnNamPathR(name, DataFileMode::File, back));
  ExpectSameEnteredFields(in, back);
  EXPECT_EQ(back.ElasticModulus, in.ElasticModulus);
  EXPECT_EQ(back.ShearModulus, in.ShearModulus);
  EXPECT_EQ(back.Density, in.Density);
  EXPECT_EQ(back.PoissonRatio, in.PoissonRatio);
}

TEST(EngineDataFile, VerificationFile) {
  SpringInput in = VerifyInput();
  in.SpringClass = 2;
  in.MaterialName.assign("Проволока Б-1");
  in.EngineValue1408 = 0.5;
  const CheckOutcome out = Verify(in);
  ASSERT_EQ(out.code, kVerifyOk);
  const std::string text = FormatSpringData(MakeResult(out.spring, in, kCalcVerify, 0, 0), kCalcVerify);
  EXPECT_EQ(Lines(text).front(), "typCalc 1002");
  EXPECT_EQ(ReportValue(text, "n"), "6.500");
  EXPECT_EQ(ReportValue(text, "WorkTurns"), "6");
  EXPECT_EQ(ReportValue(text, "TurnsChange"), "0.5");
}

TEST(EngineDataFile, RecordsThatDescribeNoSpringOrAForeignOne) {
  EXPECT_TRUE(FormatSpringData(SpringResult{}, kCalcDesign).empty());
  const DesignOutcome out = Design(DesignInput(), StandardDiameters(), 20);
  ASSERT_EQ(out.code, kDesignOk);
  SpringResult record = MakeResult(out.springs.front(), DesignInput(), kCalcDesign, 0, 0);
  EXPECT_TRUE(FormatSpringData(record, 1003).empty());
  // A record whose engine bytes are gone (a block of another make) still gives the spring's own figures.
  std::memset(record.Engine88, 0, sizeof record.Engine88);
  record.MaterialName.assign("Проволока\r\nБ-2");
  const std::string text = FormatSpringData(record, kCalcDesign);
  ASSERT_EQ(Lines(text).size(), 65u);
  EXPECT_DOUBLE_EQ(PointNumber(ReportValue(text, "WireDiameter")), record.WireDiameter);
  EXPECT_DOUBLE_EQ(PointNumber(ReportValue(text, "WorkTurns")), record.Turns);
  EXPECT_EQ(ReportValue(text, "Mat_Spring").find_first_of("\r\n"), std::string::npos);
}

// A reader takes a material's standard from the file alone: a list material has it whoever made the record,
// a material from the input (its block naming no table) never has one.
TEST(EngineDataFile, StandardOfAListMaterialAlsoInAForeignRecord) {
  const DesignOutcome out = Design(DesignInput(), StandardDiameters(), 20);
  ASSERT_EQ(out.code, kDesignOk);
  SpringResult record = MakeResult(out.springs.front(), DesignInput(), kCalcDesign, 0, 0);
  std::memset(record.Engine88, 0, sizeof record.Engine88);
  const std::pair<const char*, const char*> cases[] = {
      {"Проволока Б-1", "ГОСТ 9389-75, класс 1"}, {"60С2А", "ГОСТ 14959-79"}, {"Другой материал", ""}, {"БрБ2", ""}};
  for (const auto& [name, standard] : cases) {
    record.MaterialName.assign(name);
    const std::string text = FormatSpringData(record, kCalcDesign);
    EXPECT_EQ(cp1251::toUtf8(ReportValue(text, "MatStandard")), standard) << name;
    EXPECT_EQ(ReportValue(text, "MatCondition").empty(), *standard == '\0') << name;
  }
}

TEST(EngineDataFile, ReplacingLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string name = folder.path() + "spr_crs.tmp";
  ASSERT_TRUE(WriteFileReplacing(name, "old\r\n"));
  ASSERT_TRUE(WriteFileReplacing(name, "new\r\n"));
  std::ifstream file(name, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  EXPECT_FALSE(WriteFileReplacing(folder.path() + "missing/x.dat_crs", "x"));
  EXPECT_FALSE(WriteFileReplacing(name, ""));
}

}  // namespace
}  // namespace spr::engine
