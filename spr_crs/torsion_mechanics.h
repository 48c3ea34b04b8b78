// Formulas of the cylindrical torsion spring of round wire (EN 13906-3): index, stress correction,
// bending stress, twist angle and rate, winding up, body length, wire length and mass.
#pragma once

#include <cmath>
#include <numbers>

namespace spr::engine {

// 64 * 180 / pi: turns the bending deflection of the coils (radians) into degrees.
inline constexpr double kAngleConstant = 3667.0;
// The largest arbor: about 0.9 of the inner diameter wound up to the largest angle, the usual rule of thumb
// that leaves the wound-up coil clearance on its arbor (no standard fixes the share).
inline constexpr double kArborShare = 0.9;

// Spring index w = Dm / d (mean coil diameter over wire diameter).
inline double SpringIndex(double meanDiameter, double wire) { return meanDiameter / wire; }
// Stress correction factor for the inner fibre of the curved wire: q = (w + 0.07) / (w - 0.75).
inline double StressCorrection(double index) { return (index + 0.07) / (index - 0.75); }
// Bending stress sigma = q * 32 M / (pi d^3), MPa for N*mm and mm.
inline double BendingStress(double torque, double wire, double correction) {
  return correction * 32.0 * torque / (std::numbers::pi * wire * wire * wire);
}
// Active turns counted for the deflection: the legs add (l1 + l2) / (3 pi Dm) turns (zero legs: n).
inline double EffectiveTurns(double turns, double meanDiameter, double leg1, double leg2) {
  return turns + (leg1 + leg2) / (3.0 * std::numbers::pi * meanDiameter);
}
// Torsional rate R = M / alpha = E d^4 / (3667 Dm n), N*mm per degree.
inline double Rate(double elasticModulus, double wire, double meanDiameter, double effectiveTurns) {
  const double d2 = wire * wire;
  return elasticModulus * d2 * d2 / (kAngleConstant * meanDiameter * effectiveTurns);
}
// Twist angle alpha = 3667 M Dm n / (E d^4), degrees.
inline double TwistAngle(double torque, double elasticModulus, double wire, double meanDiameter, double effectiveTurns) {
  const double d2 = wire * wire;
  return kAngleConstant * torque * meanDiameter * effectiveTurns / (elasticModulus * d2 * d2);
}
// Number of turns that gives the rate: n = E d^4 / (3667 Dm R).
inline double TurnsForRate(double rate, double elasticModulus, double wire, double meanDiameter) {
  const double d2 = wire * wire;
  return elasticModulus * d2 * d2 / (kAngleConstant * meanDiameter * rate);
}
// Mean coil diameter after winding up by alpha degrees: Dm n / (n + alpha / 360).
inline double WoundMeanDiameter(double meanDiameter, double turns, double angle) {
  return meanDiameter * turns / (turns + angle / 360.0);
}
// Axial body length in the free state, n coils of pitch d + a plus one wire: n (d + a) + d.
inline double BodyLength(double turns, double wire, double coilGap) { return turns * (wire + coilGap) + wire; }
// Developed length of the wire in the coils: n turns of the helix with pitch t.
inline double CoilWireLength(double turns, double meanDiameter, double pitch) {
  return turns * std::sqrt(std::numbers::pi * meanDiameter * std::numbers::pi * meanDiameter + pitch * pitch);
}
// Mass of a wire of the given length, kg (mm and kg/m3).
inline double WireMass(double wireLength, double wire, double density) {
  // mm3 to m3 is 1e-9.
  return density * std::numbers::pi * wire * wire / 4.0 * wireLength * 1e-9;
}

}  // namespace spr::engine
