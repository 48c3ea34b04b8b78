// The hook pen: the host's curve calls in the frame of the left hook.
#include "HookPen.h"

#include "host_records.h"
#include "tvAPI2D5.h"

#include <cmath>

namespace spr::drawing {

std::int32_t HookPen::Line(double x1, double y1, double x2, double y2, std::int32_t style) const {
  const PenPoint a = Map({x1, y1}), b = Map({x2, y2});
  return LineSeg(a.x, a.y, b.x, b.y, style);
}

std::int32_t HookPen::Arc(double xc, double yc, double r, double a1, double a2, std::int32_t sense,
                          std::int32_t style) const {
  const PenPoint c = Map({xc, yc});
  return ArcByAngle(c.x, c.y, r, MapAngle(a1), MapAngle(a2), sense, style);
}

std::int32_t HookPen::ArcPoints(double xc, double yc, PenPoint from, PenPoint to, std::int32_t sense,
                                std::int32_t style) const {
  const PenPoint c = Map({xc, yc}), a = Map(from), b = Map(to);
  return ArcByPoint(c.x, c.y, a.x, a.y, b.x, b.y, sense, style);
}

std::int32_t HookPen::Circle(double xc, double yc, double r, std::int32_t style) const {
  const PenPoint c = Map({xc, yc});
  return ::Circle(c.x, c.y, r, style);
}

std::int32_t HookPen::Arc3(PenPoint a, PenPoint b, PenPoint c, std::int32_t style) const {
  const PenPoint p = Map(a), q = Map(b), s = Map(c);
  return ArcBy3Points(p.x, p.y, q.x, q.y, s.x, s.y, style);
}

void HookPen::Rotate(std::int32_t ref, double xc, double yc, double degrees) const {
  // A point reflection commutes with rotations: the angle stays.
  const PenPoint c = Map({xc, yc});
  RotateObj(ref, c.x, c.y, degrees);
}

void HookPen::Delete(std::int32_t ref) const { DeleteObj(ref); }

double HookPen::Angle(double x1, double y1, double x2, double y2) const {
  const PenPoint a = Map({x1, y1}), b = Map({x2, y2});
  double angle = ::Angle(a.x, a.y, b.x, b.y);
  if (mirrored_) angle = std::fmod(angle + 180.0, 360.0);
  return angle;
}

std::vector<PenPoint> HookPen::Intersect(std::int32_t curve1, std::int32_t curve2) const {
  double xy[8] = {};
  const std::int32_t n = IntersectCurvCurv(curve1, curve2, xy, 4);
  std::vector<PenPoint> points;
  for (std::int32_t i = 0; i < n && i < 4; ++i) points.push_back(Map({xy[2 * i], xy[2 * i + 1]}));
  return points;
}

bool HookPen::IntersectLines(PenPoint a1, PenPoint a2, PenPoint b1, PenPoint b2, PenPoint& out) const {
  const PenPoint p = Map(a1), q = Map(a2), s = Map(b1), t = Map(b2);
  double x = 0, y = 0;
  if (IntersectLinSLinS(p.x, p.y, q.x, q.y, s.x, s.y, t.x, t.y, &x, &y) == 0) return false;
  out = Map({x, y});
  return true;
}

bool HookPen::SegmentEnd(std::int32_t segment, PenPoint& out) const {
  tvhost::SegmentRecord record{};
  if (GetObjParam(segment, &record, sizeof record, tvhost::kObjectSegment) != sizeof record) return false;
  out = Map({record.X2, record.Y2});
  return true;
}

}  // namespace spr::drawing
