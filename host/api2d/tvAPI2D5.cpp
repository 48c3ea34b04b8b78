// The C functions of the host's 2D interface. Each one checks its arguments, works on the document model and
// catches everything: no exception leaves the library, a refused call returns 0 and changes nothing.
#include "tvAPI2D5.h"

#include "geometry.h"
#include "host_records.h"
#include "host_state.h"
#include "text_codec.h"
#include "text_layout.h"

#include <algorithm>
#include <limits>
#include <set>
#include <cmath>
#include <cstring>
#include <unordered_set>

using namespace tvhost;

namespace {

template <typename F>
auto Guard(F&& f, decltype(f()) fallback) noexcept -> decltype(f()) {
  try {
    return f();
  } catch (...) {
    State().lastError = kErrInternal;
    return fallback;
  }
}

std::int32_t Fail(std::int32_t code) {
  State().lastError = code;
  return 0;
}

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

template <typename T>
bool ReadRecord(const void* buffer, std::int32_t size, T& out) {
  if (!buffer || size != static_cast<std::int32_t>(sizeof(T))) return false;
  std::memcpy(&out, buffer, sizeof(T));
  return true;
}

// A text passed in: at most `limit` bytes up to its terminating zero.
std::string CText(const char* text, std::size_t limit = 4096) {
  if (!text) return {};
  std::size_t n = 0;
  while (n < limit && text[n] != 0) ++n;
  return std::string(text, n);
}

// Texts arrive in fixed fields; make sure they end inside them.
void TerminateTexts(NewDocumentRecord& r) {
  r.FileName[sizeof r.FileName - 1] = 0;
  r.Comment[sizeof r.Comment - 1] = 0;
  r.Author[sizeof r.Author - 1] = 0;
  r.Prototype[sizeof r.Prototype - 1] = 0;
}

bool FiniteRecord(const LinearDimensionRecord& r) { return Finite({r.X1, r.Y1, r.X2, r.Y2, r.Dx, r.Dy}); }
bool FiniteRecord(const AngularDimensionRecord& r) { return Finite({r.Xc, r.Yc, r.X1, r.Y1, r.X2, r.Y2, r.Radius}); }

// The object behind a reference in any document; `doc` gets its owner (or null).
Object* FindObject(Ref ref, Document*& doc) {
  doc = State().Owner(ref);
  return doc ? doc->Find(ref) : nullptr;
}

// The data of an object when it is of the kind asked for.
template <typename T>
T* FindData(Ref ref, Document*& doc) {
  Object* o = FindObject(ref, doc);
  return o ? std::get_if<T>(&o->data) : nullptr;
}

// An open object itself; `doc` gets the document it was opened in (or null).
Object* FindOpened(const OpenObject& open, Document*& doc) {
  doc = State().FindDocument(open.document);
  return doc ? doc->Find(open.ref) : nullptr;
}

bool IsOpen(Ref ref) {
  for (const OpenObject& open : State().open)
    if (open.ref == ref) return true;
  return false;
}

// A new object with a fresh reference (0 when the references have run out).
Object NewObject(std::int32_t type, std::int32_t style, Ref view, Payload data) {
  Object o;
  o.ref = State().NewRef();
  o.type = type;
  o.style = style;
  o.view = view;
  o.data = std::move(data);
  return o;
}

// Places a new object into the current document (and into the open group or macro).
Ref AddObject(std::int32_t type, std::int32_t style, Payload data) {
  HostState& s = State();
  Document* doc = s.Current();
  if (!doc) return Fail(kErrNoDocument);
  Object o = NewObject(type, style, doc->ActiveView(), std::move(data));
  if (o.ref == 0) return Fail(kErrInternal);
  Ref container = s.OpenContainer(*doc);
  return doc->Add(std::move(o), container).ref;
}

// Places an object that stays open (takes boundaries, text runs or members) until it is ended.
Ref AddOpenObject(std::int32_t type, std::int32_t style, Payload data) {
  Ref ref = AddObject(type, style, std::move(data));
  if (ref) State().open.push_back({ref, State().Current()->ref(), type});
  return ref;
}

// A curve goes into the open hatch's boundary when a hatch is the innermost open object.
Ref AddCurve(const Curve& c, std::int32_t style) {
  HostState& s = State();
  if (const OpenObject* top = s.TopOpen(); top && top->type == kObjectHatch) {
    Document* doc = nullptr;
    Object* h = FindOpened(*top, doc);
    if (h) {
      std::get<HatchData>(h->data).boundary.push_back(c);
      doc->Touch();
      return top->ref;
    }
  }
  std::int32_t type = c.kind == Curve::Kind::Segment  ? kObjectSegment
                      : c.kind == Curve::Kind::Circle ? kObjectCircle
                                                      : kObjectArc;
  return AddObject(type, style, c);
}

std::vector<std::string> TakeTextArray(Ref array) {
  HostState& s = State();
  auto it = s.arrays.find(array);
  if (it == s.arrays.end() || it->second.type != kArrayText) return {};
  std::vector<std::string> items = std::move(it->second.items);
  s.arrays.erase(it);  // a dimension consumes its array
  return items;
}

// A linear dimension lies horizontal (0) or vertical (1); an angular one has no such choice.
bool ValidOrientation(const LinearDimensionRecord& r) { return r.Orientation <= 1; }
bool ValidOrientation(const AngularDimensionRecord&) { return true; }

// A new dimension from its record; the text array named in it is taken over and consumed.
template <typename Data>
Ref AddDimension(const void* record, std::int32_t size) {
  Data d;
  if (!ReadRecord(record, size, d.record)) return Fail(kErrBadRecord);
  const auto& r = d.record;
  if (!FiniteRecord(r) || !ValidOrientation(r)) return Fail(kErrBadRecord);
  if (r.TextArray != 0 && !State().arrays.count(r.TextArray)) return Fail(kErrBadReference);
  if (!State().Current()) return Fail(kErrNoDocument);
  d.items = TakeTextArray(r.TextArray);
  d.record.TextArray = 0;
  constexpr std::int32_t type =
      std::is_same_v<Data, LinearDimensionData> ? kObjectLinearDimension : kObjectAngularDimension;
  return AddObject(type, kStyleThin, std::move(d));
}

// Replaces the record of an existing dimension; a new text array replaces its texts.
template <typename Data>
bool SetDimension(Object& o, const void* buffer, std::int32_t size) {
  decltype(Data::record) r;
  if (!ReadRecord(buffer, size, r) || !FiniteRecord(r) || !ValidOrientation(r)) return false;
  auto& d = std::get<Data>(o.data);
  if (r.TextArray != 0 && r.TextArray != d.record.TextArray) d.items = TakeTextArray(r.TextArray);
  r.TextArray = 0;
  d.record = r;
  return true;
}

// The object and, for groups and macros, everything they hold, without recursion: nesting of any depth
// is walked on the heap. A reference met twice is taken once.
std::vector<Ref> Subtree(const Document& doc, Ref root) {
  std::vector<Ref> out, stack{root};
  std::unordered_set<Ref> seen;
  while (!stack.empty()) {
    Ref r = stack.back();
    stack.pop_back();
    const Object* o = doc.Find(r);
    if (!o || !seen.insert(r).second) continue;
    out.push_back(r);
    if (o->type == kObjectGroup || o->type == kObjectMacro)
      if (const auto* m = doc.MembersOf(r)) stack.insert(stack.end(), m->begin(), m->end());
  }
  return out;
}

// Whether every coordinate, angle and size of an object is a finite number.
bool FinitePayload(const Payload& data) {
  return std::visit(
      [](const auto& d) -> bool {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, Curve>) {
          return Finite({d.x1, d.y1, d.x2, d.y2, d.xc, d.yc, d.r, d.a1, d.a2});
        } else if constexpr (std::is_same_v<T, HatchData>) {
          if (!Finite({d.angle, d.step, d.width, d.x0, d.y0})) return false;
          for (const Curve& c : d.boundary)
            if (!Finite({c.x1, c.y1, c.x2, c.y2, c.xc, c.yc, c.r, c.a1, c.a2})) return false;
          return true;
        } else if constexpr (std::is_same_v<T, LinearDimensionData> || std::is_same_v<T, AngularDimensionData>) {
          return FiniteRecord(d.record);
        } else if constexpr (std::is_same_v<T, ParagraphData>) {
          return Finite({d.record.X, d.record.Y, d.record.Height, d.record.Angle});
        } else if constexpr (std::is_same_v<T, ViewData>) {
          return Finite({d.record.X, d.record.Y, d.record.Scale, d.record.Angle});
        } else {
          return true;
        }
      },
      data);
}

void MovePayload(Payload& data, double dx, double dy) {
  std::visit(
      [&](auto& d) {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, Curve>) {
          geometry::Move(d, dx, dy);
        } else if constexpr (std::is_same_v<T, HatchData>) {
          for (Curve& c : d.boundary) geometry::Move(c, dx, dy);
          d.x0 += dx;
          d.y0 += dy;
        } else if constexpr (std::is_same_v<T, LinearDimensionData>) {
          d.record.X1 += dx;
          d.record.X2 += dx;
          d.record.Y1 += dy;
          d.record.Y2 += dy;
        } else if constexpr (std::is_same_v<T, AngularDimensionData>) {
          d.record.Xc += dx;
          d.record.X1 += dx;
          d.record.X2 += dx;
          d.record.Yc += dy;
          d.record.Y1 += dy;
          d.record.Y2 += dy;
        } else if constexpr (std::is_same_v<T, ParagraphData>) {
          d.record.X += dx;
          d.record.Y += dy;
        } else if constexpr (std::is_same_v<T, ViewData>) {
          d.record.X += dx;
          d.record.Y += dy;
        }
      },
      data);
}

// `a` is already reduced to (-360, 360).
void RotatePayload(Payload& data, double x, double y, double a) {
  auto rot = [&](double& px, double& py) {
    Point p = geometry::RotatePoint({px, py}, x, y, a);
    px = p.x;
    py = p.y;
  };
  std::visit(
      [&](auto& d) {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, Curve>) {
          geometry::Rotate(d, x, y, a);
        } else if constexpr (std::is_same_v<T, HatchData>) {
          for (Curve& c : d.boundary) geometry::Rotate(c, x, y, a);
          rot(d.x0, d.y0);
          d.angle = std::fmod(d.angle + a, 360.0);
        } else if constexpr (std::is_same_v<T, LinearDimensionData>) {
          // A linear dimension stays horizontal or vertical: its measured points and line position turn.
          double lx = d.record.X1 + d.record.Dx, ly = d.record.Y1 + d.record.Dy;
          double x1 = d.record.X1, y1 = d.record.Y1, x2 = d.record.X2, y2 = d.record.Y2;
          rot(x1, y1);
          rot(x2, y2);
          rot(lx, ly);
          d.record.X1 = x1;
          d.record.Y1 = y1;
          d.record.X2 = x2;
          d.record.Y2 = y2;
          double q = std::fmod(std::fabs(a), 180.0);
          if (q > 45 && q < 135) d.record.Orientation = d.record.Orientation ? 0 : 1;
          d.record.Dx = lx - x1;
          d.record.Dy = ly - y1;
        } else if constexpr (std::is_same_v<T, AngularDimensionData>) {
          double xc = d.record.Xc, yc = d.record.Yc, x1 = d.record.X1, y1 = d.record.Y1, x2 = d.record.X2,
                 y2 = d.record.Y2;
          rot(xc, yc);
          rot(x1, y1);
          rot(x2, y2);
          d.record.Xc = xc;
          d.record.Yc = yc;
          d.record.X1 = x1;
          d.record.Y1 = y1;
          d.record.X2 = x2;
          d.record.Y2 = y2;
        } else if constexpr (std::is_same_v<T, ParagraphData>) {
          double px = d.record.X, py = d.record.Y;
          rot(px, py);
          d.record.X = px;
          d.record.Y = py;
          d.record.Angle = std::fmod(d.record.Angle + a, 360.0);
        }
      },
      data);
}

// Reflects across the horizontal line at height `y`: arcs run the other way, angles turn to their negatives.
void MirrorCurve(Curve& c, double y) {
  c.y1 = 2 * y - c.y1;
  c.y2 = 2 * y - c.y2;
  c.yc = 2 * y - c.yc;
  if (c.kind == Curve::Kind::Arc) {
    c.a1 = -c.a1;
    c.a2 = -c.a2;
    c.direction = -c.direction;
  }
}

void MirrorPayload(Payload& data, double y) {
  std::visit(
      [&](auto& d) {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, Curve>) {
          MirrorCurve(d, y);
        } else if constexpr (std::is_same_v<T, HatchData>) {
          for (Curve& c : d.boundary) MirrorCurve(c, y);
          d.y0 = 2 * y - d.y0;
          d.angle = std::fmod(360.0 - d.angle, 360.0);
        } else if constexpr (std::is_same_v<T, LinearDimensionData>) {
          d.record.Y1 = 2 * y - d.record.Y1;
          d.record.Y2 = 2 * y - d.record.Y2;
          d.record.Dy = -d.record.Dy;
        } else if constexpr (std::is_same_v<T, AngularDimensionData>) {
          d.record.Yc = 2 * y - d.record.Yc;
          d.record.Y1 = 2 * y - d.record.Y1;
          d.record.Y2 = 2 * y - d.record.Y2;
          if (d.record.Sense >= 0) d.record.Sense = d.record.Sense == 0 ? 1 : 0;
        } else if constexpr (std::is_same_v<T, ParagraphData>) {
          d.record.Y = 2 * y - d.record.Y;  // the text itself stays readable
        }
      },
      data);
}

// Applies `change` to the data of an object and of everything it holds, all or nothing: when any result is
// not finite the document stays as it was.
template <typename F>
bool TransformTree(Document& doc, Ref root, F&& change) {
  std::vector<Ref> refs = Subtree(doc, root);
  std::vector<Payload> changed;
  changed.reserve(refs.size());
  for (Ref r : refs) {
    Payload p = doc.Find(r)->data;
    change(p);
    if (!FinitePayload(p)) return false;
    changed.push_back(std::move(p));
  }
  for (std::size_t i = 0; i < refs.size(); ++i) doc.Find(refs[i])->data = std::move(changed[i]);
  return true;
}

bool IsAncestor(const Document& doc, Ref candidate, Ref of) {
  Ref r = of;
  // Every step climbs one container; more steps than objects would mean a cycle.
  for (std::size_t guard = 0; guard <= doc.objects().size() && r != 0 && r != doc.ref(); ++guard) {
    if (r == candidate) return true;
    const Object* o = doc.Find(r);
    if (!o) return false;
    r = o->container;
  }
  return false;
}

bool CurveOf(const Object* o, Curve& out) {
  if (!o) return false;
  if (const Curve* c = std::get_if<Curve>(&o->data)) {
    out = *c;
    return true;
  }
  return false;
}

// Closes every open object of one document (when it goes away).
void DropOpen(Ref document) {
  HostState& s = State();
  s.open.erase(std::remove_if(s.open.begin(), s.open.end(),
                              [&](const OpenObject& o) { return o.document == document; }),
               s.open.end());
}

Ref AddTextRun(std::int32_t flags, double height, const std::string& text) {
  HostState& s = State();
  TextRun run{flags, height > 0 && std::isfinite(height) ? height : 0.0, text};
  if (const OpenObject* top = s.TopOpen(); top && top->type == kObjectParagraph) {
    Document* doc = nullptr;
    if (Object* p = FindOpened(*top, doc)) {
      std::get<ParagraphData>(p->data).runs.push_back(std::move(run));
      doc->Touch();
      return top->ref;
    }
  }
  if (s.stampDocument != 0) {
    Document* doc = s.FindDocument(s.stampDocument);
    if (!doc || s.stampCell <= 0) return Fail(kErrBadState);
    auto& cell = doc->stamp()[s.stampCell];
    if (s.stampCellFresh && (flags & kTextNewLine)) cell.clear();
    s.stampCellFresh = false;
    cell.push_back(std::move(run));
    doc->Touch();
    return s.stampCell;
  }
  if (s.techDemand != 0) {
    Document* doc = nullptr;
    Object* t = FindObject(s.techDemand, doc);
    if (!t) return Fail(kErrBadState);
    std::get<TechnicalDemandData>(t->data).lines.push_back(std::move(run));
    doc->Touch();
    return s.techDemand;
  }
  return Fail(kErrBadState);
}

}  // namespace

extern "C" {

// ---- Entry ---------------------------------------------------------------------------------------------

void* TV_API GetHWindow() {
  return Guard([]() -> void* { return State().mainWindow; }, nullptr);
}

std::int32_t TV_API EditMacroMode() {
  return Guard([]() -> std::int32_t {
    HostState& s = State();
    return (s.editedMacro != 0 && s.Owner(s.editedMacro) != nullptr) ? 1 : 0;
  }, 0);
}

std::int32_t TV_API GetMacroParam(std::int32_t ref, void* buffer, std::int32_t length) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (!buffer || length <= 0) return Fail(kErrBadRecord);
    Ref macro = ref == 0 ? s.editedMacro : ref;
    Document* doc = nullptr;
    MacroData* m = macro ? FindData<MacroData>(macro, doc) : nullptr;
    if (!m) return Fail(kErrBadReference);
    std::size_t n = std::min(m->block.size(), static_cast<std::size_t>(length));
    if (n > 0) std::memcpy(buffer, m->block.data(), n);
    return static_cast<std::int32_t>(n);
  }, 0);
}

// ---- Documents -----------------------------------------------------------------------------------------

std::int32_t TV_API PascalCreateDocument(const void* record) {
  return Guard([&]() -> std::int32_t {
    if (!record) return Fail(kErrBadRecord);
    NewDocumentRecord r;
    std::memcpy(&r, record, sizeof r);
    Document* doc = control::CreateDocument(DocumentKind::Drawing);
    if (!doc) return Fail(kErrInternal);
    SheetRecord& sheet = doc->sheet();
    sheet.Document = r;
    sheet.Document.Kind = static_cast<std::uint8_t>(kDocumentDrawing);
    TerminateTexts(sheet.Document);
    if (sheet.Document.Format > kFormatA4) sheet.Document.Format = kFormatA4;
    if (sheet.Document.Orientation > kLandscape) sheet.Document.Orientation = kLandscape;
    doc->modified = false;
    return doc->ref();
  }, 0);
}

std::int32_t TV_API tvGetCurrentDocument(std::int32_t kind) {
  return Guard([&]() -> std::int32_t {
    Document* doc = State().Current();
    if (!doc || static_cast<std::int32_t>(doc->kind()) != kind) return 0;
    return doc->ref();
  }, 0);
}

std::int32_t TV_API GetReferenceDocumentPart(std::int32_t part) {
  return Guard([&]() -> std::int32_t {
    Document* doc = State().Current();
    if (!doc || part != kPartTechnicalDemand) return 0;
    for (Ref r : doc->members()) {
      const Object* o = doc->Find(r);
      if (o && o->type == kObjectTechnicalDemand) return r;
    }
    return 0;
  }, 0);
}

std::int32_t TV_API GetObjParam(std::int32_t ref, void* buffer, std::int32_t size, std::int32_t kind) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (!buffer || size <= 0) return Fail(kErrBadRecord);
    auto put = [&](const auto& rec) -> std::int32_t {
      if (size != static_cast<std::int32_t>(sizeof rec)) return Fail(kErrBadRecord);
      std::memcpy(buffer, &rec, sizeof rec);
      return size;
    };
    if (kind == kParamSheet) {
      Document* doc = ref == 0 ? s.Current() : s.FindDocument(ref);
      if (!doc) return Fail(kErrBadReference);
      SheetRecord sheet = doc->sheet();
      double w, h;
      doc->SheetSize(w, h);
      sheet.Width = static_cast<std::int32_t>(w);
      sheet.Height = static_cast<std::int32_t>(h);
      return put(sheet);
    }
    if (kind == kParamObjectView) {
      Document* doc = nullptr;
      Object* o = FindObject(ref == 0 ? s.editedMacro : ref, doc);
      if (!o || o->type == kObjectView || doc->ref() == o->ref) return Fail(kErrBadReference);
      return put(static_cast<std::int32_t>(o->view));
    }
    if (kind == kParamMacroCompanions) {
      Document* doc = nullptr;
      MacroData* m = FindData<MacroData>(ref == 0 ? s.editedMacro : ref, doc);
      if (!m) return Fail(kErrBadReference);
      return put(static_cast<std::int32_t>(m->companions.size()));
    }
    Document* doc = nullptr;
    Object* o = FindObject(ref, doc);
    if (!o || o->type != kind) return Fail(kErrBadReference);
    switch (kind) {
      case kObjectView: return put(std::get<ViewData>(o->data).record);
      case kObjectSegment: {
        const Curve& c = std::get<Curve>(o->data);
        return put(SegmentRecord{c.x1, c.y1, c.x2, c.y2, o->style});
      }
      case kObjectCircle: {
        const Curve& c = std::get<Curve>(o->data);
        return put(CircleRecord{c.xc, c.yc, c.r, o->style});
      }
      case kObjectArc: {
        const Curve& c = std::get<Curve>(o->data);
        Point a = c.StartPoint(), b = c.EndPoint();
        return put(ArcRecord{c.xc, c.yc, c.r, c.a1, c.a2, c.direction, o->style, a.x, a.y, b.x, b.y});
      }
      case kObjectHatch: {
        const HatchData& h = std::get<HatchData>(o->data);
        return put(HatchRecord{h.style, h.angle, h.step, h.width, h.x0, h.y0,
                               static_cast<std::int32_t>(h.boundary.size())});
      }
      case kObjectLinearDimension: return put(std::get<LinearDimensionData>(o->data).record);
      case kObjectAngularDimension: return put(std::get<AngularDimensionData>(o->data).record);
      case kObjectParagraph: return put(std::get<ParagraphData>(o->data).record);
      case kObjectGroup: {
        const GroupData& g = std::get<GroupData>(o->data);
        return put(GroupRecord{g.temporary ? 1 : 0, static_cast<std::int32_t>(g.members.size())});
      }
      case kObjectMacro: {
        const MacroData& m = std::get<MacroData>(o->data);
        return put(MacroRecord{static_cast<std::int32_t>(m.members.size()),
                               static_cast<std::int32_t>(m.block.size()), m.library});
      }
      case kObjectTechnicalDemand: {
        const TechnicalDemandData& t = std::get<TechnicalDemandData>(o->data);
        return put(TechnicalDemandRecord{static_cast<std::int32_t>(t.lines.size()),
                                         static_cast<std::int32_t>(t.areas.size())});
      }
      default: return Fail(kErrBadRecord);
    }
  }, 0);
}

std::int32_t TV_API SetObjParam(std::int32_t ref, const void* buffer, std::int32_t size, std::int32_t kind) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (!buffer || size <= 0) return Fail(kErrBadRecord);
    if (kind == kParamSheet) {
      Document* doc = ref == 0 ? s.Current() : s.FindDocument(ref);
      SheetRecord sheet;
      if (!doc) return Fail(kErrBadReference);
      if (!ReadRecord(buffer, size, sheet)) return Fail(kErrBadRecord);
      if (sheet.Document.Format > kFormatA4 || sheet.Document.Orientation > kLandscape)
        return Fail(kErrBadRecord);
      sheet.Document.Kind = static_cast<std::uint8_t>(doc->kind());
      TerminateTexts(sheet.Document);
      sheet.Width = sheet.Height = 0;
      doc->sheet() = sheet;
      doc->Touch();
      return size;
    }
    Document* doc = nullptr;
    Object* o = FindObject(ref, doc);
    if (!o || o->type != kind) return Fail(kErrBadReference);
    switch (kind) {
      case kObjectView: {
        ViewData& v = std::get<ViewData>(o->data);
        if (size == 4) {  // the state alone
          std::int32_t state;
          std::memcpy(&state, buffer, 4);
          // A view is passive or active; any other value would be stored as given and saved.
          if (state != kViewPassive && state != kViewActive) return Fail(kErrBadRecord);
          // The sheet view stays active while it is the active one: some view always takes new objects.
          if (state != kViewActive && ref == doc->SheetView() && ref == doc->ActiveView())
            return Fail(kErrBadState);
          if (state == kViewActive) doc->SetActiveView(ref);
          else if (ref == doc->ActiveView()) doc->SetActiveView(doc->SheetView() != ref ? doc->SheetView() : 0);
          else v.record.State = static_cast<std::int16_t>(state);
          return size;
        }
        ViewRecord r;
        if (!ReadRecord(buffer, size, r) || !Finite({r.X, r.Y, r.Scale, r.Angle}) || r.Scale <= 0 ||
            (r.State != kViewPassive && r.State != kViewActive))
          return Fail(kErrBadRecord);
        r.Name[sizeof r.Name - 1] = 0;
        std::int16_t state = r.State;
        r.State = v.record.State;
        v.record = r;
        if (state == kViewActive) doc->SetActiveView(ref);
        doc->Touch();
        return size;
      }
      case kObjectSegment: {
        SegmentRecord r;
        if (!ReadRecord(buffer, size, r) || !Finite({r.X1, r.Y1, r.X2, r.Y2})) return Fail(kErrBadRecord);
        Curve& c = std::get<Curve>(o->data);
        c.x1 = r.X1;
        c.y1 = r.Y1;
        c.x2 = r.X2;
        c.y2 = r.Y2;
        o->style = r.Style;
        break;
      }
      case kObjectCircle: {
        CircleRecord r;
        if (!ReadRecord(buffer, size, r) || !Finite({r.Xc, r.Yc, r.R}) || r.R <= 0) return Fail(kErrBadRecord);
        Curve& c = std::get<Curve>(o->data);
        c.xc = r.Xc;
        c.yc = r.Yc;
        c.r = r.R;
        o->style = r.Style;
        break;
      }
      case kObjectArc: {
        ArcRecord r;
        if (!ReadRecord(buffer, size, r) || !Finite({r.Xc, r.Yc, r.R, r.A1, r.A2}) || r.R <= 0)
          return Fail(kErrBadRecord);
        Curve& c = std::get<Curve>(o->data);
        c.xc = r.Xc;
        c.yc = r.Yc;
        c.r = r.R;
        c.a1 = r.A1;
        c.a2 = r.A2;
        c.direction = r.Direction < 0 ? -1 : 1;
        o->style = r.Style;
        break;
      }
      case kObjectLinearDimension:
        if (!SetDimension<LinearDimensionData>(*o, buffer, size)) return Fail(kErrBadRecord);
        break;
      case kObjectAngularDimension:
        if (!SetDimension<AngularDimensionData>(*o, buffer, size)) return Fail(kErrBadRecord);
        break;
      case kObjectParagraph: {
        ParagraphRecord r;
        if (!ReadRecord(buffer, size, r) || !Finite({r.X, r.Y, r.Height, r.Angle}) || r.Height < 0)
          return Fail(kErrBadRecord);
        std::get<ParagraphData>(o->data).record = r;
        break;
      }
      default: return Fail(kErrBadRecord);
    }
    doc->Touch();
    return size;
  }, 0);
}

std::int32_t TV_API CreateSheetView(const void* record, std::int32_t number) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = s.Current();
    if (!doc || doc->kind() != DocumentKind::Drawing) return Fail(kErrNoDocument);
    ViewRecord r;
    if (!record) return Fail(kErrBadRecord);
    std::memcpy(&r, record, sizeof r);
    if (!Finite({r.X, r.Y, r.Scale, r.Angle}) || r.Scale <= 0 || number < 0) return Fail(kErrBadRecord);
    r.Name[sizeof r.Name - 1] = 0;
    std::int32_t used = 0;
    std::set<std::int32_t> numbers;
    for (Ref v : doc->Views()) {
      std::int32_t n = std::get<ViewData>(doc->Find(v)->data).number;
      if (number != 0 && n == number) return Fail(kErrBadRecord);
      used = std::max(used, n);
      numbers.insert(n);
    }
    // The next number after the highest; after a view numbered INT_MAX the smallest free one.
    std::int32_t next = number;
    if (next == 0) {
      if (used < std::numeric_limits<std::int32_t>::max()) {
        next = used + 1;
      } else {
        next = 1;
        while (numbers.count(next) != 0) ++next;
      }
    }
    r.State = kViewPassive;
    Ref ref = doc->Add(NewObject(kObjectView, 0, 0, ViewData{r, next}), 0).ref;
    // "Makes and activates a view": new objects go into it from now on.
    doc->SetActiveView(ref);
    return ref;
  }, 0);
}

// ---- Iteration -----------------------------------------------------------------------------------------

std::int32_t TV_API CreateIterator(std::int32_t type, std::int32_t /*flags*/) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = s.Current();
    if (!doc) return Fail(kErrNoDocument);
    IteratorData it;
    it.document = doc->ref();
    // Depth first in drawing order, so groups come before their members.
    std::vector<Ref> stack(doc->members().rbegin(), doc->members().rend());
    while (!stack.empty()) {
      Ref r = stack.back();
      stack.pop_back();
      const Object* o = doc->Find(r);
      if (!o) continue;
      if (type == kObjectAny || o->type == type) it.refs.push_back(r);
      if (const auto* m = doc->MembersOf(r); m && r != doc->ref()) stack.insert(stack.end(), m->rbegin(), m->rend());
    }
    // Iterators are cheap but not free: an abandoned one is dropped once too many are alive.
    if (s.iterators.size() >= 1024) s.iterators.erase(s.iterators.begin());
    Ref ref = s.NewRef();
    s.iterators.emplace(ref, std::move(it));
    return ref;
  }, 0);
}

std::int32_t TV_API MoveIterator(std::int32_t iterator, char mode) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    auto found = s.iterators.find(iterator);
    if (found == s.iterators.end()) return Fail(kErrBadReference);
    IteratorData& it = found->second;
    if (mode == 'F' || mode == 'f') it.next = 0;
    else if (mode != 'N' && mode != 'n') return Fail(kErrBadRecord);
    Document* doc = s.FindDocument(it.document);
    if (!doc) return 0;
    while (it.next < it.refs.size()) {
      Ref r = it.refs[it.next++];
      if (doc->Find(r)) return r;  // skips what was deleted meanwhile
    }
    return 0;
  }, 0);
}

// ---- Groups and macros ---------------------------------------------------------------------------------

std::int32_t TV_API NewGroup(std::int32_t kind) {
  return Guard([&]() -> std::int32_t {
    if (kind != 0 && kind != 1) return Fail(kErrBadRecord);
    GroupData g;
    g.temporary = kind == 1;
    return AddOpenObject(kObjectGroup, 0, std::move(g));
  }, 0);
}

std::int32_t TV_API EndGroup() {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    const OpenObject* top = s.TopOpen();
    if (!top || top->type != kObjectGroup) return Fail(kErrBadState);
    Ref ref = top->ref;
    s.open.pop_back();
    Document* doc = s.Owner(ref);
    if (!doc) return 0;
    s.Refresh(doc->ref());
    return ref;
  }, 0);
}

std::int32_t TV_API Macro(std::int32_t flags) {
  return Guard([&]() -> std::int32_t {
    if (flags != 0) return Fail(kErrBadRecord);
    return AddOpenObject(kObjectMacro, 0, MacroData{});
  }, 0);
}

std::int32_t TV_API EndObj() {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    const OpenObject* top = s.TopOpen();
    if (!top || top->type == kObjectGroup) return Fail(kErrBadState);
    OpenObject closed = *top;
    s.open.pop_back();
    Document* doc = nullptr;
    Object* o = FindOpened(closed, doc);
    if (!o) return 0;
    if (closed.type == kObjectHatch && std::get<HatchData>(o->data).boundary.empty()) {
      doc->Remove(closed.ref);  // a hatch without a boundary fills nothing
      return Fail(kErrBadState);
    }
    return closed.ref;
  }, 0);
}

std::int32_t TV_API tvAddObjectToMacro(std::int32_t macro, std::int32_t object) {
  return Guard([&]() -> std::int32_t {
    Document* doc = nullptr;
    Object* m = FindObject(macro, doc);
    Object* o = doc ? doc->Find(object) : nullptr;
    if (!m || !o || m->type != kObjectMacro || o->type == kObjectView) return Fail(kErrBadReference);
    if (o->container == macro) return 1;
    if (object == macro || IsAncestor(*doc, object, macro)) return Fail(kErrBadReference);
    doc->Reparent(object, macro);
    return 1;
  }, 0);
}

std::int32_t TV_API tvAttachToMacro(std::int32_t macro, std::int32_t object) {
  return Guard([&]() -> std::int32_t {
    Document* doc = nullptr;
    Object* m = FindObject(macro, doc);
    if (!m || m->type != kObjectMacro || !doc->Find(object) || object == macro) return Fail(kErrBadReference);
    // A group around the macro (the phantom of a placement) gives its other members, at any depth.
    std::int32_t attached = 0;
    std::vector<Ref> pending{object};
    while (!pending.empty()) {
      const Ref r = pending.back();
      pending.pop_back();
      if (r == macro) continue;
      if (doc->Holds(r, macro)) {
        if (const auto* members = doc->MembersOf(r)) pending.insert(pending.end(), members->rbegin(), members->rend());
        continue;
      }
      if (!doc->Attach(macro, r)) return Fail(kErrBadReference);
      ++attached;
    }
    return attached;  // a group holding nothing but the macro gives nothing, and that is no fault
  }, 0);
}

std::int32_t TV_API SetMacroParam(std::int32_t macro, const void* block, std::int32_t size,
                                  std::int32_t /*reserved1*/, std::int32_t /*reserved2*/,
                                  std::int32_t library) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (!block || size <= 0 || size > kMacroBlockMax) return Fail(kErrBadRecord);
    Document* doc = nullptr;
    MacroData* m = FindData<MacroData>(macro, doc);
    if (!m) return Fail(kErrBadReference);
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    m->block.assign(bytes, bytes + size);
    m->library = library == kLibraryRunning ? s.runningLibrary : library;
    if (s.editedMacro != 0 && macro != s.editedMacro) s.macrosStoredDuringEdit.push_back(macro);
    doc->Touch();
    return size;
  }, 0);
}

std::int32_t TV_API DeleteObj(std::int32_t ref) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (s.arrays.erase(ref) || s.iterators.erase(ref)) return 1;
    Document* doc = s.Owner(ref);
    if (!doc || doc->ref() == ref) return Fail(kErrBadReference);
    if (ref == doc->SheetView()) return Fail(kErrBadReference);  // the sheet itself stays
    if (ref == s.editedMacro) return Fail(kErrBadState);
    // Open objects inside what goes are closed with it.
    s.open.erase(std::remove_if(s.open.begin(), s.open.end(),
                                [&](const OpenObject& o) {
                                  return o.document == doc->ref() &&
                                         (o.ref == ref || IsAncestor(*doc, ref, o.ref));
                                }),
                 s.open.end());
    if (s.techDemand == ref) s.techDemand = 0;
    doc->Remove(ref);
    s.Refresh(doc->ref());
    return 1;
  }, 0);
}

std::int32_t TV_API MoveObj(std::int32_t ref, double dx, double dy) {
  return Guard([&]() -> std::int32_t {
    if (!Finite({dx, dy})) return Fail(kErrBadRecord);
    Document* doc = nullptr;
    Object* o = FindObject(ref, doc);
    if (!o || doc->ref() == ref) return Fail(kErrBadReference);
    if (!TransformTree(*doc, ref, [&](Payload& p) { MovePayload(p, dx, dy); })) return Fail(kErrBadRecord);
    doc->Touch();
    return 1;
  }, 0);
}

std::int32_t TV_API RotateObj(std::int32_t ref, double x, double y, double angle) {
  return Guard([&]() -> std::int32_t {
    if (!Finite({x, y, angle})) return Fail(kErrBadRecord);
    Document* doc = nullptr;
    Object* o = FindObject(ref, doc);
    if (!o || doc->ref() == ref || o->type == kObjectView) return Fail(kErrBadReference);
    // Reduced first: degrees of any size turn into radians without overflow, and a full turn is none.
    const double a = std::fmod(angle, 360.0);
    if (!TransformTree(*doc, ref, [&](Payload& p) { RotatePayload(p, x, y, a); })) return Fail(kErrBadRecord);
    doc->Touch();
    return 1;
  }, 0);
}

std::int32_t TV_API MirrorObj(std::int32_t ref, double y) {
  return Guard([&]() -> std::int32_t {
    if (!Finite({y})) return Fail(kErrBadRecord);
    Document* doc = nullptr;
    Object* o = FindObject(ref, doc);
    if (!o || doc->ref() == ref || o->type == kObjectView) return Fail(kErrBadReference);
    if (!TransformTree(*doc, ref, [&](Payload& p) { MirrorPayload(p, y); })) return Fail(kErrBadRecord);
    doc->Touch();
    return 1;
  }, 0);
}

std::int32_t TV_API StoreTmpGroup(std::int32_t group) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = nullptr;
    GroupData* g = FindData<GroupData>(group, doc);
    if (!g || !g->temporary) return Fail(kErrBadReference);
    g->temporary = false;
    doc->Touch();
    s.Refresh(doc->ref());
    return 1;
  }, 0);
}

std::int32_t TV_API ClearGroup(std::int32_t group) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = nullptr;
    Object* o = FindObject(group, doc);
    GroupData* g = o ? std::get_if<GroupData>(&o->data) : nullptr;
    if (!g) return Fail(kErrBadReference);
    if (IsOpen(group)) return Fail(kErrBadState);
    Ref outer = o->container;
    std::vector<Ref> members = g->members;
    // The members of a companion take its place in the build as they take it in the drawing.
    const Ref owner = doc->Detach(group);
    for (Ref m : members) doc->Reparent(m, outer == doc->ref() ? 0 : outer);
    if (owner != 0)
      for (Ref m : members) doc->Attach(owner, m);
    doc->Remove(group);
    s.Refresh(doc->ref());
    return 1;
  }, 0);
}

std::int32_t TV_API KeepReference(std::int32_t ref) {
  return Guard([&]() -> std::int32_t { return State().Owner(ref) ? 1 : Fail(kErrBadReference); }, 0);
}

// ---- Primitives ----------------------------------------------------------------------------------------

std::int32_t TV_API LineSeg(double x1, double y1, double x2, double y2, std::int32_t style) {
  return Guard([&]() -> std::int32_t {
    if (!Finite({x1, y1, x2, y2})) return Fail(kErrBadRecord);
    Curve c;
    c.kind = Curve::Kind::Segment;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    return AddCurve(c, style);
  }, 0);
}

std::int32_t TV_API Circle(double xc, double yc, double r, std::int32_t style) {
  return Guard([&]() -> std::int32_t {
    if (!Finite({xc, yc, r}) || r <= 0) return Fail(kErrBadRecord);
    Curve c;
    c.kind = Curve::Kind::Circle;
    c.xc = xc;
    c.yc = yc;
    c.r = r;
    return AddCurve(c, style);
  }, 0);
}

std::int32_t TV_API ArcByAngle(double xc, double yc, double r, double a1, double a2, std::int32_t direction,
                               std::int32_t style) {
  return Guard([&]() -> std::int32_t {
    if (!Finite({xc, yc, r, a1, a2}) || r <= 0 || (direction != 1 && direction != -1))
      return Fail(kErrBadRecord);
    Curve c;
    c.kind = Curve::Kind::Arc;
    c.xc = xc;
    c.yc = yc;
    c.r = r;
    c.a1 = a1;
    c.a2 = a2;
    c.direction = direction;
    return AddCurve(c, style);
  }, 0);
}

std::int32_t TV_API ArcByPoint(double xc, double yc, double x1, double y1, double x2, double y2,
                               std::int32_t direction, std::int32_t style) {
  return Guard([&]() -> std::int32_t {
    if (!Finite({xc, yc, x1, y1, x2, y2})) return Fail(kErrBadRecord);
    double r = std::hypot(x1 - xc, y1 - yc);
    if (r <= 0 || std::hypot(x2 - xc, y2 - yc) <= 0) return Fail(kErrBadRecord);
    return ArcByAngle(xc, yc, r, geometry::DirectionAngle(xc, yc, x1, y1),
                      geometry::DirectionAngle(xc, yc, x2, y2), direction, style);
  }, 0);
}

std::int32_t TV_API ArcBy3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                                 std::int32_t style) {
  return Guard([&]() -> std::int32_t {
    if (!Finite({x1, y1, x2, y2, x3, y3})) return Fail(kErrBadRecord);
    double d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
    double scale = std::max({1.0, std::fabs(x1), std::fabs(x2), std::fabs(x3), std::fabs(y1), std::fabs(y2),
                             std::fabs(y3)});
    if (std::fabs(d) <= 1e-12 * scale * scale) return Fail(kErrBadRecord);  // collinear
    double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
    double xc = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
    double yc = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
    // Counter-clockwise when the three points turn left.
    double cross = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
    return ArcByPoint(xc, yc, x1, y1, x3, y3, cross > 0 ? 1 : -1, style);
  }, 0);
}

std::int32_t TV_API Hatch(std::int32_t style, double angle, double step, double width, double x0, double y0) {
  return Guard([&]() -> std::int32_t {
    if (!Finite({angle, step, width, x0, y0}) || step <= 0 || width < 0) return Fail(kErrBadRecord);
    HatchData h;
    h.style = style;
    h.angle = angle;
    h.step = step;
    h.width = width;
    h.x0 = x0;
    h.y0 = y0;
    return AddOpenObject(kObjectHatch, kStyleThin, std::move(h));
  }, 0);
}

std::int32_t TV_API HatchBoundary(std::int32_t curve) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    const OpenObject* top = s.TopOpen();
    if (!top || top->type != kObjectHatch) return Fail(kErrBadState);
    Document* doc = s.FindDocument(top->document);
    Curve c;
    if (!doc || !CurveOf(doc->Find(curve), c)) return Fail(kErrBadReference);
    return AddCurve(c, 0);
  }, 0);
}

double TV_API Angle(double x1, double y1, double x2, double y2) {
  return Guard([&]() -> double {
    if (!Finite({x1, y1, x2, y2})) return 0.0;
    return geometry::DirectionAngle(x1, y1, x2, y2);
  }, 0.0);
}

std::int32_t TV_API IntersectCurvCurv(std::int32_t curve1, std::int32_t curve2, double* xy,
                                      std::int32_t maxPoints) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* d1 = s.Owner(curve1);
    Document* d2 = s.Owner(curve2);
    Curve a, b;
    if (!d1 || d1 != d2 || !CurveOf(d1->Find(curve1), a) || !CurveOf(d2->Find(curve2), b))
      return Fail(kErrBadReference);
    if (maxPoints < 0 || (maxPoints > 0 && !xy)) return Fail(kErrBadRecord);
    std::vector<Point> pts = geometry::Intersect(a, b);
    std::int32_t n = std::min<std::int32_t>(static_cast<std::int32_t>(pts.size()), maxPoints);
    for (std::int32_t i = 0; i < n; ++i) {
      xy[2 * i] = pts[static_cast<std::size_t>(i)].x;
      xy[2 * i + 1] = pts[static_cast<std::size_t>(i)].y;
    }
    return n;
  }, 0);
}

std::int32_t TV_API IntersectLinSLinS(double x1, double y1, double x2, double y2, double x3, double y3,
                                      double x4, double y4, double* x, double* y) {
  return Guard([&]() -> std::int32_t {
    if (!x || !y || !Finite({x1, y1, x2, y2, x3, y3, x4, y4})) return Fail(kErrBadRecord);
    Point p;
    if (!geometry::IntersectLines({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}, p)) return 0;
    *x = p.x;
    *y = p.y;
    return 1;
  }, 0);
}

// ---- Dimensions and texts ------------------------------------------------------------------------------

std::int32_t TV_API CreateArray(std::int32_t arrayType) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (arrayType != kArrayText && arrayType != kArrayRectangles) return Fail(kErrBadRecord);
    if (s.arrays.size() >= 4096) s.arrays.erase(s.arrays.begin());  // abandoned arrays do not pile up
    Ref ref = s.NewRef();
    s.arrays[ref].type = arrayType;
    return ref;
  }, 0);
}

std::int32_t TV_API AddArrayItem(std::int32_t array, const void* item, std::int32_t size) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    auto it = s.arrays.find(array);
    if (it == s.arrays.end()) return Fail(kErrBadReference);
    if (!item || size <= 0) return Fail(kErrBadRecord);
    const char* bytes = static_cast<const char*>(item);
    if (it->second.type == kArrayRectangles) {
      RectangleItem r;
      if (!ReadRecord(item, size, r) || !Finite({r.X1, r.Y1, r.X2, r.Y2})) return Fail(kErrBadRecord);
      it->second.items.emplace_back(bytes, sizeof r);
    } else {
      if (size > kTextItemMax) return Fail(kErrBadRecord);
      // A text item ends at its first zero within the size given.
      it->second.items.push_back(CText(bytes, static_cast<std::size_t>(size)));
    }
    if (it->second.items.size() > 64) {
      it->second.items.pop_back();
      return Fail(kErrBadRecord);
    }
    return static_cast<std::int32_t>(it->second.items.size());
  }, 0);
}

std::int32_t TV_API LinDimension(const void* record, std::int32_t size) {
  return Guard([&]() -> std::int32_t { return AddDimension<LinearDimensionData>(record, size); }, 0);
}

std::int32_t TV_API AngDimension(const void* record, std::int32_t size) {
  return Guard([&]() -> std::int32_t { return AddDimension<AngularDimensionData>(record, size); }, 0);
}

std::int32_t TV_API Paragraph(const void* record, std::int32_t size) {
  return Guard([&]() -> std::int32_t {
    ParagraphData p;
    if (!ReadRecord(record, size, p.record)) return Fail(kErrBadRecord);
    if (!Finite({p.record.X, p.record.Y, p.record.Height, p.record.Angle}) || p.record.Height < 0)
      return Fail(kErrBadRecord);
    return AddOpenObject(kObjectParagraph, kStyleThin, std::move(p));
  }, 0);
}

std::int32_t TV_API TextLine(std::int32_t flags, double height, double /*reserved*/, const char* text) {
  return Guard([&]() -> std::int32_t {
    if (!text) return Fail(kErrBadRecord);
    return AddTextRun(flags, height, CText(text, 4096));
  }, 0);
}

// ---- Title block and requirements ----------------------------------------------------------------------

std::int32_t TV_API OpenStamp() {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = s.Current();
    if (!doc || !doc->HasFrame() || s.stampDocument != 0) return Fail(kErrBadState);
    s.stampDocument = doc->ref();
    s.stampCell = 0;
    return 1;
  }, 0);
}

std::int32_t TV_API ColumnNumber(std::int32_t cell) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (s.stampDocument == 0 || cell < 1 || cell > 64) return Fail(kErrBadState);
    s.stampCell = cell;
    s.stampCellFresh = true;
    return cell;
  }, 0);
}

std::int32_t TV_API CloseStamp() {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (s.stampDocument == 0) return Fail(kErrBadState);
    Ref doc = s.stampDocument;
    s.stampDocument = 0;
    s.stampCell = 0;
    s.Refresh(doc);
    return 1;
  }, 0);
}

std::int32_t TV_API OpenTechnicalDemand(std::int32_t areas, std::int32_t /*flags*/) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = s.Current();
    if (!doc || doc->kind() != DocumentKind::Drawing || s.techDemand != 0) return Fail(kErrBadState);
    auto it = s.arrays.find(areas);
    if (it == s.arrays.end() || it->second.type != kArrayRectangles || it->second.items.empty())
      return Fail(kErrBadReference);
    // One set of requirements per drawing: a second one is refused until the first is deleted.
    for (Ref r : doc->members()) {
      const Object* o = doc->Find(r);
      if (o && o->type == kObjectTechnicalDemand) return Fail(kErrBadState);
    }
    TechnicalDemandData t;
    for (const std::string& item : it->second.items) {
      RectangleItem rect;
      std::memcpy(&rect, item.data(), sizeof rect);
      if (rect.X1 > rect.X2) std::swap(rect.X1, rect.X2);
      if (rect.Y1 > rect.Y2) std::swap(rect.Y1, rect.Y2);
      t.areas.push_back(rect);
    }
    s.arrays.erase(it);
    Object o = NewObject(kObjectTechnicalDemand, kStyleThin, doc->SheetView(), std::move(t));
    s.techDemand = doc->Add(std::move(o), 0).ref;  // sheet coordinates, outside any group
    return s.techDemand;
  }, 0);
}

std::int32_t TV_API CloseTechnicalDemand() {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (s.techDemand == 0) return Fail(kErrBadState);
    Ref ref = s.techDemand;
    s.techDemand = 0;
    if (Document* doc = s.Owner(ref)) s.Refresh(doc->ref());
    return ref;
  }, 0);
}

// ---- Bill of materials ---------------------------------------------------------------------------------

std::int32_t TV_API tvSpcObjectCreate(const char* styleLibrary, std::int32_t objectType, std::int32_t section,
                                      std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = s.Current();
    if (!doc || doc->kind() != DocumentKind::Drawing || s.pendingSpc) return Fail(kErrBadState);
    std::string lib = CText(styleLibrary, 255);
    if (lib.empty() || objectType <= 0) return Fail(kErrBadRecord);
    PendingSpecification p;
    p.document = doc->ref();
    p.data.styleLibrary = lib;
    p.data.objectType = objectType;
    p.data.section = section;
    s.pendingSpc = std::move(p);
    return 1;
  }, 0);
}

std::int32_t TV_API tvSpcChangeValue(std::int32_t column, std::int32_t item, const char* value,
                                     std::int32_t valueType) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (!s.pendingSpc || column <= 0 || item <= 0 || !value) return Fail(kErrBadState);
    s.pendingSpc->data.values[{column, item}] = SpecificationValue{valueType, CText(value, 1024)};
    return 1;
  }, 0);
}

std::int32_t TV_API tvSpcIncludeReference(std::int32_t geometry, std::int32_t /*mode*/) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (!s.pendingSpc) return Fail(kErrBadState);
    Document* doc = s.FindDocument(s.pendingSpc->document);
    if (!doc || !doc->Find(geometry)) return Fail(kErrBadReference);
    auto& g = s.pendingSpc->data.geometry;
    if (std::find(g.begin(), g.end(), geometry) == g.end()) g.push_back(geometry);
    return 1;
  }, 0);
}

std::int32_t TV_API tvSpcObjectEnd() {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (!s.pendingSpc) return Fail(kErrBadState);
    PendingSpecification p = std::move(*s.pendingSpc);
    s.pendingSpc.reset();
    Document* doc = s.FindDocument(p.document);
    if (!doc) return Fail(kErrNoDocument);
    if (p.existing != 0) {
      Object* o = doc->Find(p.existing);
      if (!o) return Fail(kErrBadReference);
      auto& data = std::get<SpecificationData>(o->data);
      s.lastSpc = UndoSpecification{p.existing, doc->ref(), false, data};
      data = std::move(p.data);
      doc->Touch();
      return p.existing;
    }
    Ref ref = doc->Add(NewObject(kObjectSpecification, 0, doc->SheetView(), std::move(p.data)), 0).ref;
    s.lastSpc = UndoSpecification{ref, doc->ref(), true, {}};
    return ref;
  }, 0);
}

std::int32_t TV_API tvEditWindowSpcObject(std::int32_t spcObject) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = nullptr;
    Object* o = FindObject(spcObject, doc);
    if (!o || o->type != kObjectSpecification) return Fail(kErrBadReference);
    bool accepted = s.input ? s.input->EditSpecification(*doc, spcObject) : true;
    if (accepted) {
      s.lastSpc.reset();
      return spcObject;
    }
    // Cancelled: a new entry is dropped, an edited one gets its values back.
    if (s.lastSpc && s.lastSpc->entry == spcObject) {
      if (s.lastSpc->wasNew) doc->Remove(spcObject);
      else std::get<SpecificationData>(o->data) = s.lastSpc->previous;
      doc->Touch();
    }
    s.lastSpc.reset();
    return 0;
  }, 0);
}

std::int32_t TV_API tvGetSpcObjForGeom(const char* styleLibrary, std::int32_t objectType, std::int32_t geometry,
                                       std::int32_t, std::int32_t) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Ref geo = geometry == 0 ? s.editedMacro : geometry;
    Document* doc = geo ? s.Owner(geo) : nullptr;
    if (!doc) return Fail(kErrBadReference);
    std::string lib = CText(styleLibrary, 255);
    for (Ref r : doc->members()) {
      const Object* o = doc->Find(r);
      const auto* spc = o ? std::get_if<SpecificationData>(&o->data) : nullptr;
      if (!spc || spc->objectType != objectType || spc->styleLibrary != lib) continue;
      if (std::find(spc->geometry.begin(), spc->geometry.end(), geo) != spc->geometry.end()) return r;
    }
    return 0;
  }, 0);
}

std::int32_t TV_API tvSpcObjectEdit(std::int32_t spcObject) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    if (s.pendingSpc) return Fail(kErrBadState);
    Document* doc = nullptr;
    Object* o = FindObject(spcObject, doc);
    if (!o || o->type != kObjectSpecification) return Fail(kErrBadReference);
    PendingSpecification p;
    p.document = doc->ref();
    p.existing = spcObject;
    p.data = std::get<SpecificationData>(o->data);
    s.pendingSpc = std::move(p);
    return 1;
  }, 0);
}

std::int32_t TV_API tvSpcGetValue(std::int32_t spcObject, std::int32_t column, std::int32_t item, char* buffer,
                                  std::int32_t size) {
  return Guard([&]() -> std::int32_t {
    if (!buffer || size <= 0) return Fail(kErrBadRecord);
    buffer[0] = '\0';
    Document* doc = nullptr;
    Object* o = FindObject(spcObject, doc);
    if (!o || o->type != kObjectSpecification) return Fail(kErrBadReference);
    const auto& values = std::get<SpecificationData>(o->data).values;
    const auto found = values.find({column, item});
    if (found == values.end()) return 0;
    const std::size_t n = std::min(found->second.text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, found->second.text.data(), n);
    buffer[n] = '\0';
    return static_cast<std::int32_t>(n);
  }, 0);
}

void TV_API ResultNULL() {
  Guard([]() -> int {
    State().lastError = kErrNone;
    return 0;
  }, 0);
}

// ---- Cursor input --------------------------------------------------------------------------------------

std::int32_t TV_API IsEnableTaskAccess() {
  return Guard([]() -> std::int32_t {
    HostState& s = State();
    return (s.input && !s.activeRequest && s.Current()) ? 1 : 0;
  }, 0);
}

std::int32_t TV_API tvSetCriticalProcess(std::int32_t on) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    std::int32_t before = s.critical ? 1 : 0;
    s.critical = on != 0;
    return before;
  }, 0);
}

namespace {

std::int32_t AskPoint(const void* request, double* x, double* y, double* angle, void* phantom, bool rotation) {
  HostState& s = State();
  if (!x || !y) return Fail(kErrBadRecord);
  Document* doc = s.Current();
  if (!doc || !s.input || s.activeRequest) return Fail(kErrBadState);
  InputSource::Request req;
  if (request) {
    CursorRequest r;
    std::memcpy(&r, request, sizeof r);
    req.prompt = Win1251ToUtf8(CText(r.Prompt, 1024));
  }
  req.rotation = rotation;
  req.document = doc->ref();
  req.view = doc->ActiveView();
  if (phantom) {
    std::memcpy(&req.phantom, phantom, sizeof req.phantom);
    req.hasPhantom = req.phantom.Type != kPhantomNone;
    if (!std::isfinite(req.phantom.Angle)) req.phantom.Angle = 0;
  }
  // The request stays registered while the source answers, so the canvas can draw the phantom; a nested
  // request (a library asking again from inside the loop) is refused above.
  struct Active {
    HostState& s;
    explicit Active(HostState& st, const InputSource::Request* r) : s(st) {
      s.activeRequest = r;
      if (s.listener) s.listener->InputStateChanged();
    }
    ~Active() {
      s.activeRequest = nullptr;
      if (s.listener) s.listener->InputStateChanged();
    }
  } active(s, &req);
  InputSource::Answer a = s.input->GetPoint(req);
  switch (a.outcome) {
    case InputSource::Outcome::Fixed:
      if (!Finite({a.x, a.y, a.angle})) return kCursorCancelled;
      *x = a.x;
      *y = a.y;
      if (rotation) {
        if (angle) *angle = a.angle;
        if (phantom) std::memcpy(static_cast<char*>(phantom) + offsetof(PhantomRecord, Angle), &a.angle, 8);
      }
      return kCursorFixed;
    case InputSource::Outcome::Repeat: return kCursorRepeat;
    case InputSource::Outcome::Cancelled: break;
  }
  return kCursorCancelled;
}

}  // namespace

std::int32_t TV_API Cursor(const void* request, double* x, double* y, void* phantom) {
  return Guard([&]() -> std::int32_t { return AskPoint(request, x, y, nullptr, phantom, false); }, 0);
}

std::int32_t TV_API Placement(const void* request, double* x, double* y, double* angle, void* phantom) {
  return Guard([&]() -> std::int32_t { return AskPoint(request, x, y, angle, phantom, true); }, 0);
}

// ---- Display -------------------------------------------------------------------------------------------

std::int32_t TV_API tvZoom(double x1, double y1, double x2, double y2) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = s.Current();
    if (!doc) return Fail(kErrNoDocument);
    if (!Finite({x1, y1, x2, y2})) return Fail(kErrBadRecord);
    Point a = doc->ToSheet(doc->ActiveView(), {x1, y1});
    Point b = doc->ToSheet(doc->ActiveView(), {x2, y2});
    Box box;
    box.Add(a.x, a.y);
    box.Add(b.x, b.y);
    if (box.x2 - box.x1 <= 1e-9 || box.y2 - box.y1 <= 1e-9) return Fail(kErrBadRecord);
    doc->zoomBack.push_back(doc->zoom);
    doc->zoomForward.clear();
    doc->zoom = box;
    if (s.listener) s.listener->ZoomChanged(doc->ref());
    return 1;
  }, 0);
}

std::int32_t TV_API tvZoomPrevNextOrAll(std::int32_t mode) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = s.Current();
    if (!doc) return Fail(kErrNoDocument);
    if (mode == 0) {
      if (doc->zoomBack.empty()) return 0;
      doc->zoomForward.push_back(doc->zoom);
      doc->zoom = doc->zoomBack.back();
      doc->zoomBack.pop_back();
    } else if (mode == 1) {
      if (doc->zoomForward.empty()) return 0;
      doc->zoomBack.push_back(doc->zoom);
      doc->zoom = doc->zoomForward.back();
      doc->zoomForward.pop_back();
    } else if (mode == 2) {
      doc->zoomBack.push_back(doc->zoom);
      doc->zoomForward.clear();
      doc->zoom = Box{};  // invalid: the whole sheet and everything on it
    } else {
      return Fail(kErrBadRecord);
    }
    if (s.listener) s.listener->ZoomChanged(doc->ref());
    return 1;
  }, 0);
}

std::int32_t TV_API tvRefreshActiveWindow() {
  return Guard([]() -> std::int32_t {
    HostState& s = State();
    Document* doc = s.Current();
    if (!doc) return 0;
    s.Refresh(doc->ref());
    return 1;
  }, 0);
}

std::int32_t TV_API tvClearRegion(std::int32_t /*mode*/, std::int32_t group, std::int32_t /*flags*/) {
  return Guard([&]() -> std::int32_t {
    HostState& s = State();
    Document* doc = nullptr;
    GroupData* g = FindData<GroupData>(group, doc);
    if (!g) return Fail(kErrBadReference);
    if (IsOpen(group)) return Fail(kErrBadState);
    Ref docRef = doc->ref();
    if (g->temporary) doc->Remove(group);
    s.Refresh(docRef);
    return 1;
  }, 0);
}

double TV_API tvTextWidth(const char* text, double height) {
  if (!text || !(height > 0) || !std::isfinite(height)) return 0;
  return tvhost::text::TextWidth(tvhost::Win1251ToUtf8(text), height);
}

}  // extern "C"

namespace tvhost {
void DropOpenObjectsOf(Ref document) { DropOpen(document); }
}  // namespace tvhost
