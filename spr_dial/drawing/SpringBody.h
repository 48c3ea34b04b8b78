// The side view of the spring: both end groups of coils, the sections of the wire, the axial lines and the
// two hooks, drawn around the origin of the current view into whatever group is open.
#pragma once

#include "Hooks.h"
#include "records.h"
#include "spring_material.h"

#include <cstdint>
#include <vector>

namespace spr::drawing {

struct DrawingContext;

// The spring being drawn and the references the hooks need: a part of the drawing's context
// (DrawingContext.h). DrawSpring copies the chosen spring here.
struct BodyState {
  spr::SpringResult spring{};
  spr::SpringMaterial material;  // what the engine wrote of the spring's material
  double x0 = 0, y0 = 0;         // the spring is always built around the view's origin
  double gap = 20;               // G: from the left end group to the right one
  double x1 = 20;                // x0 + G, the origin of the right end group
  std::int32_t leftDiagonal = 0;        // second diagonal of the left end group
  std::int32_t rightFirstDiagonal = 0;  // first diagonal of the right end group
  std::int32_t rightDiagonal = 0;       // second diagonal of the right end group
  std::vector<HookDimension> hookDimensions;  // of both hooks, as the last drawing of the spring left them
};

// Quantities of a spring in millimetres: wire and outer diameter, body length of one end group, hook gap,
// assembly length, mean coil radius, wire radius.
struct SpringSizes {
  double d = 0, D = 0, Lb = 0, c = 0, A = 0, meanRadius = 0, r = 0;
};
SpringSizes SizesOf(const spr::SpringResult& spring);

// How the side view is drawn to scale. A spring of more than kEveryCoilTurns turns: end groups of Lb with
// the gap L0 - 2 (Lb + d) between them, where the coils left out are shown by the axial lines. A shorter one:
// every coil at its pitch, the end groups half a pitch each. Either way the body is L0 long.
constexpr double kEveryCoilTurns = 4.0;
struct BodyLayout {
  double lb = 0;       // axial extent of one end group as drawn
  double gap = 0;      // from the left end group to the right one
  double pitch = 0;    // d + the coil gap
  bool everyCoil = false;
};
BodyLayout LayoutOfBody(const spr::SpringResult& spring);

// Draws the complete spring with the gap G between its end groups; returns true. Without the preview
// switch (and outside the final build) only the region of a detail drawing is refreshed.
bool DrawSpringBody(const DrawingContext& ctx, double gap);
// The end groups of the spring in `body`, at its origins; each records its diagonals there for the hooks.
void DrawLeftEndGroup(BodyState& body);
void DrawRightEndGroup(BodyState& body);

}  // namespace spr::drawing
