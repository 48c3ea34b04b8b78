// Behaviour of the host's C interface: what each call gives back, what it refuses, what it changes.
#include "host_control.h"
#include "host_records.h"
#include "sample_drawing.h"
#include "tvAPI2D5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace tvhost;

// Fields of the packed records are read by value ("+r.Field"): gtest binds references, which a packed field
// cannot give safely.

namespace {

class Api : public ::testing::Test {
 protected:
  void SetUp() override {
    control::Reset();
    control::SetInputSource(&input);
    doc = control::CreateDocument(DocumentKind::Drawing);
  }
  void TearDown() override {
    control::SetInputSource(nullptr);
    control::Reset();
  }
  std::size_t TopLevel() const { return doc->members().size(); }
  ScriptedInputSource input;
  Document* doc = nullptr;
};

TEST_F(Api, PrimitivesReturnReferencesAndRefuseNonsense) {
  struct Case {
    const char* name;
    std::int32_t (*call)();
    bool accepted;
  };
  const Case cases[] = {
      {"segment", [] { return LineSeg(0, 0, 10, 0, kStyleMain); }, true},
      {"circle", [] { return Circle(0, 0, 5, kStyleMain); }, true},
      {"circle r=0", [] { return Circle(0, 0, 0, kStyleMain); }, false},
      {"circle NaN", [] { return Circle(NAN, 0, 1, kStyleMain); }, false},
      {"arc by angle", [] { return ArcByAngle(0, 0, 5, 0, 180, -1, kStyleMain); }, true},
      {"arc direction 0", [] { return ArcByAngle(0, 0, 5, 0, 180, 0, kStyleMain); }, false},
      {"arc by point", [] { return ArcByPoint(0, 0, 5, 0, 0, 5, 1, kStyleMain); }, true},
      {"arc by 3 points", [] { return ArcBy3Points(-5, 0, 0, 5, 5, 0, kStyleMain); }, true},
      {"arc by 3 collinear", [] { return ArcBy3Points(0, 0, 1, 1, 2, 2, kStyleMain); }, false},
      {"segment inf", [] { return LineSeg(0, 0, INFINITY, 0, kStyleMain); }, false},
  };
  for (const Case& c : cases) {
    std::size_t before = TopLevel();
    std::int32_t ref = c.call();
    EXPECT_EQ(ref != 0, c.accepted) << c.name;
    EXPECT_EQ(TopLevel(), before + (c.accepted ? 1 : 0)) << c.name;
  }
}

TEST_F(Api, ArcByThreePointsGoesThroughTheMiddlePoint) {
  std::int32_t ccw = ArcBy3Points(-5, 0, 0, 5, 5, 0, kStyleMain);  // over the top: clockwise
  ArcRecord a{};
  ASSERT_EQ(GetObjParam(ccw, &a, sizeof a, kObjectArc), static_cast<std::int32_t>(sizeof a));
  EXPECT_NEAR(a.Xc, 0, 1e-12);
  EXPECT_NEAR(a.Yc, 0, 1e-12);
  EXPECT_NEAR(a.R, 5, 1e-12);
  EXPECT_EQ(+a.Direction, -1);
  EXPECT_NEAR(a.X1, -5, 1e-9);
  EXPECT_NEAR(a.X2, 5, 1e-9);
}

TEST_F(Api, NoDocumentMeansNoObject) {
  control::CloseDocument(doc->ref());
  EXPECT_EQ(tvGetCurrentDocument(kDocumentDrawing), 0);
  EXPECT_EQ(LineSeg(0, 0, 1, 1, 1), 0);
  EXPECT_EQ(NewGroup(0), 0);
  EXPECT_EQ(OpenStamp(), 0);
  EXPECT_EQ(IsEnableTaskAccess(), 0);
}

TEST_F(Api, UnknownReferencesGiveZeroAndChangeNothing) {
  std::int32_t seg = LineSeg(0, 0, 1, 0, kStyleMain);
  std::uint64_t revision = doc->revision;
  char buffer[1480];
  for (std::int32_t bad : {0, -1, 999999}) {
    EXPECT_EQ(DeleteObj(bad), 0);
    EXPECT_EQ(MoveObj(bad, 1, 1), 0);
    EXPECT_EQ(RotateObj(bad, 0, 0, 90), 0);
    EXPECT_EQ(StoreTmpGroup(bad), 0);
    EXPECT_EQ(ClearGroup(bad), 0);
    EXPECT_EQ(KeepReference(bad), 0);
    EXPECT_EQ(tvAddObjectToMacro(bad, seg), 0);
    EXPECT_EQ(SetMacroParam(bad, buffer, 1480, 0, 0, -1), 0);
    EXPECT_EQ(GetMacroParam(bad, buffer, 1480), 0);
    EXPECT_EQ(MoveIterator(bad, 'F'), 0);
    EXPECT_EQ(GetObjParam(bad, buffer, 36, kObjectSegment), 0);
    EXPECT_EQ(tvClearRegion(0, bad, 0), 0);
    EXPECT_EQ(IntersectCurvCurv(seg, bad, reinterpret_cast<double*>(buffer), 2), 0);
  }
  EXPECT_EQ(doc->revision, revision);
  EXPECT_EQ(TopLevel(), 2u);  // the sheet view and the segment
}

TEST_F(Api, RecordsAreCheckedAgainstTheirSize) {
  std::int32_t seg = LineSeg(0, 0, 1, 0, kStyleMain);
  SegmentRecord s{};
  EXPECT_EQ(GetObjParam(seg, &s, sizeof s - 1, kObjectSegment), 0);
  EXPECT_EQ(GetObjParam(seg, &s, sizeof s, kObjectCircle), 0);  // wrong kind
  ASSERT_EQ(GetObjParam(seg, &s, sizeof s, kObjectSegment), 36);
  EXPECT_EQ(+s.X2, 1);
  LinearDimensionRecord dim{};
  dim.X2 = 10;
  EXPECT_EQ(LinDimension(&dim, 89), 0);
  EXPECT_EQ(LinDimension(&dim, 91), 0);
  EXPECT_NE(LinDimension(&dim, 90), 0);
  AngularDimensionRecord ang{};
  ang.X1 = 1;
  ang.Y2 = 1;
  ang.Radius = 3;
  EXPECT_EQ(AngDimension(&ang, 90), 0);
  EXPECT_NE(AngDimension(&ang, 116), 0);
  SheetRecord sheet{};
  EXPECT_EQ(GetObjParam(doc->ref(), &sheet, 775, kParamSheet), 0);
  ASSERT_EQ(GetObjParam(doc->ref(), &sheet, 788, kParamSheet), 788);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&sheet);
  EXPECT_EQ(bytes[772], kFormatA3);
  EXPECT_EQ(bytes[774], kLandscape);
  EXPECT_EQ(+sheet.Width, 420);
  char big[200] = {};
  std::int32_t array = CreateArray(kArrayText);
  EXPECT_EQ(AddArrayItem(array, big, 131), 0);
  EXPECT_EQ(AddArrayItem(array, big, 130), 1);
  std::int32_t rects = CreateArray(kArrayRectangles);
  EXPECT_EQ(AddArrayItem(rects, big, 31), 0);
  EXPECT_EQ(AddArrayItem(rects, big, 32), 1);
}

TEST_F(Api, NewDocumentRecordIsKept) {
  NewDocumentRecord r{};
  std::strcpy(r.Comment, "\xcb\xce\xd0\xc0\xcd\xd2");
  r.Sheets = 1;
  r.Kind = 1;
  r.Format = kFormatA4;
  r.Frame = 1;
  r.Orientation = kPortrait;
  std::int32_t ref = PascalCreateDocument(&r);
  ASSERT_NE(ref, 0);
  EXPECT_EQ(tvGetCurrentDocument(kDocumentDrawing), ref);
  EXPECT_EQ(tvGetCurrentDocument(kDocumentPart), 0);
  SheetRecord sheet{};
  ASSERT_EQ(GetObjParam(ref, &sheet, sizeof sheet, kParamSheet), 788);
  EXPECT_STREQ(sheet.Document.Comment, "\xcb\xce\xd0\xc0\xcd\xd2");
  EXPECT_EQ(+sheet.Width, 210);
  EXPECT_EQ(+sheet.Height, 297);
}

TEST_F(Api, ViewsTransformActivateAndIterate) {
  ViewRecord v{};
  v.X = 100;
  v.Y = 50;
  v.Scale = 2;
  std::int32_t view = CreateSheetView(&v, 0);
  ASSERT_NE(view, 0);
  std::int32_t state = kViewActive;
  EXPECT_EQ(SetObjParam(view, &state, 4, kObjectView), 4);
  std::int32_t seg = LineSeg(0, 0, 10, 0, kStyleMain);
  Box b = doc->Bounds(seg);
  EXPECT_DOUBLE_EQ(b.x1, 100);
  EXPECT_DOUBLE_EQ(b.x2, 120);  // scale 2
  // Exactly one view is active; the iterator finds it by its state.
  std::int32_t it = CreateIterator(kObjectView, 0);
  int views = 0, active = 0;
  for (std::int32_t r = MoveIterator(it, 'F'); r; r = MoveIterator(it, 'N')) {
    ViewRecord rec{};
    ASSERT_EQ(GetObjParam(r, &rec, sizeof rec, kObjectView), 166);
    ++views;
    if (+rec.State == kViewActive) {
      ++active;
      EXPECT_EQ(+rec.Scale, 2);
    }
  }
  EXPECT_EQ(views, 2);
  EXPECT_EQ(active, 1);
  // Deleting the view takes its objects along and the sheet view becomes active again.
  EXPECT_EQ(DeleteObj(view), 1);
  EXPECT_EQ(doc->Find(seg), nullptr);
  EXPECT_EQ(doc->ActiveView(), doc->SheetView());
  EXPECT_EQ(DeleteObj(doc->SheetView()), 0);
}

TEST_F(Api, GroupsNestAndCloseInOrder) {
  std::int32_t outer = NewGroup(0);
  std::int32_t a = LineSeg(0, 0, 1, 0, 1);
  std::int32_t inner = NewGroup(1);
  std::int32_t b = Circle(0, 0, 1, 1);
  EXPECT_EQ(EndObj(), 0);  // a group is closed with EndGroup only
  EXPECT_EQ(EndGroup(), inner);
  EXPECT_EQ(EndGroup(), outer);
  EXPECT_EQ(EndGroup(), 0);
  EXPECT_EQ(doc->Find(a)->container, outer);
  EXPECT_EQ(doc->Find(b)->container, inner);
  EXPECT_EQ(doc->Find(inner)->container, outer);
  // Moving the outer group moves everything inside.
  EXPECT_EQ(MoveObj(outer, 5, 1), 1);
  SegmentRecord s{};
  GetObjParam(a, &s, sizeof s, kObjectSegment);
  EXPECT_DOUBLE_EQ(s.X1, 5);
  EXPECT_DOUBLE_EQ(s.Y2, 1);
  CircleRecord c{};
  GetObjParam(b, &c, sizeof c, kObjectCircle);
  EXPECT_DOUBLE_EQ(c.Xc, 5);
  // A temporary group is stored, then dissolved: its members stay.
  EXPECT_EQ(StoreTmpGroup(outer), 0);  // not temporary
  EXPECT_EQ(StoreTmpGroup(inner), 1);
  EXPECT_EQ(ClearGroup(outer), 1);
  EXPECT_EQ(doc->Find(outer), nullptr);
  EXPECT_EQ(doc->Find(a)->container, doc->ref());
  EXPECT_EQ(doc->Find(inner)->container, doc->ref());
}

TEST_F(Api, RotationTurnsArcsAndPoints) {
  std::int32_t arc = ArcByAngle(10, 0, 2, 0, 90, 1, 1);
  EXPECT_EQ(RotateObj(arc, 0, 0, 90), 1);
  ArcRecord a{};
  GetObjParam(arc, &a, sizeof a, kObjectArc);
  EXPECT_NEAR(a.Xc, 0, 1e-12);
  EXPECT_NEAR(a.Yc, 10, 1e-12);
  EXPECT_NEAR(a.X1, 0, 1e-12);   // start point (12, 0) turned to (0, 12)
  EXPECT_NEAR(a.Y1, 12, 1e-12);
}

TEST_F(Api, MacroKeepsItsBlockByteForByte) {
  std::int32_t macro = Macro(0);
  EXPECT_EQ(EndObj(), macro);
  std::int32_t group = NewGroup(0);
  LineSeg(0, 0, 1, 1, 1);
  EndGroup();
  EXPECT_EQ(tvAddObjectToMacro(macro, group), 1);
  EXPECT_EQ(tvAddObjectToMacro(macro, group), 1);  // twice is once
  EXPECT_EQ(std::get<MacroData>(doc->Find(macro)->data).members.size(), 1u);
  EXPECT_EQ(tvAddObjectToMacro(macro, macro), 0);
  control::SetRunningLibrary(100);
  auto block = sample::Block(1480);
  EXPECT_EQ(SetMacroParam(macro, block.data(), 1480, 0, 0, -1), 1480);
  EXPECT_EQ(SetMacroParam(macro, block.data(), 0, 0, 0, -1), 0);
  std::vector<std::uint8_t> back(1480);
  EXPECT_EQ(GetMacroParam(macro, back.data(), 1480), 1480);
  EXPECT_EQ(back, block);
  MacroRecord m{};
  GetObjParam(macro, &m, sizeof m, kObjectMacro);
  EXPECT_EQ(+m.Library, 100);
  EXPECT_EQ(+m.BlockSize, 1480);
  // Outside edit mode there is no "macro being edited".
  EXPECT_EQ(EditMacroMode(), 0);
  EXPECT_EQ(GetMacroParam(0, back.data(), 1480), 0);
  ASSERT_TRUE(control::BeginEditMacro(macro));
  EXPECT_NE(EditMacroMode(), 0);
  std::fill(back.begin(), back.end(), 0);
  EXPECT_EQ(GetMacroParam(0, back.data(), 1480), 1480);
  EXPECT_EQ(back, block);
  EXPECT_EQ(GetMacroParam(0, back.data(), 100), 100);  // a short buffer gets what fits
  EXPECT_EQ(DeleteObj(macro), 0);                      // not while it is being edited
  control::EndEditMacro(false);
  EXPECT_EQ(EditMacroMode(), 0);
}

TEST_F(Api, EditingReplacesTheEditedMacroAndMovesItsSpecification) {
  std::int32_t old = Macro(0);
  EndObj();
  auto block = sample::Block();
  SetMacroParam(old, block.data(), 1480, 0, 0, -1);
  ASSERT_EQ(tvSpcObjectCreate("graphic.lyt", 1, 20, 0, 0, 0, 0), 1);
  tvSpcChangeValue(5, 1, "\xcf\xf0\xf3\xe6\xe8\xed\xe0", 8);
  tvSpcIncludeReference(old, 1);
  std::int32_t spc = tvSpcObjectEnd();
  ASSERT_NE(spc, 0);
  EXPECT_EQ(tvEditWindowSpcObject(spc), spc);

  ASSERT_TRUE(control::BeginEditMacro(old));
  EXPECT_EQ(tvGetSpcObjForGeom("graphic.lyt", 1, 0, 1, 1), spc);
  std::int32_t fresh = Macro(0);
  EndObj();
  SetMacroParam(fresh, block.data(), 1480, 0, 0, -1);
  EXPECT_EQ(control::EndEditMacro(true), fresh);
  EXPECT_EQ(doc->Find(old), nullptr);
  EXPECT_EQ(tvGetSpcObjForGeom("graphic.lyt", 1, fresh, 1, 1), spc);
}

TEST_F(Api, SpecificationCancelledInItsWindowIsNotKept) {
  std::int32_t macro = Macro(0);
  EndObj();
  tvSpcObjectCreate("graphic.lyt", 1, 20, 0, 0, 0, 0);
  tvSpcChangeValue(6, 1, "1", 8);
  tvSpcIncludeReference(macro, 1);
  std::int32_t spc = tvSpcObjectEnd();
  input.PushSpecificationAnswer(false);
  EXPECT_EQ(tvEditWindowSpcObject(spc), 0);
  EXPECT_EQ(doc->Find(spc), nullptr);
  // Re-opened and cancelled: the old values come back.
  tvSpcObjectCreate("graphic.lyt", 1, 20, 0, 0, 0, 0);
  tvSpcChangeValue(6, 1, "1", 8);
  spc = tvSpcObjectEnd();
  tvEditWindowSpcObject(spc);
  ASSERT_EQ(tvSpcObjectEdit(spc), 1);
  tvSpcChangeValue(6, 1, "7", 8);
  EXPECT_EQ(tvSpcObjectEnd(), spc);
  input.PushSpecificationAnswer(false);
  EXPECT_EQ(tvEditWindowSpcObject(spc), 0);
  EXPECT_EQ((std::get<SpecificationData>(doc->Find(spc)->data).values.at({6, 1}).text), "1");
}

TEST_F(Api, CursorAnswersFixedCancelledAndRepeat) {
  CursorRequest req{};
  req.Prompt = "\xd3\xea\xe0\xe6\xe8\xf2\xe5";  // "Укажите"
  PhantomRecord ph{};
  ph.Type = kPhantomGroup;
  ph.Scale = 1;
  double x = 0, y = 0, angle = 0;
  input.PushPoint(3, 4);
  input.PushRepeat();
  input.PushPlacement(1, 2, 30);
  EXPECT_EQ(IsEnableTaskAccess(), 1);
  EXPECT_EQ(Cursor(&req, &x, &y, &ph), -1);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(Cursor(&req, &x, &y, &ph), 1);
  EXPECT_EQ(Placement(&req, &x, &y, &angle, &ph), -1);
  EXPECT_EQ(angle, 30);
  EXPECT_EQ(+ph.Angle, 30);  // written back into the phantom as well
  EXPECT_EQ(Cursor(&req, &x, &y, nullptr), 0);  // the script is empty: cancelled
  ASSERT_EQ(input.requests.size(), 4u);
  EXPECT_EQ(input.requests[0].prompt, "Укажите");
  EXPECT_TRUE(input.requests[2].rotation);
  control::SetInputSource(nullptr);
  EXPECT_EQ(IsEnableTaskAccess(), 0);
  EXPECT_EQ(Cursor(&req, &x, &y, nullptr), 0);
}

TEST_F(Api, IntersectionsOfCurves) {
  std::int32_t seg = LineSeg(-10, 0, 10, 0, 1);
  std::int32_t circle = Circle(0, 0, 5, 1);
  std::int32_t upper = ArcByAngle(0, 0, 5, 0, 180, 1, 1);
  std::int32_t lower = ArcByAngle(0, 0, 5, 0, 180, -1, 1);
  std::int32_t far = LineSeg(20, -1, 20, 1, 1);
  double xy[8];
  EXPECT_EQ(IntersectCurvCurv(seg, circle, xy, 4), 2);
  EXPECT_EQ(IntersectCurvCurv(seg, far, xy, 4), 0);
  std::int32_t vertical = LineSeg(1, -10, 1, 10, 1);
  ASSERT_EQ(IntersectCurvCurv(vertical, upper, xy, 4), 1);
  EXPECT_GT(xy[1], 0);
  ASSERT_EQ(IntersectCurvCurv(vertical, lower, xy, 4), 1);
  EXPECT_LT(xy[1], 0);
  EXPECT_EQ(IntersectCurvCurv(vertical, circle, xy, 1), 1);  // no more than asked for
  double x = 0, y = 0;
  EXPECT_EQ(IntersectLinSLinS(0, 0, 1, 1, 0, 2, 1, 1, &x, &y), 1);  // lines, not segments
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1);
  EXPECT_EQ(IntersectLinSLinS(0, 0, 1, 0, 0, 1, 1, 1, &x, &y), 0);
  EXPECT_DOUBLE_EQ(Angle(0, 0, 1, -1), 315);
  EXPECT_DOUBLE_EQ(Angle(0, 0, -1, 0), 180);
}

TEST_F(Api, HatchTakesItsBoundaryAndNeedsOne) {
  std::int32_t h = Hatch(0, 45, 0.3, 0, 0, 0);
  ASSERT_NE(h, 0);
  EXPECT_EQ(Circle(0, 0, 1, 1), h);  // a curve drawn now is the boundary, not an object
  EXPECT_EQ(EndObj(), h);
  HatchRecord r{};
  GetObjParam(h, &r, sizeof r, kObjectHatch);
  EXPECT_EQ(+r.BoundaryCurves, 1);
  std::int32_t empty = Hatch(0, 45, 0.3, 0, 0, 0);
  EXPECT_EQ(EndObj(), 0);
  EXPECT_EQ(doc->Find(empty), nullptr);
  EXPECT_EQ(Hatch(0, 45, 0, 0, 0, 0), 0);  // step 0
}

TEST_F(Api, StampAndRequirements) {
  ASSERT_EQ(OpenStamp(), 1);
  EXPECT_EQ(OpenStamp(), 0);
  EXPECT_EQ(TextLine(kTextNewLine, 0, 0, "lost"), 0);  // no cell chosen
  ColumnNumber(6);
  TextLine(kTextNewLine, 0, 0, "1:1");
  ColumnNumber(6);
  TextLine(kTextNewLine, 0, 0, "2:1");  // a cell written again is replaced
  CloseStamp();
  ASSERT_EQ(doc->stamp().at(6).size(), 1u);
  EXPECT_EQ(doc->stamp().at(6)[0].text, "2:1");

  EXPECT_EQ(GetReferenceDocumentPart(kPartTechnicalDemand), 0);
  std::int32_t areas = CreateArray(kArrayRectangles);
  RectangleItem rect{230, 65, 410, 210};
  AddArrayItem(areas, &rect, sizeof rect);
  std::int32_t td = OpenTechnicalDemand(areas, 0);
  ASSERT_GT(td, 0);
  TextLine(kTextNewLine, 0, 0, "1. A");
  TextLine(kTextNewLine, 0, 0, "2. B");
  EXPECT_EQ(CloseTechnicalDemand(), td);
  EXPECT_EQ(GetReferenceDocumentPart(kPartTechnicalDemand), td);
  TechnicalDemandRecord t{};
  ASSERT_EQ(GetObjParam(td, &t, 8, kObjectTechnicalDemand), 8);
  EXPECT_EQ(+t.Lines, 2);
  EXPECT_EQ(DeleteObj(td), 1);
  EXPECT_EQ(GetReferenceDocumentPart(kPartTechnicalDemand), 0);
}

TEST_F(Api, ClearRegionRemovesATemporaryGroupOnly) {
  std::int32_t tmp = NewGroup(1);
  LineSeg(0, 0, 0, 1, 1);
  EXPECT_EQ(tvClearRegion(0, tmp, 0), 0);  // still open
  EndGroup();
  EXPECT_EQ(tvClearRegion(0, tmp, 0), 1);
  EXPECT_EQ(doc->Find(tmp), nullptr);
  std::int32_t keep = NewGroup(0);
  EndGroup();
  EXPECT_EQ(tvClearRegion(0, keep, 0), 1);
  EXPECT_NE(doc->Find(keep), nullptr);
}

TEST_F(Api, ZoomHistory) {
  EXPECT_EQ(tvZoom(0, 0, 100, 50), 1);
  EXPECT_EQ(tvZoom(0, 0, 0, 50), 0);  // empty window
  EXPECT_EQ(tvZoomPrevNextOrAll(2), 1);
  EXPECT_FALSE(doc->zoom.valid);
  EXPECT_EQ(tvZoomPrevNextOrAll(0), 1);
  EXPECT_DOUBLE_EQ(doc->zoom.x2, 100);
  EXPECT_EQ(tvZoomPrevNextOrAll(1), 1);
  EXPECT_FALSE(doc->zoom.valid);
  EXPECT_EQ(tvZoomPrevNextOrAll(7), 0);
}

TEST_F(Api, SampleDrawingPlacesOneMacroWithItsBlock) {
  input.PushRepeat();
  input.PushPoint(150, 120);
  std::int32_t macro = sample::DetailDrawing();
  ASSERT_NE(macro, 0);
  EXPECT_EQ(input.requests.size(), 2u);
  int macros = 0, temporaries = 0;
  for (const auto& [r, o] : doc->objects()) {
    if (o.type == kObjectMacro) ++macros;
    if (auto* g = std::get_if<GroupData>(&o.data); g && g->temporary) ++temporaries;
  }
  EXPECT_EQ(macros, 1);
  EXPECT_EQ(temporaries, 0);
  EXPECT_EQ(doc->Find(macro)->container, doc->ref());  // stored and the placement group dissolved
  std::vector<std::uint8_t> block(1480);
  EXPECT_EQ(GetMacroParam(macro, block.data(), 1480), 1480);
  EXPECT_EQ(block, sample::Block());
}

TEST_F(Api, SampleDrawingCancelledLeavesNoMacro) {
  input.PushCancel();
  EXPECT_EQ(sample::DetailDrawing(), 0);
  control::DiscardTemporaryGroups(doc->ref());
  for (const auto& [r, o] : doc->objects()) EXPECT_NE(o.type, kObjectMacro);
}

}  // namespace
