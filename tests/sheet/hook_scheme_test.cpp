// The hook orientation scheme read back from the host: the end view, the two hook sections for every
// fractional part of the coil number and orientation, and the angle between them.
#include "HookScheme.h"
#include "sheet_fixture.h"

#include "host_records.h"
#include "scene.h"

#include <cmath>

using namespace tvhost;

namespace {

constexpr double kGap = 20;
// Centre of the scheme for the sample spring: G + 5 Lb + R + L + R1 + D of the right hook's defaults.
constexpr double kXs = 20 + 50 + 2.75 + 3.75 + 2.75 + 20;
constexpr double kRm = 9;

TEST_F(SheetTest, SchemeOfHalfTurnHooksOppositeEachOther) {
  spr::SpringResult spring = SampleSpring();
  spring.TurnsFraction = 0.5;
  spr::drawing::DrawHookScheme(spring, kGap, spr::drawing::HookParams{}, 2);
  ExpectGolden(Describe(), "scheme_half_turn.txt");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SheetTest, SchemeSectionsForEveryFractionAndOrientation) {
  // Quarter points of the first and second hook end: 0 bottom, 1 left, 2 top, 3 right.
  struct Row {
    double fraction;
    int positions[4][2];
  };
  const Row rows[] = {
      {0.0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0.25, {{3, 0}, {0, 1}, {1, 2}, {2, 3}}},
      {0.5, {{0, 2}, {1, 3}, {2, 0}, {3, 1}}},
      {0.75, {{0, 3}, {1, 0}, {2, 1}, {3, 2}}},
  };
  const Point quarter[4] = {{kXs, -kRm}, {kXs - kRm, 0}, {kXs, kRm}, {kXs + kRm, 0}};
  for (const Row& row : rows) {
    for (int o = 0; o < 4; ++o) {
      SCOPED_TRACE(testing::Message() << "fraction " << row.fraction << ", orientation " << o);
      control::Reset();
      doc = control::CreateDocument(DocumentKind::Drawing);
      spr::SpringResult spring = SampleSpring();
      spring.TurnsFraction = row.fraction;
      spr::drawing::DrawHookScheme(spring, kGap, spr::drawing::HookParams{}, o);
      // The hook sections are the wire-sized circles: the first solid, the second hidden.
      std::vector<std::pair<Point, std::int32_t>> sections;
      const AngularDimensionData* angle = nullptr;
      for (Ref r : doc->members()) {
        const Object* obj = doc->Find(r);
        if (const auto* c = std::get_if<Curve>(&obj->data); c && c->kind == Curve::Kind::Circle && c->r == 1)
          sections.push_back({{c->xc, c->yc}, obj->style});
        if (const auto* a = std::get_if<AngularDimensionData>(&obj->data)) angle = a;
      }
      const Point first = quarter[row.positions[o][0]], second = quarter[row.positions[o][1]];
      ASSERT_EQ(sections.size(), 2u);
      EXPECT_NEAR(sections[0].first.x, first.x, 1e-9);
      EXPECT_NEAR(sections[0].first.y, first.y, 1e-9);
      EXPECT_EQ(sections[0].second, kStyleMain);
      EXPECT_NEAR(sections[1].first.x, second.x, 1e-9);
      EXPECT_NEAR(sections[1].first.y, second.y, 1e-9);
      EXPECT_EQ(sections[1].second, kStyleHidden);
      const int quarters = static_cast<int>(row.fraction * 4);
      if (quarters == 0) {
        EXPECT_EQ(angle, nullptr);
        continue;
      }
      ASSERT_NE(angle, nullptr);
      // The angle the host measures between the hooks follows the fractional turn: a quarter or a half.
      const AngularDimensionRecord& rec = angle->record;
      const scene::AngularSpan span =
          scene::MeasuredSpan({rec.Xc, rec.Yc}, {rec.X1, rec.Y1}, {rec.X2, rec.Y2}, rec.Sense);
      EXPECT_NEAR(span.sweep, quarters == 2 ? 180.0 : 90.0, 1e-9);
      EXPECT_NEAR(rec.Radius, 20, 1e-12);
    }
  }
}

TEST_F(SheetTest, SchemeBetweenQuartersAndOutsideTheOrientations) {
  // A fraction off the quarters counts as the nearest one; an orientation outside 0..3 places no hooks.
  auto sections = [&](double fraction, int orientation) {
    control::Reset();
    doc = control::CreateDocument(DocumentKind::Drawing);
    spr::SpringResult spring = SampleSpring();
    spring.TurnsFraction = fraction;
    spr::drawing::DrawHookScheme(spring, kGap, spr::drawing::HookParams{}, orientation);
    return Describe();
  };
  const std::vector<std::string> nearly = sections(0.49, 1), half = sections(0.5, 1);
  EXPECT_EQ(nearly, half);
  EXPECT_EQ(sections(0.5, 4).size(), 5u);  // three circles and two axial lines
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SheetTest, SchemeFaultIsReported) {
  control::Reset();  // no document: the host refuses the first circle
  spr::drawing::DrawHookScheme(SampleSpring(), kGap, spr::drawing::HookParams{}, 0);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_NE(MessageTexts()[0].find("построения схемы расположения зацепов пружины."), std::string::npos);
}

}  // namespace
