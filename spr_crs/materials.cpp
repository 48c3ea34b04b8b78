// Material data of the steels the spring class page offers. Sources per row; see docs/engine.md, which
// names the table of each value and marks the values that no source at hand confirms.
#include "materials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "cp1251.h"
#include "engine_abi.h"

namespace spr::engine {
namespace {

// ГОСТ 9389-75, table of mechanical properties: tensile strength of carbon spring wire by diameter, the
// lower bound of the band, for class 1 and for classes 2 and 2А (one column). Rows 1.00 .. 4.00 mm (class 1)
// and 1.00 .. 3.60 mm (classes 2, 2А) as the standard lists them; the wires are rated only there.
constexpr std::array kWireClass1{
    StrengthPoint{1.00, 2450}, StrengthPoint{1.10, 2400}, StrengthPoint{1.20, 2350}, StrengthPoint{1.30, 2300},
    StrengthPoint{1.40, 2260}, StrengthPoint{1.50, 2210}, StrengthPoint{1.60, 2160}, StrengthPoint{1.70, 2060},
    StrengthPoint{1.80, 2060}, StrengthPoint{1.90, 2010}, StrengthPoint{2.00, 2010}, StrengthPoint{2.10, 1960},
    StrengthPoint{2.20, 1910}, StrengthPoint{2.30, 1910}, StrengthPoint{2.50, 1810}, StrengthPoint{2.80, 1770},
    StrengthPoint{3.00, 1720}, StrengthPoint{3.20, 1720}, StrengthPoint{3.50, 1670}, StrengthPoint{3.60, 1670},
    StrengthPoint{4.00, 1620},
};
constexpr std::array kWireClass2{
    StrengthPoint{1.00, 2060}, StrengthPoint{1.10, 2010}, StrengthPoint{1.20, 1960}, StrengthPoint{1.30, 1960},
    StrengthPoint{1.40, 1960}, StrengthPoint{1.50, 1860}, StrengthPoint{1.60, 1860}, StrengthPoint{1.70, 1770},
    StrengthPoint{1.80, 1770}, StrengthPoint{1.90, 1770}, StrengthPoint{2.00, 1770}, StrengthPoint{2.10, 1720},
    StrengthPoint{2.20, 1670}, StrengthPoint{2.30, 1670}, StrengthPoint{2.50, 1620}, StrengthPoint{2.80, 1620},
    StrengthPoint{3.00, 1620}, StrengthPoint{3.20, 1520}, StrengthPoint{3.50, 1520}, StrengthPoint{3.60, 1520},
};

constexpr std::string_view kCarbonWire = "ГОСТ 9389-75, таблица механических свойств";
constexpr std::string_view kColdDrawn = kColdDrawnCondition;
constexpr std::string_view kHardened = "закалка и отпуск после навивки";
constexpr std::string_view kSteelSamples = "ГОСТ 14959-79, термически обработанные образцы, не менее";
constexpr std::string_view kNotConfirmed = "ГОСТ 14959-79, не подтверждено источником";

// Hardened and tempered spring steels (ГОСТ 14959-79): from 0.5 mm, the smallest alloy spring wire of
// ГОСТ 14963-78, up to 50 mm, the largest bar of the diameter table (no standard at hand bounds it).
constexpr double kSteelMin = 0.5;
constexpr double kSteelMax = 50.0;

constexpr Material Steel(std::string_view name, double rm, std::string_view source) {
  return Material{name, "ГОСТ 14959-79", kHardened, {}, rm, 0.0, kSteelMin, kSteelMax, source,
                  FatigueRow::AlloyHardened};
}

const std::array kMaterials{
    Material{"Проволока Б-1", "ГОСТ 9389-75, класс 1", kColdDrawn, kWireClass1, 0.0, 0.0, 0.14, 4.00, kCarbonWire,
             FatigueRow::ColdDrawnCarbon},
    Material{"Проволока Б-2", "ГОСТ 9389-75, класс 2", kColdDrawn, kWireClass2, 0.0, 0.0, 0.14, 3.60, kCarbonWire,
             FatigueRow::ColdDrawnCarbon},
    Material{"Проволока Б-2А-П", "ГОСТ 9389-75, класс 2А, повышенной точности", kColdDrawn, kWireClass2, 0.0, 0.0,
             0.14, 3.60, kCarbonWire, FatigueRow::ColdDrawnCarbon},
    // Valve spring wire: Shigley's fit of chrome-vanadium wire ASTM A231 (Table 10-4, 0.8 .. 11.1 mm); the
    // values of ГОСТ 1071-81 itself are not confirmed by a source at hand.
    Material{"51ХФА-Ш", "ГОСТ 1071-81", "термически обработанная", {}, 2005.0, 0.168, 0.80, 11.1,
             "Shigley Table 10-4, A231 (ГОСТ 1071-81 не подтверждено источником)", FatigueRow::AlloyHardened},
    Steel("60С2А", 1570.0, kNotConfirmed),
    Steel("65С2ВА", 1860.0, kNotConfirmed),
    Steel("70С3А", 1670.0, kNotConfirmed),
    Steel("51ХФА", 1325.0, kNotConfirmed),
    Steel("65Г", 980.0, kSteelSamples),
    // The grade-4 list: "60C2ХА" and "60C2ХФА" are spelt with a Latin capital C, as the list spells them.
    Steel("60C2ХА", 1470.0, kNotConfirmed),
    Steel("60C2ХФА", 1860.0, kNotConfirmed),
    Steel("60С2", 1270.0, kNotConfirmed),
};

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

double InterpolatedStrength(std::span<const StrengthPoint> table, double d) {
  // 2.0 read from a file may be 2.0000000000000004: it is the row of 2.0, not a wire between rows.
  constexpr double kSlack = 1e-9;
  if (d <= table.front().diameter + kSlack) return table.front().rm;
  if (d >= table.back().diameter - kSlack) return table.back().rm;
  const auto upper = std::upper_bound(table.begin(), table.end(), d + kSlack,
                                      [](double x, const StrengthPoint& p) { return x < p.diameter; });
  const StrengthPoint& b = *upper;
  const StrengthPoint& a = *(upper - 1);
  if (d <= a.diameter + kSlack) return a.rm;
  // A wire between two rows belongs to the band of the thicker one ("a < d <= b" in the wire standards'
  // tables); the lower of the two values keeps to the safe side wherever a table is not falling. A line
  // between the rows would lie above a falling, convex table.
  return std::min(a.rm, b.rm);
}

const Material* FindMaterial(std::string_view utf8Name) {
  const std::string_view name = Trimmed(utf8Name);
  const auto it = std::find_if(kMaterials.begin(), kMaterials.end(),
                               [&](const Material& m) { return m.name == name; });
  return it == kMaterials.end() ? nullptr : &*it;
}

const Material* FindMaterialCp1251(std::string_view cp1251Name) {
  // The table's names in the records' code page, made once.
  static const std::array<std::string, kMaterials.size()> names = [] {
    std::array<std::string, kMaterials.size()> encoded;
    for (std::size_t i = 0; i < kMaterials.size(); ++i) encoded[i] = cp1251::fromUtf8(kMaterials[i].name);
    return encoded;
  }();
  const std::string_view name = Trimmed(cp1251Name);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return &kMaterials[i];
  return nullptr;
}

double TensileStrength(const Material& material, double wire) {
  if (!material.strengthTable.empty()) return InterpolatedStrength(material.strengthTable, wire);
  if (material.strengthM <= 0.0) return material.strengthA;
  return material.strengthA / std::pow(std::max(wire, material.minDiameter), material.strengthM);
}

bool DiameterInRange(const Material& material, double wire) {
  constexpr double kSlack = 1e-9;  // 3.6 read from a table may be 3.6000000000000001
  return wire >= material.minDiameter - kSlack && wire <= material.maxDiameter + kSlack;
}

}  // namespace spr::engine
