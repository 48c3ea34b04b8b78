// Turns documents into sheet-space pieces: view transforms, dimensions (ESKD, GOST 2.307), hatches,
// paragraphs, technical requirements, frame and title block (GOST 2.104 form 1).
#include "scene.h"

#include "geometry.h"
#include "host_control.h"
#include "text_codec.h"
#include "text_layout.h"

#include <algorithm>
#include <cmath>

namespace tvhost::scene {

namespace {

using geometry::Deg;
using geometry::Rad;

constexpr double kArrowLength = 2.5;  // sheet mm
constexpr double kArrowWidth = 0.8;
constexpr double kExtensionOvershoot = 2.0;
constexpr double kTextGap = 1.0;

// Maps view points of one object to the sheet, with the phantom's extra placement.
struct Xform {
  const Document& doc;
  Ref view;
  double dx = 0, dy = 0, turn = 0;
  double viewAngle = 0, scale = 1;

  Xform(const Document& d, Ref v, const Phantom* ph, bool inPhantom) : doc(d), view(v) {
    if (const Object* o = d.Find(v))
      if (const auto* vd = std::get_if<ViewData>(&o->data)) {
        viewAngle = vd->record.Angle;
        scale = vd->record.Scale;
      }
    if (ph && inPhantom) {
      dx = ph->x;
      dy = ph->y;
      turn = ph->angle;
    }
  }
  Point Pt(Point p) const {
    if (turn != 0) p = geometry::RotatePoint(p, 0, 0, turn);
    p.x += dx;
    p.y += dy;
    return doc.ToSheet(view, p);
  }
  double Ang(double a) const {
    return std::fmod(std::fmod(a, 360.0) + std::fmod(turn, 360.0) + std::fmod(viewAngle, 360.0), 360.0);
  }
};

Item NewItem(Item::Kind kind, std::int32_t style, Ref owner) {
  Item it;
  it.kind = kind;
  it.style = style;
  it.owner = owner;
  return it;
}

Item LineItem(Point a, Point b, std::int32_t style, Ref owner) {
  Item it = NewItem(Item::Kind::Line, style, owner);
  it.a = a;
  it.b = b;
  return it;
}

// Counter-clockwise from `start` (degrees) through `sweep`.
Item ArcItem(Point c, double r, double start, double sweep, std::int32_t style, Ref owner) {
  Item it = NewItem(Item::Kind::Arc, style, owner);
  it.c = c;
  it.r = r;
  it.start = start;
  it.sweep = sweep;
  return it;
}

Item TextItem(const std::string& text, Point at, double height, double angle, Ref owner) {
  Item it = NewItem(Item::Kind::Text, kStyleThin, owner);
  it.text = text;
  it.a = at;
  it.height = height;
  it.angle = std::fmod(angle, 360.0);
  it.width = text::TextWidth(text, height);
  return it;
}

void EmitCurve(const Curve& c, const Xform& x, std::int32_t style, Ref owner, std::vector<Item>& out) {
  switch (c.kind) {
    case Curve::Kind::Segment: out.push_back(LineItem(x.Pt({c.x1, c.y1}), x.Pt({c.x2, c.y2}), style, owner)); break;
    case Curve::Kind::Circle: {
      Item it = NewItem(Item::Kind::Circle, style, owner);
      it.c = x.Pt({c.xc, c.yc});
      it.r = c.r * x.scale;
      out.push_back(it);
      break;
    }
    case Curve::Kind::Arc: {
      double start = 0, sweep = 360;
      c.CcwSweep(start, sweep);
      out.push_back(ArcItem(x.Pt({c.xc, c.yc}), c.r * x.scale, x.Ang(start), sweep, style, owner));
      break;
    }
  }
}

// Places laid-out pieces with their origin at `origin` (sheet), turned by `angle`.
// The pieces of one line (left to right, raised and lowered ones beside the baseline) share a line number,
// so that a writer can give the line to a reader whole.
void EmitLayout(const text::Layout& layout, Point origin, double angle, Ref owner, std::vector<Item>& out) {
  double cs = std::cos(Rad(angle)), sn = std::sin(Rad(angle));
  std::uint32_t line = 0;
  const text::Piece* first = nullptr;  // of the current line
  const text::Piece* previous = nullptr;
  for (const text::Piece& p : layout.pieces) {
    if (!previous || p.x < previous->x - 1e-9 || p.y < first->y - 0.8 * first->height) {
      line = static_cast<std::uint32_t>(out.size() + 1);
      first = &p;
    }
    previous = &p;
    Point at{origin.x + cs * p.x - sn * p.y, origin.y + sn * p.x + cs * p.y};
    out.push_back(TextItem(p.text, at, p.height, angle, owner));
    out.back().line = line;
  }
}

void Arrow(Point tip, double dirDeg, std::uint8_t kind, Ref owner, std::vector<Item>& out) {
  if (kind == kArrowNone) return;
  // The arrow points along dirDeg towards its tip.
  double a = Rad(dirDeg);
  Point back{tip.x - kArrowLength * std::cos(a), tip.y - kArrowLength * std::sin(a)};
  Point n{-std::sin(a) * kArrowWidth / 2, std::cos(a) * kArrowWidth / 2};
  Point l{back.x + n.x, back.y + n.y}, r{back.x - n.x, back.y - n.y};
  if (kind == kArrowOpen) {
    out.push_back(LineItem(l, tip, kStyleThin, owner));
    out.push_back(LineItem(r, tip, kStyleThin, owner));
    return;
  }
  Item it = NewItem(Item::Kind::Fill, kStyleThin, owner);
  it.polygon = {tip, l, r};
  out.push_back(it);
}

double Dist(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

void EmitLinearDimension(const LinearDimensionData& d, const Xform& x, Ref owner, std::vector<Item>& out) {
  const auto& r = d.record;
  Point p1{r.X1, r.Y1}, p2{r.X2, r.Y2}, e1, e2;
  double measured;
  if (r.Orientation == 0) {
    double yl = r.Y1 + r.Dy;
    e1 = {r.X1, yl};
    e2 = {r.X2, yl};
    measured = std::fabs(r.X2 - r.X1);
  } else {
    double xl = r.X1 + r.Dx;
    e1 = {xl, r.Y1};
    e2 = {xl, r.Y2};
    measured = std::fabs(r.Y2 - r.Y1);
  }
  Point s1 = x.Pt(p1), s2 = x.Pt(p2), t1 = x.Pt(e1), t2 = x.Pt(e2);
  // Extension lines run from the measured points past the dimension line.
  auto extension = [&](Point from, Point to) {
    double len = Dist(from, to);
    if (len < 1e-9) return;
    double ux = (to.x - from.x) / len, uy = (to.y - from.y) / len;
    out.push_back(LineItem(from, {to.x + ux * kExtensionOvershoot, to.y + uy * kExtensionOvershoot}, kStyleThin,
                           owner));
  };
  if (r.ExtensionLines) {
    extension(s1, t1);
    extension(s2, t2);
  }
  double len = Dist(t1, t2);
  double dir = len > 1e-9 ? Deg(std::atan2(t2.y - t1.y, t2.x - t1.x)) : x.Ang(r.Orientation ? 90 : 0);
  double ux = std::cos(Rad(dir)), uy = std::sin(Rad(dir));
  text::DimensionText t = text::InterpretDimension(r.TextKind, r.TextFlags, d.items, measured * 1.0, false);
  text::Layout lay = text::LayoutDimension(t);
  bool inside = len >= 2 * kArrowLength + 1.0;
  Point a1 = t1, a2 = t2;
  if (inside) {
    Arrow(t1, dir + 180, r.Arrow1, owner, out);
    Arrow(t2, dir, r.Arrow2, owner, out);
  } else {
    // Too short: the arrows point inwards from outside, the line runs past both ends.
    Arrow(t1, dir, r.Arrow1, owner, out);
    Arrow(t2, dir + 180, r.Arrow2, owner, out);
    double ext = kArrowLength + 2;
    a1 = {t1.x - ux * ext, t1.y - uy * ext};
    a2 = {t2.x + ux * ext, t2.y + uy * ext};
  }
  // Text reads from below or from the right (GOST 2.307): keep its direction within (-90, 90].
  double textDir = dir;
  while (textDir > 90.0001) textDir -= 180;
  while (textDir <= -89.9999) textDir += 180;
  double tx = std::cos(Rad(textDir)), ty = std::sin(Rad(textDir));
  Point mid{(t1.x + t2.x) / 2, (t1.y + t2.y) / 2};
  // The text stands clear of its line and arrows with what hangs below its baseline (a lowered deviation).
  const double gap = std::max(kTextGap, -lay.bottom + kArrowWidth / 2 + 0.3);
  Point origin{mid.x - tx * lay.width / 2 - ty * gap, mid.y - ty * lay.width / 2 + tx * gap};
  if (lay.width + 2 > len) {
    // Beside the second end when it does not fit between the extension lines, whether the arrows stand
    // inside or outside: the dimension line runs on under it and keeps its part between the extension lines.
    if (inside) a2 = {t2.x + ux * kTextGap * 1.5, t2.y + uy * kTextGap * 1.5};  // clear of the extension line
    // Always the second end: the two ends stand alike, and a choice by distance would follow rounding.
    const Point far = a2;
    origin = {far.x - ty * gap, far.y + tx * gap};
    if ((far.x - mid.x) * tx + (far.y - mid.y) * ty < 0) {
      origin.x -= tx * lay.width;
      origin.y -= ty * lay.width;
    }
    // The line runs on under the whole text: from its first point to the text's far end.
    const double start = (origin.x - t1.x) * ux + (origin.y - t1.y) * uy;
    const double stop = start + lay.width * (tx * ux + ty * uy);
    const double reach = std::max({(a2.x - t1.x) * ux + (a2.y - t1.y) * uy, start, stop});
    a2 = {t1.x + ux * reach, t1.y + uy * reach};
  }
  out.push_back(LineItem(a1, a2, kStyleThin, owner));
  EmitLayout(lay, origin, textDir, owner, out);
}

void EmitAngularDimension(const AngularDimensionData& d, const Xform& x, Ref owner, std::vector<Item>& out) {
  const auto& r = d.record;
  Point c = x.Pt({r.Xc, r.Yc}), p1 = x.Pt({r.X1, r.Y1}), p2 = x.Pt({r.X2, r.Y2});
  double rad = std::fabs(r.Radius) * x.scale;
  const AngularSpan span = MeasuredSpan(c, p1, p2, r.Sense);
  const double start = span.start, sweep = span.sweep;
  if (sweep < 1e-9) return;
  out.push_back(ArcItem(c, rad, start, sweep, kStyleThin, owner));
  // Extension lines along the rays when the arc lies beyond the points.
  const bool startIsP1 = span.fromFirst;
  const double reach[2] = {startIsP1 ? Dist(c, p1) : Dist(c, p2), startIsP1 ? Dist(c, p2) : Dist(c, p1)};
  for (int i = 0; i < 2; ++i) {
    double a = Rad(i == 0 ? start : start + sweep);
    Point u{std::cos(a), std::sin(a)};
    if (rad > reach[i] + 0.5)
      out.push_back(LineItem({c.x + u.x * reach[i], c.y + u.y * reach[i]},
                             {c.x + u.x * (rad + kExtensionOvershoot), c.y + u.y * (rad + kExtensionOvershoot)},
                             kStyleThin, owner));
  }
  // Arrows tangent to the arc at both ends, pointing outwards along it.
  Point e1{c.x + rad * std::cos(Rad(start)), c.y + rad * std::sin(Rad(start))};
  Point e2{c.x + rad * std::cos(Rad(start + sweep)), c.y + rad * std::sin(Rad(start + sweep))};
  Arrow(e1, start - 90, r.Arrow1, owner, out);
  Arrow(e2, start + sweep + 90, r.Arrow2, owner, out);
  text::DimensionText t = text::InterpretDimension(r.TextKind, r.TextFlags, d.items, sweep, true);
  text::Layout lay = text::LayoutDimension(t);
  double mid = Rad(start + sweep / 2);
  Point at{c.x + (rad + kTextGap + 1.5) * std::cos(mid), c.y + (rad + kTextGap + 1.5) * std::sin(mid)};
  // Horizontal text outside the arc: its corner nearest the centre on the bisector, the rest further out
  // (centred on the bisector, a diagonal one would put a corner back over the arc).
  double ox = std::cos(mid) >= -1e-9 ? at.x : at.x - lay.width;
  double oy = at.y + (std::sin(mid) >= 0 ? 0 : -text::kDefaultHeight);
  EmitLayout(lay, {ox, oy}, 0, owner, out);
}

// Hatch lines inside the boundary loops (even-odd), in sheet coordinates.
void EmitHatch(const HatchData& h, const Xform& x, Ref owner, std::vector<Item>& out) {
  std::vector<std::vector<Point>> loops;
  for (const HatchLoop& loop : HatchLoops(h.boundary)) {
    std::vector<Point> pts = LoopPolygon(loop);
    for (Point& p : pts) p = x.Pt(p);
    if (pts.size() >= 3) loops.push_back(std::move(pts));
  }
  if (loops.empty()) return;
  double step = std::max(h.step * x.scale, 0.25);  // denser than 0.25 mm prints black
  double a = Rad(x.Ang(h.angle));
  double cs = std::cos(a), sn = std::sin(a);
  // Rotate the loops so hatch lines are horizontal, scan, rotate back.
  double ymin = 1e300, ymax = -1e300;
  for (auto& loop : loops)
    for (Point& p : loop) {
      Point q{cs * p.x + sn * p.y, -sn * p.x + cs * p.y};
      p = q;
      ymin = std::min(ymin, q.y);
      ymax = std::max(ymax, q.y);
    }
  Point origin = x.Pt({h.x0, h.y0});
  double oy = -sn * origin.x + cs * origin.y;
  double y0 = oy + std::floor((ymin - oy) / step) * step;
  int lines = 0;
  for (double y = y0; y <= ymax && lines < 20000; y += step, ++lines) {
    std::vector<double> xs;
    for (const auto& loop : loops)
      for (std::size_t i = 0; i < loop.size(); ++i) {
        Point p = loop[i], q = loop[(i + 1) % loop.size()];
        if ((p.y <= y) != (q.y <= y)) xs.push_back(p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y));
      }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      Point u{cs * xs[i] - sn * y, sn * xs[i] + cs * y}, v{cs * xs[i + 1] - sn * y, sn * xs[i + 1] + cs * y};
      out.push_back(LineItem(u, v, kStyleThin, owner));
    }
  }
}

// Requirement lines wrapped to the width of their area, top down.
void EmitTechnicalDemand(const TechnicalDemandData& t, Ref owner, std::vector<Item>& out) {
  if (t.areas.empty()) return;
  const RectangleItem& area = t.areas.front();
  double h = text::kDefaultHeight, width = area.X2 - area.X1 - 2;
  double y = area.Y2 - h - 1;
  // Numbered "1.", "2.", ... as the drafting rules write requirements; a single one stands without number.
  std::size_t number = 0;
  for (const TextRun& line : t.lines) {
    ++number;
    std::string utf8 = (t.lines.size() > 1 ? text::IntegerText(static_cast<long long>(number)) + ". " : std::string()) +
                       Win1251ToUtf8(line.text);
    double lh = line.height > 0 ? line.height : h;
    // Greedy word wrap; continuation lines are indented like the text after a number.
    std::vector<std::string> words;
    std::string word;
    for (char ch : utf8) {
      if (ch == ' ') {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word += ch;
      }
    }
    if (!word.empty()) words.push_back(word);
    std::string current;
    auto emit = [&](const std::string& s, double indent) {
      out.push_back(TextItem(s, {area.X1 + 1 + indent, y}, lh, 0, owner));
      y -= text::kLineSpacing * lh;
    };
    double indent = 0;
    for (const std::string& w : words) {
      std::string trial = current.empty() ? w : current + " " + w;
      if (!current.empty() && text::TextWidth(trial, lh) > width - indent) {
        emit(current, indent);
        indent = lh;
        current = w;
      } else {
        current = trial;
      }
    }
    if (!current.empty() || words.empty()) emit(current, indent);
    if (y < area.Y1) break;  // the area is full
  }
}

bool InPhantom(const Document& doc, Ref ref, const Phantom* phantom) {
  if (!phantom || phantom->group == 0) return false;
  for (Ref r = ref; r != 0 && r != doc.ref();) {
    if (r == phantom->group) return true;
    const Object* o = doc.Find(r);
    if (!o) return false;
    r = o->container;
  }
  return false;
}

}  // namespace

void EmitObject(const Document& doc, Ref ref, std::vector<Item>& out, Ref owner, const Phantom* phantom) {
  // Depth first in drawing order on a stack of our own: nesting of any depth draws without recursion.
  struct Pending {
    Ref ref;
    bool inPhantom;
  };
  std::vector<Pending> stack{{ref, InPhantom(doc, ref, phantom)}};
  for (std::size_t visited = 0; !stack.empty() && visited <= doc.objects().size(); ++visited) {
    Pending next = stack.back();
    stack.pop_back();
    const Object* o = doc.Find(next.ref);
    if (!o) continue;
    Xform x(doc, o->view, phantom, next.inPhantom);
    std::visit(
        [&](const auto& d) {
          using T = std::decay_t<decltype(d)>;
          if constexpr (std::is_same_v<T, Curve>) {
            EmitCurve(d, x, o->style, owner, out);
          } else if constexpr (std::is_same_v<T, HatchData>) {
            EmitHatch(d, x, owner, out);
          } else if constexpr (std::is_same_v<T, LinearDimensionData>) {
            EmitLinearDimension(d, x, owner, out);
          } else if constexpr (std::is_same_v<T, AngularDimensionData>) {
            EmitAngularDimension(d, x, owner, out);
          } else if constexpr (std::is_same_v<T, ParagraphData>) {
            text::Layout lay = text::LayoutRuns(d.runs, d.record.Height);
            EmitLayout(lay, x.Pt({d.record.X, d.record.Y}), x.Ang(d.record.Angle), owner, out);
          } else if constexpr (std::is_same_v<T, GroupData> || std::is_same_v<T, MacroData>) {
            for (auto m = d.members.rbegin(); m != d.members.rend(); ++m)
              stack.push_back({*m, next.inPhantom || (phantom && *m == phantom->group)});
          } else if constexpr (std::is_same_v<T, TechnicalDemandData>) {
            EmitTechnicalDemand(d, owner, out);
          }
        },
        o->data);
  }
}

AngularSpan MeasuredSpan(Point centre, Point p1, Point p2, std::int32_t sense) {
  double a1 = geometry::DirectionAngle(centre.x, centre.y, p1.x, p1.y);
  double a2 = geometry::DirectionAngle(centre.x, centre.y, p2.x, p2.y);
  AngularSpan span;
  span.start = a1;
  span.sweep = std::fmod(a2 - a1 + 720.0, 360.0);
  if ((sense == -1 && span.sweep > 180) || sense == 1) {
    span.start = a2;
    span.sweep = 360 - span.sweep;
  }
  span.fromFirst = std::fabs(std::remainder(span.start - a1, 360.0)) < 1e-6;
  return span;
}

namespace {

Curve Reversed(Curve c) {
  if (c.kind == Curve::Kind::Segment) {
    std::swap(c.x1, c.x2);
    std::swap(c.y1, c.y2);
  } else if (c.kind == Curve::Kind::Arc) {
    std::swap(c.a1, c.a2);
    c.direction = -c.direction;
  }
  return c;
}

double SignedArea(const std::vector<Point>& p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point &u = p[i], &v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

bool Inside(const std::vector<Point>& polygon, Point q) {
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point &a = polygon[i], &b = polygon[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  return in;
}

}  // namespace

std::vector<Point> LoopPolygon(const HatchLoop& loop) {
  std::vector<Point> pts;
  for (const Curve& c : loop.edges) {
    if (c.kind == Curve::Kind::Segment) {
      pts.push_back({c.x1, c.y1});
      continue;
    }
    double start = 0, sweep = 360;
    if (c.kind == Curve::Kind::Arc) c.CcwSweep(start, sweep);
    int n = std::max(8, static_cast<int>(std::ceil(sweep / 5)));
    std::vector<Point> arc;
    for (int i = 0; i < n; ++i) {  // the end point is the next edge's start
      double a = Rad(start + sweep * i / n);
      arc.push_back({c.xc + c.r * std::cos(a), c.yc + c.r * std::sin(a)});
    }
    if (c.kind == Curve::Kind::Arc && c.direction < 0) {
      // Clockwise: from the end of the counter-clockwise sweep back to its start.
      double a = Rad(start + sweep);
      arc.push_back({c.xc + c.r * std::cos(a), c.yc + c.r * std::sin(a)});
      std::reverse(arc.begin(), arc.end());
      arc.pop_back();
    }
    pts.insert(pts.end(), arc.begin(), arc.end());
  }
  return pts;
}

std::vector<HatchLoop> HatchLoops(const std::vector<Curve>& boundary) {
  std::vector<HatchLoop> loops;
  std::vector<Curve> open;
  double extent = 1;
  for (const Curve& c : boundary) {
    if (c.kind == Curve::Kind::Circle) {
      HatchLoop l;
      l.edges.push_back(c);
      loops.push_back(std::move(l));
    } else {
      open.push_back(c);
    }
    extent = std::max({extent, std::fabs(c.x1), std::fabs(c.y1), std::fabs(c.x2), std::fabs(c.y2),
                       std::fabs(c.xc) + c.r, std::fabs(c.yc) + c.r});
  }
  const double tol = 1e-6 * extent;
  std::vector<bool> used(open.size(), false);
  for (std::size_t first = 0; first < open.size(); ++first) {
    if (used[first]) continue;
    used[first] = true;
    HatchLoop loop;
    loop.edges.push_back(open[first]);
    const Point start = open[first].StartPoint();
    Point end = open[first].EndPoint();
    while (Dist(end, start) > tol) {
      // The unused curve with an end nearest to where the chain stops, turned to continue it.
      std::size_t best = open.size();
      double bestD = tol;
      bool flip = false;
      for (std::size_t j = 0; j < open.size(); ++j) {
        if (used[j]) continue;
        double ds = Dist(end, open[j].StartPoint()), de = Dist(end, open[j].EndPoint());
        if (std::min(ds, de) <= bestD) {
          best = j;
          bestD = std::min(ds, de);
          flip = de < ds;
        }
      }
      if (best == open.size()) {
        Curve close;
        close.kind = Curve::Kind::Segment;
        close.x1 = end.x;
        close.y1 = end.y;
        close.x2 = start.x;
        close.y2 = start.y;
        loop.edges.push_back(close);
        break;
      }
      used[best] = true;
      loop.edges.push_back(flip ? Reversed(open[best]) : open[best]);
      end = loop.edges.back().EndPoint();
    }
    loops.push_back(std::move(loop));
  }
  // Nesting depth, then the orientation that goes with it.
  std::vector<std::vector<Point>> polygons;
  for (const HatchLoop& l : loops) polygons.push_back(LoopPolygon(l));
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (polygons[i].empty()) continue;
    for (std::size_t j = 0; j < loops.size(); ++j)
      if (j != i && polygons[j].size() >= 3 && Inside(polygons[j], polygons[i].front())) ++loops[i].depth;
    bool ccw = SignedArea(polygons[i]) > 0;
    bool wanted = loops[i].depth % 2 == 0;
    if (ccw != wanted && loops[i].edges.front().kind != Curve::Kind::Circle) {
      auto& e = loops[i].edges;
      std::reverse(e.begin(), e.end());
      for (Curve& c : e) c = Reversed(c);
    }
  }
  return loops;
}

namespace {

// A cell of the main inscription (GOST 2.104 form 1, 185 x 55 mm) or of its additional columns. Positions of
// the main inscription are relative to its lower-left corner; the additional columns lie along the binding
// margin and at the top-left corner of the frame.
struct CellDef {
  std::int32_t cell;
  double x1, y1, x2, y2;
  double height;   // text height in mm
  bool left;       // aligned 1 mm from the left instead of centred
  double angle;    // 0, 90 (reading upwards) or 180 (upside down)
  double rowStep;  // > 0: one line per row of this height, the first row at the top (signature columns) ...
  bool upwards;    // ... or at the bottom (the change rows, filled upwards)
};

enum class Anchor { Inscription, Margin, TopLeft };
struct Placed {
  CellDef def;
  Anchor anchor;
};

// Columns 7 | 10 | 23 | 15 | 10 of the left part, 70 | 15 | 17 | 18 of the right; rows of 5 mm.
const Placed kCells[] = {
    {{1, 65, 15, 135, 40, 5.0, false, 0, 0, false}, Anchor::Inscription},
    {{2, 65, 40, 185, 55, 5.0, false, 0, 0, false}, Anchor::Inscription},
    {{3, 65, 0, 135, 15, 3.5, false, 0, 0, false}, Anchor::Inscription},
    {{4, 135, 20, 150, 35, 3.5, false, 0, 0, false}, Anchor::Inscription},
    {{5, 150, 20, 167, 35, 3.5, false, 0, 0, false}, Anchor::Inscription},
    {{6, 167, 20, 185, 35, 3.5, false, 0, 0, false}, Anchor::Inscription},
    {{7, 145, 15, 155, 20, 3.5, true, 0, 0, false}, Anchor::Inscription},   // after the label "Лист"
    {{8, 166, 15, 185, 20, 3.5, true, 0, 0, false}, Anchor::Inscription},   // after the label "Листов"
    {{9, 135, 0, 185, 15, 3.5, false, 0, 0, false}, Anchor::Inscription},
    {{10, 0, 0, 17, 30, 3.5, true, 0, 5, false}, Anchor::Inscription},
    {{11, 17, 0, 40, 30, 3.5, true, 0, 5, false}, Anchor::Inscription},
    {{12, 40, 0, 55, 30, 3.5, false, 0, 5, false}, Anchor::Inscription},
    {{13, 55, 0, 65, 30, 3.5, false, 0, 5, false}, Anchor::Inscription},
    {{14, 0, 35, 7, 55, 2.5, false, 0, 5, true}, Anchor::Inscription},
    {{15, 7, 35, 17, 55, 2.5, false, 0, 5, true}, Anchor::Inscription},
    {{16, 17, 35, 40, 55, 2.5, true, 0, 5, true}, Anchor::Inscription},
    {{17, 40, 35, 55, 55, 2.5, false, 0, 5, true}, Anchor::Inscription},
    {{18, 55, 35, 65, 55, 2.5, false, 0, 5, true}, Anchor::Inscription},
    // Along the binding margin, 5 mm labels and 7 mm values: from the bottom of the frame upwards ...
    {{19, 13, 5, 20, 30, 3.5, false, 90, 0, false}, Anchor::Margin},
    {{20, 13, 30, 20, 65, 3.5, false, 90, 0, false}, Anchor::Margin},
    {{21, 13, 65, 20, 90, 3.5, false, 90, 0, false}, Anchor::Margin},
    {{22, 13, 90, 20, 115, 3.5, false, 90, 0, false}, Anchor::Margin},
    {{23, 13, 115, 20, 150, 3.5, false, 90, 0, false}, Anchor::Margin},
    // ... and from the top of the frame downwards (y below the sheet's top edge).
    {{24, 13, -125, 20, -65, 3.5, false, 90, 0, false}, Anchor::TopLeft},
    {{25, 13, -65, 20, -5, 3.5, false, 90, 0, false}, Anchor::TopLeft},
    // The designation once more, upside down, in the top-left corner of the frame.
    {{26, 20, -19, 90, -5, 5.0, false, 180, 0, false}, Anchor::TopLeft},
};

const char* const kMarginLabels[] = {"Инв. № подл.", "Подп. и дата", "Взам. инв. №", "Инв. № дубл.",
                                     "Подп. и дата", "Справ. №", "Перв. примен."};
const char* const kSignatureRows[] = {"Разраб.", "Пров.", "Т.контр.", "", "Н.контр.", "Утв."};

std::function<std::string(const std::string&)>& FormLabels() {
  static std::function<std::string(const std::string&)> translate;
  return translate;
}

// In the language the document was made in, not the one of the program that draws it now.
std::string FormLabel(const Document& doc, const char* label) {
  return FormLabels() && control::DocumentLanguage(doc) == "en" ? FormLabels()(label) : std::string(label);
}

Box CellBox(const Document& doc, const Placed& p) {
  double w, h;
  doc.SheetSize(w, h);
  double x0 = 0, y0 = 0;
  if (p.anchor == Anchor::Inscription) {
    x0 = w - 5 - 185;
    y0 = 5;
  } else if (p.anchor == Anchor::TopLeft) {
    y0 = h;
  }
  return Box{x0 + p.def.x1, y0 + p.def.y1, x0 + p.def.x2, y0 + p.def.y2, true};
}

// Lays runs into a box at an angle: centred (or 1 mm from the start), the glyphs' extent centred across,
// made smaller until they fit.
void PlaceInBox(const std::vector<TextRun>& runs, const Box& b, double height, bool left, double angle,
                std::vector<Item>& out) {
  const bool upright = angle == 0, upwards = angle == 90;
  const double along = upright || !upwards ? b.x2 - b.x1 : b.y2 - b.y1;
  const double across = upright || !upwards ? b.y2 - b.y1 : b.x2 - b.x1;
  text::Layout lay;
  for (int i = 0; i < 10; ++i) {
    lay = text::LayoutRuns(runs, height);
    if ((lay.width <= along - 2 && lay.top - lay.bottom <= across - 0.4) || height <= 1.8) break;
    height *= 0.85;
  }
  double lx = left ? 1.0 : std::max(1.0, (along - lay.width) / 2);
  double ly = across / 2 - (lay.top + lay.bottom) / 2;
  // The corner that is lower-left for the text, and its directions along and up.
  Point corner{b.x1, b.y1}, u{1, 0}, v{0, 1};
  if (upwards) {
    corner = {b.x2, b.y1};
    u = {0, 1};
    v = {-1, 0};
  } else if (!upright) {
    corner = {b.x2, b.y2};
    u = {-1, 0};
    v = {0, -1};
  }
  EmitLayout(lay, {corner.x + u.x * lx + v.x * ly, corner.y + u.y * lx + v.y * ly}, angle, 0, out);
}

// The lines of a cell's runs, each a run list of its own.
std::vector<std::vector<TextRun>> CellLines(const std::vector<TextRun>& runs) {
  std::vector<std::vector<TextRun>> lines;
  for (const TextRun& r : runs) {
    if ((r.flags & kTextNewLine) || lines.empty()) lines.emplace_back();
    lines.back().push_back(r);
  }
  return lines;
}

}  // namespace

bool StampCell(const Document& doc, std::int32_t cell, Box& box) {
  if (!doc.HasFrame()) return false;
  for (const Placed& p : kCells)
    if (p.def.cell == cell) {
      box = CellBox(doc, p);
      return true;
    }
  return false;
}

void EmitSheet(const Document& doc, std::vector<Item>& out) {
  if (!doc.HasFrame()) return;
  double w, h;
  doc.SheetSize(w, h);
  auto line = [&](double x1, double y1, double x2, double y2, std::int32_t style) {
    out.push_back(LineItem({x1, y1}, {x2, y2}, style, 0));
  };
  auto rect = [&](double x1, double y1, double x2, double y2, std::int32_t style) {
    line(x1, y1, x2, y1, style);
    line(x2, y1, x2, y2, style);
    line(x2, y2, x1, y2, style);
    line(x1, y2, x1, y1, style);
  };
  // Sheet edge (thin) and frame (GOST 2.301: 20 mm binding margin, 5 mm elsewhere).
  rect(0, 0, w, h, kStyleThin);
  rect(20, 5, w - 5, h - 5, kStyleMain);
  double x0 = w - 5 - 185, y0 = 5;
  auto X = [&](double v) { return x0 + v; };
  auto Y = [&](double v) { return y0 + v; };
  rect(X(0), Y(0), X(185), Y(55), kStyleMain);
  line(X(65), Y(0), X(65), Y(55), kStyleMain);
  line(X(65), Y(40), X(185), Y(40), kStyleMain);
  line(X(65), Y(15), X(185), Y(15), kStyleMain);
  line(X(135), Y(0), X(135), Y(40), kStyleMain);
  line(X(135), Y(35), X(185), Y(35), kStyleThin);
  line(X(135), Y(20), X(185), Y(20), kStyleMain);
  line(X(150), Y(20), X(150), Y(40), kStyleMain);
  line(X(167), Y(20), X(167), Y(40), kStyleMain);
  line(X(155), Y(15), X(155), Y(20), kStyleMain);
  line(X(140), Y(20), X(140), Y(35), kStyleThin);
  line(X(145), Y(20), X(145), Y(35), kStyleThin);
  for (double v : {5, 10, 15, 20, 25, 35, 40, 45, 50}) line(X(0), Y(v), X(65), Y(v), kStyleThin);
  line(X(0), Y(30), X(65), Y(30), kStyleMain);
  line(X(0), Y(35), X(65), Y(35), kStyleMain);
  for (double v : {7, 17, 40, 55}) line(X(v), Y(30), X(v), Y(55), v == 7 ? kStyleThin : kStyleMain);
  for (double v : {17, 40, 55}) line(X(v), Y(0), X(v), Y(30), kStyleMain);
  // The additional columns: 12 mm wide along the binding margin, a 5 mm label beside each value.
  for (const Placed& p : kCells) {
    if (p.anchor == Anchor::Inscription) continue;
    Box b = CellBox(doc, p);
    if (p.def.angle == 90) {
      rect(b.x1 - 5, b.y1, b.x2, b.y2, kStyleMain);
      line(b.x1, b.y1, b.x1, b.y2, kStyleMain);
    } else {
      rect(b.x1, b.y1, b.x2, b.y2, kStyleMain);
    }
  }
  // Printed labels of the form.
  auto label = [&](const char* s, double x, double y) {
    out.push_back(TextItem(FormLabel(doc, s), {X(x), Y(y)}, 2.5, 0, 0));
  };
  label("Изм.", 0.5, 31);
  label("Лист", 7.5, 31);
  label("№ докум.", 18, 31);
  label("Подп.", 41, 31);
  label("Дата", 56, 31);
  label("Лит.", 138, 36);
  label("Масса", 152, 36);
  label("Масштаб", 168, 36);
  label("Лист", 136, 16);
  label("Листов", 156, 16);
  std::size_t marginLabel = 0;
  for (const Placed& p : kCells) {
    if (p.anchor == Anchor::Inscription || p.def.angle != 90) continue;
    Box b = CellBox(doc, p);
    PlaceInBox({TextRun{kTextNewLine, 0, Utf8ToWin1251(FormLabel(doc, kMarginLabels[marginLabel++]))}},
               Box{b.x1 - 5, b.y1, b.x1, b.y2, true}, 2.5, false, 90, out);
  }
  // The roles of the signature rows, unless the cell names its own.
  std::vector<std::vector<TextRun>> roles;
  if (auto it = doc.stamp().find(10); it != doc.stamp().end()) roles = CellLines(it->second);
  for (int row = 0; row < 6; ++row) {
    bool own = row < static_cast<int>(roles.size()) && !roles[static_cast<std::size_t>(row)].empty() &&
               !roles[static_cast<std::size_t>(row)].front().text.empty();
    if (!own && kSignatureRows[row][0] != 0) label(kSignatureRows[row], 0.5, 26 - 5.0 * row);
  }

  // Cell texts, each at its place and height; the signature and change columns line by line, row by row.
  for (const auto& [cell, runs] : doc.stamp()) {
    const Placed* p = nullptr;
    for (const Placed& c : kCells)
      if (c.def.cell == cell) p = &c;
    if (!p || runs.empty()) continue;
    const CellDef& d = p->def;
    Box b = CellBox(doc, *p);
    if (cell == 7 || cell == 8) {
      // On the baseline of the label before it, in the normal height.
      const std::vector<TextRun> first = CellLines(runs).front();
      double height = d.height;
      text::Layout lay = text::LayoutRuns(first, height);
      while (lay.width > b.x2 - b.x1 - 1 && height > 1.8) {
        height *= 0.85;
        lay = text::LayoutRuns(first, height);
      }
      EmitLayout(lay, {b.x1, Y(16)}, 0, 0, out);
      continue;
    }
    if (d.rowStep > 0) {
      std::vector<std::vector<TextRun>> lines = CellLines(runs);
      int rows = static_cast<int>(std::lround((b.y2 - b.y1) / d.rowStep));
      for (int i = 0; i < rows && i < static_cast<int>(lines.size()); ++i) {
        double y1 = d.upwards ? b.y1 + d.rowStep * i : b.y2 - d.rowStep * (i + 1);
        PlaceInBox(lines[static_cast<std::size_t>(i)], Box{b.x1, y1, b.x2, y1 + d.rowStep, true}, d.height,
                   d.left, 0, out);
      }
      continue;
    }
    if (cell == 4) {
      // The litera, one to each of the three 5 mm cells from the left.
      std::vector<std::vector<TextRun>> lines = CellLines(runs);
      for (std::size_t i = 0; i < lines.size() && i < 3; ++i) {
        const double x = b.x1 + 5.0 * static_cast<double>(i);
        PlaceInBox(lines[i], Box{x, b.y1, x + 5, b.y2, true}, d.height, false, 0, out);
      }
      continue;
    }
    PlaceInBox(runs, b, d.height, d.left, d.angle, out);
  }
}

void SetFormLabels(std::function<std::string(const std::string&)> english) { FormLabels() = std::move(english); }

std::vector<Item> Build(const Document& doc, const Options& options) {
  std::vector<Item> out;
  out.reserve(doc.objects().size() + 128);
  if (options.sheet) EmitSheet(doc, out);
  for (Ref r : doc.members()) {
    const Object* o = doc.Find(r);
    if (!o || o->type == kObjectView || o->type == kObjectSpecification || r == options.skip) continue;
    if (const auto* g = std::get_if<GroupData>(&o->data); g && g->temporary && !options.temporary &&
                                                          !(options.phantom && options.phantom->group == r))
      continue;
    EmitObject(doc, r, out, r, options.phantom);
  }
  return out;
}

Box Extent(const Document& doc) {
  Box box;
  if (doc.kind() == DocumentKind::Drawing) {
    double w, h;
    doc.SheetSize(w, h);
    box.Add(0, 0);
    box.Add(w, h);
    return box;  // a drawing is its sheet: what lies beyond is not printed
  }
  box.Add(doc.ContentBounds(true));
  if (!box.valid) box = Box{0, 0, 210, 297, true};
  return box;
}

namespace {
double SegmentDistance(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}
}  // namespace

Ref HitTest(const std::vector<Item>& items, Point p, double tolerance) {
  Ref best = 0;
  double bestD = tolerance;
  for (const Item& it : items) {
    if (it.owner == 0) continue;
    double d = 1e300;
    switch (it.kind) {
      case Item::Kind::Line: d = SegmentDistance(p, it.a, it.b); break;
      case Item::Kind::Circle: d = std::fabs(Dist(p, it.c) - it.r); break;
      case Item::Kind::Arc: {
        double a = geometry::DirectionAngle(it.c.x, it.c.y, p.x, p.y);
        double rel = std::fmod(a - it.start + 720.0, 360.0);
        d = rel <= it.sweep ? std::fabs(Dist(p, it.c) - it.r) : 1e300;
        break;
      }
      case Item::Kind::Fill:
        for (std::size_t i = 0; i < it.polygon.size(); ++i)
          d = std::min(d, SegmentDistance(p, it.polygon[i], it.polygon[(i + 1) % it.polygon.size()]));
        break;
      case Item::Kind::Text: {
        double cs = std::cos(Rad(it.angle)), sn = std::sin(Rad(it.angle));
        double lx = cs * (p.x - it.a.x) + sn * (p.y - it.a.y), ly = -sn * (p.x - it.a.x) + cs * (p.y - it.a.y);
        if (lx >= 0 && lx <= it.width && ly >= -0.3 * it.height && ly <= it.height) d = 0;
        break;
      }
    }
    if (d <= bestD) {
      bestD = d;
      best = it.owner;
    }
  }
  return best;
}

}  // namespace tvhost::scene
