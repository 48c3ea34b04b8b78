// Family A: the wire goes on along the coil's slope for one more half coil, then bends into the leg.
// Three passes as in family S; the centre-line pass draws no diagonal.
#include "Hooks.h"

#include "HookGeometry.h"
#include "host_records.h"

#include <cmath>
#include <numbers>

namespace spr::drawing {

namespace {
constexpr std::int32_t kMain = tvhost::kStyleMain;
constexpr std::int32_t kAxial = tvhost::kStyleAxial;
constexpr double kDeg = std::numbers::pi / 180.0;

// The counter-clockwise angle of p about c, 0 <= a < 360.
double AngleAbout(PenPoint c, PenPoint p) {
  double a = std::atan2(p.y - c.y, p.x - c.x) / kDeg;
  return a < 0 ? a + 360 : a;
}

// The end loop of a type-0 hook seen from above, on the centre height yc, from xa to the left.
void LoopFromAbove(const HookPen& pen, double xa, double yc, double r, double L, double R1, double L1, double A) {
  if (A == 0) {
    const double xe = xa - L - L1 - (R1 + r);
    pen.Line(xa, yc + r, xe, yc + r, kMain);
    pen.Line(xa, yc - r, xe, yc - r, kMain);
    pen.Line(xa, yc, xe - 3, yc, kAxial);
    pen.Line(xe, yc - r, xe, yc + r, kMain);
    return;
  }
  const double rad = A * kDeg;
  double e = R1 + r;
  if (A < 90) e = std::sin(rad) * (R1 + r) + std::cos(rad) * L1;
  else if (A > 90) e = std::sin(std::numbers::pi - rad) * (R1 + r) - std::cos(std::numbers::pi - rad) * L1;
  if (A < 180) {
    // The wire's end, seen end-on.
    const double xc = xa - L - e;
    pen.Line(xc, yc + r + 3, xc, yc - r - 3, kAxial);
    pen.Arc3({xc, yc + r}, {xc + r, yc}, {xc, yc - r}, kMain);
    pen.Arc3({xc, yc + r}, {xc - r, yc}, {xc, yc - r}, kMain);
  } else {
    const double x = xa - L - R1 + L1;
    pen.Line(x, yc - r, x, yc + r, kMain);
  }
  const double xb = A < 90 ? xa - L - e : xa - L - (R1 + r);
  pen.Line(xa, yc + r, xb, yc + r, kMain);
  pen.Line(xa, yc - r, xb, yc - r, kMain);
  pen.Line(xa, yc, xb - r - 3, yc, kAxial);
  if (A > 90) pen.ArcPoints(xb, yc, {xb, yc + r}, {xb, yc - r}, 1, kMain);
}
// Type 2: the wire runs up the extra half coil and turns out of the drawing plane at its top; the turn is
// seen edge-on as a band of length R + r to the left and the leg end-on as a circle. One wire whose
// contours all meet: the diagonals closed at the top by the wire's section, the band's lower side starting
// on the inner diagonal, the band ending at the leg's axis, where the leg's circle takes over.
void DrawEndOnLeg(const HookFrame& f) {
  const HookPen& pen = f.pen;
  const double d = f.d, r = f.r, D = f.D, Lb = f.Lb, x0 = f.x0, y0 = f.y0, R = f.params.R;
  const PenPoint top{x0 - 2 * Lb - r, y0 + D / 2 - r};  // centre of the wire at the top of the half coil
  const PenPoint outerLow{x0 - Lb, y0 - D / 2 + r}, innerLow{x0 - Lb - d, y0 - D / 2 + r};
  const PenPoint outerTop{top.x + r, top.y}, innerTop{top.x - r, top.y};
  const double legX = top.x - R - r;  // axis of the leg
  pen.Line(outerLow.x, outerLow.y, outerTop.x, outerTop.y, kMain);
  // The inner side goes up to where the band's lower side leaves it.
  const double t = r / (innerTop.y - innerLow.y);
  const PenPoint innerEnd{innerTop.x + (innerLow.x - innerTop.x) * t, top.y - r};
  pen.Line(innerLow.x, innerLow.y, innerEnd.x, innerEnd.y, kMain);
  pen.Arc(top.x, top.y, r, 0, 90, 1, kMain);
  pen.Line(top.x, top.y + r, legX, top.y + r, kMain);
  pen.Line(innerEnd.x, top.y - r, legX, top.y - r, kMain);
  pen.Line(top.x, top.y, legX - r - 3, top.y, kAxial);
  pen.Circle(legX, top.y, r, kMain);
  pen.Line(legX, top.y - r - 3, legX, top.y + r + 3, kAxial);
  // The bend's inner radius, from the leg's axis; the leg's length lies across the drawing plane.
  AddHookDimension(f, {legX, top.y}, {legX + R, top.y}, {legX, top.y + r + 12}, true);
}
}  // namespace

void DrawHookFamilyA(const HookFrame& f, int type) {
  const HookPen& pen = f.pen;
  const int shape = type / 2;
  const bool middle = (type % 2) != 0;
  const double d = f.d, r = f.r, D = f.D, Lb = f.Lb, x0 = f.x0, y0 = f.y0;
  const double R = f.params.R, R1 = f.params.R1, L = f.params.L, L1 = f.params.L1;
  const double s = middle ? -(D / 2 - d - R) : 0;

  // The bottom of the end group is closed where the wire goes on.
  pen.Arc(x0 - Lb - r, y0 - D / 2 + r, r, 0, 180, -1, kMain);

  if (type == 2) {
    DrawEndOnLeg(f);
    return;
  }

  // The coil's slope against the vertical, as the host measures the direction of its diagonal.
  const double alpha = (pen.Angle(x0 - 2 * Lb - d, y0 + D / 2 - r, x0 - Lb - d, y0 - D / 2 + r) - 270) * kDeg;
  double t = (R + r) * std::tan(alpha);
  if (s != 0) t -= s * std::tan(alpha);
  const PenPoint Ca{x0 - 2 * Lb - d - R + t, s + y0 + D / 2 - R - d};
  const double bendEnd = type == 3 ? 180 : 90;

  std::int32_t end0 = 0, end2 = 0;
  for (int i = 0; i < 3; ++i) {
    const double off = PassOffset(i, d);
    const std::int32_t style = PassStyle(i);
    const double rho = R + off;
    const double ext = i == 1 ? r + 3 : 0;
    const PenPoint lower{x0 - Lb - i * r, y0 - D / 2 + r};
    std::int32_t diagonal = 0;
    if (i != 1) diagonal = pen.Line(x0 - 2 * Lb - i * r, y0 + D / 2 - r, lower.x, lower.y, kMain);

    const std::int32_t bend = pen.Arc(Ca.x, Ca.y, rho, 0, bendEnd, 1, style);
    // Q: the bend's end on the line that carries the leg (horizontal after a quarter, vertical after a half).
    PenPoint Q{};
    if (bendEnd == 90)
      pen.IntersectLines({Ca.x - 1, Ca.y + rho}, {Ca.x + 1, Ca.y + rho}, Ca, {Ca.x, Ca.y + 1}, Q);
    else
      pen.IntersectLines({Ca.x - rho, Ca.y - 1}, {Ca.x - rho, Ca.y + 1}, Ca, {Ca.x + 1, Ca.y}, Q);

    if (diagonal != 0) {
      // The bend starts on the diagonal; where it crosses it again the wire leaves the slope.
      std::vector<PenPoint> met = pen.Intersect(bend, diagonal);
      if (met.size() < 2) {
        // The diagonal runs between the centre heights of the coil; with a low bend the wire leaves it
        // above its top: the diagonal is carried on up to the bend.
        const PenPoint top{lower.x - (D + R) * std::tan(alpha), lower.y + D + R};
        const std::int32_t carrier = pen.Line(lower.x, lower.y, top.x, top.y, kMain);
        met = pen.Intersect(bend, carrier);
        pen.Delete(carrier);
      }
      bool found = false;
      PenPoint P{};
      double best = 1e-6;
      for (const PenPoint& p : met) {
        const double a = AngleAbout(Ca, p);
        if (a > best && a <= bendEnd + 1e-9) {
          best = a;
          P = p;
          found = true;
        }
      }
      if (found) {
        pen.Delete(diagonal);
        pen.Delete(bend);
        pen.Line(P.x, P.y, lower.x, lower.y, kMain);
        pen.ArcPoints(Ca.x, Ca.y, P, Q, 1, style);
      }
    }

    if (type == 3) {
      pen.Line(Q.x, Q.y, Q.x, Q.y - L - ext, style);
    } else {
      const std::int32_t leg = pen.Line(Q.x, Q.y, Q.x - L - (type >= 4 ? ext : 0), Q.y, style);
      std::int32_t last = leg;
      if (type == 0) {
        // Seen from above the loop starts where the leg starts, over the bend's centre.
        if (i == 1) LoopFromAbove(pen, Ca.x, y0 + D / 2 - r, r, L, R1, L1, f.params.A);
      } else if (type == 1) {
        // The end loop, the mirror image of family S's.
        const double A = LoopAngle(f.params.A);
        const double lx = Ca.x - L, ly = s + y0 + D / 2 - R1 - d;
        pen.Arc(lx, ly, R1 + off, A - 270, 90, -1, style);
        const double ey = s + y0 + D / 2 - 2 * R1 - d - off;
        last = pen.Line(lx, ey, lx + L1 + ext, ey, style);
        pen.Rotate(last, lx, ly, A - 180);
      }
      if (i == 0) end0 = last;
      if (i == 2) end2 = last;
    }
  }

  // The bend radius from the bend's centre to its inner side, and the straight leg along its outer side
  // (type 2 is drawn apart).
  constexpr double kClear = 6;  // mm from the wire to a dimension line
  const double top = Ca.y + R + d;
  AddHookDimension(f, Ca, {Ca.x + R, Ca.y}, {Ca.x, top + 2 * kClear}, true);
  if (type == 3)
    AddHookDimension(f, {Ca.x - R - d, Ca.y}, {Ca.x - R - d, Ca.y - L}, {Ca.x - R - d - kClear, Ca.y}, false);
  else
    AddHookDimension(f, {Ca.x, top}, {Ca.x - L, top}, {Ca.x, top + kClear}, false);

  if (type == 3) {
    pen.Line(Ca.x - R - d, Ca.y - L, Ca.x - R, Ca.y - L, kMain);
  } else if (shape != 1 && type != 0) {
    PenPoint a, b;
    if (pen.SegmentEnd(end0, a) && pen.SegmentEnd(end2, b)) pen.Line(a.x, a.y, b.x, b.y, kMain);
  }
}

}  // namespace spr::drawing
