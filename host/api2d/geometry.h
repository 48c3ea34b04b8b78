// Plane geometry of the host: curve intersections, transforms of curves, angle of a direction.
#pragma once

#include "document.h"

#include <cmath>
#include <vector>

namespace tvhost::geometry {

constexpr double kPi = 3.14159265358979323846;
// Reduced modulo 360 first: degrees of any finite size convert without overflow (and exactly so).
inline double Rad(double deg) { return std::fmod(deg, 360.0) * kPi / 180.0; }
inline double Deg(double rad) { return rad * 180.0 / kPi; }

// Direction of (x1, y1) -> (x2, y2) in degrees, 0 <= a < 360; 0 for coincident points.
TVHOST_EXPORT double DirectionAngle(double x1, double y1, double x2, double y2);
// Points common to two bounded curves (tangency counts once).
TVHOST_EXPORT std::vector<Point> Intersect(const Curve& a, const Curve& b);
// Meeting point of two infinite lines; false when parallel.
TVHOST_EXPORT bool IntersectLines(Point a1, Point a2, Point b1, Point b2, Point& out);
// Whether an angle (degrees) lies on the counter-clockwise sweep of an arc.
TVHOST_EXPORT bool OnArc(const Curve& arc, double angleDeg);

TVHOST_EXPORT void Move(Curve& c, double dx, double dy);
TVHOST_EXPORT void Rotate(Curve& c, double x, double y, double angleDeg);
TVHOST_EXPORT Point RotatePoint(Point p, double x, double y, double angleDeg);

}  // namespace tvhost::geometry
