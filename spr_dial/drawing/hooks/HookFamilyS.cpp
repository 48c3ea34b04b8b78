// Family S: the hook leaves the end coil from its outer side. Drawn in three passes, each a curve of the
// wire: pass 0 the outer contour (offset d), pass 1 the centre line (offset r), pass 2 the inner contour.
#include "Hooks.h"

#include "HookGeometry.h"
#include "host_records.h"

namespace spr::drawing {

void DrawHookFamilyS(const HookFrame& f, int type) {
  const HookPen& pen = f.pen;
  const int shape = type / 2;
  const bool middle = (type % 2) != 0;
  const double d = f.d, r = f.r, R = f.params.R, R1 = f.params.R1, L = f.params.L, L1 = f.params.L1;
  const double A = LoopAngle(f.params.A);
  const double X = f.x0 - f.Lb - d;              // outer side of the end group
  const double s = middle ? f.D / 2 - d - R : 0;  // the leg at the coil's middle, else at its edge
  const double m = s + f.y0 - f.D / 2;            // lower edge of the leg
  const double Cx = X - R, Cy = m + R + d;        // centre of the bend
  const double xL = X - R - L;                    // end of the straight leg
  std::int32_t end0 = 0, end2 = 0;                // last pieces of the two contours

  for (int i = 0; i < 3; ++i) {
    const double off = PassOffset(i, d);
    const std::int32_t style = PassStyle(i);
    const double rho = R + off;
    const double y = Cy - rho;                    // height of the straight leg of this pass
    const double ext = i == 1 ? r + 3 : 0;        // the centre line runs on beyond the contour ends
    // The inner contour comes down from the top coil to the bend.
    if (i == 2 && Cy < f.y0 + f.meanRadius) pen.Line(X, Cy, X, f.y0 + f.meanRadius, style);

    const double bendEnd = (shape == 1 && type == 3) ? 180 : 270;
    std::int32_t bend = pen.Arc(Cx, Cy, rho, 0, bendEnd, -1, style);
    if (i == 0) {
      // The part of the bend that lies over the coil is not drawn.
      const std::vector<PenPoint> met = pen.Intersect(bend, f.diagonal);
      if (!met.empty()) {
        pen.Delete(bend);
        const PenPoint from = bendEnd == 180 ? PenPoint{Cx - rho, Cy} : PenPoint{Cx, Cy - rho};
        bend = pen.ArcPoints(Cx, Cy, from, met.front(), 1, style);
      } else {
        // Otherwise the outer contour comes down from behind the coil's diagonal to the bend.
        PenPoint top;
        if (pen.IntersectLines({X + d, Cy}, {X + d, Cy + 1}, {X, f.y0 + f.meanRadius}, {f.x0 - d, f.y0 - f.meanRadius}, top) &&
            top.y > Cy + 1e-9 && top.y <= f.y0 + f.meanRadius)
          pen.Line(X + d, Cy, X + d, top.y, style);
      }
    }

    if (type == 2) {
      pen.Line(X - R, y, X - 2 * R - r - ext, y, style);
      if (i == 1) pen.Arc(X - 2 * R - r, m + r, r, 270, 90, -1, tvhost::kStyleMain);
    } else if (type == 3) {
      pen.Line(X - 2 * R - off, Cy, X - 2 * R - off, f.y0 + L + ext, style);
    } else {
      const std::int32_t leg = pen.Line(X - R, y, xL - (type >= 4 ? ext : 0), y, style);
      std::int32_t last = leg;
      if (type == 0) {
        pen.Line(xL, y, xL - R - r - ext, y, style);
        if (i == 0) pen.Arc(xL - R - r, m + r, r, 90, 270, 1, tvhost::kStyleMain);
      } else if (type == 1) {
        // The end loop about a fixed centre, then the straight end turned with the loop's angle.
        const double lx = xL, ly = m + R1 + d;
        pen.Arc(lx, ly, R1 + off, 270 - A, 270, 1, style);
        const double ey = m + d + 2 * R1 + off;
        last = pen.Line(lx, ey, lx + L1 + ext, ey, style);
        pen.Rotate(last, lx, ly, 180 - A);
      }
      if (i == 0) end0 = last;
      if (i == 2) end2 = last;
    }
  }

  // The bend radius from the bend's centre to its inner side, and the straight leg along its outer side;
  // the leg of type 2 points out of the drawing and has no length in this view.
  constexpr double kClear = 6;  // mm from the wire to a dimension line
  AddHookDimension(f, {Cx, Cy}, {X, Cy}, {Cx, m - 2 * kClear}, true);
  if (type == 3)
    AddHookDimension(f, {X - 2 * R - d, Cy}, {X - 2 * R - d, f.y0 + L}, {X - 2 * R - d - kClear, Cy}, false);
  else if (type != 2)
    AddHookDimension(f, {X - R, m}, {xL, m}, {X - R, m - kClear}, false);

  if (type == 3) {
    pen.Line(X - 2 * R - d, f.y0 + L, X - 2 * R, f.y0 + L, tvhost::kStyleMain);
  } else if (type == 1) {
    PenPoint a, b;
    if (pen.SegmentEnd(end0, a) && pen.SegmentEnd(end2, b)) pen.Line(a.x, a.y, b.x, b.y, tvhost::kStyleMain);
  } else if (type >= 4) {
    pen.Line(xL, m, xL, m + d, tvhost::kStyleMain);
  }
}

}  // namespace spr::drawing
