// The rules of the turn strips: which five numbers of turns a strip offers around a value and how its arrow
// buttons step. Below 20 turns the strips move in half turns, above in whole turns; 2 and 298 are the bounds.
// Qt-free, so the rules are tested apart from the widgets.
#pragma once

#include <array>

namespace spr::wizard {

struct StripCells {
  std::array<double, 5> values{};
  bool leftEnabled = true;
  bool rightEnabled = true;
};

// The strip of a number of turns c (verification page, user variant panel).
StripCells FillTurnsStrip(double c);
double StepTurnsDown(double c);
double StepTurnsUp(double c);

// The strip of a change d of a number of turns n (verification page): the rules of the turns strip applied
// to t = n + d, with 296 turns as the upper bound of a step.
StripCells FillChangeStrip(double n, double d);
double StepChangeDown(double n, double d);
double StepChangeUp(double n, double d);

}  // namespace spr::wizard
