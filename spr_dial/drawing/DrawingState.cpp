// The library's drawing session, the scale list and the hooks' default parameters.
#include "DrawingState.h"
#include "DrawingContext.h"

namespace spr::drawing {

DrawingSession& LibraryDrawing() {
  static DrawingSession session;
  return session;
}

}  // namespace spr::drawing

#include "DrawOptions.h"
#include "DrawingDocument.h"

#include <cmath>

namespace spr::drawing {

const char* const kScaleItems[kScaleItemCount] = {
    "1:100", "1:75", "1:50", "1:40", "1:25", "1:20", "1:15", "1:10", "1:5",  "1:4",  "1:2.5", "1:2",  "1:1",
    "2:1",   "2.5:1", "4:1", "5:1",  "10:1", "15:1", "20:1", "25:1", "40:1", "50:1", "75:1", "100:1", "В текущий масштаб"};

int ScaleIndexOf(double factor) {
  for (int i = 0; i + 1 < kScaleItemCount; ++i) {
    double numerator = 0, denominator = 0;
    if (!ParseScale(kScaleItems[i], numerator, denominator)) continue;
    const double ratio = numerator / denominator;
    if (std::fabs(ratio - factor) <= 1e-9 * ratio) return i;
  }
  return -1;
}

HookParams DefaultHookParams(double wireDiameter) {
  constexpr double kClassicWire = 2.0;
  const HookParams classic;
  if (!(wireDiameter > 0.0)) return classic;
  const double k = wireDiameter / kClassicWire;
  HookParams p;
  p.R = classic.R * k;
  p.R1 = classic.R1 * k;
  p.A = classic.A;
  p.L = classic.L * k;
  p.L1 = classic.L1 * k;
  return p;
}

}  // namespace spr::drawing
