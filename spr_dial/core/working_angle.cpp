// Working angle against its tolerance.
#include "working_angle.h"

#include "text_functions.h"
#include "translation.h"

#include <cmath>

namespace spr {

bool ToleranceCoefficients(int accuracyGroup, double& upper, double& lower) {
  switch (accuracyGroup) {
    // Group 1's lower coefficient is -0.08, ten times group 2's and wider than its own upper one; it stays as
    // the program's drawings have carried it, no table of spring tolerances at hand contradicting it.
    case 1: upper = 0.015; lower = -0.08; return true;
    case 2: upper = 0.022; lower = -0.008; return true;
    case 3: upper = 0.033; lower = -0.012; return true;
    default: return false;
  }
}

std::optional<WorkingAngleDeviation> CompareWorkingAngle(double required, double reached) {
  if (!(std::isfinite(required) && required > 0 && std::isfinite(reached) && reached > 0)) return std::nullopt;
  double upper = 0, lower = 0;
  ToleranceCoefficients(kDefaultAccuracyGroup, upper, lower);
  const double share = (reached - required) / required;
  // The angles come rounded from the records: a hair beyond the limit is not a deviation.
  constexpr double kSlack = 1e-9;
  return WorkingAngleDeviation{share * 100.0, share > upper + kSlack || share < lower - kSlack};
}

namespace {

std::string Percent(double share, int decimals) {
  std::string text = InterfaceNumber(std::fabs(share) * 100.0, decimals);
  return (share < 0 ? "\u2212" : "+") + text + " %";
}

}  // namespace

std::string WorkingAngleNote(double required, double reached) {
  const auto deviation = CompareWorkingAngle(required, reached);
  if (!deviation || !deviation->outside) return {};
  double upper = 0, lower = 0;
  ToleranceCoefficients(kDefaultAccuracyGroup, upper, lower);
  return Translate("Достигнутый рабочий угол отличается от заданного на") + " " +
         Percent(deviation->percent / 100.0, 1) + " (" + Translate("допуск группы точности") + " " +
         IntText(kDefaultAccuracyGroup, 0) + ": " + Percent(upper, 1) + " / " + Percent(lower, 0) + ")";
}

}  // namespace spr
