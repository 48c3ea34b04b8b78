// The host's state and its C++ control interface for the application and tests.
#include "host_control.h"

#include "document_file.h"
#include "host_state.h"

#include <algorithm>
#include <map>

namespace tvhost {

void DropOpenObjectsOf(Ref document);  // tvAPI2D5.cpp

InputSource::~InputSource() = default;
bool InputSource::EditSpecification(Document&, Ref) { return true; }
HostListener::~HostListener() = default;

void ScriptedInputSource::PushPoint(double x, double y) {
  answers_.push_back({Outcome::Fixed, x, y, 0});
}
void ScriptedInputSource::PushPlacement(double x, double y, double angle) {
  answers_.push_back({Outcome::Fixed, x, y, angle});
}
void ScriptedInputSource::PushCancel() { answers_.push_back({Outcome::Cancelled, 0, 0, 0}); }
void ScriptedInputSource::PushRepeat() { answers_.push_back({Outcome::Repeat, 0, 0, 0}); }
void ScriptedInputSource::PushSpecificationAnswer(bool accept) { specAnswers_.push_back(accept); }

InputSource::Answer ScriptedInputSource::GetPoint(const Request& request) {
  requests.push_back(request);
  if (answers_.empty()) return {};
  Answer a = answers_.front();
  answers_.pop_front();
  return a;
}

bool ScriptedInputSource::EditSpecification(Document&, Ref entry) {
  editedEntries.push_back(entry);
  if (specAnswers_.empty()) return true;
  bool a = specAnswers_.front();
  specAnswers_.pop_front();
  return a;
}

HostState& State() {
  static HostState state;
  return state;
}

Ref HostState::NewRef() {
  if (nextRef >= 0x7FFFFFF0) return 0;
  return nextRef++;
}

Document* HostState::FindDocument(Ref ref) {
  for (auto& d : documents)
    if (d->ref() == ref) return d.get();
  return nullptr;
}

Document* HostState::Current() { return FindDocument(current); }

Document* HostState::Owner(Ref ref) {
  if (ref <= 0) return nullptr;
  for (auto& d : documents)
    if (d->ref() == ref || d->Find(ref)) return d.get();
  return nullptr;
}

Ref HostState::OpenContainer(const Document& doc) const {
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (it->document != doc.ref()) continue;
    if (it->type == kObjectGroup || it->type == kObjectMacro) return it->ref;
  }
  return 0;
}

void HostState::Refresh(Ref document) {
  if (Document* d = FindDocument(document)) ++d->revision;
  if (listener) listener->RefreshRequested(document);
}

void HostState::Reset() {
  HostListener* keepListener = listener;
  *this = HostState{};
  listener = keepListener;
}

namespace control {

void Reset() {
  State().Reset();
  if (State().listener) State().listener->DocumentsChanged();
}

namespace {

// Every document starts with its sheet view (number 0): sheet coordinates, scale 1, active.
void AddSheetView(Document& doc) {
  HostState& s = State();
  Object v;
  v.ref = s.NewRef();
  v.type = kObjectView;
  v.style = 0;
  ViewData data;
  data.record.Scale = 1.0;
  data.record.State = kViewActive;
  data.number = 0;
  v.data = data;
  Ref ref = doc.Add(std::move(v), 0).ref;
  doc.SetSheetView(ref);
  doc.SetActiveView(ref);
}

void Adopt(std::unique_ptr<Document> doc) {
  HostState& s = State();
  Ref ref = doc->ref();
  s.documents.push_back(std::move(doc));
  s.current = ref;
  if (s.listener) {
    s.listener->DocumentsChanged();
    s.listener->CurrentDocumentChanged(ref);
  }
}

}  // namespace

namespace {
std::string& NewDocumentLanguage() {
  static std::string code = "ru";
  return code;
}
}  // namespace

void SetDocumentLanguage(const std::string& code) { NewDocumentLanguage() = code == "en" ? "en" : "ru"; }

std::string DocumentLanguage(const Document& document) {
  auto it = document.sections().find(kLanguageSection);
  return it != document.sections().end() && it->second == std::vector<std::uint8_t>{'e', 'n'} ? "en" : "ru";
}

Document* CreateDocument(DocumentKind kind) {
  HostState& s = State();
  Ref ref = s.NewRef();
  if (ref == 0) return nullptr;
  auto doc = std::make_unique<Document>(ref, kind);
  if (NewDocumentLanguage() == "en") doc->sections()[kLanguageSection] = {'e', 'n'};
  AddSheetView(*doc);
  doc->modified = false;
  Document* raw = doc.get();
  Adopt(std::move(doc));
  return raw;
}

namespace {

std::map<std::string, SectionCheck>& SectionChecks() {
  static std::map<std::string, SectionCheck> checks;
  return checks;
}

// The sections of `doc` that their readers refuse; the first refusal's reason in `error`.
bool SectionsRead(const Document& doc, std::string& error) {
  for (const auto& [name, check] : SectionChecks()) {
    auto it = doc.sections().find(name);
    if (it != doc.sections().end() && !check(it->second, error)) return false;
  }
  return true;
}

}  // namespace

void SetSectionCheck(const std::string& name, SectionCheck check) {
  if (check) SectionChecks()[name] = std::move(check);
  else SectionChecks().erase(name);
}

Document* OpenDocument(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!file::ReadAll(path, bytes, error)) return nullptr;
  auto doc = file::Read(bytes.data(), bytes.size(), [] { return State().NewRef(); }, error);
  if (!doc || !SectionsRead(*doc, error)) {
    error = path + ": " + (doc ? "документ повреждён: " : "") + error;
    return nullptr;
  }
  doc->fileName = path;
  doc->modified = false;
  Document* raw = doc.get();
  Adopt(std::move(doc));
  return raw;
}

bool SaveDocument(Ref document, const std::string& path, std::string& error) {
  Document* doc = State().FindDocument(document);
  if (!doc) {
    error = "Документ не найден";
    return false;
  }
  std::vector<std::uint8_t> bytes = file::Write(*doc);
  // What the reader would refuse is not saved: a file that cannot be opened again is a lost document.
  {
    Ref next = 1;
    std::string why;
    if (!file::Read(bytes.data(), bytes.size(), [&next] { return next++; }, why)) {
      error = "Документ не сохранён (" + why + "): " + path;
      return false;
    }
    if (!SectionsRead(*doc, why)) {
      error = "Документ не сохранён (раздел не будет прочитан: " + why + "): " + path;
      return false;
    }
  }
  if (!file::WriteAtomically(path, bytes.data(), bytes.size(), error)) return false;
  doc->fileName = path;
  doc->modified = false;
  return true;
}

bool CloseDocument(Ref document) {
  HostState& s = State();
  auto it = std::find_if(s.documents.begin(), s.documents.end(),
                         [&](const auto& d) { return d->ref() == document; });
  if (it == s.documents.end()) return false;
  if (s.editedMacro && (*it)->Find(s.editedMacro)) return false;  // the library is editing in it
  DropOpenObjectsOf(document);
  if (s.stampDocument == document) s.stampDocument = 0;
  if (s.techDemand && (*it)->Find(s.techDemand)) s.techDemand = 0;
  if (s.pendingSpc && s.pendingSpc->document == document) s.pendingSpc.reset();
  for (auto i = s.iterators.begin(); i != s.iterators.end();) {
    if (i->second.document == document) i = s.iterators.erase(i);
    else ++i;
  }
  s.documents.erase(it);
  if (s.current == document) s.current = s.documents.empty() ? 0 : s.documents.back()->ref();
  if (s.listener) {
    s.listener->DocumentsChanged();
    s.listener->CurrentDocumentChanged(s.current);
  }
  return true;
}

bool RestoreDocument(Ref document, const std::vector<std::uint8_t>& bytes, std::string& error) {
  HostState& s = State();
  auto it = std::find_if(s.documents.begin(), s.documents.end(),
                         [&](const auto& d) { return d->ref() == document; });
  if (it == s.documents.end()) {
    error = "Документ не найден";
    return false;
  }
  const bool busy = (s.editedMacro && (*it)->Find(s.editedMacro)) ||
                    std::any_of(s.open.begin(), s.open.end(), [&](const OpenObject& o) { return o.document == document; });
  if (busy || s.stampDocument == document || (s.pendingSpc && s.pendingSpc->document == document)) {
    error = "Документ занят библиотекой";
    return false;
  }
  bool first = true;
  auto restored = file::Read(bytes.data(), bytes.size(), [&] {
    if (!first) return s.NewRef();
    first = false;
    return document;  // the document keeps its own reference
  }, error);
  if (!restored) return false;
  restored->fileName = (*it)->fileName;
  restored->modified = (*it)->modified;
  restored->zoom = (*it)->zoom;
  restored->zoomBack = (*it)->zoomBack;
  restored->zoomForward = (*it)->zoomForward;
  restored->revision = (*it)->revision + 1;
  // Iterators and the last bill-of-materials entry name objects that are gone now.
  for (auto i = s.iterators.begin(); i != s.iterators.end();) {
    if (i->second.document == document) i = s.iterators.erase(i);
    else ++i;
  }
  if (s.techDemand && (*it)->Find(s.techDemand)) s.techDemand = 0;
  if (s.lastSpc && s.lastSpc->document == document) s.lastSpc.reset();
  *it = std::move(restored);
  s.Refresh(document);
  return true;
}

Document* FindDocument(Ref document) { return State().FindDocument(document); }
Document* DocumentOf(Ref object) { return State().Owner(object); }

std::vector<Document*> Documents() {
  std::vector<Document*> out;
  for (auto& d : State().documents) out.push_back(d.get());
  return out;
}

Document* CurrentDocument() { return State().Current(); }

bool SetCurrentDocument(Ref document) {
  HostState& s = State();
  if (!s.FindDocument(document)) return false;
  if (s.current != document) {
    s.current = document;
    if (s.listener) s.listener->CurrentDocumentChanged(document);
  }
  return true;
}

void SetMainWindow(void* window) { State().mainWindow = window; }

namespace {
std::vector<Ref> SortedRefs(const Document& doc) {
  std::vector<Ref> refs;
  refs.reserve(doc.objects().size());
  for (const auto& [r, o] : doc.objects()) refs.push_back(r);
  std::sort(refs.begin(), refs.end());
  return refs;
}
}  // namespace

bool BeginEditMacro(Ref macro) {
  HostState& s = State();
  Document* doc = s.Owner(macro);
  const Object* o = doc ? doc->Find(macro) : nullptr;
  if (!o || o->type != kObjectMacro || s.editedMacro != 0) return false;
  s.editedMacro = macro;
  s.macrosStoredDuringEdit.clear();
  s.objectsAtEdit = SortedRefs(*doc);
  s.activeViewAtEdit = doc->ActiveView();
  s.modifiedAtEdit = doc->modified;
  SetCurrentDocument(doc->ref());
  return true;
}

Ref EndEditMacro(bool replace) {
  HostState& s = State();
  Ref old = s.editedMacro;
  s.editedMacro = 0;
  std::vector<Ref> stored = std::move(s.macrosStoredDuringEdit);
  s.macrosStoredDuringEdit.clear();
  Document* doc = s.Owner(old);
  const std::vector<Ref> objectsAtEdit = std::move(s.objectsAtEdit);
  s.objectsAtEdit.clear();
  // An edit that changed nothing (the library was left without a build and took its previews back) leaves
  // the document as unmodified as it found it.
  const auto unchanged = [&] {
    if (doc && doc->ActiveView() == s.activeViewAtEdit && SortedRefs(*doc) == objectsAtEdit)
      doc->modified = s.modifiedAtEdit;
  };
  if (!replace || !doc) {
    unchanged();
    return 0;
  }
  // The newest macro stored in the edited macro's own document, outside temporary groups.
  for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
    Object* m = doc->Find(*it);
    if (!m || m->type != kObjectMacro) continue;
    bool inTemporary = false;
    for (Ref c = m->container; c != doc->ref() && c != 0;) {
      const Object* parent = doc->Find(c);
      if (!parent) break;
      if (auto* g = std::get_if<GroupData>(&parent->data); g && g->temporary) inTemporary = true;
      c = parent->container;
    }
    if (inTemporary) continue;
    // Bill-of-materials links move over to the new macro.
    for (Ref r : doc->members()) {
      Object* e = doc->Find(r);
      auto* spc = e ? std::get_if<SpecificationData>(&e->data) : nullptr;
      if (!spc) continue;
      for (Ref& g : spc->geometry)
        if (g == old) g = *it;
      std::sort(spc->geometry.begin(), spc->geometry.end());
      spc->geometry.erase(std::unique(spc->geometry.begin(), spc->geometry.end()), spc->geometry.end());
    }
    const Ref fresh = *it;
    // The edited build goes with its macro; a view of it that the new build was drawn into stays, and
    // belongs to the new build from now on.
    std::vector<Ref> oldViews;
    if (const Object* o = doc->Find(old))
      for (Ref c : std::get<MacroData>(o->data).companions)
        if (const Object* v = doc->Find(c); v && v->type == kObjectView) oldViews.push_back(c);
    doc->Remove(old);
    const Object* placed = doc->Find(fresh);
    for (Ref v : oldViews)
      if (doc->Find(v) && placed && placed->view == v) doc->Attach(fresh, v);
    s.Refresh(doc->ref());
    return fresh;
  }
  unchanged();
  return 0;
}

Ref EditedMacro() { return State().editedMacro; }

void SetRunningLibrary(std::int32_t libraryId) { State().runningLibrary = libraryId; }
void SetInputSource(InputSource* source) { State().input = source; }
InputSource* GetInputSource() { return State().input; }
const InputSource::Request* ActiveRequest() { return State().activeRequest; }
void SetListener(HostListener* listener) { State().listener = listener; }

int DiscardTemporaryGroups(Ref document) {
  HostState& s = State();
  Document* doc = s.FindDocument(document);
  if (!doc) return 0;
  std::vector<Ref> doomed;
  for (const auto& [r, o] : doc->objects()) {
    const auto* g = std::get_if<GroupData>(&o.data);
    if (!g || !g->temporary) continue;
    bool open = false;
    for (const OpenObject& oo : s.open) open = open || oo.ref == r;
    if (!open) doomed.push_back(r);
  }
  int removed = 0;
  for (Ref r : doomed) {
    if (doc->Find(r)) {
      doc->Remove(r);
      ++removed;
    }
  }
  if (removed) s.Refresh(document);
  return removed;
}

void CloseOpenObjects() {
  HostState& s = State();
  // A hatch left open without boundary is dropped like EndObj would.
  while (!s.open.empty()) {
    OpenObject o = s.open.back();
    s.open.pop_back();
    if (o.type == kObjectHatch) {
      Document* doc = s.FindDocument(o.document);
      Object* h = doc ? doc->Find(o.ref) : nullptr;
      if (h && std::get<HatchData>(h->data).boundary.empty()) doc->Remove(o.ref);
    }
  }
  s.stampDocument = 0;
  s.stampCell = 0;
  s.techDemand = 0;
  s.pendingSpc.reset();
}

std::int32_t LastError() { return State().lastError; }

}  // namespace control
}  // namespace tvhost
