// Draws one hook in the frame of the left hook. The right hook is the point reflection of the left one
// about the middle of the spring: every point (x, y) goes to (cx - x, cy - y), arcs keep their sense and
// turn their angles by 180 degrees. Everything a hook routine asks of the host (curves, intersections,
// end points read back) passes through here, so the two sides cannot drift apart.
#pragma once

#include <cstdint>
#include <vector>

namespace spr::drawing {

struct PenPoint {
  double x = 0, y = 0;
};

class HookPen {
 public:
  // The left side draws as given; the right side reflects about (cx / 2, cy / 2).
  static HookPen Left() { return HookPen(false, 0, 0); }
  static HookPen Reflected(double cx, double cy) { return HookPen(true, cx, cy); }

  PenPoint Map(PenPoint p) const { return mirrored_ ? PenPoint{cx_ - p.x, cy_ - p.y} : p; }
  double MapAngle(double degrees) const { return mirrored_ ? degrees + 180.0 : degrees; }

  std::int32_t Line(double x1, double y1, double x2, double y2, std::int32_t style) const;
  // Centre, radius, angles in degrees, sense +1 counter-clockwise, -1 clockwise.
  std::int32_t Arc(double xc, double yc, double r, double a1, double a2, std::int32_t sense,
                   std::int32_t style) const;
  // Centre, start and end point; the radius is the start point's distance.
  std::int32_t ArcPoints(double xc, double yc, PenPoint from, PenPoint to, std::int32_t sense,
                         std::int32_t style) const;
  std::int32_t Circle(double xc, double yc, double r, std::int32_t style) const;
  std::int32_t Arc3(PenPoint a, PenPoint b, PenPoint c, std::int32_t style) const;
  void Rotate(std::int32_t ref, double xc, double yc, double degrees) const;
  void Delete(std::int32_t ref) const;
  // The host's angle of the direction (x1, y1) -> (x2, y2), in this frame.
  double Angle(double x1, double y1, double x2, double y2) const;
  // Where two drawn curves meet, in this frame.
  std::vector<PenPoint> Intersect(std::int32_t curve1, std::int32_t curve2) const;
  // The meeting point of two straight lines, by the host; false when they are parallel.
  bool IntersectLines(PenPoint a1, PenPoint a2, PenPoint b1, PenPoint b2, PenPoint& out) const;
  // The end point of a drawn segment as the host keeps it, in this frame.
  bool SegmentEnd(std::int32_t segment, PenPoint& out) const;

 private:
  HookPen(bool mirrored, double cx, double cy) : mirrored_(mirrored), cx_(cx), cy_(cy) {}
  bool mirrored_;
  double cx_, cy_;
};

}  // namespace spr::drawing
