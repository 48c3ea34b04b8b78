// tvAPI5: the automation objects behind the dispatch numbers (application, documents, parts, entities,
// their definitions, the sketch's 2D document, path collections, thin-wall parameters, appearance) on the
// part model. Every call checks its arguments before it changes anything; nothing throws out of tvInvoke.
#include "tvAPI5.h"

#include "host_control.h"
#include "part_control.h"
#include "part_store.h"
#include "tvAPI2D5.h"
#include "tvAPI5_members.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <unordered_map>

namespace tvhost::part {
namespace {

using namespace tv5;

enum class Kind { Application, Document, Part, Entity, Definition, SketchDocument, PathCollection, ThinWall, Appearance };

struct Obj {
  Kind kind = Kind::Application;
  Ref document = 0;        // host document (0: a part document not created yet)
  std::int32_t entity = 0; // entity id for entity-bound objects
};

class Objects {
 public:
  std::int32_t Get(Kind kind, Ref document, std::int32_t entity) {
    auto key = std::make_tuple(static_cast<int>(kind), document, entity);
    if (document != 0)
      if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
    std::int32_t ref = next_++;
    objects_[ref] = Obj{kind, document, entity};
    if (document != 0) byKey_[key] = ref;
    return ref;
  }
  Obj* Find(std::int32_t ref) {
    auto it = objects_.find(ref);
    return it == objects_.end() ? nullptr : &it->second;
  }
  void Bind(std::int32_t ref, Ref document) {
    Obj& o = objects_[ref];
    o.document = document;
    byKey_[std::make_tuple(static_cast<int>(o.kind), document, o.entity)] = ref;
  }

 private:
  std::unordered_map<std::int32_t, Obj> objects_;
  std::map<std::tuple<int, Ref, std::int32_t>, std::int32_t> byKey_;
  std::int32_t next_ = 0x50000001;  // apart from the 2D interface's references, so mix-ups are refused
};

Objects& Table() {
  static Objects table;
  return table;
}
std::int32_t Application() {
  static std::int32_t app = Table().Get(Kind::Application, 0, 0);
  return app;
}

// The arguments of one call, read by type; a mismatch refuses the call.
struct Args {
  const TvVariant* a;
  int n;
  bool Count(int wanted) const { return n == wanted && (n == 0 || a != nullptr); }
  bool Double(int i, double& v) const {
    if (a[i].type == kTvDouble) v = a[i].doubleValue;
    else if (a[i].type == kTvInteger) v = a[i].intValue;
    else return false;
    return std::isfinite(v);
  }
  bool Int(int i, std::int32_t& v) const {
    if (a[i].type != kTvInteger) return false;
    v = a[i].intValue;
    return true;
  }
  bool Bool(int i, bool& v) const {
    if (a[i].type != kTvBoolean && a[i].type != kTvInteger) return false;
    if (a[i].intValue != 0 && a[i].intValue != 1 && a[i].type == kTvBoolean) return false;
    v = a[i].intValue != 0;
    return true;
  }
  bool Str(int i, std::string& v) const {
    if (a[i].type != kTvString || !a[i].text) return false;
    v = a[i].text;
    return true;
  }
  bool Object(int i, std::int32_t& v) const {
    if (a[i].type != kTvObject) return false;
    v = a[i].intValue;
    return true;
  }
};

struct Call {
  std::int32_t member;
  std::int32_t kind;
  Args args;
  TvVariant* result;
  bool Method(int count) const { return kind == kTvMethod && args.Count(count); }
  bool Getter() const { return (kind == kTvPropertyGet || kind == kTvMethod) && args.Count(0); }
  bool Putter() const { return kind == kTvPropertyPut && args.Count(1); }
  // A setter may be called as a method with one argument or written as a property.
  bool Setter() const { return (kind == kTvPropertyPut || kind == kTvMethod) && args.Count(1); }
};

std::string& ResultText() {
  static std::string text;
  return text;
}
bool ReturnObject(TvVariant* r, std::int32_t ref) {
  if (r) *r = TvVariant{kTvObject, ref, 0, nullptr};
  return ref != 0;
}
bool ReturnBool(TvVariant* r, bool v) {
  if (r) *r = TvVariant{kTvBoolean, v ? 1 : 0, 0, nullptr};
  return true;
}
bool ReturnInt(TvVariant* r, std::int32_t v) {
  if (r) *r = TvVariant{kTvInteger, v, 0, nullptr};
  return true;
}
bool ReturnDouble(TvVariant* r, double v) {
  if (r) *r = TvVariant{kTvDouble, 0, v, nullptr};
  return true;
}
bool ReturnString(TvVariant* r, const std::string& v) {
  ResultText() = v;
  if (r) *r = TvVariant{kTvString, 0, 0, ResultText().c_str()};
  return true;
}

// A string property of `field`.
bool StringProperty(const Call& c, std::string& field, bool& changed) {
  if (c.Getter()) return ReturnString(c.result, field);
  std::string v;
  if (!c.Putter() || !c.args.Str(0, v)) return false;
  field = v;
  changed = true;
  return true;
}

struct Context {
  Obj& obj;
  std::int32_t ref;
  Model* model = nullptr;
  Entity* entity = nullptr;
  bool changed = false;         // the feature list changed: store it
  bool geometryChanged = false; // the entity's geometry must be computed again
};

// The entity an object argument names, in the same document; null otherwise.
Entity* EntityArg(const Context& ctx, const Args& args, int i) {
  std::int32_t ref = 0;
  if (!args.Object(i, ref)) return nullptr;
  Obj* o = Table().Find(ref);
  if (!o || o->kind != Kind::Entity || o->document != ctx.obj.document) return nullptr;
  return ctx.model->data.Find(o->entity);
}

bool IsPlaneType(std::int32_t t) {
  return t == kEntityBasePlane || t == kEntityOffsetPlane || t == kEntityAngledPlane;
}

// A link to another entity, set from an object argument when it is of an accepted type.
bool LinkSetter(Context& ctx, const Call& c, std::int32_t key, bool (*accept)(std::int32_t)) {
  if (!c.Setter()) return false;
  Entity* target = EntityArg(ctx, c.args, 0);
  if (!target || target == ctx.entity || !accept(target->type)) return false;
  ctx.entity->values[key] = target->id;
  ctx.geometryChanged = true;
  return true;
}

enum class ValueKind { Double, Int, Bool };

bool ValueProperty(Context& ctx, const Call& c, std::int32_t key, ValueKind kind, double low = -1e12,
                   double high = 1e12) {
  Entity& e = *ctx.entity;
  if (c.Getter()) {
    double v = e.Value(key);
    if (kind == ValueKind::Bool) return ReturnBool(c.result, v != 0);
    if (kind == ValueKind::Int) return ReturnInt(c.result, e.Integer(key));
    return ReturnDouble(c.result, v);
  }
  if (!c.Setter()) return false;
  double v = 0;
  if (kind == ValueKind::Bool) {
    bool b;
    if (!c.args.Bool(0, b)) return false;
    v = b ? 1 : 0;
  } else if (kind == ValueKind::Int) {
    std::int32_t i;
    if (!c.args.Int(0, i)) return false;
    v = i;
  } else if (!c.args.Double(0, v)) {
    return false;
  }
  if (v < low || v > high) return false;
  e.values[key] = v;
  ctx.geometryChanged = true;
  return true;
}

// ---- the objects -----------------------------------------------------------------------------------

bool ApplicationCall(const Call& c) {
  switch (c.member) {
    case application_member::kNewPartDocument:  // made in the host by its create call
      if (!c.Method(0)) return false;
      return ReturnObject(c.result, Table().Get(Kind::Document, 0, 0));
    case application_member::kActivePartDocument: {
      if (!c.Getter()) return false;
      Document* d = control::CurrentDocument();
      if (!d || d->kind() != DocumentKind::Part) return false;
      return ReturnObject(c.result, Table().Get(Kind::Document, d->ref(), 0));
    }
    default:
      return false;
  }
}

bool DocumentCall(Context& ctx, const Call& c) {
  if (c.member == document_member::kCreate) {  // (visible, ...): opens the part document in the host
    bool a, b;
    if (!c.Method(2) || !c.args.Bool(0, a) || !c.args.Bool(1, b) || ctx.obj.document != 0) return false;
    Document* d = control::CreateDocument(DocumentKind::Part);
    if (!d) return false;
    std::string error;
    Model* m = ModelOf(d->ref(), error);
    if (!m) return false;
    Table().Bind(ctx.ref, d->ref());
    Store(d->ref(), *m);
    d->modified = false;
    return ReturnBool(c.result, true);
  }
  if (!ctx.model) return false;  // everything else needs the created document
  PartData& data = ctx.model->data;
  switch (c.member) {
    case document_member::kFileName: return StringProperty(c, data.fileName, ctx.changed);
    case document_member::kComment: return StringProperty(c, data.comment, ctx.changed);
    case document_member::kAuthor: return StringProperty(c, data.author, ctx.changed);
    case document_member::kParameter: {
      if (c.Getter()) return ReturnInt(c.result, data.documentParameter);
      std::int32_t v;
      if (!c.Putter() || !c.args.Int(0, v)) return false;
      data.documentParameter = v;
      ctx.changed = true;
      return true;
    }
    case document_member::kUpdateParameters:
      if (!c.Method(0)) return false;
      ctx.changed = true;
      return ReturnBool(c.result, true);
    case document_member::kPart: {
      std::int32_t which;
      if (!c.Method(1) || !c.args.Int(0, which) || which != document_member::kTopPart) return false;
      return ReturnObject(c.result, Table().Get(Kind::Part, ctx.obj.document, 0));
    }
    default:
      return false;
  }
}

bool PartCall(Context& ctx, const Call& c) {
  PartData& data = ctx.model->data;
  switch (c.member) {
    case part_member::kName: return StringProperty(c, data.name, ctx.changed);
    case part_member::kAppearance:
      if (!c.Getter()) return false;
      return ReturnObject(c.result, Table().Get(Kind::Appearance, ctx.obj.document, 0));
    case part_member::kUpdate: {  // every feature computed, the solid among them
      if (!c.Method(0)) return false;
      std::string error;
      bool ok = true;
      RunLong([&] {
        for (std::int32_t id : data.order) ok = ctx.model->geometry.Evaluate(data, id, error) && ok;
      });
      ctx.changed = true;
      return ReturnBool(c.result, ok);
    }
    case part_member::kBasePlane: {  // 1 XY, 2 ZX, 3 ZY
      std::int32_t which;
      if (!c.Method(1) || !c.args.Int(0, which) || which < 1 || which > 3) return false;
      return ReturnObject(c.result, Table().Get(Kind::Entity, ctx.obj.document, which));
    }
    case part_member::kNewEntity: {  // of a type, made by its create call
      std::int32_t type;
      if (!c.Method(1) || !c.args.Int(0, type)) return false;
      switch (type) {
        case kEntitySketch: case kEntityAxisTwoPlanes: case kEntityOffsetPlane: case kEntityAngledPlane:
        case kEntitySweep: case kEntityHelix: break;
        default: return false;
      }
      Entity e;
      e.id = static_cast<std::int32_t>(data.entities.size() + 1);
      e.type = type;
      if (type == kEntityHelix) e.values[key::kHelixMode] = 2;
      if (type == kEntitySweep) e.values[key::kSweepKind] = 1;
      data.entities.push_back(e);
      ctx.changed = true;
      return ReturnObject(c.result, Table().Get(Kind::Entity, ctx.obj.document, e.id));
    }
    default:
      return false;
  }
}

bool EntityCall(Context& ctx, const Call& c) {
  Entity& e = *ctx.entity;
  PartData& data = ctx.model->data;
  switch (c.member) {
    case entity_member::kHidden: {
      if (c.Getter()) return ReturnBool(c.result, e.hidden);
      bool v;
      if (!c.Putter() || !c.args.Bool(0, v)) return false;
      e.hidden = v;
      ctx.changed = true;
      return true;
    }
    case entity_member::kName: return StringProperty(c, e.name, ctx.changed);
    case entity_member::kDefinition:
      if (!c.Getter() || e.type == kEntityBasePlane) return false;
      return ReturnObject(c.result, Table().Get(Kind::Definition, ctx.obj.document, e.id));
    case entity_member::kCreate: {  // computed now; a failure leaves it out of the feature list
      if (!c.Method(0) || e.created) return false;
      e.created = true;
      data.order.push_back(e.id);
      std::string error;
      bool built = false;
      RunLong([&] { built = ctx.model->geometry.Evaluate(data, e.id, error) != nullptr; });
      if (!built) {
        e.created = false;
        data.order.pop_back();
        return false;
      }
      ctx.changed = true;
      return ReturnBool(c.result, true);
    }
    case entity_member::kUpdate: {
      if (!c.Method(0) || !e.created) return false;
      ctx.model->geometry.Invalidate(data, e.id);
      std::string error;
      ctx.changed = true;
      bool built = false;
      RunLong([&] { built = ctx.model->geometry.Evaluate(data, e.id, error) != nullptr; });
      return ReturnBool(c.result, built);
    }
    default:
      return false;
  }
}

bool SketchDefinition(Context& ctx, const Call& c) {
  switch (c.member) {
    case sketch_member::kPlane: return LinkSetter(ctx, c, key::kSketchPlane, IsPlaneType);
    case sketch_member::kBeginEdit:  // the sketch's 2D document
      if (!c.Method(0)) return false;
      return ReturnObject(c.result, Table().Get(Kind::SketchDocument, ctx.obj.document, ctx.entity->id));
    case sketch_member::kEndEdit:
      if (!c.Method(0)) return false;
      ctx.geometryChanged = true;
      return ReturnBool(c.result, true);
    default:
      return false;
  }
}

bool HelixDefinition(Context& ctx, const Call& c) {
  using namespace key;
  switch (c.member) {
    case kHelixPlane: return LinkSetter(ctx, c, kHelixPlane, IsPlaneType);
    case kHelixPointX: {  // the base point in the plane
      double x, y;
      if (!c.Method(2) || !c.args.Double(0, x) || !c.args.Double(1, y)) return false;
      ctx.entity->values[kHelixPointX] = x;
      ctx.entity->values[kHelixPointY] = y;
      ctx.geometryChanged = true;
      return ReturnBool(c.result, true);
    }
    case kHelixTurns: return ValueProperty(ctx, c, kHelixTurns, ValueKind::Double, 0, kMaxHelixTurns);
    case kHelixPitch: return ValueProperty(ctx, c, kHelixPitch, ValueKind::Double, 0);
    case kHelixClockwise: return ValueProperty(ctx, c, kHelixClockwise, ValueKind::Bool);
    case kHelixMode: return ValueProperty(ctx, c, kHelixMode, ValueKind::Int, 0, 2);
    case kHelixReverse: return ValueProperty(ctx, c, kHelixReverse, ValueKind::Bool);
    case kHelixHeight: return ValueProperty(ctx, c, kHelixHeight, ValueKind::Double, 0);
    case kHelixTaper: return ValueProperty(ctx, c, kHelixTaper, ValueKind::Double, -89, 89);
    case kHelixPitchChange: return ValueProperty(ctx, c, kHelixPitchChange, ValueKind::Double);
    case kHelixTaperOutward: return ValueProperty(ctx, c, kHelixTaperOutward, ValueKind::Bool);
    case kHelixDiameter: return ValueProperty(ctx, c, kHelixDiameter, ValueKind::Double, 0);
    case kHelixDiameterMode: return ValueProperty(ctx, c, kHelixDiameterMode, ValueKind::Int, 0, 2);
    case kHelixStartAngle: return ValueProperty(ctx, c, kHelixStartAngle, ValueKind::Double, -3600, 3600);
    default: return false;
  }
}

bool SweepDefinition(Context& ctx, const Call& c) {
  switch (c.member) {
    case key::kSweepKind: return ValueProperty(ctx, c, key::kSweepKind, ValueKind::Int, 0, 3);
    case key::kSweepHelixSection: return ValueProperty(ctx, c, key::kSweepHelixSection, ValueKind::Int, 0, 1);
    case key::kSweepTurnClearance: return ValueProperty(ctx, c, key::kSweepTurnClearance, ValueKind::Double, 0, 1e3);
    case key::kSweepSection:
      return LinkSetter(ctx, c, key::kSweepSection, [](std::int32_t t) { return t == kEntitySketch; });
    case sweep_member::kPath:
      if (!c.Getter()) return false;
      return ReturnObject(c.result, Table().Get(Kind::PathCollection, ctx.obj.document, ctx.entity->id));
    case sweep_member::kThinWall:
      if (!c.Getter()) return false;
      return ReturnObject(c.result, Table().Get(Kind::ThinWall, ctx.obj.document, ctx.entity->id));
    default:
      return false;
  }
}

bool DefinitionCall(Context& ctx, const Call& c) {
  using namespace key;
  auto isAxis = [](std::int32_t t) { return t == kEntityAxisTwoPlanes; };
  switch (ctx.entity->type) {
    case kEntitySketch: return SketchDefinition(ctx, c);
    case kEntityHelix: return HelixDefinition(ctx, c);
    case kEntitySweep: return SweepDefinition(ctx, c);
    case kEntityOffsetPlane:
      switch (c.member) {
        case kOffset: return ValueProperty(ctx, c, kOffset, ValueKind::Double);
        case kOffsetReverse: return ValueProperty(ctx, c, kOffsetReverse, ValueKind::Bool);
        case kOffsetBase: return LinkSetter(ctx, c, kOffsetBase, IsPlaneType);
        default: return false;
      }
    case kEntityAngledPlane:
      switch (c.member) {
        case kAngle: return ValueProperty(ctx, c, kAngle, ValueKind::Double, -3600, 3600);
        case kAngleBase: return LinkSetter(ctx, c, kAngleBase, IsPlaneType);
        case kAngleAxis: return LinkSetter(ctx, c, kAngleAxis, isAxis);
        default: return false;
      }
    case kEntityAxisTwoPlanes:
      switch (c.member) {
        case kAxisPlane1: return LinkSetter(ctx, c, kAxisPlane1, IsPlaneType);
        case kAxisPlane2: return LinkSetter(ctx, c, kAxisPlane2, IsPlaneType);
        default: return false;
      }
    default:
      return false;
  }
}

bool PathCollectionCall(Context& ctx, const Call& c) {
  switch (c.member) {
    case path_member::kCount:
      if (!c.Getter()) return false;
      return ReturnInt(c.result, static_cast<std::int32_t>(ctx.entity->path.size()));
    case path_member::kAdd: {  // a sketch or a helix
      if (!c.Method(1)) return false;
      Entity* item = EntityArg(ctx, c.args, 0);
      if (!item || (item->type != kEntitySketch && item->type != kEntityHelix)) return false;
      ctx.entity->path.push_back(item->id);
      ctx.geometryChanged = true;
      return ReturnBool(c.result, true);
    }
    default:
      return false;
  }
}

bool ThinWallCall(Context& ctx, const Call& c) {
  if (c.member != thin_wall_member::kInit) return false;  // (thin wall, kind, thickness 1, thickness 2)
  bool on;
  std::int32_t kind;
  double t1, t2;
  if (!c.Method(4) || !c.args.Bool(0, on) || !c.args.Int(1, kind) || !c.args.Double(2, t1) ||
      !c.args.Double(3, t2) || t1 < 0 || t2 < 0)
    return false;
  auto& v = ctx.entity->values;
  v[key::kThinOn] = on ? 1 : 0;
  v[key::kThinKind] = kind;
  v[key::kThinT1] = t1;
  v[key::kThinT2] = t2;
  ctx.geometryChanged = true;
  return ReturnBool(c.result, true);
}

void Rotate(double& x, double& y, double xc, double yc, double degrees) {
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  const double dx = x - xc, dy = y - yc;
  x = xc + dx * c - dy * s;
  y = yc + dx * s + dy * c;
}

void Mirror(double& x, double& y, double x1, double y1, double ux, double uy) {
  const double dx = x - x1, dy = y - y1, t = dx * ux + dy * uy;
  x = x1 + 2 * t * ux - dx;
  y = y1 + 2 * t * uy - dy;
}

// A turn or mirror of huge coordinates overflows; such a sketch could be saved but never read back.
bool AllFinite(const std::vector<SketchCurve>& curves) {
  for (const SketchCurve& s : curves) {
    const Curve& k = s.curve;
    for (double v : {k.x1, k.y1, k.x2, k.y2, k.xc, k.yc, k.r, k.a1, k.a2})
      if (!std::isfinite(v)) return false;
  }
  return true;
}

bool SketchDocumentCall(Context& ctx, const Call& c) {
  auto& curves = ctx.entity->curves;
  const Args& a = c.args;
  auto add = [&](const Curve& curve, std::int32_t style) {
    curves.push_back({curve, style});
    ctx.geometryChanged = true;
    return ReturnInt(c.result, static_cast<std::int32_t>(curves.size()));
  };
  switch (c.member) {
    case sketch_document_member::kLine: {  // (x1, y1, x2, y2, style)
      Curve k;
      std::int32_t style;
      if (!c.Method(5) || !a.Double(0, k.x1) || !a.Double(1, k.y1) || !a.Double(2, k.x2) || !a.Double(3, k.y2) ||
          !a.Int(4, style))
        return false;
      k.kind = Curve::Kind::Segment;
      return add(k, style);
    }
    case sketch_document_member::kCircle: {  // (xc, yc, r, style)
      Curve k;
      std::int32_t style;
      if (!c.Method(4) || !a.Double(0, k.xc) || !a.Double(1, k.yc) || !a.Double(2, k.r) || !a.Int(3, style) ||
          !(k.r > 0))
        return false;
      k.kind = Curve::Kind::Circle;
      return add(k, style);
    }
    case sketch_document_member::kArc: {  // by angles (xc, yc, r, a1, a2, direction +1 counter-clockwise / -1 clockwise, style)
      Curve k;
      std::int32_t style;
      if (!c.Method(7) || !a.Double(0, k.xc) || !a.Double(1, k.yc) || !a.Double(2, k.r) || !a.Double(3, k.a1) ||
          !a.Double(4, k.a2) || !a.Int(5, k.direction) || !a.Int(6, style) || !(k.r > 0) ||
          (k.direction != 1 && k.direction != -1))
        return false;
      k.kind = Curve::Kind::Arc;
      return add(k, style);
    }
    case sketch_document_member::kRotate: {  // everything (xc, yc, angle in degrees)
      double xc, yc, angle;
      if (!c.Method(3) || !a.Double(0, xc) || !a.Double(1, yc) || !a.Double(2, angle)) return false;
      std::vector<SketchCurve> turned = curves;
      for (SketchCurve& s : turned) {
        Curve& k = s.curve;
        Rotate(k.x1, k.y1, xc, yc, angle);
        Rotate(k.x2, k.y2, xc, yc, angle);
        Rotate(k.xc, k.yc, xc, yc, angle);
        k.a1 += angle;
        k.a2 += angle;
      }
      if (!AllFinite(turned)) return false;
      curves = std::move(turned);
      ctx.geometryChanged = true;
      return ReturnBool(c.result, true);
    }
    case sketch_document_member::kMirror: {  // everything about the line (x1, y1)-(x2, y2); "1" keeps the originals as well
      double x1, y1, x2, y2;
      std::string keep;
      if (!c.Method(5) || !a.Double(0, x1) || !a.Double(1, y1) || !a.Double(2, x2) || !a.Double(3, y2) ||
          !a.Str(4, keep) || (keep != "0" && keep != "1"))
        return false;
      const double len = std::hypot(x2 - x1, y2 - y1);
      if (!(len > 0)) return false;
      const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
      const double lineAngle = std::atan2(uy, ux) * 180 / std::numbers::pi;
      std::vector<SketchCurve> mirrored = curves;
      for (SketchCurve& s : mirrored) {
        Curve& k = s.curve;
        Mirror(k.x1, k.y1, x1, y1, ux, uy);
        Mirror(k.x2, k.y2, x1, y1, ux, uy);
        Mirror(k.xc, k.yc, x1, y1, ux, uy);
        k.a1 = 2 * lineAngle - k.a1;
        k.a2 = 2 * lineAngle - k.a2;
        k.direction = -k.direction;
      }
      if (!AllFinite(mirrored)) return false;
      if (keep == "1") curves.insert(curves.end(), mirrored.begin(), mirrored.end());
      else curves = std::move(mirrored);
      ctx.geometryChanged = true;
      return ReturnBool(c.result, true);
    }
    default:
      return false;
  }
}

bool AppearanceCall(Context& ctx, const Call& c) {
  Appearance& ap = ctx.model->data.appearance;
  if (c.member == appearance_member::kColour) {
    if (c.Getter()) return ReturnInt(c.result, static_cast<std::int32_t>(ap.colour));
    std::int32_t v;
    if (!c.Putter() || !c.args.Int(0, v) || v < 0 || v > 0xFFFFFF) return false;
    ap.colour = static_cast<std::uint32_t>(v);
    ctx.changed = true;
    return true;
  }
  double* field = nullptr;
  switch (c.member) {
    case appearance_member::kAmbient: field = &ap.ambient; break;
    case appearance_member::kDiffuse: field = &ap.diffuse; break;
    case appearance_member::kSpecularity: field = &ap.specularity; break;
    case appearance_member::kShininess: field = &ap.shininess; break;
    case appearance_member::kTransparency: field = &ap.transparency; break;
    case appearance_member::kEmission: field = &ap.emission; break;
    default: return false;
  }
  if (c.Getter()) return ReturnDouble(c.result, *field);
  double v;
  if (!c.Putter() || !c.args.Double(0, v) || v < 0 || v > 1) return false;
  *field = v;
  ctx.changed = true;
  return true;
}

bool Dispatch(std::int32_t ref, const Call& c) {
  Obj* obj = Table().Find(ref);
  if (!obj) return false;
  if (obj->kind == Kind::Application) return ApplicationCall(c);
  Context ctx{*obj, ref};
  if (obj->document != 0) {
    std::string error;
    ctx.model = ModelOf(obj->document, error);
    if (!ctx.model) return false;  // the document was closed
    if (obj->kind != Kind::Document && obj->kind != Kind::Part && obj->kind != Kind::Appearance) {
      ctx.entity = ctx.model->data.Find(obj->entity);
      if (!ctx.entity) return false;
    }
  } else if (obj->kind != Kind::Document) {
    return false;
  }
  bool ok = false;
  switch (obj->kind) {
    case Kind::Document: ok = DocumentCall(ctx, c); break;
    case Kind::Part: ok = PartCall(ctx, c); break;
    case Kind::Entity: ok = EntityCall(ctx, c); break;
    case Kind::Definition: ok = DefinitionCall(ctx, c); break;
    case Kind::SketchDocument: ok = ctx.entity->type == kEntitySketch && SketchDocumentCall(ctx, c); break;
    case Kind::PathCollection: ok = PathCollectionCall(ctx, c); break;
    case Kind::ThinWall: ok = ThinWallCall(ctx, c); break;
    case Kind::Appearance: ok = AppearanceCall(ctx, c); break;
    case Kind::Application: break;
  }
  if (ok && ctx.model) {
    if (ctx.geometryChanged && ctx.entity) ctx.model->geometry.Invalidate(ctx.model->data, ctx.entity->id);
    if (ctx.changed || ctx.geometryChanged) Store(obj->document, *ctx.model);
    if (c.kind == kTvMethod && obj->kind == Kind::Part && c.member == part_member::kUpdate) tvRefreshActiveWindow();
  }
  return ok;
}

}  // namespace
}  // namespace tvhost::part

extern "C" {

TV5_EXPORT std::int32_t TV5_API CreateTorvalObject() {
  try {
    return tvhost::part::Application();
  } catch (...) {
    return 0;
  }
}

TV5_EXPORT std::int32_t TV5_API tvInvoke(std::int32_t object, std::int32_t member, std::int32_t kind,
                                         const TvVariant* args, std::int32_t count, TvVariant* result) {
  if (result) *result = TvVariant{kTvEmpty, 0, 0, nullptr};
  if (count < 0 || count > 16 || (count > 0 && !args) || tvhost::part::Busy()) return 0;
  try {
    tvhost::part::Call call{member, kind, {args, count}, result};
    if (tvhost::part::Dispatch(object, call)) {
      // A call that answers nothing of its own answers success.
      if (result && result->type == kTvEmpty) *result = TvVariant{kTvBoolean, 1, 0, nullptr};
      return 1;
    }
  } catch (...) {
  }
  if (result) *result = TvVariant{kTvEmpty, 0, 0, nullptr};
  return 0;
}

}  // extern "C"
