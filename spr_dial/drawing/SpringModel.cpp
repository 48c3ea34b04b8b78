// The spring's part model through the automation objects. Coordinates: the coil's axis is the line of base
// planes 3 and 1; the helix starts on base plane 2 at the origin and runs H along that plane's normal; each
// hook path lies in the plane that touches the coil cylinder where the helix starts or ends.
#include "SpringModel.h"

#include "SheetSupport.h"
#include "message_service.h"
#include "translation.h"
#include "tvAPI2D5.h"
#include "tvAPI5_object.h"

#include <cmath>
#include <numbers>

namespace spr::drawing {

namespace {

using tv5::Object;
using tv5::Value;

// Entity types of the host's part model.
constexpr int kSketch = 5, kAxisTwoPlanes = 9, kOffsetPlane = 14, kAngledPlane = 15, kSweep = 45, kHelix = 56;
constexpr int kStyleMain = 1;
constexpr double kPi = std::numbers::pi;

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

Object BasePlane(const Object& part, int which) { return part.Get(16, {which}); }

// Names the entity, hides it when asked and creates it; a null object when any of that is refused.
Object Finish(const Object& entity, std::string_view name, bool hidden) {
  if (!entity) return {};
  if (!name.empty()) entity.Put(2, T(name));
  if (hidden) entity.Put(1, true);
  return entity.Call(9).IsTrue() ? entity : Object();
}

Object OffsetPlane(const Object& part, std::string_view name, const Object& base, double offset, bool reverse) {
  if (!base) return {};
  Object plane = part.Get(17, {kOffsetPlane});
  Object def = plane.Get(5);
  if (!def || !def.Put(1, offset) || !def.Put(2, reverse) || !def.Call(3, {base.AsArgument()}).IsTrue()) return {};
  return Finish(plane, name, true);
}

// A sketch on `plane`, created and then opened for drawing; returns the sketch and its 2D document.
Object Sketch(const Object& part, const Object& plane, bool hidden, Object& drawing) {
  drawing = {};
  if (!plane) return {};
  Object sketch = part.Get(17, {kSketch});
  Object def = sketch.Get(5);
  if (!def || !def.Call(3, {plane.AsArgument()}).IsTrue() || !Finish(sketch, {}, hidden)) return {};
  drawing = def.Get(9);
  return drawing ? sketch : Object();
}

bool EndEdit(const Object& sketch) { return sketch.Get(5).Call(2).IsTrue(); }

void Arc(const Object& d, double xc, double yc, double r, double a1, double a2, int direction) {
  d.Call(5, {xc, yc, r, a1, a2, direction, kStyleMain});
}
void Line(const Object& d, double x1, double y1, double x2, double y2) {
  d.Call(2, {x1, y1, x2, y2, kStyleMain});
}

// The wire's centre line of a family-S hook with its bend centre at (shift - r - R, 0): the bend starts at
// (shift, 0), where the coil ends. Shape 1: the half-turn bend, the leg L and the end loop with the end L1
// (the loop follows the leg, turning by A); shape 2: the quarter bend and the leg L.
void HookPath(const Object& d, int shape, const HookParams& h, double r, double shift) {
  const double cx = shift - r - h.R, rb = h.R + r;
  if (shape == 1) {
    Arc(d, cx, 0, rb, 0, 180, -1);
    const double legX = cx - rb;
    Line(d, legX, 0, legX, h.L);
    // The loop's centre lies beside the leg's end; the wire runs round it by A and leaves along its tangent.
    const double rl = h.R1 + r, lx = legX + rl, ly = h.L;
    const double end = (180.0 - h.A) * kPi / 180;
    Arc(d, lx, ly, rl, 180.0 - h.A, 180.0, 1);
    const double px = lx + rl * std::cos(end), py = ly + rl * std::sin(end);
    Line(d, px, py, px + h.L1 * std::sin(end), py - h.L1 * std::cos(end));
  } else {
    Arc(d, cx, 0, rb, 0, 270, -1);
    Line(d, cx, -rb, cx - h.L, -rb);
  }
}

void BuildSpringModelSteps(const DrawOptions& options, const spr::SpringResult& spring);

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
  Object document = Automation().Get(2);
  if (!document || !document.Call(5, {false, true}).IsTrue()) return false;
  CurrentModelDocument() = document;
  document.Put(1, useFileName ? fileName : std::string());
  document.Put(2, T("ЛОРАНТ. Пружина кручения"));
  document.Put(3, useAuthor ? author : std::string());
  document.Put(41, 3);
  document.Call(9);
  return true;
}

void BuildSpringModel(const DrawOptions& options, const spr::SpringResult& spring) {
  try {
    BuildSpringModelSteps(options, spring);
  } catch (...) {
    ReportBuildFault("создания твердотельной модели пружины.");
  }
}

namespace {

void BuildSpringModelSteps(const DrawOptions& options, const spr::SpringResult& spring) {
  if (options.HookShapeLeft == 0 || options.HookShapeRight == 0) return;
  if (options.ModelDocument == 1) {
    if (tvGetCurrentDocument(3) == 0) {
      ShowMessage(T("Внимание!") + "\r\n" + T("Документ не активизирован или не является деталью."),
                  MessageIcon::Exclamation);
      return;
    }
    Object document = Automation().Get(3);
    if (!document) {
      ShowMessage(T("Внимание!") + "\r\n" + T("Невозможно получить указатель на текущий документ."),
                  MessageIcon::Exclamation);
      return;
    }
    CurrentModelDocument() = document;
  } else if (!CreateModelDocument({}, {}, false, false)) {
    return;
  }
  BuildModelFeatures(options, spring);
}

}  // namespace

bool BuildModelFeatures(const DrawOptions& options, const spr::SpringResult& spring) {
  Object document = CurrentModelDocument();
  // The document kept may have been closed since; the active part document serves then.
  Object part = document.Get(7, {-3});
  if (!part) part = Automation().Get(3).Get(7, {-3});
  if (!part) return false;

  const double d = spring.WireDiameter, D = spring.OuterDiameter, H = spring.AssemblyLength, n = spring.Turns;
  const double r = d / 2, Rm = (D - d) / 2;
  // The fractional part of the turns, as a quarter: it says where the helix ends.
  const int quarter = static_cast<int>(std::lround((n - std::floor(n)) * 4)) % 4;
  // Each hook path leans by the helix angle, so that it leaves the coil along the helix's tangent (a corner
  // there would tear the Frenet sweep).
  const double helixAngle = std::atan2(H / n, kPi * (D - d)) * 180 / kPi;

  HookParams& left = HookParamsLeft();
  HookParams& right = HookParamsRight();
  const int shapeLeft = options.HookShapeLeft, shapeRight = options.HookShapeRight;
  if (shapeLeft == 1) left.A = 90;
  if (shapeRight == 1) right.A = 90;

  const Object plane1 = BasePlane(part, 1), plane2 = BasePlane(part, 2), plane3 = BasePlane(part, 3);

  // 1. The wire's section at the free end of the left hook.
  Object section;
  {
    Object plane = shapeLeft == 1
                       ? OffsetPlane(part, "Плоскость расположения эскиза", plane3, left.L, false)
                       : OffsetPlane(part, "Плоскость расположения эскиза", plane2, left.R + left.L + r, true);
    Object drawing;
    section = Sketch(part, plane, true, drawing);
    if (section) {
      if (shapeLeft == 1) drawing.Call(3, {Rm, -2 * left.R - d, r, kStyleMain});
      else drawing.Call(3, {-left.R - r, Rm, r, kStyleMain});
      if (!EndEdit(section)) section = {};
    }
  }

  // 2. and 3. The coil's axis and the plane through it.
  Object axis = part.Get(17, {kAxisTwoPlanes});
  {
    Object def = axis.Get(5);
    if (!def || !def.Call(1, {plane3.AsArgument()}).IsTrue() || !def.Call(2, {plane1.AsArgument()}).IsTrue())
      axis = {};
    axis = Finish(axis, "Ось по двум плоскостям", true);
  }
  Object angled;
  if (axis) {
    angled = part.Get(17, {kAngledPlane});
    Object def = angled.Get(5);
    if (!def || !def.Put(1, 0.0) || !def.Call(2, {plane1.AsArgument()}).IsTrue() ||
        !def.Call(3, {axis.AsArgument()}).IsTrue())
      angled = {};
    angled = Finish(angled, "Плоскость под углом к другой плоскости", true);
  }

  // 4. The left hook path, on the plane touching the coil where the helix starts.
  Object leftPath;
  {
    Object drawing;
    leftPath = Sketch(part, OffsetPlane(part, "Смещенная плоскость", angled, Rm, false), false, drawing);
    if (leftPath) {
      HookPath(drawing, shapeLeft, left, r, 0);
      drawing.Call(38, {0.0, 0.0, -90.0});
      drawing.Call(38, {0.0, 0.0, -helixAngle});
      if (!EndEdit(leftPath)) leftPath = {};
    }
  }

  // 5. The right hook path, on the plane touching the coil where the helix ends: the end's quarter turn
  // chooses the plane and its side.
  Object rightPath;
  {
    const bool onPlane1 = quarter == 0 || quarter == 2;
    const bool reverse = quarter == 2 || quarter == 3;
    Object drawing;
    rightPath = Sketch(part, OffsetPlane(part, "Смещенная плоскость", onPlane1 ? plane1 : plane3, Rm, reverse),
                       false, drawing);
    if (rightPath) {
      // The helix ends H along the axis: the right bend starts there.
      const double shift = -H;
      HookPath(drawing, shapeRight, right, r, shift);
      const double turn = onPlane1 ? 90.0 : -90.0;
      drawing.Call(38, {0.0, 0.0, turn});
      // The bend starts now at (shift, 0) turned by `turn`.
      drawing.Call(38, {0.0, onPlane1 ? shift : -shift, -helixAngle});
      if (reverse) drawing.Call(40, {0.0, 0.0, 0.0, 1.0, "0"});
      if (!EndEdit(rightPath)) rightPath = {};
    }
  }

  // 6. The helix of the coils.
  Object helix = part.Get(17, {kHelix});
  {
    Object def = helix.Get(5);
    bool ok = def && def.Call(14, {plane2.AsArgument()}).IsTrue() && def.Call(16, {0.0, 0.0}).IsTrue();
    ok = ok && def.Put(1, n) && def.Put(4, 2) && def.Put(3, true) && def.Put(5, false) && def.Put(6, H) &&
         def.Put(12, 90.0) && def.Put(7, 0.0) && def.Put(8, 0.0) && def.Put(9, false) && def.Put(10, D - d) &&
         def.Put(11, 0);
    helix = ok ? Finish(helix, "Спираль пружины", true) : Object();
  }

  // 7. The sweep of the section along hook, helix and hook.
  bool built = false;
  if (section && leftPath && helix && rightPath) {
    Object sweep = part.Get(17, {kSweep});
    Object def = sweep.Get(5);
    Object path = def.Get(4);
    Object thin = def.Get(7);
    if (def && path && thin && def.Put(1, 1) && path.Call(10, {leftPath.AsArgument()}).IsTrue() &&
        path.Call(10, {helix.AsArgument()}).IsTrue() && path.Call(10, {rightPath.AsArgument()}).IsTrue() &&
        def.Call(2, {section.AsArgument()}).IsTrue() && thin.Call(6, {false, 2, 0.01, 0.01}).IsTrue())
      built = sweep.Call(9).IsTrue();
  }

  // 8. The colour and the light of the surface.
  if (Object appearance = part.Get(10)) {
    appearance.Put(1, 87 | 128 << 8 | 255 << 16);
    appearance.Put(2, 0.69);
    appearance.Put(3, 0.87);
    appearance.Put(4, 0.4);
    appearance.Put(5, 0.14);
    appearance.Put(7, 0.55);
  }

  // 9. The part's name.
  part.Put(1, T("Пружина кручения"));
  part.Call(12);
  return built;
}

int BuildModelBatch(const DrawOptions& options, const spr::SpringResult& spring, std::string& error) {
  error = ModelHookMessage(options);
  if (!error.empty()) {
    for (std::size_t at; (at = error.find("\r\n")) != std::string::npos;) error.replace(at, 2, "\n");
    return 2;
  }
  if (!CreateModelDocument({}, {}, false, false) || !BuildModelFeatures(options, spring)) {
    error = "Твердотельная модель пружины не построена";
    return 3;
  }
  return 0;
}

}  // namespace spr::drawing
