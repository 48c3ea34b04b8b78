// The module-level references of the drawing code.
#include "DrawingState.h"

namespace spr::drawing {

DrawingState& State() {
  static DrawingState state;
  return state;
}

}  // namespace spr::drawing
