// The dimensions of the spring's side view and the record helper every linear dimension of the drawing is
// made with: one place for where a dimension stands and what it states.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace spr::drawing {

struct DrawingContext;

// One text item of a dimension record: the text and the size of its item in bytes.
struct DimensionItem {
  std::string text;
  std::int32_t size;
};

// A linear dimension from the 90-byte record: text kind and flags, the items, orientation (0 horizontal,
// 1 vertical), both arrows of one kind, the measured points and the dimension line's offset from the first
// point, in view millimetres. Returns the host's reference (0 when refused).
std::int32_t LinearDimension(std::int32_t kind, std::int32_t flags, std::initializer_list<DimensionItem> items,
                             std::uint8_t orientation, std::uint8_t arrow, double x1, double y1, double x2,
                             double y2, double dx, double dy);

// The four dimensions of the final detail build: body length, outer diameter, wire diameter, length.
void DrawSpringDimensions(const DrawingContext& ctx);

// The legs of the spring as it was drawn last (the context's body): each hook's bend radius and leg length.
void DrawHookDimensions(const DrawingContext& ctx);

// Tolerance coefficient k of a dimension for the accuracy group by geometric parameters.
double DiameterTolerance(int geometryAccuracy);

}  // namespace spr::drawing
