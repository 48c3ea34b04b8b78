// The working angle a design reaches against the one asked for, judged by the angle tolerance of the
// accuracy group that the drawing dialog starts with; the variants table and the report both mark it.
#pragma once

#include <optional>
#include <string>

namespace spr {

// The accuracy group the drawing dialog proposes; the design has no group of its own.
inline constexpr int kDefaultAccuracyGroup = 1;

// Upper and lower tolerance coefficients of an accuracy group (1..3), the same for torques and angles;
// false for any other group.
bool ToleranceCoefficients(int accuracyGroup, double& upper, double& lower);

struct WorkingAngleDeviation {
  double percent = 0;    // (reached - required) / required * 100
  bool outside = false;  // beyond the default group's tolerance
};

// Nothing when either angle is not a positive finite number.
std::optional<WorkingAngleDeviation> CompareWorkingAngle(double required, double reached);

// "Достигнутый рабочий угол отличается от заданного на −13,2 % (допуск +1,5 % / −8 %)" in the interface's
// language and number style; empty when the angle is within the tolerance.
std::string WorkingAngleNote(double required, double reached);

}  // namespace spr
