// The spring built in the host drawing: the preview after every option change and the final build that the
// user places with the host cursor. The detail drawing gets its own view, dimensions, hook scheme, title
// block, requirements and load diagram; the assembly drawing gets the spring alone, turned as placed.
#pragma once

#include "DrawOptions.h"
#include "DrawingContext.h"
#include "SpringBody.h"
#include "SpringDimensions.h"
#include "records.h"

#include <cstdint>
#include <string>

namespace spr::drawing {

// Builds the spring of kind 0 or 1 with `options` (copied into the context's) from the first 1104 bytes of
// `spring`, its sheet with what the engine wrote of its `material` (EngineSpringMaterial); a preview while
// the context's FinalBuild flag is false, the final build with placement otherwise.
void DrawSpring(const DrawingContext& ctx, const DrawOptions& options, const spr::SpringResult& spring,
                const SpringMaterial& material);

// The detail drawing's view (the state's View), or, for "В текущий масштаб", the current view's scale in
// the options' ScaleFactor without a view.
void CreateSpringView(const DrawingContext& ctx);

// The message refusing a detail build at `scale` on the current document's sheet (an A3 when there is
// none), proposing the largest listed scale that fits; empty when the sheet holds the spring.
std::string DetailScaleRefusal(const DrawingContext& ctx, const spr::SpringResult& spring,
                               const SpringMaterial& material, const DrawOptions& options, double scale);
// The scale of the current document's active view (1 without one).
double CurrentViewScale();

// The final builds: the spring drawn into a temporary group that follows the cursor until the user fixes a
// point (the group is kept, the macro gets the parameter block) or cancels (nothing is kept).
void PlaceDetail(const DrawingContext& ctx);
void PlaceAssembly(const DrawingContext& ctx, double gap);

// The gap G between the end groups of an assembly drawing for the hooks' orientation 0..3.
double AssemblyGap(const SpringSizes& sizes, int orientation);

}  // namespace spr::drawing
