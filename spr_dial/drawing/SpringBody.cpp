// The side view of the spring: end groups, wire sections, axial lines, hooks.
#include "SpringBody.h"

#include "DrawFlags.h"
#include "DrawOptions.h"
#include "Hooks.h"
#include "host_records.h"
#include "tvAPI2D5.h"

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

BodyState& Body() {
  static BodyState body;
  return body;
}

SpringSizes SizesOf(const spr::SpringResult& spring) {
  SpringSizes s;
  s.d = spring.WireDiameter;
  s.D = spring.OuterDiameter;
  s.Lb = spring.BodyLength;
  s.c = spring.HookGap;
  s.A = spring.AssemblyLength;
  s.Rm = (s.D - s.d) / 2.0;
  s.r = s.d / 2.0;
  return s;
}

void DrawLeftEndGroup() {
  BodyState& b = Body();
  const SpringSizes s = SizesOf(b.spring);
  const double x0 = b.x0, y0 = b.y0, Rm = s.Rm, r = s.r, d = s.d, Lb = s.Lb;
  LineSeg(x0, y0 + Rm, x0, y0 - Rm, kMain);
  WireSection(x0 - r, y0 + Rm, r, d);
  LineSeg(x0 - r, y0 + s.D / 2 + 2, x0 - r, y0 + s.D / 2 - d - 2, kAxial);
  ArcByAngle(x0 - Lb - r, y0 + Rm, r, 0, 180, 1, kMain);
  LineSeg(x0 - Lb, y0 + Rm, x0, y0 - Rm, kMain);
  b.leftDiagonal = LineSeg(x0 - Lb - d, y0 + Rm, x0 - d, y0 - Rm, kMain);
  ArcByAngle(x0 - r, y0 - Rm, r, 0, 180, -1, kMain);
}

void DrawRightEndGroup() {
  BodyState& b = Body();
  const SpringSizes s = SizesOf(b.spring);
  const double x1 = b.x1, y1 = b.y0, Rm = s.Rm, r = s.r, d = s.d, Lb = s.Lb;
  LineSeg(x1, y1 - Rm, x1, y1 + Rm, kMain);
  WireSection(x1 + r, y1 - Rm, r, d);
  LineSeg(x1 + r, y1 - s.D / 2 - 2, x1 + r, y1 - s.D / 2 + d + 2, kAxial);
  b.rightFirstDiagonal = LineSeg(x1 + Lb, y1 - Rm, x1, y1 + Rm, kMain);
  ArcByAngle(x1 + Lb + r, y1 - Rm, r, 0, 180, -1, kMain);
  b.rightDiagonal = LineSeg(x1 + Lb + d, y1 - Rm, x1 + d, y1 + Rm, kMain);
  ArcByAngle(x1 + r, y1 + Rm, r, 0, 180, 1, kMain);
}

bool DrawSpringBody(double gap) {
  BodyState& b = Body();
  const DrawOptions& o = Options();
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
  if (!Flags().PreviewEnabled) return true;

  b.hookDimensions.clear();
  b.gap = 20;
  b.x1 = b.x0 + b.gap;
  DrawLeftEndGroup();
  DrawLeftHook();

  b.gap = gap;
  b.x1 = b.x0 + gap;
  DrawRightEndGroup();
  DrawRightHook();

  if (o.Kind == static_cast<std::uint8_t>(DrawKind::Detail) || o.DrawAxis != 0) {
    const double from = b.x0 - s.Lb - s.d - 3;
    const double to = b.x0 + s.Lb + s.d + b.x1 + 3;
    for (double y : {b.y0 - s.Rm, b.y0, b.y0 + s.Rm}) LineSeg(from, y, to, y, kAxial);
  }
  return true;
}

}  // namespace spr::drawing
