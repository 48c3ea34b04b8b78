// The module-level references of the drawing code.
#include "DrawingState.h"

namespace spr::drawing {

DrawingState& State() {
  static DrawingState state;
  return state;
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

DrawOptions& Options() {
  static DrawOptions options;
  return options;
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

HookParams& HookParamsLeft() {
  static HookParams params;
  return params;
}

HookParams& HookParamsRight() {
  static HookParams params;
  return params;
}

}  // namespace spr::drawing

#include "DrawFlags.h"

namespace spr::drawing {

DrawFlags& Flags() {
  static DrawFlags flags;
  return flags;
}

}  // namespace spr::drawing
