// A placed macro and the rest of its build: attached through the placement's group, deleted and replaced
// with the macro, kept in the document file, and found again in files written before macros kept them.
#include "document_file.h"
#include "host_control.h"
#include "sample_drawing.h"
#include "tvAPI2D5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tvhost;

namespace {

class Companions : public ::testing::Test {
 protected:
  void SetUp() override {
    control::Reset();
    control::SetInputSource(&input);
    doc = control::CreateDocument(DocumentKind::Drawing);
    input.PushPoint(20, 10);
    macro = sample::DetailDrawing();
    ASSERT_NE(macro, 0);
  }
  void TearDown() override {
    control::SetInputSource(nullptr);
    control::Reset();
  }
  static std::vector<Ref> CompanionsOf(const Document& d, Ref m) { return std::get<MacroData>(d.Find(m)->data).companions; }
  static Ref FirstMacro(const Document& d) {
    for (Ref r : d.members())
      if (d.Find(r)->type == kObjectMacro) return r;
    return 0;
  }
  static Ref SpringView(const Document& d) {
    for (Ref v : d.Views())
      if (v != d.SheetView()) return v;
    return 0;
  }
  // Top-level objects of each type, views left out.
  static std::multiset<std::int32_t> TopLevelTypes(const Document& d) {
    std::multiset<std::int32_t> types;
    for (Ref r : d.members())
      if (d.Find(r)->type != kObjectView) types.insert(d.Find(r)->type);
    return types;
  }
  ScriptedInputSource input;
  Document* doc = nullptr;
  Ref macro = 0;
};

// The placement's group gives everything beside the macro; deleting the macro deletes that and the view it
// leaves empty, and nothing else of the drawing.
TEST_F(Companions, DeletingTheMacroDeletesItsBuild) {
  const std::vector<Ref> companions = CompanionsOf(*doc, macro);
  const Ref view = SpringView(*doc);
  ASSERT_NE(view, 0);
  EXPECT_NE(std::find(companions.begin(), companions.end(), view), companions.end());
  // Every top-level object but the macro is the build's (the sample draws nothing else).
  for (Ref r : doc->members()) {
    if (r == macro || doc->Find(r)->type == kObjectView) continue;
    EXPECT_NE(std::find(companions.begin(), companions.end(), r), companions.end()) << "object " << r;
  }
  const Ref unrelated = LineSeg(0, 0, 5, 5, kStyleMain);  // in the spring's view, drawn after the build
  ASSERT_EQ(DeleteObj(macro), 1);
  EXPECT_EQ(TopLevelTypes(*doc), std::multiset<std::int32_t>{kObjectSegment});
  EXPECT_NE(doc->Find(view), nullptr) << "a view with a drawing of its own stays";
  ASSERT_EQ(DeleteObj(unrelated), 1);

  // Without the line the view goes as well.
  doc = control::CreateDocument(DocumentKind::Drawing);
  input.PushPoint(0, 0);
  macro = sample::DetailDrawing();
  const Ref second = SpringView(*doc);
  ASSERT_EQ(DeleteObj(macro), 1);
  EXPECT_TRUE(TopLevelTypes(*doc).empty());
  EXPECT_EQ(doc->Find(second), nullptr);
  EXPECT_EQ(doc->Views().size(), 1u);
}

TEST_F(Companions, AnObjectDeletedOnItsOwnLeavesTheList) {
  const std::vector<Ref> before = CompanionsOf(*doc, macro);
  Ref dimension = 0;
  for (Ref r : before)
    if (doc->Find(r)->type == kObjectLinearDimension) dimension = r;
  ASSERT_NE(dimension, 0);
  ASSERT_EQ(DeleteObj(dimension), 1);
  const std::vector<Ref> after = CompanionsOf(*doc, macro);
  EXPECT_EQ(after.size(), before.size() - 1);
  EXPECT_EQ(std::find(after.begin(), after.end(), dimension), after.end());
}

TEST_F(Companions, AGroupOfTheBuildDissolvedHandsOverItsMembers) {
  const Ref group = NewGroup(0);
  const Ref a = LineSeg(0, 0, 1, 1, kStyleMain);
  const Ref b = Circle(0, 0, 1, kStyleMain);
  EndGroup();
  ASSERT_EQ(tvAttachToMacro(macro, group), 1);
  ASSERT_EQ(ClearGroup(group), 1);
  const std::vector<Ref> companions = CompanionsOf(*doc, macro);
  EXPECT_EQ(std::find(companions.begin(), companions.end(), group), companions.end());
  for (Ref member : {a, b}) {
    EXPECT_NE(std::find(companions.begin(), companions.end(), member), companions.end());
    EXPECT_EQ(doc->CompanionOwner(member), macro);
  }
  ASSERT_EQ(DeleteObj(macro), 1);
  EXPECT_EQ(doc->Find(a), nullptr);
  EXPECT_EQ(doc->Find(b), nullptr);
}

TEST_F(Companions, WhatCannotBeAttachedIsRefused) {
  const Ref other = Macro(0);
  EndObj();
  const Ref member = std::get<MacroData>(doc->Find(macro)->data).members.front();
  const Ref line = LineSeg(0, 0, 1, 1, kStyleMain);
  const Ref companion = CompanionsOf(*doc, macro).front();
  const struct {
    const char* name;
    Ref macro, object;
  } cases[] = {
      {"the macro itself", macro, macro},
      {"its own member", macro, member},
      {"another macro", macro, other},
      {"the sheet view", macro, doc->SheetView()},
      {"a companion of another macro", other, companion},
      {"no macro", line, line},
      {"an unknown object", macro, 999999},
  };
  const std::size_t count = CompanionsOf(*doc, macro).size();
  for (const auto& c : cases) EXPECT_EQ(tvAttachToMacro(c.macro, c.object), 0) << c.name;
  EXPECT_EQ(CompanionsOf(*doc, macro).size(), count);
  EXPECT_TRUE(CompanionsOf(*doc, other).empty());
  EXPECT_EQ(tvAttachToMacro(other, line), 1);
  EXPECT_EQ(tvAttachToMacro(other, line), 1) << "again changes nothing";
  EXPECT_EQ(CompanionsOf(*doc, other).size(), 1u);
  std::int32_t n = 0;
  EXPECT_EQ(GetObjParam(other, &n, sizeof n, kParamMacroCompanions), static_cast<std::int32_t>(sizeof n));
  EXPECT_EQ(n, 1);
}

// An edit that stores a new macro replaces the whole build: nothing of the old one is left.
TEST_F(Companions, ReplacingAnEditedMacroReplacesItsBuild) {
  const std::size_t objects = doc->objects().size();
  const Ref oldView = SpringView(*doc);
  ASSERT_TRUE(control::BeginEditMacro(macro));
  std::int32_t n = 0;
  GetObjParam(0, &n, sizeof n, kParamMacroCompanions);
  EXPECT_EQ(n, static_cast<std::int32_t>(CompanionsOf(*doc, macro).size()));
  std::int32_t view = 0;
  EXPECT_EQ(GetObjParam(0, &view, sizeof view, kParamObjectView), static_cast<std::int32_t>(sizeof view));
  EXPECT_EQ(view, oldView) << "the view the edited macro stands in";
  EXPECT_EQ(GetObjParam(oldView, &view, sizeof view, kParamObjectView), 0) << "a view stands in no view";
  input.PushPoint(40, 30);
  ASSERT_EQ(DeleteObj(GetReferenceDocumentPart(kPartTechnicalDemand)), 1);  // one set per drawing, as a build does
  const Ref fresh = sample::DetailDrawing();
  ASSERT_NE(fresh, 0);
  EXPECT_EQ(control::EndEditMacro(true), fresh);
  EXPECT_EQ(doc->Find(macro), nullptr);
  EXPECT_EQ(doc->Find(oldView), nullptr);
  EXPECT_EQ(doc->objects().size(), objects) << "the new build has as many objects as the old one";
  EXPECT_EQ(doc->Views().size(), 2u);
}

TEST_F(Companions, TheFileKeepsThem) {
  std::vector<std::uint8_t> bytes = file::Write(*doc);
  Ref next = 1000;
  std::string error;
  auto back = file::Read(bytes.data(), bytes.size(), [&] { return next++; }, error);
  ASSERT_NE(back, nullptr) << error;
  const Ref m = FirstMacro(*back);
  ASSERT_NE(m, 0);
  EXPECT_EQ(CompanionsOf(*back, m).size(), CompanionsOf(*doc, macro).size());
  EXPECT_EQ(file::Write(*back), bytes);

  // A companion that names the macro itself is a damaged file.
  std::get<MacroData>(doc->Find(macro)->data).companions.push_back(macro);
  bytes = file::Write(*doc);
  EXPECT_EQ(file::Read(bytes.data(), bytes.size(), [&] { return next++; }, error), nullptr);
  EXPECT_NE(error.find("макрообъект"), std::string::npos) << error;
}

// Documents saved before macros kept their builds: a detail drawing's view alone with its macro is that
// macro's build; an assembly spring in the sheet view has none, and keeps its bill-of-materials entry.
TEST_F(Companions, EarlierFilesFindTheDetailBuild) {
  std::string error;
  Document* detail = control::OpenDocument(SPRING_SOURCE_DIR "tests/drawing/data/placed_detail.tvd", error);
  ASSERT_NE(detail, nullptr) << error;
  const Ref m = FirstMacro(*detail);
  ASSERT_NE(m, 0);
  const Ref view = SpringView(*detail);
  std::size_t inView = 0;
  for (Ref r : detail->members())
    inView += detail->Find(r)->view == view && r != m;
  EXPECT_EQ(CompanionsOf(*detail, m).size(), inView + 1) << "the view's other objects and the view";
  EXPECT_FALSE(detail->modified);
  ASSERT_EQ(DeleteObj(m), 1);
  EXPECT_EQ(TopLevelTypes(*detail), std::multiset<std::int32_t>{kObjectTechnicalDemand});

  Document* assembly = control::OpenDocument(SPRING_SOURCE_DIR "tests/drawing/data/placed_assembly.tvd", error);
  ASSERT_NE(assembly, nullptr) << error;
  const Ref a = FirstMacro(*assembly);
  ASSERT_NE(a, 0);
  EXPECT_TRUE(CompanionsOf(*assembly, a).empty());
  EXPECT_EQ(TopLevelTypes(*assembly), (std::multiset<std::int32_t>{kObjectMacro, kObjectSpecification}));
}

}  // namespace
