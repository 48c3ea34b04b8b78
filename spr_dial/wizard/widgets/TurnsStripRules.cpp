// Turn strip rules. Values are sums of halves of typed numbers, so equality is tested with a tolerance.
#include "TurnsStripRules.h"

#include "text_functions.h"

#include <algorithm>
#include <cmath>

namespace spr::wizard {
namespace {

constexpr double kEps = 1e-6;
bool Eq(double a, double b) { return std::fabs(a - b) <= kEps; }
bool Lt(double a, double b) { return a < b - kEps; }
bool Le(double a, double b) { return a <= b + kEps; }
bool Gt(double a, double b) { return a > b + kEps; }
bool Ge(double a, double b) { return a >= b - kEps; }

// Between 20 and 21 turns no start rule applies; such a value is first put onto the strip's grid of whole
// turns above 20 (20.5 becomes 21).
double StartValue(double x) { return Gt(x, 20) && Lt(x, 21) ? SnapTurns(x) : x; }

// Five values from s: the step (0.5 up to 22 turns, else 1) becomes 1 for good once `base` plus the
// previous value reaches 20.
std::array<double, 5> Series(double s, double step, double base) {
  std::array<double, 5> values{};
  values[0] = s + 0.0;
  for (std::size_t k = 1; k < values.size(); ++k) {
    if (Ge(base + values[k - 1], 20)) step = 1;
    values[k] = values[k - 1] + step + 0.0;  // + 0.0: no negative zero in the cells
  }
  return values;
}

// 0.25 for a number of turns on a quarter (x.25, x.75), else 0.
double QuarterOffset(double x) {
  const double quarters = x * 4;
  if (!Eq(quarters, std::round(quarters))) return 0;
  return std::llround(quarters) % 2 != 0 ? 0.25 : 0;
}

StripCells FillOnHalfGrid(double c) {
  const double x = StartValue(c);
  StripCells cells;
  double s = 1;
  cells.leftEnabled = Gt(x, 2);
  if (Gt(x, 2) && Le(x, 20)) s = x - 1;
  if (Eq(x, 21)) s = 19.5;
  if (Gt(x, 21) && Lt(x, 298)) s = x - 2;
  cells.rightEnabled = Lt(x, 298);
  if (!cells.rightEnabled) s = 296;
  cells.values = Series(s, Gt(x, 22) ? 1.0 : 0.5, 0.0);
  return cells;
}

double StepDownOnHalfGrid(double x) {
  if (Lt(x, 21)) x = std::max(x - 2.5, 2.0);
  if (Eq(x, 21)) x = 18;
  else if (Eq(x, 22)) x = 18.5;
  else if (Eq(x, 23)) x = 19;
  else if (Eq(x, 24)) x = 19.5;
  if (Gt(x, 24)) x -= 5;
  return x;
}

double StepUpOnHalfGrid(double x) {
  if (Gt(x, 19.5)) x = std::min(x + 5, 298.0);
  if (Eq(x, 19.5)) x = 24;
  else if (Eq(x, 19)) x = 23;
  else if (Eq(x, 18.5)) x = 22;
  else if (Eq(x, 18)) x = 21;
  if (Lt(x, 18)) x += 2.5;
  return x;
}

}  // namespace

StripCells FillTurnsStrip(double c) {
  const double q = QuarterOffset(c);
  StripCells cells = FillOnHalfGrid(c - q);
  // At the upper bound the strip ends at 300 turns: its quarters lie below the whole turns there.
  const double shift = q > 0 && !cells.rightEnabled ? q - 1 : q;
  for (double& value : cells.values) value += shift;
  return cells;
}

double StepTurnsDown(double c) {
  const double q = QuarterOffset(c);
  return StepDownOnHalfGrid(c - q) + q;
}

double StepTurnsUp(double c) {
  const double q = QuarterOffset(c);
  return StepUpOnHalfGrid(c - q) + q;
}

int StripDecimals(double value) {
  if (Eq(value * 2, std::round(value * 2))) return 1;
  if (Eq(value * 4, std::round(value * 4))) return 2;
  return 3;
}

StripCells FillChangeStrip(double n, double d) {
  const double t = StartValue(n + d);
  d = t - n;
  StripCells cells;
  double s = 2 - n;
  cells.leftEnabled = !Le(t, 3);
  if (Gt(t, 2.5) && Le(t, 20)) s = d - 1;
  if (Eq(t, 21)) s = d - 1.5;
  if (Gt(t, 21) && Lt(t, 298)) s = d - 2;
  cells.rightEnabled = !Ge(t, 298);
  if (!cells.rightEnabled) s = 296 - n;
  cells.values = Series(s, Gt(t, 22) ? 1.0 : 0.5, n);
  return cells;
}

double StepChangeDown(double n, double d) {
  if (Lt(n + d, 21)) d = std::max(d - 2.5, 2 - n);
  const double t = n + d;
  if (Eq(t, 21)) d = 18 - n;
  else if (Eq(t, 22)) d = 18.5 - n;
  else if (Eq(t, 23)) d = 19 - n;
  else if (Eq(t, 24)) d = 19.5 - n;
  if (Gt(n + d, 24)) d -= 5;
  return d + 0.0;
}

double StepChangeUp(double n, double d) {
  if (Gt(n + d, 19.5)) d = std::min(d + 5, 296 - n);
  const double t = n + d;
  if (Eq(t, 19.5)) d = 24 - n;
  else if (Eq(t, 19)) d = 23 - n;
  else if (Eq(t, 18.5)) d = 22 - n;
  else if (Eq(t, 18)) d = 21 - n;
  if (Lt(n + d, 18)) d += 2.5;
  return d + 0.0;
}

}  // namespace spr::wizard
