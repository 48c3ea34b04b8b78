// The hook orientation scheme: three circles, two axial lines, two wire sections and their angle.
#include "HookScheme.h"

#include "DrawingNumbers.h"
#include "SheetSupport.h"
#include "build_fault.h"
#include "coil_geometry.h"
#include "host_records.h"
#include "tvAPI2D5.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace spr::drawing {
namespace {

// Quarter points of the mean circle as offsets from the centre, in units of its radius.
constexpr std::array<std::array<double, 2>, 4> kQuarter{{{0, -1}, {-1, 0}, {0, 1}, {1, 0}}};

// (first, second) by fraction 0, 0.25, 0.5, 0.75 and orientation 0..3.
constexpr std::array<std::array<std::pair<int, int>, 4>, 4> kPositions{{
    {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {{{3, 0}, {0, 1}, {1, 2}, {2, 3}}},
    {{{0, 2}, {1, 3}, {2, 0}, {3, 1}}},
    {{{0, 3}, {1, 0}, {2, 1}, {3, 2}}},
}};

// Deviations of the free angle between the legs, degrees.
constexpr double kAngleUpper = 1.3;
constexpr double kAngleLower = -1.4;

void Check(std::int32_t ref) {
  if (ref == 0) throw std::runtime_error("host refused a scheme object");
}

}  // namespace

std::optional<std::pair<int, int>> HookEndPositions(double turnsFraction, int orientation) {
  if (orientation < 0 || orientation > 3 || !std::isfinite(turnsFraction)) return std::nullopt;
  double quarters = std::fmod(std::round(turnsFraction * 4.0), 4.0);
  if (quarters < 0) quarters += 4.0;
  return kPositions[static_cast<std::size_t>(quarters)][static_cast<std::size_t>(orientation)];
}

void DrawHookScheme(const spr::SpringResult& spring, double gap, const HookParams& rightHook, int orientation,
                    CoilHand hand) {
  SchemePlacement placement;
  placement.x = 0.0 + gap + 5 * spring.BodyLength + rightHook.R + rightHook.L + rightHook.R1 + spring.OuterDiameter;
  placement.y = 0.0;
  DrawHookScheme(spring, orientation, placement, hand);
}

namespace {
// The free angle between the legs with its deviations, in the drawing's notation; none when the two hook
// ends stand at one point.
std::optional<TolerancedText> SchemeAngle(int first, int second) {
  if (first == second) return std::nullopt;
  const double angle = std::abs(first - second) == 2 ? 180.0 : 90.0;
  return Toleranced(angle, kAngleUpper, kAngleLower, 1);
}
}  // namespace

std::string SchemeAngleText(const spr::SpringResult& spring, int orientation) {
  const auto positions = HookEndPositions(spring.TurnsFraction, orientation);
  if (!positions) return {};
  const auto t = SchemeAngle(positions->first, positions->second);
  if (!t) return {};
  return "α2=" + t->nominal + "°" + t->upper + "°" + t->lower + "°";
}

void DrawHookScheme(const spr::SpringResult& spring, int orientation, const SchemePlacement& placement,
                    CoilHand hand) {
  try {
    // The scheme at its own scale is the end view of a spring `factor` times the size.
    const double f = placement.factor > 0 ? placement.factor : 1.0;
    const double d = spring.WireDiameter * f, D = spring.OuterDiameter * f;
    const double meanRadius = MeanCoilRadius(D, d);
    const double xs = placement.x, ys = placement.y, over = placement.overshoot * f;

    Check(Circle(xs, ys, D / 2, tvhost::kStyleMain));
    Check(Circle(xs, ys, meanRadius, tvhost::kStyleAxial));
    Check(Circle(xs, ys, D / 2 - d, tvhost::kStyleMain));
    Check(LineSeg(xs - D / 2 - over, ys, xs + D / 2 + over, ys, tvhost::kStyleAxial));
    Check(LineSeg(xs, ys + D / 2 + over, xs, ys - D / 2 - over, tvhost::kStyleAxial));
    if (!placement.scaleLabel.empty()) {
      // The scale of its own over the scheme, clear of its angle dimension.
      tvhost::ParagraphRecord label{};
      label.X = xs - D / 2;
      label.Y = ys + D / 2 + placement.dimensionOffset * f * 2.4;
      if (Paragraph(&label, sizeof label) == 0) throw std::runtime_error("paragraph refused");
      WriteRun(tvhost::kTextNewLine, placement.scaleLabel);
      EndObj();
    }

    // The fixed-hook choice of the dialog is always the first hook, so the table gives both positions.
    const auto positions = HookEndPositions(spring.TurnsFraction, orientation);
    if (!positions) return;
    auto [first, second] = *positions;
    if (hand == CoilHand::Left) {
      // The side view draws a left-hand spring mirrored across its axis: bottom and top change places,
      // left and right (the side view's back and front) stay.
      const auto mirrored = [](int p) { return p % 2 == 0 ? 2 - p : p; };
      first = mirrored(first);
      second = mirrored(second);
    }
    const double x1 = xs + meanRadius * kQuarter[first][0], y1 = ys + meanRadius * kQuarter[first][1];
    const double x2 = xs + meanRadius * kQuarter[second][0], y2 = ys + meanRadius * kQuarter[second][1];
    Check(Circle(x1, y1, d / 2, tvhost::kStyleMain));
    Check(Circle(x2, y2, d / 2, tvhost::kStyleHidden));
    // The free angle between the legs is a functional size: toleranced, not for reference. Its value is
    // written here, so that it follows the drawing's number notation like every other text.
    const auto angle = SchemeAngle(first, second);
    if (!angle) return;
    const TolerancedText& t = *angle;
    const std::int32_t array = CreateArray(tvhost::kArrayText);
    Check(array);
    AddTextItem(array, "a$;2$=", 129);
    AddTextItem(array, t.nominal, 129);
    AddTextItem(array, t.upper, 129);
    AddTextItem(array, t.lower, 129);
    AddTextItem(array, "&01", 130);
    tvhost::AngularDimensionRecord record{};
    record.TextKind = tvhost::kDimKindPlain;
    record.TextFlags = tvhost::kDimPrefix | tvhost::kDimDeviations | tvhost::kDimSuffix;
    record.TextArray = array;
    record.Arrow1 = tvhost::kArrowOpen;
    record.Arrow2 = tvhost::kArrowOpen;
    record.Xc = xs;
    record.Yc = ys;
    record.X1 = x1;
    record.Y1 = y1;
    record.X2 = x2;
    record.Y2 = y2;
    record.Radius = D / 2 + placement.dimensionOffset * f;
    record.Sense = -1;
    Check(AngDimension(&record, sizeof record));
  } catch (...) {
    ReportBuildFault("построения схемы расположения зацепов пружины.");
  }
}

}  // namespace spr::drawing
