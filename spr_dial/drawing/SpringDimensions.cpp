// The dimensions of the spring's side view, and the record every linear dimension is made from.
#include "SpringDimensions.h"

#include "DrawingContext.h"
#include "DrawingNumbers.h"
#include "SheetLayout.h"
#include "SheetSupport.h"
#include "Hooks.h"
#include "SpringBody.h"
#include "host_records.h"
#include "tvAPI2D5.h"

#include <cmath>
#include <cstring>

namespace spr::drawing {

namespace {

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

void DrawSpringDimensions(const DrawingContext& ctx) {
  const spr::SpringResult& spring = ctx.body.spring;
  const SpringSizes s = SizesOf(spring);
  const BodyLayout body = LayoutOfBody(spring);
  const DrawOptions& o = ctx.options;
  const double scale = o.ScaleFactor > 0 ? o.ScaleFactor : 1.0;
  // The lines stand off the drawn extent by sheet millimetres, whatever the scale; the layout's own field
  // does not matter for them.
  const DetailLayout lines =
      LayoutDetail(spring, o, ctx.left, ctx.right, ctx.flags, scale, FieldOf(tvhost::kFormatA3, tvhost::kLandscape), {});
  const double d = s.d, D = s.D, Lb = body.lb, meanRadius = s.meanRadius, r = s.r;
  const double k = DiameterTolerance(o.GeometryAccuracy);
  constexpr std::int32_t kItem = tvhost::kTextItemMax;
  using tvhost::kArrowFilled, tvhost::kArrowOpen;
  // A left-hand spring is drawn mirrored across its axis: the dimensions measure the same coils, now on the
  // other side of the axis, and keep their lines where the layout put them.
  const double top = o.Hand == static_cast<std::uint8_t>(CoilHand::Left) ? -meanRadius : meanRadius;

  // The end group as drawn: from its top coil's centre to its section's.
  LinearDimension(tvhost::kDimKindPlain, tvhost::kDimSuffix, {{Number(Lb), kItem}, {"*", kItem}}, 0, kArrowFilled,
                  -r, top, -Lb - r, top, 0, lines.bodyLineY - top);
  // The dimension measures the outer diameter, so its text states D with the deviations of D.
  const TolerancedText diameter = Toleranced(D, D * k, -D * k, 2);
  LinearDimension(tvhost::kDimKindDiameter, tvhost::kDimDeviations | tvhost::kDimTrailer,
                  {{diameter.nominal, kItem}, {diameter.upper, kItem}, {diameter.lower, kItem}, {" ", 5}}, 1,
                  kArrowOpen, lines.diameterRight ? body.gap + r : -Lb - r, D / 2,
                  lines.diameterRight ? body.gap + Lb + r : -r, -D / 2,
                  lines.diameterLineX - (lines.diameterRight ? body.gap + r : -Lb - r), 0);
  // The wire of the right end group's top coil, over the end group's length: below the body the free
  // length's extension line would run through its text, at the left end group the two dimensions' extension
  // lines would stand in each other's texts. A text too long for it goes on to the right, where nothing is.
  const double x1 = body.gap;
  LinearDimension(tvhost::kDimKindDiameter, tvhost::kDimSuffix, {{Number(d), kItem}, {"*", kItem}}, 0, kArrowFilled,
                  x1, top, x1 + d, top, 0, lines.wireLineY - top);
  // The free length between the body's ends: the left end group's top coil and the right one's bottom coil,
  // whatever the hooks do beyond them.
  const double left = -Lb - d, right = body.gap + Lb + d;
  LinearDimension(tvhost::kDimKindPlain, tvhost::kDimSuffix, {{Number(s.A), kItem}, {"*", kItem}}, 0, kArrowFilled,
                  left, top, right, -top, 0, lines.lengthLineY - top);
}

void DrawHookDimensions(const DrawingContext& ctx) {
  constexpr std::int32_t kItem = tvhost::kTextItemMax;
  const DrawOptions& o = ctx.options;
  const BodyState& body = ctx.body;
  const double scale = o.ScaleFactor > 0 ? o.ScaleFactor : 1.0;
  const DetailLayout lines = LayoutDetail(body.spring, o, ctx.left, ctx.right, ctx.flags, scale,
                                          FieldOf(tvhost::kFormatA3, tvhost::kLandscape), {});
  for (const HookDimension& h : body.hookDimensions) {
    const bool horizontal = std::fabs(h.p1.y - h.p2.y) < 1e-9;
    const double length = horizontal ? std::fabs(h.p2.x - h.p1.x) : std::fabs(h.p2.y - h.p1.y);
    if (!(length > 1e-6)) continue;
    // The hook routine says on which side of the leg the line goes; the sheet's layout gives the row there,
    // clear of the spring and of the other dimensions at every scale.
    double dx = 0, dy = 0;
    if (horizontal) {
      const bool above = h.line.y > h.p1.y;
      const double y = above ? (h.radius ? lines.hookRadiusAboveY : lines.hookLegAboveY)
                             : (h.radius ? lines.hookRadiusBelowY : lines.hookLegBelowY);
      dy = y - h.p1.y;
    } else {
      dx = (h.line.x < h.p1.x ? lines.hookLeftX : lines.hookRightX) - h.p1.x;
    }
    // A text too long for its span goes beside the second point: a radius is measured from the bend's end
    // towards its centre, so that its text goes out, away from the body and the other hook; a leg along
    // the axis that ends inside the outer diameter from its free end back to the axis when the text has
    // room there, so that it stays between the outer diameter's extension lines.
    bool back = h.radius;
    if (!horizontal) {
      // Between the axis and the outer diameter's extension line there must be room for the text.
      const double room = body.spring.OuterDiameter / 2 * scale;
      const double text = SheetTextWidth(Number(length), kSheetTextHeight) + 6;
      const double end = std::fabs(h.p2.y - body.y0);
      back = end < body.spring.OuterDiameter / 2 && room >= text;
    }
    const PenPoint a = back ? h.p2 : h.p1, b = back ? h.p1 : h.p2;
    if (horizontal) dy += h.p1.y - a.y;
    else dx += h.p1.x - a.x;
    // Functional sizes of the legs: stated, not for reference; their tolerances are the general ones.
    LinearDimension(h.radius ? tvhost::kDimKindRadius : tvhost::kDimKindPlain, 0, {{Number(length), kItem}},
                    horizontal ? 0 : 1, tvhost::kArrowFilled, a.x, a.y, b.x, b.y, dx, dy);
  }
}

}  // namespace spr::drawing
