// A placed spring and how it was drawn: the options its block keeps, the dialog of an edit starting from
// them after the library and its form state have moved on, and the rebuild that replaces the whole build.
#include "dialog_fixture.h"
#include "drawing_fixture.h"

#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawOptions.h"
#include "DrawingState.h"
#include "PlacedOptions.h"
#include "TfrDialogDraw.h"
#include "host_control.h"
#include "library_state.h"
#include "message_service.h"
#include "tvAPI2D5.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

using namespace drawing_test;
namespace sd = spr::drawing;

namespace {

class PlacedSpring : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    spr::CurrentSpring.TurnsFraction = 0.25;
    spr::EditMode = 0;
    std::memset(&spr::EditedBlock, 0, sizeof spr::EditedBlock);
  }
  void TearDown() override {
    dialog.reset();
    if (tvhost::control::EditedMacro() != 0) tvhost::control::EndEditMacro(false);
    spr::EditMode = 0;
    std::memset(&spr::EditedBlock, 0, sizeof spr::EditedBlock);
    DialogFixture::TearDown();
    tvhost::control::Reset();
  }
  void CloseDialog() {
    dialog->close();
    dialog.reset();
  }
  // The placed spring of the document: the one macro at its top level.
  tvhost::Ref PlacedMacro() const {
    tvhost::Ref found = 0;
    for (tvhost::Ref r : doc->members())
      if (doc->Find(r)->type == tvhost::kObjectMacro) {
        EXPECT_EQ(found, 0) << "more than one placed spring";
        found = r;
      }
    return found;
  }
  spr::MacroBlock BlockOf(tvhost::Ref macro) const {
    spr::MacroBlock block{};
    EXPECT_EQ(GetMacroParam(macro, &block, sizeof block), static_cast<std::int32_t>(sizeof block));
    return block;
  }
  // How many objects of each type the document holds, at any depth.
  std::map<std::int32_t, int> Census() const {
    std::map<std::int32_t, int> n;
    for (const auto& [r, o] : doc->objects()) ++n[o.type];
    return n;
  }
  // The host's edit command: the macro's block handed to the library as its entry takes it.
  void BeginEdit(tvhost::Ref macro) {
    ASSERT_TRUE(tvhost::control::BeginEditMacro(macro));
    spr::EditMode = 1;
    spr::EditedBlock = BlockOf(macro);
    spr::CurrentSpring = spr::EditedBlock.Spring;
  }
};

sd::PlacedOptions SampleOptions() {
  sd::PlacedOptions p;
  p.options.Kind = 1;
  p.options.HookShapeLeft = 2;
  p.options.HookShapeRight = 1;
  p.options.Orientation = 3;
  p.options.GeometryAccuracy = 2;
  p.options.ToleranceOn = 1;
  p.options.DrawStamp = 0;
  p.options.Specification2D = 1;
  p.options.Hand = static_cast<std::uint8_t>(sd::CoilHand::Left);
  p.options.ScaleIndex = 15;
  p.options.ScaleNumerator = 4;
  p.options.ScaleDenominator = 1;
  p.options.ScaleFactor = 4;
  p.left.L = 7.25;
  p.right.A = 90;
  p.x = 120.5;
  p.y = -3;
  p.angle = 30;
  return p;
}

}  // namespace

TEST(PlacedOptionsRecord, KeptInTheTailAndRefusedWhenDamaged) {
  const sd::PlacedOptions in = SampleOptions();
  spr::MacroBlock block{};
  block.Spring = Spring(20, 2, 10);
  sd::WritePlacedOptions(block, in.options, in.left, in.right, in.x, in.y, in.angle);
  EXPECT_EQ(std::memcmp(block.Reserved, "TSDO", 4), 0);
  sd::PlacedOptions out;
  ASSERT_TRUE(sd::ReadPlacedOptions(block, out));
  EXPECT_EQ(out.options.Kind, 1);
  EXPECT_EQ(out.options.HookShapeLeft, 2);
  EXPECT_EQ(out.options.HookShapeRight, 1);
  EXPECT_EQ(out.options.Orientation, 3);
  EXPECT_EQ(out.options.GeometryAccuracy, 2);
  EXPECT_EQ(out.options.ToleranceOn, 1);
  EXPECT_EQ(out.options.DrawStamp, 0);
  EXPECT_EQ(out.options.Specification2D, 1);
  EXPECT_EQ(out.options.Hand, static_cast<std::uint8_t>(sd::CoilHand::Left));
  EXPECT_EQ(out.options.ScaleIndex, 15);
  EXPECT_EQ(out.options.ScaleFactor, 4);
  EXPECT_EQ(out.left.L, 7.25);
  EXPECT_EQ(out.right.A, 90);
  EXPECT_EQ(out.x, 120.5);
  EXPECT_EQ(out.angle, 30);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    std::size_t offset;  // within the record
    std::vector<std::uint8_t> bytes;
  } damaged[] = {
      {"a block of an earlier build (zero tail)", 0, {0, 0, 0, 0}},
      {"another mark", 0, {'X'}},
      {"a later version", 4, {2, 0}},
      {"kind of the solid model", 8, {2}},
      {"hook shape 3", 9, {3}},
      {"orientation 4", 11, {4}},
      {"accuracy group 0", 12, {0}},
      {"a flag of 2", 17, {2}},
      {"scale index 26", 24, {26, 0, 0, 0}},
  };
  for (const auto& d : damaged) {
    spr::MacroBlock copy = block;
    std::memcpy(copy.Reserved + d.offset, d.bytes.data(), d.bytes.size());
    EXPECT_FALSE(sd::ReadPlacedOptions(copy, out)) << d.name;
  }
  const struct {
    const char* name;
    std::size_t offset;
    double value;
  } numbers[] = {{"scale denominator 0", 36, 0}, {"scale not a number", 28, nan}, {"negative hook radius", 52, -1},
                 {"hook angle above 180", 52 + 16, 181}, {"point not a number", 140, nan}};
  for (const auto& d : numbers) {
    spr::MacroBlock copy = block;
    std::memcpy(copy.Reserved + d.offset, &d.value, sizeof d.value);
    EXPECT_FALSE(sd::ReadPlacedOptions(copy, out)) << d.name;
  }
}

// Built at 2:1 with chosen hooks, then the library is reloaded and the dialog used for something else: the
// edit's dialog shows what the spring was built with, and its build replaces the whole first build.
TEST_F(PlacedSpring, AnEditStartsFromHowTheSpringWasDrawnAndReplacesTheWholeBuild) {
  sd::TfrDialogDraw& first = OpenDialog();
  first.rgpTypDocument2D->findChildren<QRadioButton*>()[1]->setChecked(true);
  first.cbxScale->setCurrentIndex(13);  // 2:1
  first.sbrOrientation->setValue(2);
  first.sbrLeft->setValue(2);
  first.sbrRight->setValue(1);
  first.spnGeomt_Prec->setValue(3);
  first.rgDopusk->findChildren<QRadioButton*>()[1]->setChecked(true);
  first.cbnDrawTexnish->setChecked(false);
  first.EditParamLL->setText("6.5");
  input.PushPoint(100, 80);
  first.inDrawSpring->trigger();
  const sd::DrawOptions built = sd::LibraryDrawing().options;
  CloseDialog();
  const tvhost::Ref macro = PlacedMacro();
  ASSERT_NE(macro, 0);
  const std::map<std::int32_t, int> firstBuild = Census();
  EXPECT_EQ(firstBuild.at(tvhost::kObjectView), 2);

  sd::PlacedOptions stored;
  ASSERT_TRUE(sd::ReadPlacedOptions(BlockOf(macro), stored));
  EXPECT_EQ(stored.options.ScaleFactor, 2);
  EXPECT_EQ(stored.options.HookShapeLeft, 2);
  EXPECT_EQ(stored.options.Orientation, 2);
  EXPECT_EQ(stored.left.L, 6.5);
  EXPECT_EQ(stored.x, 100);
  EXPECT_EQ(stored.y, 80);

  // The library loaded afresh, and its dialog last used with other choices.
  sd::LibraryDrawing().options = {};
  sd::LibraryDrawing().flags = {};
  sd::LibraryDrawing().left = {};
  sd::TfrDialogDraw& other = OpenDialog();
  other.cbnDrawTexnish->setChecked(true);
  other.EditParamLL->setText("3");
  CloseDialog();
  sd::LibraryDrawing().options = {};

  BeginEdit(macro);
  sd::TfrDialogDraw& edit = OpenDialog();
  EXPECT_EQ(edit.cbxScale->currentText(), "2:1");
  EXPECT_EQ(edit.sbrLeft->value(), 2);
  EXPECT_EQ(edit.sbrRight->value(), 1);
  EXPECT_EQ(edit.sbrOrientation->value(), 2);
  EXPECT_EQ(edit.spnGeomt_Prec->value(), 3);
  EXPECT_TRUE(edit.rgDopusk->findChildren<QRadioButton*>()[1]->isChecked());
  EXPECT_FALSE(edit.cbnDrawTexnish->isChecked());
  EXPECT_EQ(edit.EditParamLL->text(), "6.50");
  EXPECT_EQ(sd::LibraryDrawing().left.L, 6.5);
  EXPECT_EQ(sd::LibraryDrawing().options.HookTypeLeft, built.HookTypeLeft);
  EXPECT_EQ(sd::LibraryDrawing().options.HookTypeRight, built.HookTypeRight);
  EXPECT_TRUE(edit.rgpTypDocument2D->findChildren<QRadioButton*>()[1]->isChecked());

  input.PushPoint(100, 80);
  edit.inDrawSpring->trigger();
  EXPECT_EQ(sd::LibraryDrawing().options.ScaleFactor, 2);
  CloseDialog();
  const tvhost::Ref rebuilt = tvhost::control::EndEditMacro(true);
  ASSERT_NE(rebuilt, 0);
  EXPECT_EQ(doc->Find(macro), nullptr);
  EXPECT_EQ(PlacedMacro(), rebuilt);
  EXPECT_EQ(Census(), firstBuild) << "the same spring built again: the same objects, none of the first left";
}

// A spring placed before its options were kept: the edit's dialog starts with the drawing the document
// shows, a detail drawing where the host keeps a build beside the spring, at the scale of its view, else an
// assembly drawing.
TEST_F(PlacedSpring, AnEarlierBlockGivesTheKindAndScaleOfItsDrawing) {
  const struct {
    const char* file;
    int kind;
    const char* scale;
  } cases[] = {{"placed_detail.tvd", 0, "2:1"}, {"placed_assembly.tvd", 1, "1:1"}};
  for (const auto& c : cases) {
    std::string error;
    doc = tvhost::control::OpenDocument(std::string(SPRING_SOURCE_DIR "tests/drawing/data/") + c.file, error);
    ASSERT_NE(doc, nullptr) << error;
    const tvhost::Ref macro = PlacedMacro();
    ASSERT_NE(macro, 0) << c.file;
    BeginEdit(macro);
    sd::PlacedOptions none;
    EXPECT_FALSE(sd::ReadPlacedOptions(spr::EditedBlock, none)) << c.file;
    sd::TfrDialogDraw& edit = OpenDialog();
    EXPECT_EQ(edit.cmbTypDrawSPR->currentIndex(), c.kind) << c.file;
    EXPECT_EQ(edit.cbxScale->currentText(), c.scale) << c.file;
    edit.CollectOptions();
    EXPECT_EQ(sd::LibraryDrawing().options.ScaleFactor, c.kind == 0 ? 2.0 : 1.0) << c.file;
    CloseDialog();
    tvhost::control::EndEditMacro(false);
  }
}

// An edit left without a build changes nothing, previews included, and the document is not marked modified.
TEST_F(PlacedSpring, AnEditLeftWithoutABuildLeavesTheDocumentUnmodified) {
  for (const bool preview : {false, true}) {
    std::string error;
    doc = tvhost::control::OpenDocument(SPRING_SOURCE_DIR "tests/drawing/data/placed_detail.tvd", error);
    ASSERT_NE(doc, nullptr) << error;
    const std::map<std::int32_t, int> before = Census();
    const tvhost::Ref active = doc->ActiveView();
    BeginEdit(PlacedMacro());
    sd::TfrDialogDraw& edit = OpenDialog();
    if (preview) {
      edit.cbxPredDrawSpr->setChecked(true);
      edit.sbrLeft->setValue(1);
      ASSERT_NE(sd::LibraryDrawing().state.SpringGroup, 0) << "a preview was drawn";
    }
    CloseDialog();
    tvhost::control::CloseOpenObjects();
    tvhost::control::DiscardTemporaryGroups(doc->ref());
    EXPECT_EQ(tvhost::control::EndEditMacro(true), 0);
    EXPECT_FALSE(doc->modified) << (preview ? "with a preview" : "without a preview");
    EXPECT_EQ(Census(), before);
    EXPECT_EQ(doc->ActiveView(), active);
    tvhost::control::CloseDocument(doc->ref());
  }
}

// The detail drawing saved before its options were kept, edited and built again through the dialog: the
// document then holds what a fresh build of that spring at the scale of its view holds, nothing more.
TEST_F(PlacedSpring, AnEarlierDetailDrawingRebuiltIsAFreshBuild) {
  std::string error;
  doc = tvhost::control::OpenDocument(SPRING_SOURCE_DIR "tests/drawing/data/placed_detail.tvd", error);
  ASSERT_NE(doc, nullptr) << error;
  const tvhost::Ref macro = PlacedMacro();
  BeginEdit(macro);
  const spr::SpringResult spring = spr::CurrentSpring;
  sd::TfrDialogDraw& edit = OpenDialog();
  input.PushPoint(0, 0);
  edit.inDrawSpring->trigger();
  CloseDialog();
  ASSERT_NE(tvhost::control::EndEditMacro(true), 0);
  spr::EditMode = 0;
  const std::map<std::int32_t, int> rebuilt = Census();
  tvhost::Document* edited = doc;

  doc = tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
  spr::CurrentSpring = spring;
  sd::TfrDialogDraw& fresh = OpenDialog();
  fresh.rgpTypDocument2D->findChildren<QRadioButton*>()[1]->setChecked(true);
  fresh.cbxScale->setCurrentIndex(13);
  input.PushPoint(0, 0);
  fresh.inDrawSpring->trigger();
  CloseDialog();
  EXPECT_EQ(rebuilt, Census());
  EXPECT_EQ(edited->stamp().size(), doc->stamp().size());
}
