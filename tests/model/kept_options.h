// The options and hook parameters the model tests hand to BuildSpringModel: those of the library's drawing
// session, which the drawing dialog fills as the user leaves it.
#pragma once

#include "DrawingContext.h"

inline spr::drawing::DrawOptions& Options() { return spr::drawing::LibraryDrawing().options; }
inline spr::drawing::HookParams& HookParamsLeft() { return spr::drawing::LibraryDrawing().left; }
inline spr::drawing::HookParams& HookParamsRight() { return spr::drawing::LibraryDrawing().right; }
