// The bill-of-materials entry: created for a new spring, re-opened for a spring being edited.
#include "BomEntry.h"

#include "SheetSupport.h"
#include "host_records.h"
#include "text_functions.h"
#include "tvAPI2D5.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

namespace spr::drawing {
namespace {

constexpr std::int32_t kObjectType = 1;
constexpr std::int32_t kSection = 20;       // the section of parts in the style library
constexpr std::int32_t kColumnName = 5;
constexpr std::int32_t kColumnQuantity = 6;
constexpr std::int32_t kValueText = 8;
constexpr std::int32_t kColumnPosition = 3;

// The position an entry holds, or the host gives one without (the next after those before it); 0 when the
// entry is not among the document's.
int PositionOf(std::int32_t entry) {
  int next = 1;
  const std::int32_t entries = CreateIterator(tvhost::kObjectSpecification, 0);
  for (std::int32_t e = MoveIterator(entries, 'F'); e != 0; e = MoveIterator(entries, 'N')) {
    char stored[32] = {};
    int position = 0;
    if (tvSpcGetValue(e, kColumnPosition, 1, stored, sizeof stored) > 0) {
      const auto [end, ec] = std::from_chars(stored, stored + std::strlen(stored), position);
      if (ec != std::errc() || *end != '\0') position = 0;
    }
    if (position <= 0) position = next++;
    else if (position >= next) next = position + 1;
    if (e == entry) return position;
  }
  return 0;
}

// The entries the document holds already.
int EntryCount() {
  int n = 0;
  const std::int32_t entries = CreateIterator(tvhost::kObjectSpecification, 0);
  for (std::int32_t e = MoveIterator(entries, 'F'); e != 0; e = MoveIterator(entries, 'N')) ++n;
  return n;
}

}  // namespace

std::int32_t CreateSpecObject(std::int32_t geometry, int* position) {
  if (position) *position = 0;
  try {
    bool reopened = false;
    int written = 0;
    if (EditMacroMode() != 0) {
      const std::int32_t existing = tvGetSpcObjForGeom(kSpecificationStyles, kObjectType, 0, 1, 1);
      reopened = existing != 0 && tvSpcObjectEdit(existing) != 0;
      // A rebuilt spring's leader shows the position its entry holds.
      if (reopened) written = PositionOf(existing);
    }
    ResultNULL();
    if (!reopened) {
      // The position the leader on the drawing shows: the next after the entries there are.
      written = EntryCount() + 1;
      if (tvSpcObjectCreate(kSpecificationStyles, kObjectType, kSection, 0, 0, 0, 0) == 0) return 0;
      // A re-opened entry keeps what the user wrote into it (a quantity of more than one, for example).
      const std::string name = HostText("Пружина кручения");
      const std::string number = IntText(written, 0);
      tvSpcChangeValue(kColumnPosition, 1, number.c_str(), kValueText);
      tvSpcChangeValue(kColumnName, 1, name.c_str(), kValueText);
      tvSpcChangeValue(kColumnQuantity, 1, "1", kValueText);
    }
    if (geometry != 0) tvSpcIncludeReference(geometry, 1);
    const std::int32_t entry = tvSpcObjectEnd();
    if (entry == 0) return 0;
    const bool accepted = tvEditWindowSpcObject(entry) != 0;
    // A re-opened entry stays whatever the window's answer; a new one only when it was accepted.
    if (position && (accepted || reopened)) *position = written;
    return accepted ? entry : 0;
  } catch (...) {
    return 0;
  }
}

int EditedEntryPosition() {
  try {
    if (EditMacroMode() == 0) return 0;
    const std::int32_t existing = tvGetSpcObjForGeom(kSpecificationStyles, kObjectType, 0, 1, 1);
    const int position = existing != 0 ? PositionOf(existing) : 0;
    ResultNULL();
    return position;
  } catch (...) {
    return 0;
  }
}

std::int32_t DrawPositionLeader(int position, double x, double y, double angle, double outerDiameter,
                                double bodyLength, double wire) {
  if (position <= 0) return 0;
  std::int32_t group = 0;
  try {
    group = NewGroup(0);
    // On the top coil of the left end group, where the wire lies in every orientation of the hooks.
    const double local[2] = {-bodyLength / 2 - wire / 2, (outerDiameter - wire) / 2};
    const double turn = angle * std::numbers::pi / 180.0;
    const double dotX = x + local[0] * std::cos(turn) - local[1] * std::sin(turn);
    const double dotY = y + local[0] * std::sin(turn) + local[1] * std::cos(turn);
    // Up and to the left, clear of the spring, whatever its turn: the shelf stands level on the sheet.
    constexpr double kRise = 15, kShelf = 8, kHeight = 5;  // mm; position numbers a size above dimensions
    const double bendX = dotX - kRise, bendY = dotY + outerDiameter / 2 + kRise;
    Circle(dotX, dotY, 0.5, tvhost::kStyleMain);
    Hatch(0, 45.0, 0.2, 0.0, 0.0, 0.0);
    Circle(dotX, dotY, 0.5, tvhost::kStyleMain);
    EndObj();
    LineSeg(dotX, dotY, bendX, bendY, tvhost::kStyleThin);
    LineSeg(bendX, bendY, bendX - kShelf, bendY, tvhost::kStyleThin);
    tvhost::ParagraphRecord record{};
    record.X = bendX - kShelf + 1;
    record.Y = bendY + 1;
    record.Height = kHeight;
    if (Paragraph(&record, sizeof record) != 0) {
      WriteRun(tvhost::kTextNewLine, IntText(position, 0));
      EndObj();
    }
    EndGroup();
    return group;
  } catch (...) {
    // A leader the host refuses leaves the entry as it is.
    if (group != 0) EndGroup();
    return group;
  }
}

}  // namespace spr::drawing
