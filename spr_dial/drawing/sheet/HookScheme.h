// The hook orientation scheme of the detail drawing: an end view of the spring right of its side view, the
// two hook ends as wire sections at quarter points of the mean coil, and the angle between them.
#pragma once

#include "DrawOptions.h"
#include "records.h"

#include <optional>
#include <string>
#include <utility>

namespace spr::drawing {

// Draws the scheme into the open group. gap: the gap G between the end groups of the side view; rightHook:
// the right hook's parameters (its R, L and R1 move the scheme clear of the hook); orientation: 0..3 of the
// dialog's orientation bar; hand: a left-hand spring, drawn mirrored across its axis, has its hook ends
// mirrored top to bottom. A fault is reported to the user; the build goes on.
void DrawHookScheme(const spr::SpringResult& spring, double gap, const HookParams& rightHook, int orientation,
                    CoilHand hand = CoilHand::Right);

// Where the scheme stands in its view: centre, size against the view (1 at the view's scale), overshoot of
// the axial lines and stand-off of the angle dimension from the coil (view mm), and the scale written over
// it when it has one of its own (empty: none).
struct SchemePlacement {
  double x = 0, y = 0;
  double factor = 1;
  double overshoot = 3;
  double dimensionOffset = 10;
  std::string scaleLabel;
};
void DrawHookScheme(const spr::SpringResult& spring, int orientation, const SchemePlacement& placement,
                    CoilHand hand = CoilHand::Right);

// The plain text of the scheme's angle dimension ("α2=90,0°+1,3°-1,4°" without the stacking), empty when
// the two hook ends stand at one point; for the room the layout gives it.
std::string SchemeAngleText(const spr::SpringResult& spring, int orientation);

// Quarter points of the first and second hook end (0 bottom, 1 left, 2 top, 3 right) for a fractional part
// of the coil number and an orientation; none for an orientation outside 0..3. A fraction between the
// quarters counts as the nearest quarter.
std::optional<std::pair<int, int>> HookEndPositions(double turnsFraction, int orientation);

}  // namespace spr::drawing
