// Host references the drawing code keeps while the host keeps the library loaded: the drawing document
// the builds draw into, the preview's spring group and view, the macro object of the last placement.
#pragma once

#include <cstdint>

namespace spr::drawing {

struct DrawingState {
  std::int32_t Document = 0;     // current drawing document (0: none recorded, take the host's current one)
  std::int32_t SpringGroup = 0;  // group of the last preview, deleted before the next build
  std::int32_t View = 0;         // view created by the last build, deleted before the next build
  std::int32_t Macro = 0;        // macro object of the final build in progress
  // The drawing the dialog made for "a new document" (for its preview or from its "Вид" menu) and no build
  // has placed a spring in yet: the next build goes there instead of into yet another new document.
  std::int32_t DialogDocument = 0;
  // A rebuild without the user places at the point the spring was placed at before, instead of asking.
  bool PlaceAtStored = false;
  std::int32_t LastPlaced = 0;   // macro object of the last placement that was fixed
  double PlaceX = 0, PlaceY = 0, PlaceAngle = 0;
};

// The drawing a build of the dialog draws into: the host's current one, or for a new document the dialog's
// own (made now when there is none, or when the user has moved on to another document). 0 when none.
std::int32_t BuildDocument(DrawingState& state, bool newDocument);

}  // namespace spr::drawing
