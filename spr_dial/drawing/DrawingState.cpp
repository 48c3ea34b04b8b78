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
