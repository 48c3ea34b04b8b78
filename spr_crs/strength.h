// Permissible stresses of a torsion spring: the static limit by spring class and the fatigue check of the
// stress range between the preliminary and the working torque for a required endurance.
#pragma once

#include "materials.h"

namespace spr::engine {

// Static limit sigma_zul = factor * Rm for the bending stress at the largest torque (stress with q).
// Class 2 (static and rarely repeated loading): 0.70, EN 13906-3, Clause 10, static loading.
// Class 1 (cyclic loading): 0.75 of that, this library's own margin (no standard at hand gives a share for
// cyclic loading; the fatigue check covers a stated endurance), the ratio of the record's defaults 684/912.
inline constexpr double kStaticFactorClass2 = 0.70;
inline constexpr double kClass1Share = 0.75;
double StaticFactor(int springClass);

// Largest permissible stress of repeated bending (from zero) for the given number of cycles, as a share of
// Rm: Shigley, Mechanical Engineering Design (9th ed.), Table 10-10, helical torsion springs in cyclic
// applications, not shot-peened
// (ASTM A228: 53 % at 1e5, 50 % at 1e6 cycles; ASTM A230/A232: 55 % and 53 %), log-linear in the cycles,
// continued with the same slope from 1e4 to 1e7 cycles and constant beyond (endurance limit at 1e7).
double RepeatedBendingShare(FatigueRow row, double cycles);

// Goodman safety factor of a stress cycle sigma1..sigma2 against the repeated-stress strength sr:
// Se = (sr/2) / (1 - sr/(2 Rm)), safety = 1 / (sa/Se + sm/Rm), sa and sm the alternating and mean stress.
double GoodmanSafety(double stress1, double stress2, double repeatedStrength, double tensileStrength);

}  // namespace spr::engine
