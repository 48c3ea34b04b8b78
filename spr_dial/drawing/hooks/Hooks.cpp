// Choice of the hook routine per side and the frames the routines draw in.
#include "Hooks.h"

#include "DrawFlags.h"
#include "SpringBody.h"
#include "coil_geometry.h"

#include <algorithm>
#include <numbers>

namespace spr::drawing {

namespace {
HookFrame FrameOf(const HookParams& params, std::int32_t diagonal, HookPen pen) {
  BodyState& b = Body();
  const SpringSizes s = SizesOf(b.spring);
  HookFrame f;
  f.d = s.d;
  f.D = s.D;
  f.Lb = LayoutOfBody(b.spring).lb;
  f.meanRadius = s.meanRadius;
  f.r = s.r;
  f.x0 = b.x0;
  f.y0 = b.y0;
  f.params = params;
  f.diagonal = diagonal;
  f.pen = pen;
  f.dimensions = &b.hookDimensions;
  return f;
}
HookFrame LeftFrame() { return FrameOf(HookParamsLeft(), Body().leftDiagonal, HookPen::Left()); }
HookFrame RightFrame() {
  const BodyState& b = Body();
  return FrameOf(HookParamsRight(), b.rightDiagonal, HookPen::Reflected(b.x0 + b.x1, 2 * b.y0));
}
}  // namespace

void AddHookDimension(const HookFrame& f, PenPoint p1, PenPoint p2, PenPoint line, bool radius) {
  if (f.dimensions) f.dimensions->push_back({f.pen.Map(p1), f.pen.Map(p2), f.pen.Map(line), radius});
}

void DrawHookLeftS(int type) { DrawHookFamilyS(LeftFrame(), type); }
void DrawHookLeftA(int type) { DrawHookFamilyA(LeftFrame(), type); }
void DrawHookRightS(int type) { DrawHookFamilyS(RightFrame(), type); }
void DrawHookRightA(int type) { DrawHookFamilyA(RightFrame(), type); }

void DrawLeftHook() {
  const int type = Options().HookTypeLeft;
  if (Flags().HookSideLeft == 0) DrawHookLeftS(type);
  else DrawHookLeftA(type);
}

void DrawRightHook() {
  const int type = Options().HookTypeRight;
  if (Flags().HookSideRight == 1) DrawHookRightS(type);
  else DrawHookRightA(type);
}

double HookWireLength(const HookParams& p, int type, bool familyA, double d, double D) {
  constexpr double pi = std::numbers::pi;
  const double r = d / 2, meanRadius = MeanCoilRadius(D, d);
  // A half turn for type 3, a quarter bend for every other type, on the bend's centre line.
  double length = (type == 3 ? pi : pi / 2) * (p.R + r) + std::max(p.L, 0.0);
  if (type == 1) length += std::clamp(p.A, 0.0, 180.0) / 180.0 * pi * (p.R1 + r) + std::max(p.L1, 0.0);
  if (familyA) length += pi * meanRadius;
  return length;
}

double HooksWireLength(double d, double D) {
  const DrawOptions& o = Options();
  const DrawFlags& f = Flags();
  return HookWireLength(HookParamsLeft(), o.HookTypeLeft, f.HookSideLeft != 0, d, D) +
         HookWireLength(HookParamsRight(), o.HookTypeRight, f.HookSideRight == 0, d, D);
}

}  // namespace spr::drawing
