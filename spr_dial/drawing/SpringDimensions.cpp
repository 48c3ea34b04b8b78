// The dimensions of the spring's side view, and the record every linear dimension is made from.
#include "SpringDimensions.h"

#include "DrawOptions.h"
#include "DrawingNumbers.h"
#include "DrawingState.h"
#include "SheetSupport.h"
#include "Hooks.h"
#include "SpringBody.h"
#include "host_records.h"
#include "tvAPI2D5.h"

#include <cmath>
#include <cstring>

namespace spr::drawing {

namespace {

constexpr double kDetailGap = 20;

// Lengths of the side view, to a hundredth of a millimetre.
std::string Number(double x) { return DrawingNumber(x, 2); }

}  // namespace

std::int32_t LinearDimension(std::int32_t kind, std::int32_t flags, std::initializer_list<DimensionItem> items,
                             std::uint8_t orientation, std::uint8_t arrow, double x1, double y1, double x2,
                             double y2, double dx, double dy) {
  tvhost::LinearDimensionRecord record;
  std::memset(&record, 0, sizeof record);
  record.TextKind = kind;
  record.TextFlags = flags;
  record.TextArray = CreateArray(tvhost::kArrayText);
  for (const DimensionItem& item : items) AddTextItem(record.TextArray, item.text, item.size);
  record.Arrow1 = record.Arrow2 = arrow;
  record.Orientation = orientation;
  record.X1 = x1;
  record.Y1 = y1;
  record.X2 = x2;
  record.Y2 = y2;
  record.Dx = dx;
  record.Dy = dy;
  record.ExtensionLines = 1;
  return LinDimension(&record, sizeof record);
}

double DiameterTolerance(int geometryAccuracy) {
  switch (geometryAccuracy) {
    case 1: return 0.04;
    case 2: return 0.08;
    case 3: return 0.16;
    default: return 1.0;
  }
}

void DrawSpringDimensions() {
  const SpringSizes s = SizesOf(Body().spring);
  const DrawOptions& o = Options();
  const HookParams& left = HookParamsLeft();
  const double d = s.d, D = s.D, Lb = s.Lb, Rm = s.Rm, r = s.r;
  const double k = DiameterTolerance(o.GeometryAccuracy);
  constexpr std::int32_t kItem = tvhost::kTextItemMax;
  using tvhost::kArrowFilled, tvhost::kArrowOpen;

  LinearDimension(tvhost::kDimKindPlain, tvhost::kDimSuffix, {{Number(Lb), kItem}, {"*", kItem}}, 0, kArrowFilled,
                  -r, Rm, -Lb - r, Rm, 0, r + 5);
  // The dimension measures the outer diameter, so its text states D with the deviations of D.
  const TolerancedText diameter = Toleranced(D, D * k, -D * k, 2);
  LinearDimension(tvhost::kDimKindDiameter, tvhost::kDimDeviations | tvhost::kDimTrailer,
                  {{diameter.nominal, kItem}, {diameter.upper, kItem}, {diameter.lower, kItem}, {" ", 5}}, 1,
                  kArrowOpen,
                  -Lb - r, D / 2, -r, -D / 2, -Lb - 2 * d - left.R - left.L - left.R1, 0);
  LinearDimension(tvhost::kDimKindDiameter, tvhost::kDimSuffix, {{Number(d), kItem}, {"*", kItem}}, 0, kArrowFilled,
                  0, -Rm, -d, -Rm, 0, -d - 10);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, dy = 0;
  switch (o.Orientation) {
    case 1: x1 = -Lb - d; y1 = 0; x2 = kDetailGap + Lb + d; y2 = 0; dy = -D / 2 - 30; break;
    case 2: x1 = -2 * Lb - d; y1 = Rm; x2 = kDetailGap + Lb + d; y2 = Rm; dy = r + 15; break;
    case 3: x1 = -Lb - 1.5 * d; y1 = 0; x2 = kDetailGap + Lb + 1.5 * d; y2 = 0; dy = -D / 2 - 30; break;
    default: x1 = -Lb - d; y1 = -Rm; x2 = 2 * Lb + kDetailGap + d; y2 = -Rm; dy = -r - 30; break;
  }
  LinearDimension(tvhost::kDimKindPlain, tvhost::kDimSuffix, {{Number(s.A), kItem}, {"*", kItem}}, 0, kArrowFilled,
                  x1, y1, x2, y2, 0, dy);
}

void DrawHookDimensions() {
  constexpr std::int32_t kItem = tvhost::kTextItemMax;
  for (const HookDimension& h : Body().hookDimensions) {
    const bool horizontal = std::fabs(h.p1.y - h.p2.y) < 1e-9;
    const double length = horizontal ? std::fabs(h.p2.x - h.p1.x) : std::fabs(h.p2.y - h.p1.y);
    if (!(length > 1e-6)) continue;
    // Functional sizes of the legs: stated, not for reference; their tolerances are the general ones.
    LinearDimension(h.radius ? tvhost::kDimKindRadius : tvhost::kDimKindPlain, 0, {{Number(length), kItem}},
                    horizontal ? 0 : 1, tvhost::kArrowFilled, h.p1.x, h.p1.y, h.p2.x, h.p2.y,
                    horizontal ? 0 : h.line.x - h.p1.x, horizontal ? h.line.y - h.p1.y : 0);
  }
}

}  // namespace spr::drawing
