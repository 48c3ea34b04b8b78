// The preview and final builds of the detail and assembly drawings in the host, placed with a scripted
// cursor: what each leaves in the document.
#include "drawing_fixture.h"

#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawOptions.h"
#include "DrawSpring.h"
#include "SheetLayout.h"
#include "DrawingState.h"
#include "SpringBody.h"
#include "host_control.h"
#include "message_service.h"
#include "text_functions.h"
#include "tvAPI2D5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>

using namespace drawing_test;
namespace sd = spr::drawing;

namespace {

// A coordinate to a tenth of a micrometre, written with a point whatever the locale.
std::string F(double x) { return spr::FixedTextPoint(0, 4, x); }

class DrawSpringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = &FreshDrawing();
    tvhost::control::SetInputSource(&input);
    spr::SetMessageService(&messages);
    spring = Spring(20, 2, 10, 3, 40);
    spring.TurnsFraction = 0.5;
    sd::LibraryDrawing().flags.PreviewEnabled = true;
  }
  void TearDown() override {
    tvhost::control::SetInputSource(nullptr);
    spr::SetMessageService(nullptr);
  }
  int Count(std::int32_t type) const {
    int n = 0;
    for (const auto& [ref, o] : doc->objects())
      if (o.type == type) ++n;
    return n;
  }
  void Final() {
    sd::LibraryDrawing().flags.FinalBuild = true;
    sd::DrawSpring(sd::LibraryDrawing().Context(), sd::LibraryDrawing().options, spring, material);
    sd::LibraryDrawing().flags.FinalBuild = false;
  }
  tvhost::Document* doc = nullptr;
  tvhost::ScriptedInputSource input;
  spr::RecordingMessageService messages;
  spr::SpringResult spring{};
  spr::SpringMaterial material;
};

}  // namespace

TEST_F(DrawSpringTest, EachPreviewReplacesTheLastOnesGroupAndView) {
  sd::LibraryDrawing().options.NewDocument2D = 1;
  sd::DrawSpring(sd::LibraryDrawing().Context(), sd::LibraryDrawing().options, spring, material);
  const tvhost::Ref firstView = sd::LibraryDrawing().state.View, firstGroup = sd::LibraryDrawing().state.SpringGroup;
  ASSERT_NE(firstView, 0);
  ASSERT_NE(firstGroup, 0);
  sd::DrawSpring(sd::LibraryDrawing().Context(), sd::LibraryDrawing().options, spring, material);
  EXPECT_EQ(doc->Find(firstView), nullptr);
  EXPECT_EQ(doc->Find(firstGroup), nullptr);
  EXPECT_EQ(Count(tvhost::kObjectView), 2);  // the sheet view and the spring's
  EXPECT_EQ(Count(tvhost::kObjectGroup), 1);
  // The view: where the sheet's layout puts the spring (inside the frame of the A3 sheet), scale 1, active.
  tvhost::ViewRecord v{};
  ASSERT_EQ(GetObjParam(sd::LibraryDrawing().state.View, &v, sizeof v, tvhost::kObjectView), 166);
  // Copies: the packed record's fields are not aligned for references.
  const std::int16_t state = v.State;
  const double x = v.X, y = v.Y, scale = v.Scale;
  const std::uint32_t colour = v.Colour;
  EXPECT_EQ(state, tvhost::kViewActive);
  ASSERT_TRUE(sd::LibraryDrawing().layout.fits);
  EXPECT_DOUBLE_EQ(x, sd::LibraryDrawing().layout.viewX);
  EXPECT_DOUBLE_EQ(y, sd::LibraryDrawing().layout.viewY);
  EXPECT_GT(x, 20);
  EXPECT_LT(x, 415);
  EXPECT_GT(y, 5);
  EXPECT_LT(y, 292);
  EXPECT_DOUBLE_EQ(scale, 1);
  EXPECT_EQ(colour, 0x0A140Au);
}

// A build reads and leaves everything in the context it is handed: the library's session stays as it was,
// and the same spring from another session draws the same.
TEST_F(DrawSpringTest, ABuildDrawsWithTheContextItIsHanded) {
  sd::LibraryDrawing() = {};
  sd::DrawingSession own;
  own.flags.PreviewEnabled = true;
  own.flags.HookSideLeft = 1;  // family A on the left: a leg the library's session would not draw
  own.options.NewDocument2D = 1;
  own.options.HookTypeLeft = 2;
  sd::DrawSpring(own.Context(), own.options, spring, material);
  ASSERT_NE(own.state.View, 0);
  ASSERT_NE(own.state.SpringGroup, 0);
  EXPECT_TRUE(own.layout.fits);
  EXPECT_FALSE(own.body.hookDimensions.empty());
  EXPECT_EQ(sd::LibraryDrawing().state.View, 0);
  EXPECT_EQ(sd::LibraryDrawing().state.SpringGroup, 0);
  EXPECT_EQ(sd::LibraryDrawing().body.spring.WireDiameter, 0);
  const std::vector<std::string> ownDrawing = Normalised(*doc);

  doc = &FreshDrawing();
  sd::DrawingSession again;
  again.flags = own.flags;
  again.options = own.options;
  sd::DrawSpring(again.Context(), again.options, spring, material);
  EXPECT_EQ(Normalised(*doc), ownDrawing);
}

TEST_F(DrawSpringTest, PreviewSwitchedOffStillMakesTheViewWithAnEmptyGroup) {
  sd::LibraryDrawing().options.NewDocument2D = 1;
  sd::LibraryDrawing().flags.PreviewEnabled = false;
  sd::DrawSpring(sd::LibraryDrawing().Context(), sd::LibraryDrawing().options, spring, material);
  EXPECT_NE(sd::LibraryDrawing().state.View, 0);
  EXPECT_TRUE(CurvesOf(*doc, sd::LibraryDrawing().state.SpringGroup).empty());
}

TEST_F(DrawSpringTest, CurrentScaleMakesNoViewAndReadsTheActiveOne) {
  tvhost::ViewRecord v{};
  v.State = 0;
  v.Scale = 2.5;
  v.X = 100;
  v.Y = 100;
  const tvhost::Ref view = CreateSheetView(&v, 0);
  std::int32_t active = tvhost::kViewActive;
  SetObjParam(view, &active, 4, tvhost::kObjectView);
  sd::LibraryDrawing().options.NewDocument2D = 1;
  sd::LibraryDrawing().options.ScaleIndex = 25;
  sd::LibraryDrawing().options.ScaleNumerator = 4;
  sd::LibraryDrawing().options.ScaleDenominator = 1;
  sd::DrawSpring(sd::LibraryDrawing().Context(), sd::LibraryDrawing().options, spring, material);
  EXPECT_EQ(sd::LibraryDrawing().state.View, 0);
  EXPECT_EQ(Count(tvhost::kObjectView), 2);
  EXPECT_DOUBLE_EQ(sd::LibraryDrawing().options.ScaleFactor, 2.5);
  EXPECT_EQ(doc->Find(sd::LibraryDrawing().state.SpringGroup)->view, view);
}

TEST_F(DrawSpringTest, FinalDetailBuildIsPlacedWithItsDimensionsAndBlock) {
  sd::LibraryDrawing().options.NewDocument2D = 1;
  sd::LibraryDrawing().options.GeometryAccuracy = 2;
  input.PushRepeat();
  input.PushPoint(15, -5);
  Final();
  ASSERT_EQ(input.requests.size(), 2u);
  EXPECT_TRUE(input.requests[0].hasPhantom);
  EXPECT_FALSE(input.requests[0].rotation);
  EXPECT_EQ(input.requests[0].prompt, "Укажите точку привязки пружины");
  EXPECT_EQ(Count(tvhost::kObjectMacro), 1);
  EXPECT_EQ(Count(tvhost::kObjectLinearDimension), 4 + 2 * 2);  // the view's four, each hook's radius and leg
  EXPECT_EQ(Count(tvhost::kObjectAngularDimension), 1);  // the hook scheme's angle (f = 0.5)
  // No temporary group is left, and the macro holds the spring group with the parameter block.
  tvhost::Ref macro = 0;
  for (tvhost::Ref m : doc->members())
    if (doc->Find(m)->type == tvhost::kObjectMacro) macro = m;
  ASSERT_NE(macro, 0);
  const auto& data = std::get<tvhost::MacroData>(doc->Find(macro)->data);
  ASSERT_EQ(data.block.size(), 1480u);
  spr::MacroBlock block{};
  std::memcpy(&block, data.block.data(), sizeof block);
  EXPECT_EQ(block.Spring.OuterDiameter, 20);
  EXPECT_EQ(block.Spring.TurnsFraction, 0.5);
  for (const auto& [ref, o] : doc->objects()) {
    if (o.type == tvhost::kObjectGroup) {
      EXPECT_FALSE(std::get<tvhost::GroupData>(o.data).temporary);
    }
  }
  // The left end group's top arc is where the build put it: the view origin moved by the fixed point.
  const std::vector<Piece> curves = CurvesOf(*doc, macro);
  const bool moved = std::any_of(curves.begin(), curves.end(), [](const Piece& p) {
    return p.curve.kind == tvhost::Curve::Kind::Circle && std::fabs(p.curve.xc - (15 - 1)) < 1e-9 &&
           std::fabs(p.curve.yc - (-5 + 9)) < 1e-9;
  });
  EXPECT_TRUE(moved);
  EXPECT_EQ(sd::LibraryDrawing().state.SpringGroup, 0);
  EXPECT_EQ(sd::LibraryDrawing().state.View, 0);
}

TEST_F(DrawSpringTest, DimensionsOfTheDetailDrawingForEveryOrientation) {
  std::string text;
  for (int orientation = 0; orientation < 4; ++orientation) {
    doc = &FreshDrawing();
    tvhost::control::SetInputSource(&input);
    sd::LibraryDrawing().flags.PreviewEnabled = true;
    sd::LibraryDrawing().options.NewDocument2D = 1;
    sd::LibraryDrawing().options.GeometryAccuracy = 1;
    sd::LibraryDrawing().options.Orientation = static_cast<std::uint8_t>(orientation);
    input.PushPoint(0, 0);
    Final();
    text += "# orientation " + spr::IntText(orientation, 0) + "\n";
    for (const std::string& line : Normalised(*doc))
      if (line.rfind("lindim", 0) == 0) text += line + "\n";
  }
  EXPECT_TRUE(MatchesGolden("d20_dimensions.txt", text));
  // The diameter dimension states what it measures: D with the deviations of D, all with one decimal.
  EXPECT_NE(text.find("[20,0] [+0,8] [-0,8] [ ]"), std::string::npos) << text;
}

// Each hook states its bend radius (an "R" dimension) and the length of its leg, for every type of both
// families and on both sides; a leg of type 2 stands out of the drawing plane and has no length here.
TEST_F(DrawSpringTest, LegsDimensionedForEveryHookTypeOfBothFamilies) {
  for (int family = 0; family < 2; ++family)
    for (int type = 0; type < 6; ++type) {
      SCOPED_TRACE("family " + std::string(family == 0 ? "S" : "A") + " type " + spr::IntText(type, 0));
      doc = &FreshDrawing();
      tvhost::control::SetInputSource(&input);
      sd::LibraryDrawing().flags.PreviewEnabled = true;
      sd::LibraryDrawing().options.NewDocument2D = 1;
      sd::LibraryDrawing().options.HookTypeLeft = sd::LibraryDrawing().options.HookTypeRight = static_cast<std::uint8_t>(type);
      sd::LibraryDrawing().flags.HookSideLeft = static_cast<std::uint8_t>(family);       // 0 S, 1 A
      sd::LibraryDrawing().flags.HookSideRight = static_cast<std::uint8_t>(1 - family);  // 1 S, 0 A
      sd::LibraryDrawing().left = {2, 2, 90, 7, 4};
      sd::LibraryDrawing().right = {3, 2, 90, 9, 4};
      input.PushPoint(0, 0);
      Final();
      std::vector<std::string> radii, others;
      for (const std::string& line : Normalised(*doc)) {
        if (line.rfind("lindim kind 2 ", 0) == 0) radii.push_back(line.substr(line.find("items")));
        else if (line.rfind("lindim kind 0 flags 0 ", 0) == 0) others.push_back(line.substr(line.find("items")));
      }
      std::sort(radii.begin(), radii.end());
      std::sort(others.begin(), others.end());
      EXPECT_EQ(radii, (std::vector<std::string>{"items [2]", "items [3]"}));
      const std::vector<std::string> legs =
          type == 2 ? std::vector<std::string>{} : std::vector<std::string>{"items [7]", "items [9]"};
      EXPECT_EQ(others, legs);
    }
}

// A left-hand spring is the right-hand one mirrored across its axis: every curve of the placed spring, its
// hooks with it, and the legs' dimensions follow.
TEST_F(DrawSpringTest, LeftHandIsTheMirrorImageAcrossTheAxis) {
  // The curves of the placed spring as sorted lines, arcs counter-clockwise, y turned over when asked.
  const auto placed = [&](sd::CoilHand hand, bool mirror) {
    doc = &FreshDrawing();
    tvhost::control::SetInputSource(&input);
    sd::LibraryDrawing().flags.PreviewEnabled = true;
    sd::LibraryDrawing().options.NewDocument2D = 1;
    sd::LibraryDrawing().options.HookTypeLeft = 3;
    sd::LibraryDrawing().options.HookTypeRight = 4;
    sd::LibraryDrawing().flags.HookSideLeft = 1;
    sd::LibraryDrawing().options.Hand = static_cast<std::uint8_t>(hand);
    input.PushPoint(0, 0);
    Final();
    std::vector<std::string> lines;
    for (tvhost::Ref m : doc->members()) {
      if (doc->Find(m)->type != tvhost::kObjectMacro) continue;
      for (const Piece& p : CurvesOf(*doc, m)) {
        const double k = mirror ? -1 : 1;
        const tvhost::Curve& c = p.curve;
        std::string text;
        if (c.kind == tvhost::Curve::Kind::Segment) {
          // Ends in order, so that a segment drawn the other way round compares equal.
          double x1 = c.x1, y1 = k * c.y1, x2 = c.x2, y2 = k * c.y2;
          if (std::tie(x1, y1) > std::tie(x2, y2)) std::swap(x1, x2), std::swap(y1, y2);
          text = "seg " + F(x1) + " " + F(y1) + " " + F(x2) + " " + F(y2) + " " + spr::IntText(p.style, 0);
        } else {
          double start = 0, sweep = 360;
          if (c.kind == tvhost::Curve::Kind::Arc) c.CcwSweep(start, sweep);
          if (mirror) start = -start - sweep;
          start = std::fmod(std::fmod(start, 360.0) + 360.0, 360.0);
          text = "arc " + F(c.xc) + " " + F(k * c.yc) + " r" + F(c.r) + " " +
                 F(c.kind == tvhost::Curve::Kind::Arc ? start : 0.0) + "+" + F(sweep) + " " + spr::IntText(p.style, 0);
        }
        lines.push_back(text);
      }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  const std::vector<std::string> right = placed(sd::CoilHand::Right, true);
  std::vector<double> rightLegs;
  for (const sd::HookDimension& h : sd::LibraryDrawing().body.hookDimensions) rightLegs.push_back(h.p1.y);
  const std::vector<std::string> left = placed(sd::CoilHand::Left, false);
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(left, right);
  ASSERT_EQ(sd::LibraryDrawing().body.hookDimensions.size(), rightLegs.size());
  for (std::size_t i = 0; i < rightLegs.size(); ++i)
    EXPECT_NEAR(sd::LibraryDrawing().body.hookDimensions[i].p1.y, -rightLegs[i], 1e-9);
  sd::LibraryDrawing().options.Hand = 0;
}

TEST_F(DrawSpringTest, EscDuringPlacementKeepsNothing) {
  sd::LibraryDrawing().options.NewDocument2D = 1;
  input.PushCancel();
  Final();
  EXPECT_EQ(Count(tvhost::kObjectMacro), 0);
  EXPECT_EQ(Count(tvhost::kObjectLinearDimension), 0);
  EXPECT_EQ(Count(tvhost::kObjectGroup), 0);
}

TEST_F(DrawSpringTest, AssemblyIsTurnedAsPlacedWithTheGapOfTheOrientation) {
  struct Case {
    int orientation;
    double gap;  // A - (5 d + 3 c), A - (4 d + c), A - (6 d + c), A - (5 d + 3 c)
  };
  for (Case k : {Case{0, 21}, Case{1, 29}, Case{2, 25}, Case{3, 21}}) {
    EXPECT_DOUBLE_EQ(sd::AssemblyGap(sd::SizesOf(spring), k.orientation), k.gap) << k.orientation;
  }
  sd::LibraryDrawing().options.Kind = 1;
  sd::LibraryDrawing().options.NewDocumentAssembly = 1;
  sd::LibraryDrawing().options.Orientation = 1;
  sd::LibraryDrawing().options.DrawAxis = 0;
  input.PushPlacement(50, 60, 90);
  Final();
  ASSERT_EQ(input.requests.size(), 1u);
  EXPECT_TRUE(input.requests[0].rotation);
  EXPECT_EQ(Count(tvhost::kObjectMacro), 1);
  EXPECT_EQ(Count(tvhost::kObjectLinearDimension), 0);
  // The right end group's line (x1, -meanRadius)-(x1, meanRadius) with x1 = 29, turned by 90 degrees about the point.
  bool found = false;
  for (const Piece& p : AllCurves(*doc)) {
    const tvhost::Curve& c = p.curve;
    if (c.kind == tvhost::Curve::Kind::Segment && std::fabs(c.x1 - 59) < 1e-9 && std::fabs(c.x2 + 9 - 50) < 1e-9 &&
        std::fabs(c.y1 - 89) < 1e-9 && std::fabs(c.y2 - 89) < 1e-9)
      found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(sd::LibraryDrawing().state.SpringGroup, 0);
}
