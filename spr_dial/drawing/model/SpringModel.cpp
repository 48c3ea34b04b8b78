// The spring's part model through the automation objects. Coordinates: the coil's axis is the line of base
// planes 3 and 1; the helix starts on base plane 2 at the origin and runs H along that plane's normal; each
// hook path lies in the plane that touches the coil cylinder where the helix starts or ends.
#include "SpringModel.h"

#include "build_fault.h"
#include "coil_geometry.h"
#include "text_functions.h"
#include "message_service.h"
#include "translation.h"
#include "tvAPI2D5.h"
#include "tvAPI5_members.h"
#include "tvAPI5_object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace spr::drawing {

namespace {

using tv5::Object;
using tv5::Value;

using namespace tv5;
using namespace tv5::entity_type;
constexpr int kStyleMain = 1;
constexpr double kPi = std::numbers::pi;
// Air between the turns of a close-wound coil, mm: touching turns would make the solid meet itself.
constexpr double kCoilAir = 1e-3;

// The automation object, created once and kept while the library is loaded.
Object& Automation() {
  static Object application;
  if (!application) application = Object::Application();
  return application;
}

// The part document the model goes into: the one made last, else the active one.
Object& CurrentModelDocument() {
  static Object document;
  return document;
}

std::string T(std::string_view text) { return Translate(text); }

Object BasePlane(const Object& part, int which) { return part.Get(part_member::kBasePlane, {which}); }

// Names the entity, hides it when asked and creates it; a null object when any of that is refused.
Object Finish(const Object& entity, std::string_view name, bool hidden) {
  if (!entity) return {};
  if (!name.empty()) entity.Put(entity_member::kName, T(name));
  if (hidden) entity.Put(entity_member::kHidden, true);
  return entity.Call(entity_member::kCreate).IsTrue() ? entity : Object();
}

Object OffsetPlane(const Object& part, std::string_view name, const Object& base, double offset, bool reverse) {
  if (!base) return {};
  Object plane = part.Get(part_member::kNewEntity, {kOffsetPlane});
  Object def = plane.Get(entity_member::kDefinition);
  if (!def || !def.Put(offset_plane_member::kOffset, offset) || !def.Put(offset_plane_member::kReverse, reverse) ||
      !def.Call(offset_plane_member::kBase, {base.AsArgument()}).IsTrue())
    return {};
  return Finish(plane, name, true);
}

// A sketch on `plane`, created and then opened for drawing; returns the sketch and its 2D document.
Object Sketch(const Object& part, const Object& plane, bool hidden, Object& drawing) {
  drawing = {};
  if (!plane) return {};
  Object sketch = part.Get(part_member::kNewEntity, {kSketch});
  Object def = sketch.Get(entity_member::kDefinition);
  if (!def || !def.Call(sketch_member::kPlane, {plane.AsArgument()}).IsTrue() || !Finish(sketch, {}, hidden)) return {};
  drawing = def.Get(sketch_member::kBeginEdit);
  return drawing ? sketch : Object();
}

bool EndEdit(const Object& sketch) { return sketch.Get(entity_member::kDefinition).Call(sketch_member::kEndEdit).IsTrue(); }

void Arc(const Object& d, double xc, double yc, double r, double a1, double a2, int direction) {
  d.Call(sketch_document_member::kArc, {xc, yc, r, a1, a2, direction, kStyleMain});
}
void Line(const Object& d, double x1, double y1, double x2, double y2) {
  d.Call(sketch_document_member::kLine, {x1, y1, x2, y2, kStyleMain});
}

// A point or direction of the part's space, mm (the host's axes: the coil's axis is y).
struct Vec {
  double x = 0, y = 0, z = 0;
  Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator*(double k) const { return {x * k, y * k, z * k}; }
  double Dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec Cross(const Vec& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double Length() const { return std::sqrt(Dot(*this)); }
  Vec Unit() const { return *this * (1 / Length()); }
};

double Rad(double degrees) { return degrees * kPi / 180; }
double Deg(double radians) { return radians * 180 / kPi; }

// Where the coil meets a hook: base plane 1 turned about the axis by `angle` degrees has its normal along
// (-sin a, 0, cos a), the direction in which the helix starting at (0, 0, meanRadius) lies after `angle` degrees
// of a right-hand turn.
Vec Radial(double angleDeg) { return {-std::sin(Rad(angleDeg)), 0, std::cos(Rad(angleDeg))}; }

// A sketch plane as the host computes it: its origin and axes in the part's space.
struct Frame {
  Vec origin, ex, ey, normal;
  double X(const Vec& p) const { return (p - origin).Dot(ex); }
  double Y(const Vec& p) const { return (p - origin).Dot(ey); }
};

// One hook's centre line in space, the pieces in order from the coil outwards.
struct HookPiece {
  bool arc = false;
  Vec a, b;         // segment ends, or the arc's start and end
  Vec centre, axis; // arc: centre and the axis it turns counter-clockwise about
  double radius = 0, sweep = 0;  // arc: radius and swept angle, radians
};

// The hook leaves the coil at `p` along `away` (the helix's tangent, pointing out of the coil) and bends
// towards `outward` (along the axis, away from the body) in the plane touching the coil's cylinder there.
// Shape 1: a bend turning it back round (to the direction opposite the coil's run, across the axis) and the
// leg L, as the sheet draws it and the developed length counts it (the dialog offers no R1 or L1 for it).
// Shape 2: a quarter bend into the axis' direction and the leg L along it.
std::vector<HookPiece> HookCentreLine(int shape, const HookParams& h, double r, const Vec& p, const Vec& away,
                                      const Vec& outward) {
  std::vector<HookPiece> pieces;
  auto bend = [&](const Vec& from, const Vec& dir, const Vec& towards, double radius, double sweep, Vec& end) {
    const Vec side = (towards - dir * towards.Dot(dir)).Unit();
    HookPiece arc;
    arc.arc = true;
    arc.a = from;
    arc.centre = from + side * radius;
    arc.axis = (from - arc.centre).Cross(dir).Unit();
    arc.radius = radius;
    arc.sweep = sweep;
    const Vec r0 = from - arc.centre;
    end = arc.centre + r0 * std::cos(sweep) + arc.axis.Cross(r0) * std::sin(sweep);
    arc.b = end;
    pieces.push_back(arc);
  };
  auto line = [&](const Vec& from, const Vec& dir, double length) {
    HookPiece seg;
    seg.a = from;
    seg.b = from + dir * length;
    pieces.push_back(seg);
    return seg.b;
  };
  const double rb = h.R + r;
  // The run round the coil, without the helix' rise.
  const Vec round = (away - outward * away.Dot(outward)).Unit();
  Vec end;
  if (shape == 1) {
    bend(p, away, outward, rb, std::acos(std::clamp(away.Dot(round * -1), -1.0, 1.0)), end);
    line(end, round * -1, h.L);
  } else {
    bend(p, away, outward, rb, std::acos(std::clamp(away.Dot(outward), -1.0, 1.0)), end);
    line(end, outward, h.L);
  }
  return pieces;
}

void DrawHook(const Object& d, const Frame& f, const std::vector<HookPiece>& pieces) {
  for (const HookPiece& piece : pieces) {
    if (!piece.arc) {
      Line(d, f.X(piece.a), f.Y(piece.a), f.X(piece.b), f.Y(piece.b));
      continue;
    }
    const double xc = f.X(piece.centre), yc = f.Y(piece.centre);
    const double a1 = Deg(std::atan2(f.Y(piece.a) - yc, f.X(piece.a) - xc));
    const double a2 = Deg(std::atan2(f.Y(piece.b) - yc, f.X(piece.b) - xc));
    Arc(d, xc, yc, piece.radius, a1, a2, piece.axis.Dot(f.normal) > 0 ? 1 : -1);
  }
}

double HookLength(const std::vector<HookPiece>& pieces) {
  double length = 0;
  for (const HookPiece& piece : pieces) length += piece.arc ? piece.radius * piece.sweep : (piece.b - piece.a).Length();
  return length;
}

// A point of the hook at `s` mm along it from the coil.
Vec HookPoint(const std::vector<HookPiece>& pieces, double s) {
  for (const HookPiece& piece : pieces) {
    const double length = piece.arc ? piece.radius * piece.sweep : (piece.b - piece.a).Length();
    if (s <= length || &piece == &pieces.back()) {
      if (!piece.arc) return piece.a + (piece.b - piece.a) * (length > 0 ? std::min(s / length, 1.0) : 0);
      const double t = std::min(s / piece.radius, piece.sweep);
      const Vec r0 = piece.a - piece.centre;
      return piece.centre + r0 * std::cos(t) + piece.axis.Cross(r0) * std::sin(t);
    }
    s -= length;
  }
  return {};
}

void BuildSpringModelSteps(const DrawOptions& options, const spr::SpringResult& spring, HookParams& left,
                            HookParams& right);

}  // namespace

std::string ModelHookMessage(const DrawOptions& options) {
  const bool left = options.HookShapeLeft == 0, right = options.HookShapeRight == 0;
  if (!left && !right) return {};
  const char* which = left && right ? "Измените тип зацепа слева и справа."
                      : left        ? "Измените тип зацепа слева."
                                    : "Измените тип зацепа справа.";
  return T("Внимание!") + "\r\n" + T("Невозможно создать пружину c указанными зацепами.") + "\r\n" + T(which);
}

bool CreateModelDocument(const std::string& fileName, const std::string& author, bool useFileName,
                         bool useAuthor) {
  Object document = Automation().Get(application_member::kNewPartDocument);
  if (!document || !document.Call(document_member::kCreate, {false, true}).IsTrue()) return false;
  CurrentModelDocument() = document;
  document.Put(document_member::kFileName, useFileName ? fileName : std::string());
  document.Put(document_member::kComment, T("ЛОРАНТ. Пружина кручения"));
  document.Put(document_member::kAuthor, useAuthor ? author : std::string());
  document.Put(document_member::kParameter, 3);
  document.Call(document_member::kUpdateParameters);
  return true;
}

void BuildSpringModel(const DrawOptions& options, const spr::SpringResult& spring, HookParams& left,
                      HookParams& right) {
  try {
    BuildSpringModelSteps(options, spring, left, right);
  } catch (...) {
    ReportBuildFault("создания твердотельной модели пружины.");
  }
}

namespace {

void BuildSpringModelSteps(const DrawOptions& options, const spr::SpringResult& spring, HookParams& left,
                            HookParams& right) {
  if (options.HookShapeLeft == 0 || options.HookShapeRight == 0) return;
  if (options.ModelDocument == 1) {
    if (tvGetCurrentDocument(3) == 0) {
      ShowMessage(T("Внимание!") + "\r\n" + T("Документ не активизирован или не является деталью."),
                  MessageIcon::Exclamation);
      return;
    }
    Object document = Automation().Get(application_member::kActivePartDocument);
    if (!document) {
      ShowMessage(T("Внимание!") + "\r\n" + T("Невозможно получить указатель на текущий документ."),
                  MessageIcon::Exclamation);
      return;
    }
    CurrentModelDocument() = document;
  } else if (!CreateModelDocument({}, {}, false, false)) {
    ShowMessage(T("Внимание!") + "\r\n" + T("Твердотельная модель пружины не построена."), MessageIcon::Exclamation);
    return;
  }
  std::string reason;
  if (!BuildModelFeatures(options, spring, left, right, reason))
    ShowMessage(T("Внимание!") + "\r\n" + reason, MessageIcon::Exclamation);
}

}  // namespace

namespace {

std::string Mm(double v) { return spr::FixedTextComma(0, 3, v); }

// The coil and both hooks as the model builds them, worked out before any feature is made.
struct ModelPlan {
  double d = 0, r = 0, meanRadius = 0, n = 0, H = 0, pitch = 0;
  double sense = 1;       // +1 a right-hand coil, -1 a left-hand one
  double startAngle = 0;  // where the left hook is, degrees about the axis (0: +z, 90: -x), 0..360
  double endAngle = 0;    // where the right hook is, 0..360
  HookParams left, right;
  std::vector<HookPiece> leftHook, rightHook;
  Vec HelixPoint(double t) const { return Radial(startAngle + sense * 360 * n * t) * meanRadius + Vec{0, -H * t, 0}; }
  // The direction the helix runs in at `t`.
  Vec HelixTangent(double t) const {
    const double a = Rad(startAngle + sense * 360 * n * t);
    return (Vec{-std::cos(a), 0, -std::sin(a)} * (sense * 2 * kPi * n * meanRadius) + Vec{0, -H, 0}).Unit();
  }
};

// A point of a path and how far along the path it lies from where the path leaves the coil.
struct PathPoint {
  Vec at;
  double along = 0;
};

// The least distance between a path's centre line, given by points at most d/8 apart, and the coil's,
// leaving out the stretch where the wire runs from one into the other (there the two centre lines meet by
// construction).
double PathClearance(const ModelPlan& m, const std::vector<PathPoint>& path, bool atStart) {
  // Along a path bent no tighter than r, points within a half circle of r of each other are never nearer
  // than d: only pairs further apart along the wire can meet.
  const double adjacent = kPi * m.r;
  const double step = m.d / 8;
  const double turnLength = std::hypot(2 * kPi * m.meanRadius, m.pitch), helixLength = turnLength * m.n;
  double least = std::numeric_limits<double>::infinity();
  for (const PathPoint& p : path) {
    const Vec& x = p.at;
    // Only the turns within reach along the axis can come near.
    const double reach = m.d + 2 * m.pitch;
    double t1 = m.H > 0 ? (-x.y - reach) / m.H : 0, t2 = m.H > 0 ? (-x.y + reach) / m.H : 1;
    t1 = std::clamp(t1, 0.0, 1.0), t2 = std::clamp(t2, 0.0, 1.0);
    const int samples = std::max(2, static_cast<int>(std::ceil((t2 - t1) * helixLength / step)));
    // The helix' points one step apart turn by the same angle: a rotation each instead of a sine and cosine.
    const double a0 = Rad(m.startAngle + m.sense * 360 * m.n * t1), da = Rad(m.sense * 360 * m.n * (t2 - t1) / samples);
    const double cosStep = std::cos(da), sinStep = std::sin(da);
    double sinA = std::sin(a0), cosA = std::cos(a0);
    for (int k = 0; k <= samples; ++k) {
      const double t = t1 + (t2 - t1) * k / samples;
      const double along = (atStart ? t : 1 - t) * helixLength;
      if (p.along + along >= adjacent)
        least = std::min(least, (x - Vec{-sinA * m.meanRadius, -m.H * t, cosA * m.meanRadius}).Length());
      const double s = sinA * cosStep + cosA * sinStep;
      cosA = cosA * cosStep - sinA * sinStep;
      sinA = s;
    }
  }
  return least;
}

// The same for a hook's centre line.
double HookClearance(const ModelPlan& m, const std::vector<HookPiece>& hook, bool atStart) {
  const double length = HookLength(hook), step = m.d / 8;
  std::vector<PathPoint> path;
  for (double s = 0; s <= length + 1e-9; s += step) path.push_back({HookPoint(hook, s), s});
  return PathClearance(m, path, atStart);
}

// Where the left hook lies about the axis for the hook orientation o (0..3), degrees from +z towards -x.
// The side view shows the part from +x with -z up (its x along -y, the left hook where the helix starts):
// the left hook stands at its bottom (+z), back (-x), top (-z) and front (+x) for o = 0..3, a quarter
// turn earlier when the coil ends on a quarter, as the sheet's hooks and scheme draw it (family S, the
// wire leaving the end coil behind it, is the back; family A, after a half coil in front, the front). A
// left-hand spring is drawn mirrored across its axis: top and bottom change places, front and back stay.
double OrientationAngle(int o, double fraction, double sense) {
  const bool quarterEnd = std::abs(fraction - 0.25) < 1e-9;
  const double turn = 90.0 * (o & 3) - (quarterEnd ? 90.0 : 0.0);
  return std::fmod((sense > 0 ? turn : 180 - turn) + 720, 360);
}

// Fills the plan; an empty text when the model can be built, else why not (translated, lines joined by
// CR LF, without the leading "Внимание!").
std::string PlanModel(const DrawOptions& options, const spr::SpringResult& spring, const HookParams& left,
                      const HookParams& right, ModelPlan& m) {
  const std::string cannot = T("Невозможно создать твердотельную модель пружины.") + "\r\n";
  m.d = spring.WireDiameter;
  m.r = m.d / 2;
  m.meanRadius = MeanCoilRadius(spring.OuterDiameter, m.d);
  m.n = spring.Turns;
  const double L0 = spring.AssemblyLength;
  if (!(m.d > 0) || !(m.meanRadius > m.r) || !std::isfinite(spring.OuterDiameter))
    return cannot + T("Средний диаметр пружины должен быть больше диаметра проволоки.");
  if (!(m.n > 0) || !std::isfinite(m.n)) return cannot + T("Число витков должно быть больше нуля.");
  if (!(L0 > m.d) || !std::isfinite(L0))
    return cannot + T("Длина тела пружины должна быть больше диаметра проволоки.");
  // The body is L0 long: n turns of the engine's pitch and half a wire at either end. A close-wound coil
  // (pitch d) would overlap its neighbour by the helix angle, so its pitch is the least that clears it.
  const double closeWound = m.d / std::sqrt(1 - std::pow(m.d / (2 * kPi * m.meanRadius), 2)) + kCoilAir;
  m.pitch = std::max((L0 - m.d) / m.n, closeWound);
  m.H = m.pitch * m.n;
  m.sense = options.Hand == static_cast<std::uint8_t>(CoilHand::Left) ? -1 : 1;
  m.startAngle = OrientationAngle(options.Orientation, m.n - std::floor(m.n), m.sense);
  m.endAngle = std::fmod(m.startAngle + m.sense * 360 * (m.n - std::floor(m.n)) + 720, 360);
  m.left = left;
  m.right = right;
  const double longest = std::max({m.left.R, m.left.R1, m.left.L, m.left.L1, m.right.R, m.right.R1, m.right.L,
                                   m.right.L1});
  if (!std::isfinite(longest) || std::min({m.left.R, m.left.R1, m.left.L, m.left.L1, m.right.R, m.right.R1,
                                           m.right.L, m.right.L1}) < 0)
    return cannot + T("Параметры зацепов должны быть неотрицательными.");
  m.leftHook = HookCentreLine(options.HookShapeLeft, m.left, m.r, m.HelixPoint(0), m.HelixTangent(0) * -1,
                              {0, 1, 0});
  m.rightHook = HookCentreLine(options.HookShapeRight, m.right, m.r, m.HelixPoint(1), m.HelixTangent(1),
                               {0, -1, 0});
  for (bool leftSide : {true, false}) {
    const double clearance = HookClearance(m, leftSide ? m.leftHook : m.rightHook, leftSide);
    if (clearance < m.d * (1 - 1e-9))
      return cannot + T(leftSide ? "Зацеп слева проходит сквозь витки пружины:" : "Зацеп справа проходит сквозь витки пружины:") +
             " " + T("расстояние между осями проволоки") + " " + Mm(clearance) + " " + T("мм меньше диаметра проволоки") +
             " " + Mm(m.d) + " " + T("мм.") + "\r\n" +
             T(leftSide ? "Измените параметры зацепа слева." : "Измените параметры зацепа справа.");
  }
  return {};
}

// The planes and features of BuildModelFeatures, one function a step, in the order the host makes them.
struct ModelPlanes {
  Object plane1, plane2, plane3;
};

// 1. The wire's section at the free end of the left hook (the host carries it to the path's start).
Object WireSection(const Object& part, const ModelPlanes& p, const ModelPlan& m, int shapeLeft) {
  const double d = m.d, r = m.r, meanRadius = m.meanRadius;
  const HookParams& left = m.left;
  Object plane = shapeLeft == 1
                     ? OffsetPlane(part, "Плоскость расположения эскиза", p.plane3, left.L, false)
                     : OffsetPlane(part, "Плоскость расположения эскиза", p.plane2, left.R + left.L + r, true);
  Object drawing;
  Object section = Sketch(part, plane, true, drawing);
  if (section) {
    if (shapeLeft == 1) drawing.Call(sketch_document_member::kCircle, {meanRadius, -2 * left.R - d, r, kStyleMain});
    else drawing.Call(sketch_document_member::kCircle, {-left.R - r, meanRadius, r, kStyleMain});
    if (!EndEdit(section)) section = {};
  }
  return section;
}

// 2. The coil's axis.
Object CoilAxis(const Object& part, const ModelPlanes& p) {
  Object axis = part.Get(part_member::kNewEntity, {kAxisTwoPlanes});
  Object def = axis.Get(entity_member::kDefinition);
  if (!def || !def.Call(axis_member::kPlane1, {p.plane3.AsArgument()}).IsTrue() ||
      !def.Call(axis_member::kPlane2, {p.plane1.AsArgument()}).IsTrue())
    axis = {};
  return Finish(axis, "Ось по двум плоскостям", true);
}

// 3. A plane through the axis at `angle` to base plane 1.
Object AngledPlane(const Object& part, const ModelPlanes& p, const Object& axis, double angle) {
  Object plane = part.Get(part_member::kNewEntity, {kAngledPlane});
  Object def = plane.Get(entity_member::kDefinition);
  if (!axis || !def || !def.Put(angled_plane_member::kAngle, angle) ||
      !def.Call(angled_plane_member::kBase, {p.plane1.AsArgument()}).IsTrue() ||
      !def.Call(angled_plane_member::kAxis, {axis.AsArgument()}).IsTrue())
    return Object();
  return Finish(plane, "Плоскость под углом к другой плоскости", true);
}

// 4. The left hook path, on the plane touching the coil where the helix starts.
Object LeftHookPath(const Object& part, const ModelPlan& m, const Object& angled) {
  const double meanRadius = m.meanRadius;
  Object drawing;
  Object leftPath = Sketch(part, OffsetPlane(part, "Смещенная плоскость", angled, meanRadius, false), false, drawing);
  if (leftPath) {
    const double a = m.startAngle;
    DrawHook(drawing, Frame{Radial(a) * meanRadius, {std::cos(Rad(a)), 0, std::sin(Rad(a))}, {0, 1, 0}, Radial(a)},
             m.leftHook);
    if (!EndEdit(leftPath)) leftPath = {};
  }
  return leftPath;
}

// 5. The right hook path, on the plane touching the coil where the helix ends: an end on a quarter turn
// takes the plane offset from base plane 1 or 3, any other end a plane turned about the axis.
Object RightHookPath(const Object& part, const ModelPlanes& p, const ModelPlan& m, const Object& axis) {
  const double meanRadius = m.meanRadius;
  const double a = m.endAngle;
  const Vec normal = Radial(a);
  Object plane;
  Frame frame;
  if (std::abs(std::abs(normal.z) - 1) < 1e-12) {
    const bool reverse = normal.z < 0;
    plane = OffsetPlane(part, "Смещенная плоскость", p.plane1, meanRadius, reverse);
    frame = {{0, 0, reverse ? -meanRadius : meanRadius}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  } else if (std::abs(std::abs(normal.x) - 1) < 1e-12) {
    const bool reverse = normal.x < 0;
    plane = OffsetPlane(part, "Смещенная плоскость", p.plane3, meanRadius, reverse);
    frame = {{reverse ? -meanRadius : meanRadius, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}};
  } else {
    plane = OffsetPlane(part, "Смещенная плоскость", AngledPlane(part, p, axis, a), meanRadius, false);
    frame = {normal * meanRadius, {std::cos(Rad(a)), 0, std::sin(Rad(a))}, {0, 1, 0}, normal};
  }
  Object drawing;
  Object rightPath = Sketch(part, plane, false, drawing);
  if (rightPath) {
    DrawHook(drawing, frame, m.rightHook);
    if (!EndEdit(rightPath)) rightPath = {};
  }
  return rightPath;
}

// 6. The helix of the coils: n turns over the body less half a wire at either end.
Object CoilHelix(const Object& part, const ModelPlanes& p, const ModelPlan& m) {
  Object helix = part.Get(part_member::kNewEntity, {kHelix});
  Object def = helix.Get(entity_member::kDefinition);
  bool ok = def && def.Call(helix_member::kPlane, {p.plane2.AsArgument()}).IsTrue() &&
            def.Call(helix_member::kBasePoint, {0.0, 0.0}).IsTrue();
  ok = ok && def.Put(helix_member::kTurns, m.n) && def.Put(helix_member::kMode, 2) &&
       def.Put(helix_member::kClockwise, m.sense > 0) && def.Put(helix_member::kReverse, false) &&
       def.Put(helix_member::kHeight, m.H) &&
       def.Put(helix_member::kStartAngle, std::fmod(90.0 + m.startAngle, 360.0)) &&
       def.Put(helix_member::kTaper, 0.0) && def.Put(helix_member::kPitchChange, 0.0) &&
       def.Put(helix_member::kTaperOutward, false) && def.Put(helix_member::kDiameter, 2 * m.meanRadius) &&
       def.Put(helix_member::kDiameterMode, 0);
  return ok ? Finish(helix, "Спираль пружины", true) : Object();
}

// 7. The sweep of the section along hook, helix and hook; true when the solid was made.
bool SweepAlongPaths(const Object& part, const Object& section, const Object& leftPath, const Object& helix,
                     const Object& rightPath) {
  if (!section || !leftPath || !helix || !rightPath) return false;
  Object sweep = part.Get(part_member::kNewEntity, {kSweep});
  Object def = sweep.Get(entity_member::kDefinition);
  Object path = def.Get(sweep_member::kPath);
  Object thin = def.Get(sweep_member::kThinWall);
  return def && path && thin && def.Put(sweep_member::kKind, 1) &&
         path.Call(path_member::kAdd, {leftPath.AsArgument()}).IsTrue() &&
         path.Call(path_member::kAdd, {helix.AsArgument()}).IsTrue() &&
         path.Call(path_member::kAdd, {rightPath.AsArgument()}).IsTrue() &&
         def.Call(sweep_member::kSection, {section.AsArgument()}).IsTrue() &&
         thin.Call(thin_wall_member::kInit, {false, 2, 0.01, 0.01}).IsTrue() &&
         sweep.Call(entity_member::kCreate).IsTrue();
}

}  // namespace

bool BuildModelFeatures(const DrawOptions& options, const spr::SpringResult& spring, HookParams& hookLeft,
                        HookParams& hookRight) {
  std::string reason;
  return BuildModelFeatures(options, spring, hookLeft, hookRight, reason);
}

bool BuildModelFeatures(const DrawOptions& options, const spr::SpringResult& spring, HookParams& hookLeft,
                        HookParams& hookRight, std::string& reason) {
  reason.clear();
  Object document = CurrentModelDocument();
  // The document kept may have been closed since; the active part document serves then.
  Object part = document.Get(document_member::kPart, {document_member::kTopPart});
  if (!part)
    part = Automation().Get(application_member::kActivePartDocument).Get(document_member::kPart, {document_member::kTopPart});
  if (!part) {
    reason = T("Невозможно получить указатель на текущий документ.");
    return false;
  }

  const int shapeLeft = options.HookShapeLeft, shapeRight = options.HookShapeRight;
  if (shapeLeft == 1) hookLeft.A = 90;
  if (shapeRight == 1) hookRight.A = 90;
  ModelPlan m;
  reason = PlanModel(options, spring, hookLeft, hookRight, m);
  if (!reason.empty()) return false;
  const ModelPlanes planes{BasePlane(part, 1), BasePlane(part, 2), BasePlane(part, 3)};
  const Object section = WireSection(part, planes, m, shapeLeft);
  const Object axis = CoilAxis(part, planes);
  const Object angled = AngledPlane(part, planes, axis, m.startAngle);
  const Object leftPath = LeftHookPath(part, m, angled);
  const Object rightPath = RightHookPath(part, planes, m, axis);
  const Object helix = CoilHelix(part, planes, m);
  const bool built = SweepAlongPaths(part, section, leftPath, helix, rightPath);
  if (!built) reason = T("Твердотельная модель пружины не построена.");

  // 8. The colour and the light of the surface.
  if (Object appearance = part.Get(part_member::kAppearance)) {
    appearance.Put(appearance_member::kColour, 87 | 128 << 8 | 255 << 16);
    appearance.Put(appearance_member::kAmbient, 0.69);
    appearance.Put(appearance_member::kDiffuse, 0.87);
    appearance.Put(appearance_member::kSpecularity, 0.4);
    appearance.Put(appearance_member::kShininess, 0.14);
    appearance.Put(appearance_member::kEmission, 0.55);
  }

  // 9. The part's name.
  part.Put(part_member::kName, T("Пружина кручения"));
  part.Call(part_member::kUpdate);
  return built;
}

int BuildModelBatch(const DrawOptions& options, const spr::SpringResult& spring, HookParams& left, HookParams& right,
                    std::string& error) {
  auto lineFeeds = [](std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
  };
  error = ModelHookMessage(options);
  if (!error.empty()) {
    error = lineFeeds(error);
    return 2;
  }
  std::string reason;
  if (!CreateModelDocument({}, {}, false, false)) {
    error = "Твердотельная модель пружины не построена";
    return 3;
  }
  if (!BuildModelFeatures(options, spring, left, right, reason)) {
    error = lineFeeds(reason);
    return 3;
  }
  return 0;
}


double HookCoilClearance(const DrawOptions& options, const spr::SpringResult& spring, const HookParams& left,
                         const HookParams& right, const std::vector<ModelPoint>& path, bool atStart) {
  ModelPlan m;
  const std::string reason = PlanModel(options, spring, left, right, m);
  if (!reason.empty() && m.leftHook.empty()) return std::numeric_limits<double>::quiet_NaN();
  std::vector<PathPoint> points;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Vec at{path[i].x, path[i].y, path[i].z};
    points.push_back({at, i == 0 ? 0.0 : points.back().along + (at - points.back().at).Length()});
  }
  return PathClearance(m, points, atStart);
}

}  // namespace spr::drawing
