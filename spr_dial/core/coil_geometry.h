// The one definition of the spring's mean coil radius: the side view, the hook scheme, the solid and the
// report's picture are all drawn about it.
#pragma once

namespace spr {

// Halfway between the outer and the inner diameter.
constexpr double MeanCoilRadius(double outerDiameter, double wireDiameter) {
  return (outerDiameter - wireDiameter) / 2;
}

}  // namespace spr
