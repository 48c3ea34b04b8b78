// The bill-of-materials entry of a placed spring: created with name and quantity, dropped when its window is
// cancelled, re-opened (not doubled) when the placed spring is edited.
#include "BomEntry.h"
#include "sheet_fixture.h"

#include "host_records.h"
#include "tvAPI2D5.h"

using namespace tvhost;

namespace {

class BomEntry : public SheetTest {
 protected:
  static std::int32_t PlacedSpring() {
    const std::int32_t macro = Macro(0);
    LineSeg(0, 0, 10, 0, kStyleMain);
    EndObj();
    return macro;
  }
  std::vector<Ref> Entries() const {
    std::vector<Ref> entries;
    for (Ref r : doc->members())
      if (doc->Find(r)->type == kObjectSpecification) entries.push_back(r);
    return entries;
  }
  SpecificationData& Entry(Ref ref) { return std::get<SpecificationData>(doc->Find(ref)->data); }
  static std::string Value(const SpecificationData& e, std::int32_t column) {
    auto it = e.values.find({column, 1});
    return it == e.values.end() ? "<none>" : Utf8(it->second.text);
  }
};

TEST_F(BomEntry, NewSpringGetsOneEntryShownInTheEditingWindow) {
  const std::int32_t spring = PlacedSpring();
  input.PushSpecificationAnswer(true);
  const std::int32_t entry = spr::drawing::CreateSpecObject(spring);
  ASSERT_NE(entry, 0);
  EXPECT_EQ(Entries(), std::vector<Ref>{entry});
  const SpecificationData& e = Entry(entry);
  EXPECT_EQ(e.styleLibrary, "graphic.lyt");
  EXPECT_EQ(e.objectType, 1);
  EXPECT_EQ(e.section, 20);
  EXPECT_EQ(Value(e, 5), "Пружина кручения");
  EXPECT_EQ(Value(e, 6), "1");
  EXPECT_EQ(e.values.at({5, 1}).valueType, 8);
  EXPECT_EQ(e.geometry, std::vector<Ref>{spring});
  EXPECT_EQ(input.editedEntries, std::vector<Ref>{entry});
}

TEST_F(BomEntry, CancelledWindowKeepsNoEntry) {
  input.PushSpecificationAnswer(false);
  EXPECT_EQ(spr::drawing::CreateSpecObject(PlacedSpring()), 0);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(BomEntry, EditedSpringReopensItsEntryWithWhatTheUserWrote) {
  const std::int32_t placed = PlacedSpring();
  input.PushSpecificationAnswer(true);
  const std::int32_t entry = spr::drawing::CreateSpecObject(placed);
  Entry(entry).values[{6, 1}].text = "3";  // changed by the user in the editing window

  ASSERT_TRUE(control::BeginEditMacro(placed));
  const std::int32_t replacement = PlacedSpring();
  const char block[16] = {};
  SetMacroParam(replacement, block, sizeof block, 0, 0, kLibraryRunning);
  input.PushSpecificationAnswer(true);
  EXPECT_EQ(spr::drawing::CreateSpecObject(replacement), entry);
  EXPECT_EQ(Entries(), std::vector<Ref>{entry});
  EXPECT_EQ(Value(Entry(entry), 6), "3");
  EXPECT_EQ(Value(Entry(entry), 5), "Пружина кручения");
  EXPECT_EQ(control::EndEditMacro(true), replacement);
  EXPECT_EQ(tvGetSpcObjForGeom("graphic.lyt", 1, replacement, 1, 1), entry);
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(BomEntry, EditedSpringWithoutEntryGetsANewOne) {
  const std::int32_t placed = PlacedSpring();
  ASSERT_TRUE(control::BeginEditMacro(placed));
  input.PushSpecificationAnswer(true);
  const std::int32_t entry = spr::drawing::CreateSpecObject(PlacedSpring());
  ASSERT_NE(entry, 0);
  EXPECT_EQ(Value(Entry(entry), 6), "1");
  control::EndEditMacro(true);
}

TEST_F(BomEntry, RefusedByTheHostGivesNone) {
  control::Reset();  // no document
  EXPECT_EQ(spr::drawing::CreateSpecObject(0), 0);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
