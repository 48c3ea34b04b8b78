// Formulas of the torsion spring after EN 13906-3; each is one line of the standard's calculation.
#include "torsion_mechanics.h"

#include <cmath>
#include <numbers>

namespace spr::engine {

double SpringIndex(double meanDiameter, double wire) { return meanDiameter / wire; }

double StressCorrection(double index) { return (index + 0.07) / (index - 0.75); }

double BendingStress(double torque, double wire, double correction) {
  return correction * 32.0 * torque / (std::numbers::pi * wire * wire * wire);
}

double EffectiveTurns(double turns, double meanDiameter, double leg1, double leg2) {
  return turns + (leg1 + leg2) / (3.0 * std::numbers::pi * meanDiameter);
}

double Rate(double elasticModulus, double wire, double meanDiameter, double effectiveTurns) {
  const double d2 = wire * wire;
  return elasticModulus * d2 * d2 / (kAngleConstant * meanDiameter * effectiveTurns);
}

double TwistAngle(double torque, double elasticModulus, double wire, double meanDiameter, double effectiveTurns) {
  const double d2 = wire * wire;
  return kAngleConstant * torque * meanDiameter * effectiveTurns / (elasticModulus * d2 * d2);
}

double TurnsForRate(double rate, double elasticModulus, double wire, double meanDiameter) {
  const double d2 = wire * wire;
  return elasticModulus * d2 * d2 / (kAngleConstant * meanDiameter * rate);
}

double WoundMeanDiameter(double meanDiameter, double turns, double angle) {
  return meanDiameter * turns / (turns + angle / 360.0);
}

double BodyLength(double turns, double wire, double coilGap) { return turns * (wire + coilGap) + wire; }

double CoilWireLength(double turns, double meanDiameter, double pitch) {
  return turns * std::hypot(std::numbers::pi * meanDiameter, pitch);
}

double WireMass(double wireLength, double wire, double density) {
  // mm3 to m3 is 1e-9.
  return density * std::numbers::pi * wire * wire / 4.0 * wireLength * 1e-9;
}

}  // namespace spr::engine
