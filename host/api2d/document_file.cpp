// Writer and reader of the host's document files, and the file helpers that never leave half a file.
#include "document_file.h"

#include "file_error.h"

#include <zlib.h>

#include <atomic>
#include <charconv>
#include <dirent.h>
#include <random>
#include <signal.h>
#include <string_view>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvhost::file {

namespace {

constexpr std::size_t kHeaderSize = 32;

class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void F64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    U64(u);
  }
  void Raw(const void* p, std::size_t n) {
    if (n == 0) return;
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  void Str(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    Raw(s.data(), s.size());
  }
};

struct Damaged {
  const char* what;
};

class Reader {
 public:
  Reader(const std::uint8_t* p, std::size_t n) : p_(p), n_(n) {}
  std::size_t left() const { return n_ - pos_; }
  void Need(std::size_t n) const {
    if (n > left()) throw Damaged{"файл обрывается"};
  }
  std::uint8_t U8() {
    Need(1);
    return p_[pos_++];
  }
  std::uint32_t U32() {
    Need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p_[pos_++]) << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64() {
    Need(8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p_[pos_++]) << (8 * i);
    return v;
  }
  double F64() {
    std::uint64_t u = U64();
    double v;
    std::memcpy(&v, &u, 8);
    if (!std::isfinite(v)) throw Damaged{"число вне допустимых значений"};
    return v;
  }
  void Raw(void* out, std::size_t n) {
    Need(n);
    if (n == 0) return;  // an empty block has no storage to copy into
    std::memcpy(out, p_ + pos_, n);
    pos_ += n;
  }
  std::string Str(std::uint32_t limit = kMaxText) {
    std::uint32_t n = U32();
    if (n > limit) throw Damaged{"слишком длинный текст"};
    Need(n);
    std::string s(reinterpret_cast<const char*>(p_ + pos_), n);
    pos_ += n;
    return s;
  }
  // A count of items that take at least `minSize` bytes each.
  std::uint32_t Count(std::size_t minSize, std::uint32_t limit) {
    std::uint32_t n = U32();
    if (n > limit || static_cast<std::uint64_t>(n) * minSize > left()) throw Damaged{"неверное число элементов"};
    return n;
  }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
};

void WriteRuns(Writer& w, const std::vector<TextRun>& runs) {
  w.U32(static_cast<std::uint32_t>(runs.size()));
  for (const TextRun& r : runs) {
    w.I32(r.flags);
    w.F64(r.height);
    w.Str(r.text);
  }
}

std::vector<TextRun> ReadRuns(Reader& r) {
  std::vector<TextRun> runs(r.Count(16, kMaxObjects));
  for (TextRun& t : runs) {
    t.flags = r.I32();
    t.height = r.F64();
    t.text = r.Str();
  }
  return runs;
}

void WriteCurve(Writer& w, const Curve& c) {
  w.U8(static_cast<std::uint8_t>(c.kind));
  for (double v : {c.x1, c.y1, c.x2, c.y2, c.xc, c.yc, c.r, c.a1, c.a2}) w.F64(v);
  w.I32(c.direction);
}

Curve ReadCurve(Reader& r) {
  Curve c;
  std::uint8_t kind = r.U8();
  if (kind < 1 || kind > 3) throw Damaged{"неизвестный вид кривой"};
  c.kind = static_cast<Curve::Kind>(kind);
  for (double* v : {&c.x1, &c.y1, &c.x2, &c.y2, &c.xc, &c.yc, &c.r, &c.a1, &c.a2}) *v = r.F64();
  c.direction = r.I32() < 0 ? -1 : 1;
  if (c.kind != Curve::Kind::Segment && !(c.r > 0)) throw Damaged{"радиус не положителен"};
  return c;
}

void WriteItems(Writer& w, const std::vector<std::string>& items) {
  w.U32(static_cast<std::uint32_t>(items.size()));
  for (const auto& s : items) w.Str(s);
}

std::vector<std::string> ReadItems(Reader& r) {
  std::vector<std::string> items(r.Count(4, 64));
  for (auto& s : items) s = r.Str(kTextItemMax);
  return items;
}

void CheckFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) throw Damaged{"число вне допустимых значений"};
}

void CheckRecord(const LinearDimensionRecord& r) {
  CheckFinite({r.X1, r.Y1, r.X2, r.Y2, r.Dx, r.Dy});
  if (r.Orientation > 1) throw Damaged{"неверное направление размера"};
}
void CheckRecord(const AngularDimensionRecord& r) { CheckFinite({r.Xc, r.Yc, r.X1, r.Y1, r.X2, r.Y2, r.Radius}); }

// A dimension is its record as it stands in memory, then its texts.
template <typename Data>
Data ReadDimension(Reader& r) {
  Data d;
  r.Raw(&d.record, sizeof d.record);
  CheckRecord(d.record);
  d.items = ReadItems(r);
  return d;
}

bool Skipped(const Object& o) {
  // Temporary groups belong to a command in progress, not to the document.
  const auto* g = std::get_if<GroupData>(&o.data);
  return g && g->temporary;
}

// Files of version 1 kept no companions. What a detail build left there is a view of its own holding the
// placed macro and, beside it, the rest of the build (dimensions, scheme, diagram, labels): such a view and
// its other top-level objects become the macro's companions. A view holding two macros, or the sheet
// itself, is left as it stands; so are bill-of-materials entries, which follow their geometry.
void AdoptDetailBuilds(Document& doc) {
  std::map<Ref, std::vector<Ref>> byView;
  std::map<Ref, std::vector<Ref>> macrosByView;
  for (Ref r : doc.members()) {
    const Object* o = doc.Find(r);
    if (!o || o->type == kObjectView || o->view == doc.SheetView()) continue;
    (o->type == kObjectMacro ? macrosByView : byView)[o->view].push_back(r);
  }
  for (const auto& [view, macros] : macrosByView) {
    if (macros.size() != 1) continue;
    for (Ref r : byView[view])
      if (doc.Find(r)->type != kObjectSpecification) doc.Attach(macros.front(), r);
    doc.Attach(macros.front(), view);
  }
}

}  // namespace

std::vector<std::uint8_t> Write(const Document& doc) {
  Writer body;
  body.U32(static_cast<std::uint32_t>(doc.kind()));
  body.Raw(&doc.sheet(), sizeof(SheetRecord));
  body.U32(static_cast<std::uint32_t>(doc.stamp().size()));
  for (const auto& [cell, runs] : doc.stamp()) {
    body.I32(cell);
    WriteRuns(body, runs);
  }

  // Objects in pre-order; each names its container and view by its position in the file (1-based).
  std::unordered_map<Ref, std::uint32_t> ids;
  std::vector<const Object*> order;
  std::vector<Ref> stack(doc.members().rbegin(), doc.members().rend());
  while (!stack.empty()) {
    Ref r = stack.back();
    stack.pop_back();
    const Object* o = doc.Find(r);
    if (!o || Skipped(*o)) continue;
    ids[r] = static_cast<std::uint32_t>(order.size() + 1);
    order.push_back(o);
    if (const auto* m = doc.MembersOf(r)) stack.insert(stack.end(), m->rbegin(), m->rend());
  }
  auto idOf = [&](Ref r) -> std::uint32_t {
    auto it = ids.find(r);
    return it == ids.end() ? 0 : it->second;
  };
  body.U32(idOf(doc.ActiveView()));
  body.U32(static_cast<std::uint32_t>(order.size()));
  for (const Object* o : order) {
    body.I32(o->type);
    body.U32(idOf(o->container));
    body.U32(idOf(o->view));
    body.I32(o->style);
    std::visit(
        [&](const auto& d) {
          using T = std::decay_t<decltype(d)>;
          if constexpr (std::is_same_v<T, Curve>) {
            WriteCurve(body, d);
          } else if constexpr (std::is_same_v<T, HatchData>) {
            body.I32(d.style);
            for (double v : {d.angle, d.step, d.width, d.x0, d.y0}) body.F64(v);
            body.U32(static_cast<std::uint32_t>(d.boundary.size()));
            for (const Curve& c : d.boundary) WriteCurve(body, c);
          } else if constexpr (std::is_same_v<T, LinearDimensionData> ||
                               std::is_same_v<T, AngularDimensionData>) {
            body.Raw(&d.record, sizeof d.record);
            WriteItems(body, d.items);
          } else if constexpr (std::is_same_v<T, ParagraphData>) {
            body.Raw(&d.record, sizeof d.record);
            WriteRuns(body, d.runs);
          } else if constexpr (std::is_same_v<T, GroupData>) {
            body.U8(0);
          } else if constexpr (std::is_same_v<T, MacroData>) {
            body.I32(d.library);
            body.U32(static_cast<std::uint32_t>(d.block.size()));
            body.Raw(d.block.data(), d.block.size());
            std::vector<std::uint32_t> companions;
            for (Ref c : d.companions)
              if (std::uint32_t id = idOf(c)) companions.push_back(id);
            body.U32(static_cast<std::uint32_t>(companions.size()));
            for (std::uint32_t id : companions) body.U32(id);
          } else if constexpr (std::is_same_v<T, TechnicalDemandData>) {
            body.U32(static_cast<std::uint32_t>(d.areas.size()));
            for (const auto& a : d.areas) body.Raw(&a, sizeof a);
            WriteRuns(body, d.lines);
          } else if constexpr (std::is_same_v<T, SpecificationData>) {
            body.Str(d.styleLibrary);
            body.I32(d.objectType);
            body.I32(d.section);
            body.U32(static_cast<std::uint32_t>(d.values.size()));
            for (const auto& [key, v] : d.values) {
              body.I32(key.first);
              body.I32(key.second);
              body.I32(v.valueType);
              body.Str(v.text);
            }
            std::vector<std::uint32_t> geo;
            for (Ref g : d.geometry)
              if (std::uint32_t id = idOf(g)) geo.push_back(id);
            body.U32(static_cast<std::uint32_t>(geo.size()));
            for (std::uint32_t id : geo) body.U32(id);
          } else if constexpr (std::is_same_v<T, ViewData>) {
            body.Raw(&d.record, sizeof d.record);
            body.I32(d.number);
          }
        },
        o->data);
  }
  body.U32(static_cast<std::uint32_t>(doc.sections().size()));
  for (const auto& [name, bytes] : doc.sections()) {
    body.Str(name);
    body.U32(static_cast<std::uint32_t>(bytes.size()));
    body.Raw(bytes.data(), bytes.size());
  }

  Writer out;
  out.Raw(kMagic, sizeof kMagic);
  out.U32(kVersion);
  out.U32(0);
  out.U64(body.bytes.size());
  out.U32(static_cast<std::uint32_t>(crc32(0L, body.bytes.data(), static_cast<uInt>(body.bytes.size()))));
  out.U32(static_cast<std::uint32_t>(order.size()));
  out.bytes.insert(out.bytes.end(), body.bytes.begin(), body.bytes.end());
  return out.bytes;
}

std::unique_ptr<Document> Read(const std::uint8_t* data, std::size_t size, const std::function<Ref()>& allocate,
                               std::string& error) {
  try {
    if (!data || size < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0)
      throw Damaged{"это не документ хоста"};
    Reader head(data + 8, kHeaderSize - 8);
    std::uint32_t version = head.U32();
    head.U32();  // flags
    std::uint64_t length = head.U64();
    std::uint32_t crc = head.U32();
    std::uint32_t declared = head.U32();
    if (version == 0 || version > kVersion) throw Damaged{"документ записан более новой версией"};
    if (length != size - kHeaderSize) throw Damaged{"длина файла не совпадает с заголовком"};
    if (crc != static_cast<std::uint32_t>(crc32(0L, data + kHeaderSize, static_cast<uInt>(length))))
      throw Damaged{"контрольная сумма не совпадает"};

    Reader r(data + kHeaderSize, static_cast<std::size_t>(length));
    std::uint32_t kind = r.U32();
    if (kind != kDocumentDrawing && kind != kDocumentPart) throw Damaged{"неизвестный вид документа"};
    Ref docRef = allocate();
    if (docRef == 0) throw Damaged{"исчерпаны ссылки"};
    auto doc = std::make_unique<Document>(docRef, static_cast<DocumentKind>(kind));
    SheetRecord sheet;
    r.Raw(&sheet, sizeof sheet);
    if (sheet.Document.Format > kFormatA4 || sheet.Document.Orientation > kLandscape)
      throw Damaged{"неверный формат листа"};
    sheet.Document.Kind = static_cast<std::uint8_t>(kind);
    sheet.Document.FileName[sizeof sheet.Document.FileName - 1] = 0;
    sheet.Document.Comment[sizeof sheet.Document.Comment - 1] = 0;
    sheet.Document.Author[sizeof sheet.Document.Author - 1] = 0;
    sheet.Document.Prototype[sizeof sheet.Document.Prototype - 1] = 0;
    doc->sheet() = sheet;
    std::uint32_t cells = r.Count(8, 64);
    for (std::uint32_t i = 0; i < cells; ++i) {
      std::int32_t cell = r.I32();
      if (cell < 1 || cell > 64) throw Damaged{"неверная графа основной надписи"};
      doc->stamp()[cell] = ReadRuns(r);
    }
    std::uint32_t activeId = r.U32();
    std::uint32_t count = r.Count(16, kMaxObjects);
    if (count != declared) throw Damaged{"число объектов не совпадает с заголовком"};

    std::vector<Ref> refs(count + 1, 0);
    std::vector<std::int32_t> types(count + 1, 0);
    std::vector<std::uint32_t> viewIds(count + 1, 0);
    std::vector<std::vector<std::uint32_t>> spcGeometry(count + 1);
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> companions;  // by the macro's file index
    Ref sheetView = 0;
    for (std::uint32_t id = 1; id <= count; ++id) {
      Object o;
      o.type = r.I32();
      std::uint32_t container = r.U32();
      viewIds[id] = r.U32();
      o.style = r.I32();
      if (container >= id) throw Damaged{"объект ссылается на ещё не прочитанный"};
      if (container != 0 && types[container] != kObjectGroup && types[container] != kObjectMacro)
        throw Damaged{"владелец объекта не группа и не макрообъект"};
      if (viewIds[id] > count) throw Damaged{"неверная ссылка на вид"};
      switch (o.type) {
        case kObjectSegment:
        case kObjectCircle:
        case kObjectArc: {
          Curve c = ReadCurve(r);
          if (static_cast<std::int32_t>(c.kind) != o.type) throw Damaged{"вид кривой не совпадает"};
          o.data = c;
          break;
        }
        case kObjectHatch: {
          HatchData h;
          h.style = r.I32();
          for (double* v : {&h.angle, &h.step, &h.width, &h.x0, &h.y0}) *v = r.F64();
          if (!(h.step > 0)) throw Damaged{"шаг штриховки не положителен"};
          h.boundary.resize(r.Count(77, kMaxObjects));
          for (Curve& c : h.boundary) c = ReadCurve(r);
          o.data = std::move(h);
          break;
        }
        case kObjectLinearDimension: o.data = ReadDimension<LinearDimensionData>(r); break;
        case kObjectAngularDimension: o.data = ReadDimension<AngularDimensionData>(r); break;
        case kObjectParagraph: {
          ParagraphData p;
          r.Raw(&p.record, sizeof p.record);
          CheckFinite({p.record.X, p.record.Y, p.record.Height, p.record.Angle});
          if (p.record.Height < 0) throw Damaged{"высота текста отрицательна"};
          p.runs = ReadRuns(r);
          o.data = std::move(p);
          break;
        }
        case kObjectGroup:
          r.U8();
          o.data = GroupData{};
          break;
        case kObjectMacro: {
          MacroData m;
          m.library = r.I32();
          std::uint32_t n = r.U32();
          if (n > static_cast<std::uint32_t>(kMacroBlockMax)) throw Damaged{"слишком большой блок параметров"};
          r.Need(n);
          m.block.resize(n);
          r.Raw(m.block.data(), n);
          if (version >= 2) {
            std::uint32_t c = r.Count(4, kMaxObjects);
            for (std::uint32_t i = 0; i < c; ++i) companions[id].push_back(r.U32());
          }
          o.data = std::move(m);
          break;
        }
        case kObjectTechnicalDemand: {
          TechnicalDemandData t;
          t.areas.resize(r.Count(32, 64));
          for (auto& a : t.areas) {
            r.Raw(&a, sizeof a);
            CheckFinite({a.X1, a.Y1, a.X2, a.Y2});
          }
          t.lines = ReadRuns(r);
          o.data = std::move(t);
          break;
        }
        case kObjectSpecification: {
          SpecificationData s;
          s.styleLibrary = r.Str(255);
          s.objectType = r.I32();
          s.section = r.I32();
          std::uint32_t n = r.Count(16, 4096);
          for (std::uint32_t i = 0; i < n; ++i) {
            std::int32_t col = r.I32(), item = r.I32(), vt = r.I32();
            s.values[{col, item}] = SpecificationValue{vt, r.Str(1024)};
          }
          std::uint32_t g = r.Count(4, kMaxObjects);
          for (std::uint32_t i = 0; i < g; ++i) spcGeometry[id].push_back(r.U32());
          o.data = std::move(s);
          break;
        }
        case kObjectView: {
          ViewData v;
          r.Raw(&v.record, sizeof v.record);
          v.number = r.I32();
          if (!std::isfinite(v.record.X) || !std::isfinite(v.record.Y) || !std::isfinite(v.record.Angle) ||
              !(v.record.Scale > 0) || !std::isfinite(v.record.Scale) ||
              (v.record.State != kViewPassive && v.record.State != kViewActive) || v.number < 0)
            throw Damaged{"неверные параметры вида"};
          v.record.Name[sizeof v.record.Name - 1] = 0;
          if (container != 0) throw Damaged{"вид внутри группы"};
          if (v.number == 0) {
            if (sheetView != 0) throw Damaged{"два вида листа"};
            sheetView = -1;  // set below once its reference is known
          }
          o.data = v;
          break;
        }
        default: throw Damaged{"неизвестный вид объекта"};
      }
      o.ref = allocate();
      if (o.ref == 0) throw Damaged{"исчерпаны ссылки"};
      refs[id] = o.ref;
      types[id] = o.type;
      if (o.type == kObjectView && std::get<ViewData>(o.data).number == 0) sheetView = o.ref;
      doc->Add(std::move(o), container == 0 ? 0 : refs[container]);
    }
    std::uint32_t sections = r.Count(8, 4096);
    for (std::uint32_t i = 0; i < sections; ++i) {
      std::string name = r.Str(255);
      std::uint32_t n = r.U32();
      if (n > kMaxSection) throw Damaged{"слишком большой раздел"};
      r.Need(n);
      std::vector<std::uint8_t> bytes(n);
      r.Raw(bytes.data(), n);
      if (!doc->sections().emplace(std::move(name), std::move(bytes)).second) throw Damaged{"раздел повторяется"};
    }
    if (r.left() != 0) throw Damaged{"лишние данные в конце файла"};
    if (sheetView <= 0) throw Damaged{"нет вида листа"};
    doc->SetSheetView(sheetView);
    // Views and links now that every object has its reference.
    for (std::uint32_t id = 1; id <= count; ++id) {
      Object* o = doc->Find(refs[id]);
      if (o->type == kObjectView) {
        if (viewIds[id] != 0) throw Damaged{"вид в виде"};
        continue;
      }
      std::uint32_t v = viewIds[id];
      if (v == 0 || types[v] != kObjectView) throw Damaged{"объект вне вида"};
      o->view = refs[v];
      if (auto* s = std::get_if<SpecificationData>(&o->data)) {
        for (std::uint32_t g : spcGeometry[id]) {
          if (g == 0 || g > count) throw Damaged{"неверная ссылка спецификации"};
          s->geometry.push_back(refs[g]);
        }
      }
    }
    for (const auto& [macro, list] : companions)
      for (std::uint32_t c : list)
        if (c == 0 || c > count || !doc->Attach(refs[macro], refs[c])) throw Damaged{"неверная ссылка макрообъекта"};
    if (version == 1) AdoptDetailBuilds(*doc);
    if (activeId == 0 || activeId > count || types[activeId] != kObjectView) throw Damaged{"нет активного вида"};
    doc->SetActiveView(refs[activeId]);
    doc->modified = false;
    return doc;
  } catch (const Damaged& d) {
    error = std::string("документ повреждён: ") + d.what;
  } catch (const std::bad_alloc&) {
    error = "документ повреждён: не хватает памяти";
  }
  return nullptr;
}

bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  // Without blocking: opening a FIFO for reading would wait for a writer; its type is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = FileErrorText(errno, FileAction::Read, path);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = FileErrorText(errno, FileAction::Read, path);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    error = S_ISDIR(st.st_mode) ? FileErrorText(EISDIR, FileAction::Read, path)
                                : "Не обычный файл (устройство или канал): " + path;
    return false;
  }
  bytes.clear();
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = FileErrorText(errno, FileAction::Read, path);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return true;
}

namespace {

// Temporaries are ".tvhost-<pid>-<tag>.tmp" in the target's folder: short, so any valid target name works,
// and recognisable, so one left behind by a killed process is removed on the next save into that folder.
constexpr std::string_view kTemporaryPrefix = ".tvhost-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names, its symbolic links followed (a dangling link names the file it would
// create), so that saving writes through a link instead of replacing it. False on a loop of links.
bool ResolveLinks(const std::string& path, std::string& resolved) {
  resolved = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
    ssize_t n = ::readlink(resolved.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return true;
    std::string target(buf.data(), static_cast<std::size_t>(n));
    if (target[0] != '/') {
      std::size_t slash = resolved.rfind('/');
      if (slash != std::string::npos) target = resolved.substr(0, slash + 1) + target;
    }
    resolved = std::move(target);
  }
  return false;
}

// Removes temporaries of our pattern whose process is gone (a kill during a save).
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const long self = static_cast<long>(::getpid());
  while (const dirent* e = ::readdir(dir)) {
    std::string_view name(e->d_name);
    if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() || !name.starts_with(kTemporaryPrefix) ||
        !name.ends_with(kTemporarySuffix))
      continue;
    std::string_view rest = name.substr(kTemporaryPrefix.size());
    long pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || end == rest.data() || *end != '-' || pid <= 0 || pid == self) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still alive, or not ours to judge
    struct stat st {};
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

std::string TemporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = static_cast<unsigned>(std::random_device{}());
  char tag[32];
  unsigned n = counter++;
  auto [end, ec] = std::to_chars(tag, tag + sizeof tag, (static_cast<std::uint64_t>(salt) << 20) ^ n, 36);
  (void)ec;
  char pid[16];
  const auto [pidEnd, pidError] = std::to_chars(pid, pid + sizeof pid, static_cast<long>(::getpid()));
  (void)pidError;
  return folder + "/" + std::string(kTemporaryPrefix) + std::string(pid, pidEnd) + "-" +
         std::string(tag, end) + std::string(kTemporarySuffix);
}

// Opens a fresh temporary beside `target` with the target's permissions (new files: 0666 less the umask).
int CreateTemporary(const std::string& target, std::string& temporary) {
  struct stat st {};
  bool existing = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  std::string folder = FolderOf(target);
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = TemporaryName(folder);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0 && existing) {
      // The umask must not narrow a file's permissions just because it was saved again.
      if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) { /* kept with our owner: nothing better to do */ }
      ::fchmod(fd, st.st_mode & 07777);
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string& ReadOnlyConsent() {
  static std::string agreed;  // the resolved target the user agreed to replace
  return agreed;
}

// A save never turns a device, FIFO, socket or folder into a regular file, and replaces a write-protected
// file only when the user agreed (ReplaceReadOnly). Looked at again just before the rename.
bool TargetWritable(const std::string& target, const std::string& path, std::string& error) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return true;  // a new file
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? FileErrorText(EISDIR, FileAction::Write, path)
                                : "Не обычный файл (устройство или канал): " + path;
    return false;
  }
  // The permission bits count for the superuser too, who may write anything.
  if (((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) && ReadOnlyConsent() != target) {
    error = "Файл защищён от записи: " + path;
    return false;
  }
  return true;
}

}  // namespace

ReplaceReadOnly::ReplaceReadOnly(const std::string& path) {
  std::string target;
  if (!ResolveLinks(path, target)) target.clear();
  ReadOnlyConsent() = target;
}

ReplaceReadOnly::~ReplaceReadOnly() { ReadOnlyConsent().clear(); }

bool IsReadOnlyFile(const std::string& path) {
  std::string target;
  struct stat st {};
  if (!ResolveLinks(path, target) || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return (st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
}

std::string TemporaryPathFor(const std::string& path) {
  std::string target;
  if (!ResolveLinks(path, target)) target = path;
  return TemporaryName(FolderOf(target));
}

bool CommitTemporary(const std::string& temporary, const std::string& path, bool ok, std::string& error) {
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  std::string target;
  if (!ResolveLinks(path, target)) {
    error = FileErrorText(ELOOP, FileAction::Write, path);
    ::unlink(temporary.c_str());
    return false;
  }
  if (!TargetWritable(target, path, error)) {
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = FileErrorText(errno, FileAction::Write, path);
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

bool WriteAtomically(const std::string& path, const void* data, std::size_t size, std::string& error) {
  std::string target;
  if (!ResolveLinks(path, target)) {
    error = FileErrorText(ELOOP, FileAction::Write, path);
    return false;
  }
  if (!TargetWritable(target, path, error)) return false;
  RemoveStaleTemporaries(FolderOf(target));
  std::string tmp;
  int fd = CreateTemporary(target, tmp);
  if (fd < 0) {
    error = FileErrorText(errno, FileAction::Write, path);
    return false;
  }
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < size) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = FileErrorText(n == 0 ? ENOSPC : errno, FileAction::Write, path);
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  if (ok && ::fsync(fd) != 0) {
    error = FileErrorText(errno, FileAction::Write, path);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = FileErrorText(errno, FileAction::Write, path);
    ok = false;
  }
  return CommitTemporary(tmp, path, ok, error);
}

}  // namespace tvhost::file
