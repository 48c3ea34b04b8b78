// Formulas of the cylindrical torsion spring of round wire (EN 13906-3): index, stress correction,
// bending stress, twist angle and rate, winding up, body length, wire length and mass.
#pragma once

namespace spr::engine {

// 64 * 180 / pi: turns the bending deflection of the coils (radians) into degrees.
inline constexpr double kAngleConstant = 3667.0;
// The largest arbor: about 0.9 of the inner diameter wound up to the largest angle (EN 13906-3 rule of thumb
// as stated for the sheet; not confirmed by a source at hand).
inline constexpr double kArborShare = 0.9;

// Spring index w = Dm / d (mean coil diameter over wire diameter).
double SpringIndex(double meanDiameter, double wire);
// Stress correction factor for the inner fibre of the curved wire: q = (w + 0.07) / (w - 0.75).
double StressCorrection(double index);
// Bending stress sigma = q * 32 M / (pi d^3), MPa for N*mm and mm.
double BendingStress(double torque, double wire, double correction);
// Active turns counted for the deflection: the legs add (l1 + l2) / (3 pi Dm) turns (zero legs: n).
double EffectiveTurns(double turns, double meanDiameter, double leg1, double leg2);
// Torsional rate R = M / alpha = E d^4 / (3667 Dm n), N*mm per degree.
double Rate(double elasticModulus, double wire, double meanDiameter, double effectiveTurns);
// Twist angle alpha = 3667 M Dm n / (E d^4), degrees.
double TwistAngle(double torque, double elasticModulus, double wire, double meanDiameter, double effectiveTurns);
// Number of turns that gives the rate: n = E d^4 / (3667 Dm R).
double TurnsForRate(double rate, double elasticModulus, double wire, double meanDiameter);
// Mean coil diameter after winding up by alpha degrees: Dm n / (n + alpha / 360).
double WoundMeanDiameter(double meanDiameter, double turns, double angle);
// Axial body length in the free state, n coils of pitch d + a plus one wire: n (d + a) + d.
double BodyLength(double turns, double wire, double coilGap);
// Developed length of the wire in the coils: n turns of the helix with pitch t.
double CoilWireLength(double turns, double meanDiameter, double pitch);
// Mass of a wire of the given length, kg (mm and kg/m3).
double WireMass(double wireLength, double wire, double density);

}  // namespace spr::engine
