// Choice of the hook routine per side and the frames the routines draw in.
#include "Hooks.h"

#include "DrawingContext.h"
#include "coil_geometry.h"

#include <algorithm>
#include <numbers>

namespace spr::drawing {

namespace {
HookFrame FrameOf(BodyState& b, const HookParams& params, std::int32_t diagonal, HookPen pen) {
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
HookFrame LeftFrame(const DrawingContext& ctx) {
  return FrameOf(ctx.body, ctx.left, ctx.body.leftDiagonal, HookPen::Left());
}
HookFrame RightFrame(const DrawingContext& ctx) {
  BodyState& b = ctx.body;
  return FrameOf(b, ctx.right, b.rightDiagonal, HookPen::Reflected(b.x0 + b.x1, 2 * b.y0));
}
}  // namespace

void AddHookDimension(const HookFrame& f, PenPoint p1, PenPoint p2, PenPoint line, bool radius) {
  if (f.dimensions) f.dimensions->push_back({f.pen.Map(p1), f.pen.Map(p2), f.pen.Map(line), radius});
}

void DrawHookLeftS(const DrawingContext& ctx, int type) { DrawHookFamilyS(LeftFrame(ctx), type); }
void DrawHookLeftA(const DrawingContext& ctx, int type) { DrawHookFamilyA(LeftFrame(ctx), type); }
void DrawHookRightS(const DrawingContext& ctx, int type) { DrawHookFamilyS(RightFrame(ctx), type); }
void DrawHookRightA(const DrawingContext& ctx, int type) { DrawHookFamilyA(RightFrame(ctx), type); }

void DrawLeftHook(const DrawingContext& ctx) {
  const int type = ctx.options.HookTypeLeft;
  if (ctx.flags.HookSideLeft == 0) DrawHookLeftS(ctx, type);
  else DrawHookLeftA(ctx, type);
}

void DrawRightHook(const DrawingContext& ctx) {
  const int type = ctx.options.HookTypeRight;
  if (ctx.flags.HookSideRight == 1) DrawHookRightS(ctx, type);
  else DrawHookRightA(ctx, type);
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

double HooksWireLength(const DrawingContext& ctx, double d, double D) {
  const DrawOptions& o = ctx.options;
  const DrawFlags& f = ctx.flags;
  return HookWireLength(ctx.left, o.HookTypeLeft, f.HookSideLeft != 0, d, D) +
         HookWireLength(ctx.right, o.HookTypeRight, f.HookSideRight == 0, d, D);
}

}  // namespace spr::drawing
