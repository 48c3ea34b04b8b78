// What a build of the spring draws with, handed from the dialog or the batch down to the routines that draw
// it: the options, the flags, the spring's body, both hooks' parameters, the host references kept between
// calls and the sheet's planned layout. The routines take it as a parameter, so every value they read can
// be followed back to whoever set it. A routine takes it as `const DrawingContext&`: the references are
// fixed, the values behind them are written through them.
#pragma once

#include "DrawFlags.h"
#include "DrawOptions.h"
#include "DrawingState.h"
#include "SheetLayout.h"
#include "SpringBody.h"

namespace spr::drawing {

struct DrawingContext {
  DrawOptions& options;
  DrawFlags& flags;
  BodyState& body;
  HookParams& left;
  HookParams& right;
  DrawingState& state;
  DetailLayout& layout;
};

// The values a context refers to. The host keeps the library loaded between its calls, and the dialog
// reopens with the options, flags and documents the last call left: the library keeps one session for its
// lifetime (LibraryDrawing); a test may make its own.
struct DrawingSession {
  DrawOptions options;
  DrawFlags flags;
  BodyState body;
  HookParams left, right;
  DrawingState state;
  DetailLayout layout;

  DrawingContext Context() { return {options, flags, body, left, right, state, layout}; }
};

// The library's one session.
DrawingSession& LibraryDrawing();

}  // namespace spr::drawing
