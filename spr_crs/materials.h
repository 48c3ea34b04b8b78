// The engine's material table: tensile strength (by wire diameter where the wire's standard makes it depend
// on it), elastic constants, density and the fatigue data row of each material of the spring class lists.
#pragma once

#include <string_view>

namespace spr::engine {

// Which row of the torsion spring fatigue table applies (percent of Rm for repeated bending).
enum class FatigueRow {
  ColdDrawnCarbon,   // cold-drawn carbon spring wire
  AlloyHardened,     // Cr-V and Si spring steels, hardened and tempered
};

struct Material {
  std::string_view name;       // UTF-8, exactly as the spring class page lists it
  std::string_view standard;   // where the material is specified
  // Rm = strengthA / d^strengthM MPa for strengthM > 0 (d in mm, evaluated at no less than minDiameter);
  // a constant strengthA when strengthM is 0.
  double strengthA;
  double strengthM;
  double minDiameter;
  std::string_view strengthSource;
  FatigueRow fatigue;
};

// Elastic constants and density of every steel of the table.
inline constexpr double kSteelElasticModulus = 206000.0;  // MPa, EN 13906-3 for spring steels
inline constexpr double kSteelShearModulus = 78500.0;     // MPa, GOST 13765-86
inline constexpr double kSteelDensity = 7850.0;           // kg/m3, EN 13906-3

// The material of that name, or null when the engine has no data for it ("Другой материал" included).
const Material* FindMaterial(std::string_view utf8Name);
// Tensile strength of the material at wire diameter d, MPa.
double TensileStrength(const Material& material, double wire);

}  // namespace spr::engine
