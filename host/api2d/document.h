// The host's document model: documents, views, primitives, groups, macros, texts, title block, requirements
// and bill-of-materials entries. Qt-free; the 2D interface, the file format, the exports and the canvas use it.
#pragma once

#include "host_records.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#define TVHOST_EXPORT __attribute__((visibility("default")))

namespace tvhost {

using Ref = std::int32_t;

struct Point {
  double x = 0, y = 0;
};

// A curve in view coordinates: a segment, a full circle or an arc.
struct TVHOST_EXPORT Curve {
  enum class Kind : std::uint8_t { Segment = 1, Circle = 2, Arc = 3 };
  Kind kind = Kind::Segment;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // segment
  double xc = 0, yc = 0, r = 0;           // circle, arc
  double a1 = 0, a2 = 0;                  // arc: degrees
  std::int32_t direction = 1;             // arc: +1 counter-clockwise, -1 clockwise

  // The arc as a counter-clockwise sweep: start angle and positive sweep in degrees.
  void CcwSweep(double& start, double& sweep) const;
  Point StartPoint() const;
  Point EndPoint() const;
};

// One run of a paragraph, stamp cell or requirement line: its TextLine flags and Windows-1251 bytes.
struct TextRun {
  std::int32_t flags = kTextNewLine;
  double height = 0;
  std::string text;
};

struct HatchData {
  std::int32_t style = 0;
  double angle = 45, step = 1, width = 0, x0 = 0, y0 = 0;
  std::vector<Curve> boundary;
};

struct LinearDimensionData {
  LinearDimensionRecord record{};       // as passed in; TextArray is cleared (the array is not kept)
  std::vector<std::string> items;       // the text items, bytes up to their terminating zero
};

struct AngularDimensionData {
  AngularDimensionRecord record{};
  std::vector<std::string> items;
};

struct ParagraphData {
  ParagraphRecord record{};
  std::vector<TextRun> runs;
};

struct GroupData {
  bool temporary = false;
  std::vector<Ref> members;
};

struct MacroData {
  std::vector<Ref> members;
  std::vector<std::uint8_t> block;  // the parameter block, byte for byte
  std::int32_t library = 0;         // LIBRARYID of the library that stored it
  // The rest of the build the macro stands for (dimensions, texts, its view ...): objects outside the macro
  // that go when it goes. Never a macro, never inside or around this one, each the companion of one macro.
  std::vector<Ref> companions;
};

struct TechnicalDemandData {
  std::vector<RectangleItem> areas;
  std::vector<TextRun> lines;
};

struct SpecificationValue {
  std::int32_t valueType = 8;
  std::string text;  // Windows-1251
};

struct SpecificationData {
  std::string styleLibrary;  // Windows-1251
  std::int32_t objectType = 1;
  std::int32_t section = 0;
  std::map<std::pair<std::int32_t, std::int32_t>, SpecificationValue> values;  // (column, item)
  std::vector<Ref> geometry;
};

struct ViewData {
  ViewRecord record{};
  std::int32_t number = 0;
};

using Payload = std::variant<Curve, HatchData, LinearDimensionData, AngularDimensionData, ParagraphData,
                             GroupData, MacroData, TechnicalDemandData, SpecificationData, ViewData>;

struct Object {
  Ref ref = 0;
  std::int32_t type = 0;    // kObject*
  Ref container = 0;        // the group or macro holding it, or the document
  Ref view = 0;             // the view whose coordinates it uses (0 for views themselves)
  std::int32_t style = kStyleMain;
  Payload data;
};

enum class DocumentKind : std::int32_t { Drawing = kDocumentDrawing, Part = kDocumentPart };

// A rectangle of the sheet in millimetres.
struct TVHOST_EXPORT Box {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool valid = false;
  void Add(double x, double y);
  void Add(const Box& other);
};

class TVHOST_EXPORT Document {
 public:
  Document(Ref ref, DocumentKind kind);

  Ref ref() const { return ref_; }
  DocumentKind kind() const { return kind_; }
  SheetRecord& sheet() { return sheet_; }
  const SheetRecord& sheet() const { return sheet_; }
  // Sheet size in mm from format and orientation (A4 for unknown codes).
  void SheetSize(double& width, double& height) const;
  bool HasFrame() const { return kind_ == DocumentKind::Drawing && sheet_.Document.Frame != 0; }

  // Title block cells (GOST 2.104 numbering), Windows-1251 runs.
  std::map<std::int32_t, std::vector<TextRun>>& stamp() { return stamp_; }
  const std::map<std::int32_t, std::vector<TextRun>>& stamp() const { return stamp_; }

  // Objects by reference; the document's own top level is `members()`.
  Object* Find(Ref ref);
  const Object* Find(Ref ref) const;
  std::vector<Ref>& members() { return members_; }
  const std::vector<Ref>& members() const { return members_; }
  const std::unordered_map<Ref, Object>& objects() const { return objects_; }

  // Adds an object into `container` (0: the top level); returns it.
  Object& Add(Object object, Ref container);
  // Removes an object and everything it holds; a macro takes its companions along (a companion view only
  // when nothing else is left in it).
  void Remove(Ref ref);
  // Makes `object` a companion of `macro` (see MacroData); false, changing nothing, when it cannot be one.
  // Companions change only through Attach and Detach, which keep the index of their owners.
  bool Attach(Ref macro, Ref object);
  // Makes `object` no one's companion; returns the macro it was the companion of, or 0.
  Ref Detach(Ref object);
  // The macro whose companion `object` is, or 0.
  Ref CompanionOwner(Ref object) const;
  // True when `candidate` is `of` or holds it at any depth.
  bool Holds(Ref candidate, Ref of) const;
  // Moves an object into another container (0: top level).
  void Reparent(Ref ref, Ref container);
  // The member list of a container (document, group, macro); null for other objects.
  std::vector<Ref>* MembersOf(Ref container);
  const std::vector<Ref>* MembersOf(Ref container) const;

  Ref ActiveView() const { return activeView_; }
  void SetActiveView(Ref view);
  Ref SheetView() const { return sheetView_; }
  void SetSheetView(Ref view) { sheetView_ = view; }
  std::vector<Ref> Views() const;

  // Sheet coordinates of a view point.
  Point ToSheet(Ref view, Point p) const;
  Point FromSheet(Ref view, Point p) const;
  double ViewScale(Ref view) const;
  // Sheet bounding box of an object (and of what it holds).
  Box Bounds(Ref ref) const;
  // Bounds of every drawn object (temporary groups included when asked).
  Box ContentBounds(bool withTemporary) const;

  // Named byte sections other components keep with the document and its file (a part's solid model, for
  // example); stored and read back byte for byte. Names are at most 255 bytes, sections at most 256 MiB.
  std::map<std::string, std::vector<std::uint8_t>>& sections() { return sections_; }
  const std::map<std::string, std::vector<std::uint8_t>>& sections() const { return sections_; }

  // Zoom window in sheet mm (invalid box: show the whole sheet) and its history.
  Box zoom;
  std::vector<Box> zoomBack, zoomForward;
  std::uint64_t revision = 0;  // bumped by every change, so views know when to repaint
  std::string fileName;        // UTF-8 path of the file it was opened from or saved to
  bool modified = false;
  // Live data another component keeps with the open document (a part's solid model); never saved (what
  // must be saved goes into sections()) and released with the document.
  std::shared_ptr<void> attachment;

  void Touch() {
    ++revision;
    modified = true;
  }

 private:
  void RemoveFromContainer(const Object& object);
  // Remove without companions: the object, what it holds and, for a view, its objects.
  void RemoveTree(Ref ref, std::vector<Ref>& strays);
  // Adds what the object itself covers; a group or macro puts its members on `members` instead.
  void OwnBounds(const Object& object, Box& box, std::vector<Ref>& members) const;

  Ref ref_;
  DocumentKind kind_;
  SheetRecord sheet_{};
  std::map<std::int32_t, std::vector<TextRun>> stamp_;
  std::map<std::string, std::vector<std::uint8_t>> sections_;
  std::vector<Ref> members_;
  std::unordered_map<Ref, Object> objects_;
  std::unordered_map<Ref, Ref> companionOwners_;  // companion -> its macro
  Ref activeView_ = 0;
  Ref sheetView_ = 0;
};

// Fills a sheet record for a new drawing of the given format (defaults: A3 landscape with frame).
TVHOST_EXPORT void DefaultSheet(SheetRecord& sheet, std::uint8_t format = kFormatA3,
                                std::uint8_t orientation = kLandscape);

// Copies a zero-terminated text into a fixed field, always terminated.
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (std::size_t i = 0; i < n; ++i) field[i] = text[i];
  for (std::size_t i = n; i < N; ++i) field[i] = 0;
}
// Reads a fixed field up to its first zero.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return std::string(field, n);
}

}  // namespace tvhost
