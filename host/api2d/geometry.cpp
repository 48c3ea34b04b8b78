// Plane geometry of the host: intersections of segments, circles and arcs, and rigid transforms.
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace tvhost::geometry {

namespace {

constexpr double kEps = 1e-9;

double Norm360(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

// Tolerance relative to the size of the figures involved.
double Tol(const Curve& a, const Curve& b) {
  double s = 1.0;
  for (const Curve* c : {&a, &b}) {
    s = std::max({s, std::fabs(c->x1), std::fabs(c->y1), std::fabs(c->x2), std::fabs(c->y2),
                  std::fabs(c->xc) + c->r, std::fabs(c->yc) + c->r});
  }
  return s * kEps;
}

bool OnCurve(const Curve& c, Point p, double tol) {
  switch (c.kind) {
    case Curve::Kind::Segment: {
      double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
      double len2 = dx * dx + dy * dy;
      if (len2 == 0) return std::hypot(p.x - c.x1, p.y - c.y1) <= tol;
      double t = ((p.x - c.x1) * dx + (p.y - c.y1) * dy) / len2;
      double slack = tol / std::sqrt(len2);
      return t >= -slack && t <= 1 + slack;
    }
    case Curve::Kind::Circle: return true;
    case Curve::Kind::Arc: {
      if (OnArc(c, Deg(std::atan2(p.y - c.yc, p.x - c.xc)))) return true;
      // Within tolerance of an end point.
      Point s = c.StartPoint(), e = c.EndPoint();
      return std::hypot(p.x - s.x, p.y - s.y) <= tol * 10 || std::hypot(p.x - e.x, p.y - e.y) <= tol * 10;
    }
  }
  return false;
}

// Intersections of the carriers: the line through a segment, the circle of an arc.
std::vector<Point> LineCircle(Point p1, Point p2, double xc, double yc, double r, double tol) {
  std::vector<Point> out;
  double dx = p2.x - p1.x, dy = p2.y - p1.y;
  double len = std::hypot(dx, dy);
  if (len == 0) return out;
  double ux = dx / len, uy = dy / len;
  double fx = p1.x - xc, fy = p1.y - yc;
  double b = fx * ux + fy * uy;
  double c = fx * fx + fy * fy - r * r;
  double disc = b * b - c;
  if (disc < -tol * std::max(1.0, r)) return out;
  if (disc <= tol * std::max(1.0, r)) {
    out.push_back({p1.x - b * ux, p1.y - b * uy});
    return out;
  }
  double s = std::sqrt(disc);
  out.push_back({p1.x + (-b - s) * ux, p1.y + (-b - s) * uy});
  out.push_back({p1.x + (-b + s) * ux, p1.y + (-b + s) * uy});
  return out;
}

std::vector<Point> CircleCircle(double x1, double y1, double r1, double x2, double y2, double r2, double tol) {
  std::vector<Point> out;
  double d = std::hypot(x2 - x1, y2 - y1);
  if (d < tol || d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol) return out;
  double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  double h2 = r1 * r1 - a * a;
  double h = h2 > 0 ? std::sqrt(h2) : 0;
  double mx = x1 + a * (x2 - x1) / d, my = y1 + a * (y2 - y1) / d;
  if (h <= tol) {
    out.push_back({mx, my});
    return out;
  }
  out.push_back({mx + h * (y2 - y1) / d, my - h * (x2 - x1) / d});
  out.push_back({mx - h * (y2 - y1) / d, my + h * (x2 - x1) / d});
  return out;
}

}  // namespace

double DirectionAngle(double x1, double y1, double x2, double y2) {
  if (x1 == x2 && y1 == y2) return 0;
  double a = Norm360(Deg(std::atan2(y2 - y1, x2 - x1)));
  return a >= 360.0 ? 0.0 : a;
}

bool OnArc(const Curve& arc, double angleDeg) {
  double start, sweep;
  arc.CcwSweep(start, sweep);
  double rel = Norm360(angleDeg - start);
  return rel <= sweep + 1e-9 || rel >= 360.0 - 1e-9;
}

bool IntersectLines(Point a1, Point a2, Point b1, Point b2, Point& out) {
  double d1x = a2.x - a1.x, d1y = a2.y - a1.y, d2x = b2.x - b1.x, d2y = b2.y - b1.y;
  double den = d1x * d2y - d1y * d2x;
  double scale = std::hypot(d1x, d1y) * std::hypot(d2x, d2y);
  if (scale == 0 || std::fabs(den) <= 1e-12 * scale) return false;
  double t = ((b1.x - a1.x) * d2y - (b1.y - a1.y) * d2x) / den;
  out = {a1.x + t * d1x, a1.y + t * d1y};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

std::vector<Point> Intersect(const Curve& a, const Curve& b) {
  using K = Curve::Kind;
  double tol = Tol(a, b);
  std::vector<Point> candidates;
  if (a.kind == K::Segment && b.kind == K::Segment) {
    Point p;
    if (IntersectLines({a.x1, a.y1}, {a.x2, a.y2}, {b.x1, b.y1}, {b.x2, b.y2}, p)) candidates.push_back(p);
  } else if (a.kind == K::Segment || b.kind == K::Segment) {
    const Curve& s = a.kind == K::Segment ? a : b;
    const Curve& c = a.kind == K::Segment ? b : a;
    candidates = LineCircle({s.x1, s.y1}, {s.x2, s.y2}, c.xc, c.yc, c.r, tol);
  } else {
    candidates = CircleCircle(a.xc, a.yc, a.r, b.xc, b.yc, b.r, tol);
  }
  std::vector<Point> out;
  for (const Point& p : candidates) {
    if (!OnCurve(a, p, tol) || !OnCurve(b, p, tol)) continue;
    bool dup = false;
    for (const Point& q : out) dup = dup || std::hypot(p.x - q.x, p.y - q.y) <= tol * 100;
    if (!dup) out.push_back(p);
  }
  return out;
}

void Move(Curve& c, double dx, double dy) {
  c.x1 += dx;
  c.x2 += dx;
  c.y1 += dy;
  c.y2 += dy;
  c.xc += dx;
  c.yc += dy;
}

Point RotatePoint(Point p, double x, double y, double angleDeg) {
  double a = Rad(angleDeg), cs = std::cos(a), sn = std::sin(a);
  double dx = p.x - x, dy = p.y - y;
  return {x + cs * dx - sn * dy, y + sn * dx + cs * dy};
}

void Rotate(Curve& c, double x, double y, double angleDeg) {
  Point p1 = RotatePoint({c.x1, c.y1}, x, y, angleDeg);
  Point p2 = RotatePoint({c.x2, c.y2}, x, y, angleDeg);
  Point pc = RotatePoint({c.xc, c.yc}, x, y, angleDeg);
  c.x1 = p1.x;
  c.y1 = p1.y;
  c.x2 = p2.x;
  c.y2 = p2.y;
  c.xc = pc.x;
  c.yc = pc.y;
  if (c.kind == Curve::Kind::Arc) {
    c.a1 += angleDeg;
    c.a2 += angleDeg;
  }
}

}  // namespace tvhost::geometry
