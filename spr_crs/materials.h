// The engine's material table: tensile strength (by wire diameter where the wire's standard makes it depend
// on it), the diameter range the material is made and rated in, elastic constants, density and the fatigue
// data row of each material of the spring class lists.
#pragma once

#include <span>
#include <string_view>

namespace spr::engine {

// Which row of the torsion spring fatigue table applies (percent of Rm for repeated bending).
enum class FatigueRow {
  ColdDrawnCarbon,   // cold-drawn carbon spring wire
  AlloyHardened,     // Cr-V and Si spring steels, hardened and tempered
};

// One row of a wire standard's table of tensile strength: the lower bound of the band at that diameter.
struct StrengthPoint {
  double diameter;  // mm
  double rm;        // MPa
};

struct Material {
  std::string_view name;       // UTF-8, exactly as the spring class page lists it
  std::string_view standard;   // where the material is specified
  std::string_view condition;  // delivery condition of the wire or bar
  // Rm by diameter, one of:
  //  - a table (ascending diameters): a listed diameter takes its row, a wire between two rows the lower
  //    of the two (the band of the thicker wire); below the first row the first row's value (thinner wire
  //    is stronger, so this errs on the safe side);
  //  - a fit strengthA / d^strengthM (strengthM > 0), evaluated at no less than minDiameter;
  //  - a constant strengthA (hardened and tempered steels, rated by their heat-treated samples).
  std::span<const StrengthPoint> strengthTable;
  double strengthA;
  double strengthM;
  // The diameters the material is made and rated in (mm, both inclusive).
  double minDiameter;
  double maxDiameter;
  std::string_view strengthSource;
  FatigueRow fatigue;
};

// Elastic constants and density of every steel of the table.
inline constexpr double kSteelElasticModulus = 206000.0;  // MPa, EN 13906-3 for spring steels
inline constexpr double kSteelShearModulus = 78500.0;     // MPa, GOST 13765-86
inline constexpr double kSteelDensity = 7850.0;           // kg/m3, EN 13906-3

// The material of that name, or null when the engine has no data for it ("Другой материал" included).
const Material* FindMaterial(std::string_view utf8Name);
// The same for a name in Windows-1251, as the records carry it; no allocation.
const Material* FindMaterialCp1251(std::string_view cp1251Name);
// Tensile strength of the material at wire diameter d, MPa.
double TensileStrength(const Material& material, double wire);
// Rm of a table of lower bounds at wire diameter d: the row's value at a listed diameter, the lower of the two
// neighbouring rows between them (never a value above the standard's band of that wire), the first row's
// value below it, the last row's above it (callers keep d inside the rows).
double InterpolatedStrength(std::span<const StrengthPoint> table, double wire);
// True when d lies in the material's diameter range (a small allowance for the decimal forms of the
// diameter table's values included).
bool DiameterInRange(const Material& material, double wire);

}  // namespace spr::engine
