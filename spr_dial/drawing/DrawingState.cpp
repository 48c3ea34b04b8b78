// The module-level references of the drawing code.
#include "DrawingState.h"

namespace spr::drawing {

DrawingState& State() {
  static DrawingState state;
  return state;
}

}  // namespace spr::drawing

#include "DrawOptions.h"

namespace spr::drawing {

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
