// Static and fatigue limits of the torsion spring; data and method named in strength.h.
#include "strength.h"

#include <algorithm>
#include <cmath>

namespace spr::engine {

double StaticFactor(int springClass) {
  return springClass == 1 ? kStaticFactorClass2 * kClass1Share : kStaticFactorClass2;
}

double RepeatedBendingShare(FatigueRow row, double cycles) {
  const bool carbon = row == FatigueRow::ColdDrawnCarbon;
  const double at1e5 = carbon ? 0.53 : 0.55;
  const double at1e6 = carbon ? 0.50 : 0.53;
  const double decades = std::log10(std::clamp(cycles, 1e4, 1e7)) - 5.0;
  return at1e5 - (at1e5 - at1e6) * decades;
}

double GoodmanSafety(double stress1, double stress2, double repeatedStrength, double tensileStrength) {
  const double alternating = (stress2 - stress1) / 2.0;
  const double mean = (stress2 + stress1) / 2.0;
  const double half = repeatedStrength / 2.0;
  const double endurance = half / (1.0 - half / tensileStrength);
  return 1.0 / (alternating / endurance + mean / tensileStrength);
}

}  // namespace spr::engine
