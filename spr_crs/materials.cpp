// Material data of the steels the spring class page offers. Sources per row; see docs/engine.md.
#include "materials.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace spr::engine {
namespace {

// Cold-drawn wires: Rm = A / d^m, the fit of minimum tensile strength over diameter of Shigley's Mechanical
// Engineering Design (9th ed.), Table 10-4, for the wire type of the same kind:
//   music wire (ASTM A228)        A = 2211 MPa, m = 0.145, 0.10 .. 6.5 mm   -> carbon wire of class 1
//   hard-drawn wire (ASTM A227)   A = 1783 MPa, m = 0.190, 0.7 .. 12.7 mm   -> carbon wire of class 2, 2A
//   chrome-vanadium (ASTM A231)   A = 2005 MPa, m = 0.168, 0.8 .. 11.1 mm   -> 51ХФА valve spring wire
// Below the fit's range the value at its lower end is taken (the fit would keep rising).
// Hardened and tempered spring steels: minimum tensile strength of heat-treated samples, ГОСТ 14959-79.
constexpr std::array kMaterials{
    Material{"Проволока Б-1", "ГОСТ 9389-75, класс 1", 2211.0, 0.145, 0.10, "Shigley Table 10-4, A228",
             FatigueRow::ColdDrawnCarbon},
    Material{"Проволока Б-2", "ГОСТ 9389-75, класс 2", 1783.0, 0.190, 0.70, "Shigley Table 10-4, A227",
             FatigueRow::ColdDrawnCarbon},
    Material{"Проволока Б-2А-П", "ГОСТ 9389-75, класс 2А, повышенной точности", 1783.0, 0.190, 0.70,
             "Shigley Table 10-4, A227", FatigueRow::ColdDrawnCarbon},
    Material{"51ХФА-Ш", "ГОСТ 1071-81", 2005.0, 0.168, 0.80, "Shigley Table 10-4, A231",
             FatigueRow::AlloyHardened},
    Material{"60С2А", "ГОСТ 14959-79", 1570.0, 0.0, 0.0, "ГОСТ 14959-79", FatigueRow::AlloyHardened},
    Material{"65С2ВА", "ГОСТ 14959-79", 1860.0, 0.0, 0.0, "ГОСТ 14959-79", FatigueRow::AlloyHardened},
    Material{"70С3А", "ГОСТ 14959-79", 1810.0, 0.0, 0.0, "ГОСТ 14959-79", FatigueRow::AlloyHardened},
    Material{"51ХФА", "ГОСТ 14959-79", 1325.0, 0.0, 0.0, "ГОСТ 14959-79", FatigueRow::AlloyHardened},
    Material{"65Г", "ГОСТ 14959-79", 980.0, 0.0, 0.0, "ГОСТ 14959-79", FatigueRow::AlloyHardened},
    // The grade-4 list: "60C2ХА" and "60C2ХФА" are spelt with a Latin capital C, as the list spells them.
    Material{"60C2ХА", "ГОСТ 14959-79", 1765.0, 0.0, 0.0, "ГОСТ 14959-79", FatigueRow::AlloyHardened},
    Material{"60C2ХФА", "ГОСТ 14959-79", 1860.0, 0.0, 0.0, "ГОСТ 14959-79", FatigueRow::AlloyHardened},
    Material{"60С2", "ГОСТ 14959-79", 1270.0, 0.0, 0.0, "ГОСТ 14959-79", FatigueRow::AlloyHardened},
};

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

const Material* FindMaterial(std::string_view utf8Name) {
  const std::string_view name = Trimmed(utf8Name);
  const auto it = std::find_if(kMaterials.begin(), kMaterials.end(),
                               [&](const Material& m) { return m.name == name; });
  return it == kMaterials.end() ? nullptr : &*it;
}

double TensileStrength(const Material& material, double wire) {
  if (material.strengthM <= 0.0) return material.strengthA;
  return material.strengthA / std::pow(std::max(wire, material.minDiameter), material.strengthM);
}

}  // namespace spr::engine
