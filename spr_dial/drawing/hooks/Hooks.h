// The two hooks (end legs) of the spring in the side view. Two construction families: S, where the leg
// leaves from the end coil's outer side, and A, where the wire first goes on along the coil's slope for
// half a turn. Each family is written once, for the left hook; the right hook is its point reflection.
#pragma once

#include "DrawOptions.h"
#include "HookPen.h"

#include <cstdint>
#include <vector>

namespace spr::drawing {

struct DrawingContext;

// A dimension a hook routine asks for, in the view: the two measured points (one above the other or side
// by side), a point the dimension line passes through, and whether it states a radius ("R").
struct HookDimension {
  PenPoint p1, p2, line;
  bool radius = false;
};

// What a hook routine draws from: the spring's sizes, the origin of the view, the hook's parameters, the
// second diagonal of the end group the hook leaves (trimming of family S) and the pen of its side.
struct HookFrame {
  double d = 0, D = 0, Lb = 0, meanRadius = 0, r = 0;
  double x0 = 0, y0 = 0;
  HookParams params;
  std::int32_t diagonal = 0;
  HookPen pen = HookPen::Left();
  // Where the routine puts the dimensions of its bend radius and leg length (none when null).
  std::vector<HookDimension>* dimensions = nullptr;
};

// Records a dimension given in the routine's frame: mapped through the pen into the view.
void AddHookDimension(const HookFrame& frame, PenPoint p1, PenPoint p2, PenPoint line, bool radius);

// Hook type code: 2 * shape + picture; shape 0 straight leg (type 0 rounded end, type 1 end loop),
// shape 1 bent leg (type 2 a quarter bend, type 3 a half turn), shape 2 straight leg cut square.
void DrawHookFamilyS(const HookFrame& frame, int type);
void DrawHookFamilyA(const HookFrame& frame, int type);

// The four routines on the spring being drawn (the context's body), with that side's parameters.
void DrawHookLeftS(const DrawingContext& ctx, int type);
void DrawHookLeftA(const DrawingContext& ctx, int type);
void DrawHookRightS(const DrawingContext& ctx, int type);
void DrawHookRightA(const DrawingContext& ctx, int type);

// The left hook by HookSideLeft (0 family S, 1 family A) with HookTypeLeft; the right one by HookSideRight
// (1 family S, 0 family A) with HookTypeRight.
void DrawLeftHook(const DrawingContext& ctx);
void DrawRightHook(const DrawingContext& ctx);

// The length of wire one hook takes along its centre line, mm: its bend, its leg and, for type 1, the end
// loop and end; family A adds the half coil it runs on along the slope. With the coils' developed length
// this is the length of the blank a workshop cuts.
double HookWireLength(const HookParams& params, int type, bool familyA, double d, double D);
// Both hooks of the spring as the options and flags choose them.
double HooksWireLength(const DrawingContext& ctx, double d, double D);

}  // namespace spr::drawing
