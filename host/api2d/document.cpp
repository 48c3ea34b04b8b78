// The host's document model: containers, views and their transforms, bounds.
#include "document.h"
#include "host_control.h"

#include <algorithm>
#include <cmath>

namespace tvhost {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Reduced modulo 360 first: degrees of any finite size convert without overflow.
double Rad(double deg) { return std::fmod(deg, 360.0) * kPi / 180.0; }
}  // namespace

void Curve::CcwSweep(double& start, double& sweep) const {
  double s = a1, e = a2;
  if (direction < 0) std::swap(s, e);
  sweep = std::fmod(std::fmod(e, 360.0) - std::fmod(s, 360.0), 360.0);
  if (sweep <= 1e-12) sweep += 360.0;
  start = std::fmod(s, 360.0);
}

Point Curve::StartPoint() const {
  switch (kind) {
    case Kind::Segment: return {x1, y1};
    case Kind::Circle: return {xc + r, yc};
    case Kind::Arc: return {xc + r * std::cos(Rad(a1)), yc + r * std::sin(Rad(a1))};
  }
  return {};
}

Point Curve::EndPoint() const {
  switch (kind) {
    case Kind::Segment: return {x2, y2};
    case Kind::Circle: return {xc + r, yc};
    case Kind::Arc: return {xc + r * std::cos(Rad(a2)), yc + r * std::sin(Rad(a2))};
  }
  return {};
}

void Box::Add(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!valid) {
    x1 = x2 = x;
    y1 = y2 = y;
    valid = true;
    return;
  }
  x1 = std::min(x1, x);
  x2 = std::max(x2, x);
  y1 = std::min(y1, y);
  y2 = std::max(y2, y);
}

void Box::Add(const Box& other) {
  if (!other.valid) return;
  Add(other.x1, other.y1);
  Add(other.x2, other.y2);
}

void DefaultSheet(SheetRecord& sheet, std::uint8_t format, std::uint8_t orientation) {
  sheet = SheetRecord{};
  sheet.Document.Sheets = 1;
  sheet.Document.Kind = static_cast<std::uint8_t>(kDocumentDrawing);
  sheet.Document.Format = format;
  sheet.Document.Frame = 1;
  sheet.Document.Orientation = orientation;
  sheet.Units = 1;
}

Document::Document(Ref ref, DocumentKind kind) : ref_(ref), kind_(kind) {
  DefaultSheet(sheet_);
  sheet_.Document.Kind = static_cast<std::uint8_t>(kind);
  if (kind == DocumentKind::Part) sheet_.Document.Frame = 0;
}

void Document::SheetSize(double& width, double& height) const {
  // ISO 216 sizes, portrait; GOST 2.301 uses the same.
  static constexpr double kSizes[5][2] = {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};
  int f = sheet_.Document.Format <= 4 ? sheet_.Document.Format : 4;
  width = kSizes[f][0];
  height = kSizes[f][1];
  if (sheet_.Document.Orientation == kLandscape) std::swap(width, height);
}

Object* Document::Find(Ref ref) {
  auto it = objects_.find(ref);
  return it == objects_.end() ? nullptr : &it->second;
}

const Object* Document::Find(Ref ref) const {
  auto it = objects_.find(ref);
  return it == objects_.end() ? nullptr : &it->second;
}

std::vector<Ref>* Document::MembersOf(Ref container) {
  if (container == 0 || container == ref_) return &members_;
  Object* o = Find(container);
  if (!o) return nullptr;
  if (auto* g = std::get_if<GroupData>(&o->data)) return &g->members;
  if (auto* m = std::get_if<MacroData>(&o->data)) return &m->members;
  return nullptr;
}

const std::vector<Ref>* Document::MembersOf(Ref container) const {
  return const_cast<Document*>(this)->MembersOf(container);
}

Object& Document::Add(Object object, Ref container) {
  std::vector<Ref>* list = MembersOf(container);
  if (!list) {
    container = 0;
    list = &members_;
  }
  object.container = container == 0 ? ref_ : container;
  list->push_back(object.ref);
  Ref ref = object.ref;
  auto [it, inserted] = objects_.insert_or_assign(ref, std::move(object));
  (void)inserted;
  Touch();
  return it->second;
}

void Document::RemoveFromContainer(const Object& object) {
  std::vector<Ref>* list = MembersOf(object.container);
  if (!list) return;
  auto it = std::find(list->rbegin(), list->rend(), object.ref);
  if (it != list->rend()) list->erase(std::next(it).base());
}

void Document::RemoveTree(Ref ref, std::vector<Ref>& strays) {
  Object* o = Find(ref);
  if (!o) return;
  RemoveFromContainer(*o);
  // Everything the object holds goes with it; a view takes its objects along.
  std::vector<Ref> doomed;
  if (auto* members = MembersOf(ref)) doomed = *members;
  if (o->type == kObjectView) {
    for (const auto& [r, other] : objects_)
      if (other.view == ref && other.container == ref_) doomed.push_back(r);
  }
  if (auto* g = MembersOf(ref)) g->clear();
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    Ref child = doomed[i];
    Object* c = Find(child);
    if (!c) continue;
    c->container = 0;  // its container is going anyway; skip the list search
    std::vector<Ref> grand;
    if (auto* members = MembersOf(child)) grand = *members;
    for (Ref g : grand) doomed.push_back(g);
    objects_.erase(child);
  }
  // Objects of a removed view that sat inside surviving groups.
  if (o->type == kObjectView) {
    for (const auto& [r, other] : objects_)
      if (other.view == ref) strays.push_back(r);
  }
  o = Find(ref);
  if (!o) return;
  bool wasActive = (ref == activeView_);
  objects_.erase(ref);
  if (wasActive) SetActiveView(sheetView_);
}

void Document::Remove(Ref ref) {
  if (!Find(ref)) return;
  // The companions of every macro that goes, gathered before the macros are gone. A worklist, not
  // recursion: a damaged or hostile file may nest builds deeply.
  std::vector<Ref> pending{ref}, views;
  while (!pending.empty()) {
    const Ref next = pending.back();
    pending.pop_back();
    if (!Find(next)) continue;
    std::vector<Ref> tree{next};
    for (std::size_t i = 0; i < tree.size(); ++i) {
      const Object* o = Find(tree[i]);
      if (!o) continue;
      if (const auto* m = std::get_if<MacroData>(&o->data)) {
        for (Ref c : m->companions) {
          const Object* companion = Find(c);
          if (!companion) continue;
          (companion->type == kObjectView ? views : pending).push_back(c);
        }
      }
      if (const auto* members = MembersOf(tree[i])) tree.insert(tree.end(), members->begin(), members->end());
    }
    std::vector<Ref> strays;
    RemoveTree(next, strays);
    pending.insert(pending.end(), strays.begin(), strays.end());
  }
  // A view of the build goes when the build has left it empty; what else was drawn there keeps it.
  for (Ref v : views) {
    if (!Find(v)) continue;
    bool used = false;
    for (const auto& [r, other] : objects_) used = used || other.view == v;
    if (used) continue;
    std::vector<Ref> none;
    RemoveTree(v, none);
  }
  // Bill-of-materials entries forget removed geometry, macros their removed companions.
  for (auto& [r, other] : objects_) {
    if (auto* spc = std::get_if<SpecificationData>(&other.data)) {
      auto& g = spc->geometry;
      g.erase(std::remove_if(g.begin(), g.end(), [this](Ref x) { return Find(x) == nullptr; }), g.end());
    } else if (auto* m = std::get_if<MacroData>(&other.data)) {
      auto& c = m->companions;
      c.erase(std::remove_if(c.begin(), c.end(), [this](Ref x) { return Find(x) == nullptr; }), c.end());
    }
  }
  for (auto it = companionOwners_.begin(); it != companionOwners_.end();) {
    if (!Find(it->first) || !Find(it->second)) it = companionOwners_.erase(it);
    else ++it;
  }
  Touch();
}

bool Document::Holds(Ref candidate, Ref of) const {
  Ref r = of;
  // Every step climbs one container; more steps than objects would mean a cycle.
  for (std::size_t guard = 0; guard <= objects_.size() && r != 0 && r != ref_; ++guard) {
    if (r == candidate) return true;
    const Object* o = Find(r);
    if (!o) return false;
    r = o->container;
  }
  return false;
}

Ref Document::CompanionOwner(Ref object) const {
  const auto it = companionOwners_.find(object);
  return it == companionOwners_.end() ? 0 : it->second;
}

Ref Document::Detach(Ref object) {
  const Ref owner = CompanionOwner(object);
  if (owner == 0) return 0;
  companionOwners_.erase(object);
  if (Object* m = Find(owner))
    if (auto* data = std::get_if<MacroData>(&m->data)) {
      auto& list = data->companions;
      list.erase(std::remove(list.begin(), list.end(), object), list.end());
    }
  Touch();
  return owner;
}

bool Document::Attach(Ref macro, Ref object) {
  Object* m = Find(macro);
  const Object* o = Find(object);
  auto* data = m ? std::get_if<MacroData>(&m->data) : nullptr;
  if (!data || !o || o->type == kObjectMacro || object == sheetView_) return false;
  if (Holds(macro, object) || Holds(object, macro)) return false;
  const Ref owner = CompanionOwner(object);
  if (owner == macro) return true;
  if (owner != 0) return false;
  data->companions.push_back(object);
  companionOwners_[object] = macro;
  Touch();
  return true;
}

void Document::Reparent(Ref ref, Ref container) {
  Object* o = Find(ref);
  if (!o) return;
  RemoveFromContainer(*o);
  std::vector<Ref>* list = MembersOf(container);
  if (!list) {
    container = 0;
    list = &members_;
  }
  o->container = container == 0 ? ref_ : container;
  list->push_back(ref);
  Touch();
}

void Document::SetActiveView(Ref view) {
  for (auto& [r, o] : objects_) {
    if (auto* v = std::get_if<ViewData>(&o.data)) v->record.State = (r == view) ? kViewActive : kViewPassive;
  }
  activeView_ = Find(view) ? view : 0;
  Touch();
}

std::vector<Ref> Document::Views() const {
  std::vector<Ref> views;
  for (Ref r : members_) {
    const Object* o = Find(r);
    if (o && o->type == kObjectView) views.push_back(r);
  }
  return views;
}

Point Document::ToSheet(Ref view, Point p) const {
  const Object* o = Find(view);
  const ViewData* v = o ? std::get_if<ViewData>(&o->data) : nullptr;
  if (!v) return p;
  double s = v->record.Scale, a = Rad(v->record.Angle);
  double c = std::cos(a), sn = std::sin(a);
  return {v->record.X + s * (c * p.x - sn * p.y), v->record.Y + s * (sn * p.x + c * p.y)};
}

Point Document::FromSheet(Ref view, Point p) const {
  const Object* o = Find(view);
  const ViewData* v = o ? std::get_if<ViewData>(&o->data) : nullptr;
  if (!v || v->record.Scale == 0) return p;
  double s = v->record.Scale, a = Rad(v->record.Angle);
  double c = std::cos(a), sn = std::sin(a);
  double dx = (p.x - v->record.X) / s, dy = (p.y - v->record.Y) / s;
  return {c * dx + sn * dy, -sn * dx + c * dy};
}

double Document::ViewScale(Ref view) const {
  const Object* o = Find(view);
  const ViewData* v = o ? std::get_if<ViewData>(&o->data) : nullptr;
  return v ? v->record.Scale : 1.0;
}

namespace {

void AddCurve(const Document& doc, Ref view, const Curve& c, Box& box) {
  auto add = [&](double x, double y) {
    Point p = doc.ToSheet(view, {x, y});
    box.Add(p.x, p.y);
  };
  switch (c.kind) {
    case Curve::Kind::Segment:
      add(c.x1, c.y1);
      add(c.x2, c.y2);
      break;
    case Curve::Kind::Circle:
      add(c.xc - c.r, c.yc - c.r);
      add(c.xc + c.r, c.yc + c.r);
      add(c.xc - c.r, c.yc + c.r);
      add(c.xc + c.r, c.yc - c.r);
      break;
    case Curve::Kind::Arc: {
      double start, sweep;
      c.CcwSweep(start, sweep);
      int steps = 16;
      for (int i = 0; i <= steps; ++i) {
        double a = Rad(start + sweep * i / steps);
        add(c.xc + c.r * std::cos(a), c.yc + c.r * std::sin(a));
      }
      break;
    }
  }
}

}  // namespace

Box Document::Bounds(Ref ref) const {
  Box box;
  // Groups and macros are walked on the heap, so that nesting of any depth is safe.
  std::vector<Ref> stack{ref};
  for (std::size_t visited = 0; !stack.empty() && visited <= objects_.size(); ++visited) {
    const Object* o = Find(stack.back());
    stack.pop_back();
    if (o) OwnBounds(*o, box, stack);
  }
  return box;
}

void Document::OwnBounds(const Object& object, Box& box, std::vector<Ref>& members) const {
  const Object* o = &object;
  auto add = [&](double x, double y) {
    Point p = ToSheet(o->view, {x, y});
    box.Add(p.x, p.y);
  };
  std::visit(
      [&](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, Curve>) {
          AddCurve(*this, o->view, d, box);
        } else if constexpr (std::is_same_v<T, HatchData>) {
          for (const Curve& c : d.boundary) AddCurve(*this, o->view, c, box);
        } else if constexpr (std::is_same_v<T, LinearDimensionData>) {
          const auto& r = d.record;
          add(r.X1, r.Y1);
          add(r.X2, r.Y2);
          if (r.Orientation == 0) {
            add(r.X1, r.Y1 + r.Dy);
            add(r.X2, r.Y1 + r.Dy);
          } else {
            add(r.X1 + r.Dx, r.Y1);
            add(r.X1 + r.Dx, r.Y2);
          }
        } else if constexpr (std::is_same_v<T, AngularDimensionData>) {
          const auto& r = d.record;
          double rr = std::fabs(r.Radius);
          add(r.Xc - rr, r.Yc - rr);
          add(r.Xc + rr, r.Yc + rr);
        } else if constexpr (std::is_same_v<T, ParagraphData>) {
          double h = d.record.Height > 0 ? d.record.Height : 3.5;
          std::size_t lines = 0, longest = 0, current = 0;
          for (const auto& run : d.runs) {
            if ((run.flags & kTextNewLine) || lines == 0) {
              ++lines;
              current = 0;
            }
            current += run.text.size();
            longest = std::max(longest, current);
          }
          add(d.record.X, d.record.Y + h);
          add(d.record.X + static_cast<double>(longest) * h * 0.62,
              d.record.Y - static_cast<double>(lines > 0 ? lines - 1 : 0) * h * 1.6);
        } else if constexpr (std::is_same_v<T, GroupData> || std::is_same_v<T, MacroData>) {
          members.insert(members.end(), d.members.begin(), d.members.end());
        } else if constexpr (std::is_same_v<T, TechnicalDemandData>) {
          for (const auto& a : d.areas) {
            box.Add(a.X1, a.Y1);
            box.Add(a.X2, a.Y2);
          }
        }
      },
      o->data);
}

Box Document::ContentBounds(bool withTemporary) const {
  Box box;
  for (Ref r : members_) {
    const Object* o = Find(r);
    if (!o || o->type == kObjectView) continue;
    if (!withTemporary) {
      if (auto* g = std::get_if<GroupData>(&o->data); g && g->temporary) continue;
    }
    box.Add(Bounds(r));
  }
  return box;
}

// A document's own fact, kept beside the model: the exports read it without the host's state.
namespace control {

std::string DocumentLanguage(const Document& document) {
  auto it = document.sections().find(kLanguageSection);
  return it != document.sections().end() && it->second == std::vector<std::uint8_t>{'e', 'n'} ? "en" : "ru";
}

}  // namespace control

}  // namespace tvhost
