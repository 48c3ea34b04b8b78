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

// The strip of a number of turns c (verification page, user variant panel). A number with a quarter turn
// (x.25, x.75, as an end figure leaves it) keeps its quarter in every cell and step: the rules run on the
// half-turn grid a quarter below it and the quarter is added back.
StripCells FillTurnsStrip(double c);
double StepTurnsDown(double c);
double StepTurnsUp(double c);

// Decimals a cell needs to show its value exactly: 1 for whole and half turns, 2 for quarter turns, else 3.
int StripDecimals(double value);

// The strip of a change d of a number of turns n (verification page): the rules of the turns strip applied
// to t = n + d, with 296 turns as the upper bound of a step.
StripCells FillChangeStrip(double n, double d);
double StepChangeDown(double n, double d);
double StepChangeUp(double n, double d);

}  // namespace spr::wizard
