// The side view of the spring: end groups, wire sections, axial lines, hooks.
#include "SpringBody.h"

#include "DrawingContext.h"
#include "Hooks.h"
#include "coil_geometry.h"
#include "host_records.h"
#include "tvAPI2D5.h"

#include <algorithm>

namespace spr::drawing {

namespace {
constexpr std::int32_t kMain = tvhost::kStyleMain;
constexpr std::int32_t kAxial = tvhost::kStyleAxial;

// The section of the wire cut by the view: a circle hatched at 45 degrees, six lines per diameter.
void WireSection(double xc, double yc, double r, double d) {
  Circle(xc, yc, r, kMain);
  Hatch(0, 45.0, d / 6.0, 0.0, 0.0, 0.0);
  Circle(xc, yc, r, kMain);
  EndObj();
}
}  // namespace


SpringSizes SizesOf(const spr::SpringResult& spring) {
  SpringSizes s;
  s.d = spring.WireDiameter;
  s.D = spring.OuterDiameter;
  s.Lb = spring.BodyLength;
  s.c = spring.HookGap;
  s.A = spring.AssemblyLength;
  s.meanRadius = MeanCoilRadius(s.D, s.d);
  s.r = s.d / 2.0;
  return s;
}

BodyLayout LayoutOfBody(const spr::SpringResult& spring) {
  const SpringSizes s = SizesOf(spring);
  BodyLayout l;
  l.pitch = s.d + std::max(s.c, 0.0);
  // A record without its number of turns (none the engine gives) keeps the end groups.
  l.everyCoil = spring.Turns > 0 && spring.Turns <= kEveryCoilTurns + 1e-9;
  // The end groups of a short spring would cover more than its length: each is half a pitch, the front
  // half of its coil, and the coils between them are drawn one by one.
  l.lb = l.everyCoil ? l.pitch / 2 : s.Lb;
  l.gap = std::max(s.A - 2 * (l.lb + s.d), 0.0);
  return l;
}

void DrawLeftEndGroup(BodyState& b) {
  const SpringSizes s = SizesOf(b.spring);
  const BodyLayout layout = LayoutOfBody(b.spring);
  const double x0 = b.x0, y0 = b.y0, meanRadius = s.meanRadius, r = s.r, d = s.d, Lb = layout.lb;
  // The break where coils are left out; a spring drawn with every coil has none.
  if (!layout.everyCoil) LineSeg(x0, y0 + meanRadius, x0, y0 - meanRadius, kMain);
  WireSection(x0 - r, y0 + meanRadius, r, d);
  LineSeg(x0 - r, y0 + s.D / 2 + 2, x0 - r, y0 + s.D / 2 - d - 2, kAxial);
  ArcByAngle(x0 - Lb - r, y0 + meanRadius, r, 0, 180, 1, kMain);
  LineSeg(x0 - Lb, y0 + meanRadius, x0, y0 - meanRadius, kMain);
  b.leftDiagonal = LineSeg(x0 - Lb - d, y0 + meanRadius, x0 - d, y0 - meanRadius, kMain);
  ArcByAngle(x0 - r, y0 - meanRadius, r, 0, 180, -1, kMain);
}

void DrawRightEndGroup(BodyState& b) {
  const SpringSizes s = SizesOf(b.spring);
  const BodyLayout layout = LayoutOfBody(b.spring);
  const double x1 = b.x1, y1 = b.y0, meanRadius = s.meanRadius, r = s.r, d = s.d, Lb = layout.lb;
  if (!layout.everyCoil) LineSeg(x1, y1 - meanRadius, x1, y1 + meanRadius, kMain);
  WireSection(x1 + r, y1 - meanRadius, r, d);
  LineSeg(x1 + r, y1 - s.D / 2 - 2, x1 + r, y1 - s.D / 2 + d + 2, kAxial);
  b.rightFirstDiagonal = LineSeg(x1 + Lb, y1 - meanRadius, x1, y1 + meanRadius, kMain);
  ArcByAngle(x1 + Lb + r, y1 - meanRadius, r, 0, 180, -1, kMain);
  b.rightDiagonal = LineSeg(x1 + Lb + d, y1 - meanRadius, x1 + d, y1 + meanRadius, kMain);
  ArcByAngle(x1 + r, y1 + meanRadius, r, 0, 180, 1, kMain);
}

void DrawMiddleCoils(BodyState& b) {
  const SpringSizes s = SizesOf(b.spring);
  const BodyLayout layout = LayoutOfBody(b.spring);
  const double meanRadius = s.meanRadius, r = s.r, d = s.d, y0 = b.y0, pitch = layout.pitch;
  // The front half of each coil between the end groups: its top a pitch after the one before, its bottom
  // half a pitch on, as the end groups draw theirs.
  const double first = b.x0 - layout.lb - d;
  for (int j = 1; pitch > 0 && j < 64; ++j) {
    const double x = first + j * pitch;
    if (x + d > b.x1 - 1e-9) break;
    ArcByAngle(x + r, y0 + meanRadius, r, 0, 180, 1, kMain);
    LineSeg(x, y0 + meanRadius, x + pitch / 2, y0 - meanRadius, kMain);
    LineSeg(x + d, y0 + meanRadius, x + pitch / 2 + d, y0 - meanRadius, kMain);
    ArcByAngle(x + pitch / 2 + r, y0 - meanRadius, r, 0, 180, -1, kMain);
  }
}

bool DrawSpringBody(const DrawingContext& ctx, double gap) {
  BodyState& b = ctx.body;
  const DrawOptions& o = ctx.options;
  if (o.Kind == static_cast<std::uint8_t>(DrawKind::Detail)) {
    // A unit square in a temporary group: the host repaints its region and drops the group.
    const std::int32_t region = NewGroup(1);
    LineSeg(0, 0, 0, 1, kMain);
    LineSeg(0, 1, 1, 1, kMain);
    LineSeg(0, 1, 1, 1, kMain);
    LineSeg(1, 1, 0, 0, kMain);
    EndGroup();
    tvClearRegion(0, region, 0);
    tvRefreshActiveWindow();
  }
  const SpringSizes s = SizesOf(b.spring);
  if (!ctx.flags.PreviewEnabled) return true;

  const BodyLayout layout = LayoutOfBody(b.spring);
  if (layout.everyCoil) gap = layout.gap;

  b.hookDimensions.clear();
  b.gap = 20;
  b.x1 = b.x0 + b.gap;
  DrawLeftEndGroup(b);
  DrawLeftHook(ctx);

  b.gap = gap;
  b.x1 = b.x0 + gap;
  DrawRightEndGroup(b);
  DrawRightHook(ctx);
  if (layout.everyCoil) DrawMiddleCoils(b);

  if (o.Kind == static_cast<std::uint8_t>(DrawKind::Detail) || o.DrawAxis != 0) {
    const double from = b.x0 - layout.lb - s.d - 3;
    const double to = b.x1 + layout.lb + s.d + 3;
    for (double y : {b.y0 - s.meanRadius, b.y0, b.y0 + s.meanRadius}) LineSeg(from, y, to, y, kAxial);
  }
  return true;
}

}  // namespace spr::drawing
