// The values a spring material can have: a typed value far outside them is most likely given in another
// unit (7.85 for a density in g/cm3, 206 for a modulus in GPa), and the material page asks before going on.
#pragma once

#include "records.h"

#include <string>
#include <vector>

namespace spr::wizard {

enum class MaterialField { ElasticModulus, Density, AllowStress, PoissonRatio };

// One value of the material page outside the range of every spring material.
struct ImplausibleValue {
  MaterialField field;
  const char* caption;  // the page's row caption, untranslated
  double value;
  double low, high;     // the range, in the page's unit
  const char* unit;     // untranslated unit text; empty for a ratio
};

// The spring materials in use span these ranges: titanium alloys (density 4400 kg/m3, E 100 GPa) up to
// steels, nickel and copper alloys (density below 9000 kg/m3, E up to 215 GPa); permissible bending
// stresses lie between those of copper alloys and of the strongest drawn steel wires. The bounds leave a
// margin around them.
inline constexpr double kDensityRange[2] = {4000, 9500};            // kg/m3
inline constexpr double kElasticModulusRange[2] = {90000, 230000};  // MPa
inline constexpr double kAllowStressRange[2] = {100, 2500};         // MPa
inline constexpr double kPoissonRatioRange[2] = {0.2, 0.45};

// The values of the page (density, E, allowable stress; Poisson's ratio when given) outside their ranges,
// in the page's row order. Values of 0 or below are left to the page's own check.
std::vector<ImplausibleValue> ImplausibleMaterialValues(const SpringInput& input);

// The question for those values: each with its caption, value, unit and range (numbers with a decimal
// comma, as in every message), then whether to go on with them.
std::string ImplausibleValuesQuestion(const std::vector<ImplausibleValue>& values);

}  // namespace spr::wizard
