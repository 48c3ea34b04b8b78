// The feature list of a part and its section in the document file (layout in docs/automation.md).
#include "part_model.h"

#include <cmath>
#include <cstring>

namespace tvhost::part {

PartData::PartData() {
  static const char* const names[] = {"Плоскость XY", "Плоскость ZX", "Плоскость ZY"};
  for (int i = 0; i < 3; ++i) {
    Entity e;
    e.id = i + 1;
    e.type = kEntityBasePlane;
    e.name = names[i];
    e.created = true;
    e.values[key::kBaseIndex] = i + 1;
    entities.push_back(e);
    order.push_back(e.id);
  }
}

bool HelixSize(const Entity& helix, double& turns, double& height) {
  turns = helix.Value(key::kHelixTurns);
  height = helix.Value(key::kHelixHeight);
  const double pitch = helix.Value(key::kHelixPitch);
  switch (helix.Integer(key::kHelixMode, 2)) {
    case 0: height = turns * pitch; return true;
    case 1: turns = pitch > 0 ? height / pitch : 0; return true;
    case 2: return true;
    default: return false;
  }
}

Entity* PartData::Find(std::int32_t id) {
  return id >= 1 && id <= static_cast<std::int32_t>(entities.size()) ? &entities[id - 1] : nullptr;
}
const Entity* PartData::Find(std::int32_t id) const {
  return id >= 1 && id <= static_cast<std::int32_t>(entities.size()) ? &entities[id - 1] : nullptr;
}

namespace {

constexpr char kMagic[8] = {'T', 'V', 'P', 'A', 'R', 'T', '\r', '\n'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxCount = 1u << 20;

struct Out {
  std::vector<std::uint8_t> b;
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  void Str(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  }
};

struct Bad {
  const char* what;
};

struct In {
  const std::vector<std::uint8_t>& b;
  std::size_t pos = 0;
  void Need(std::size_t n) const {
    if (n > b.size() - pos) throw Bad{"раздел детали обрывается"};
  }
  std::uint32_t U32() {
    Need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[pos++]) << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double F64() {
    Need(8);
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(b[pos++]) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    if (!std::isfinite(v)) throw Bad{"число вне допустимых значений"};
    return v;
  }
  std::uint32_t Count(std::size_t minSize) {
    std::uint32_t n = U32();
    if (n > kMaxCount || static_cast<std::uint64_t>(n) * minSize > b.size() - pos)
      throw Bad{"неверное число элементов"};
    return n;
  }
  std::string Str() {
    std::uint32_t n = Count(1);
    std::string s(reinterpret_cast<const char*>(b.data() + pos), n);
    pos += n;
    return s;
  }
};

bool KnownType(std::int32_t t) {
  switch (t) {
    case kEntityBasePlane:
    case kEntitySketch:
    case kEntityAxisTwoPlanes:
    case kEntityOffsetPlane:
    case kEntityAngledPlane:
    case kEntitySweep:
    case kEntityHelix:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<std::uint8_t> Serialize(const PartData& d) {
  Out o;
  o.b.insert(o.b.end(), kMagic, kMagic + 8);
  o.U32(kVersion);
  o.Str(d.name);
  o.Str(d.fileName);
  o.Str(d.comment);
  o.Str(d.author);
  o.I32(d.documentParameter);
  const Appearance& a = d.appearance;
  o.U32(a.colour);
  for (double v : {a.ambient, a.diffuse, a.specularity, a.shininess, a.transparency, a.emission}) o.F64(v);
  o.U32(static_cast<std::uint32_t>(d.entities.size()));
  for (const Entity& e : d.entities) {
    o.I32(e.type);
    o.Str(e.name);
    o.U32((e.hidden ? 1u : 0u) | (e.created ? 2u : 0u));
    o.U32(static_cast<std::uint32_t>(e.values.size()));
    for (const auto& [k, v] : e.values) {
      o.I32(k);
      o.F64(v);
    }
    o.U32(static_cast<std::uint32_t>(e.path.size()));
    for (std::int32_t p : e.path) o.I32(p);
    o.U32(static_cast<std::uint32_t>(e.curves.size()));
    for (const SketchCurve& c : e.curves) {
      o.U32(static_cast<std::uint32_t>(c.curve.kind));
      for (double v : {c.curve.x1, c.curve.y1, c.curve.x2, c.curve.y2, c.curve.xc, c.curve.yc, c.curve.r,
                       c.curve.a1, c.curve.a2})
        o.F64(v);
      o.I32(c.curve.direction);
      o.I32(c.style);
    }
  }
  o.U32(static_cast<std::uint32_t>(d.order.size()));
  for (std::int32_t id : d.order) o.I32(id);
  return o.b;
}

bool Deserialize(const std::vector<std::uint8_t>& bytes, PartData& out, std::string& error) {
  try {
    In in{bytes};
    in.Need(8);
    if (std::memcmp(bytes.data(), kMagic, 8) != 0) throw Bad{"раздел детали не распознан"};
    in.pos = 8;
    if (in.U32() != kVersion) throw Bad{"раздел детали более новой версии"};
    PartData d;
    d.entities.clear();
    d.order.clear();
    d.name = in.Str();
    d.fileName = in.Str();
    d.comment = in.Str();
    d.author = in.Str();
    d.documentParameter = in.I32();
    Appearance& a = d.appearance;
    a.colour = in.U32();
    for (double* v : {&a.ambient, &a.diffuse, &a.specularity, &a.shininess, &a.transparency, &a.emission})
      *v = in.F64();
    const std::uint32_t count = in.Count(24);
    if (count < 3) throw Bad{"нет базовых плоскостей"};
    for (std::uint32_t i = 0; i < count; ++i) {
      Entity e;
      e.id = static_cast<std::int32_t>(i + 1);
      e.type = in.I32();
      if (!KnownType(e.type) || ((i < 3) != (e.type == kEntityBasePlane))) throw Bad{"неизвестный элемент"};
      e.name = in.Str();
      std::uint32_t flags = in.U32();
      if (flags > 3) throw Bad{"неверные признаки элемента"};
      e.hidden = flags & 1u;
      e.created = flags & 2u;
      for (std::uint32_t n = in.Count(12); n > 0; --n) {
        std::int32_t k = in.I32();
        // Written in increasing order of their keys; anything else was not written by us.
        if (!e.values.empty() && k <= e.values.rbegin()->first) throw Bad{"параметры не по порядку"};
        e.values.emplace(k, in.F64());
      }
      for (std::uint32_t n = in.Count(4); n > 0; --n) {
        std::int32_t p = in.I32();
        if (p < 1 || p > static_cast<std::int32_t>(count)) throw Bad{"неверная ссылка на элемент"};
        e.path.push_back(p);
      }
      for (std::uint32_t n = in.Count(80); n > 0; --n) {
        SketchCurve c;
        std::uint32_t kind = in.U32();
        if (kind < 1 || kind > 3) throw Bad{"неизвестный вид кривой"};
        c.curve.kind = static_cast<Curve::Kind>(kind);
        for (double* v : {&c.curve.x1, &c.curve.y1, &c.curve.x2, &c.curve.y2, &c.curve.xc, &c.curve.yc,
                          &c.curve.r, &c.curve.a1, &c.curve.a2})
          *v = in.F64();
        c.curve.direction = in.I32();
        c.style = in.I32();
        if (c.curve.kind != Curve::Kind::Segment && !(c.curve.r > 0)) throw Bad{"радиус не положителен"};
        e.curves.push_back(c);
      }
      if (e.type == kEntityHelix && e.created) {
        double turns = 0, height = 0;
        if (HelixSize(e, turns, height) && !(turns >= kMinHelixTurns && turns <= kMaxHelixTurns))
          throw Bad{"число витков спирали вне пределов 0,01..1000"};
      }
      d.entities.push_back(std::move(e));
    }
    for (std::uint32_t n = in.Count(4); n > 0; --n) {
      std::int32_t id = in.I32();
      const Entity* e = d.Find(id);
      if (!e || !e->created) throw Bad{"неверная ссылка на элемент"};
      d.order.push_back(id);
    }
    if (in.pos != bytes.size()) throw Bad{"лишние данные в разделе детали"};
    out = std::move(d);
    return true;
  } catch (const Bad& b) {
    error = b.what;
    return false;
  }
}

}  // namespace tvhost::part
