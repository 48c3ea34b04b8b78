// Turn strips: the five cells and the arrow steps, and the auto-repeat of a held arrow button.
#include "TurnsStrip.h"
#include "TurnsStripRules.h"
#include "page_fixture.h"

#include <QFontMetrics>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <array>
#include <cmath>
#include <string>

using namespace spr::wizard;

namespace {

constexpr int kStripCell = spr::wizard::TurnsStrip::kCellWidth;

struct FillCase {
  const char* name;
  double c;
  std::array<double, 5> cells;
  bool left, right;
};

class TurnsStripFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(TurnsStripFillTest, CellsAndArrows) {
  const FillCase& test = GetParam();
  const StripCells cells = FillTurnsStrip(test.c);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(cells.values[k], test.cells[k]) << "cell " << k;
  EXPECT_EQ(cells.leftEnabled, test.left);
  EXPECT_EQ(cells.rightEnabled, test.right);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TurnsStripFillTest,
    ::testing::Values(FillCase{"Ten", 10, {9, 9.5, 10, 10.5, 11}, true, true},
                      FillCase{"Thirty", 30, {28, 29, 30, 31, 32}, true, true},
                      FillCase{"One", 1, {1, 1.5, 2, 2.5, 3}, false, true},
                      FillCase{"OneAndHalf", 1.5, {1, 1.5, 2, 2.5, 3}, false, true},
                      FillCase{"Twenty", 20, {19, 19.5, 20, 21, 22}, true, true},
                      FillCase{"TwentyOne", 21, {19.5, 20, 21, 22, 23}, true, true},
                      FillCase{"TwentyTwoHalfSteps", 22, {20, 21, 22, 23, 24}, true, true},
                      FillCase{"TwentyFive", 25, {23, 24, 25, 26, 27}, true, true},
                      FillCase{"AtUpperBound", 298, {296, 297, 298, 299, 300}, true, false},
                      FillCase{"ThreeHundred", 300, {296, 297, 298, 299, 300}, true, false},
                      // No rule covers 20 < c < 21: the value is snapped to whole turns first.
                      FillCase{"TwentyAndHalfAsTwentyOne", 20.5, {19.5, 20, 21, 22, 23}, true, true},
                      FillCase{"TwentyPointTwoAsTwenty", 20.2, {19, 19.5, 20, 21, 22}, true, true},
                      // A quarter turn left by the end figure stays in every cell.
                      FillCase{"QuarterAboveTwenty", 59.75, {57.75, 58.75, 59.75, 60.75, 61.75}, true, true},
                      FillCase{"QuarterBelowTwenty", 10.25, {9.25, 9.75, 10.25, 10.75, 11.25}, true, true},
                      FillCase{"QuarterAcrossTwenty", 19.75, {18.75, 19.25, 19.75, 20.25, 21.25}, true, true},
                      FillCase{"QuarterAtLowerBound", 2.25, {1.25, 1.75, 2.25, 2.75, 3.25}, false, true},
                      // ... and at the upper bound the strip still ends within 300 turns.
                      FillCase{"QuarterAtUpperBound", 298.25, {295.25, 296.25, 297.25, 298.25, 299.25}, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

struct StepCase {
  const char* name;
  double from;
  double down;
  double up;
};

class TurnsStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(TurnsStepTest, ArrowsStep) {
  EXPECT_DOUBLE_EQ(StepTurnsDown(GetParam().from), GetParam().down);
  EXPECT_DOUBLE_EQ(StepTurnsUp(GetParam().from), GetParam().up);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TurnsStepTest,
    ::testing::Values(StepCase{"Three", 3, 2, 5.5},            // decrease at 3 stops at 2
                      StepCase{"Eighteen", 18, 15.5, 21},      // 18 jumps to 21 upwards
                      StepCase{"TwentyOne", 21, 18, 26},       // 21 jumps to 18 downwards
                      StepCase{"TwentyTwo", 22, 18.5, 27},
                      StepCase{"TwentyFour", 24, 19.5, 29},
                      StepCase{"NineteenAndHalf", 19.5, 17, 24},
                      StepCase{"Thirty", 30, 25, 35},
                      StepCase{"UpperBound", 296, 291, 298},
                      StepCase{"LowerBound", 2, 2, 4.5},
                      // Values no rule matches stay: 23.5 downwards, 18.7 upwards.
                      StepCase{"TwentyThreeAndHalf", 23.5, 23.5, 28.5},
                      StepCase{"EighteenPointSeven", 18.7, 16.2, 18.7},
                      // Quarter turns step as the half turn below them and keep their quarter.
                      StepCase{"QuarterAboveTwenty", 59.75, 54.75, 64.75},
                      StepCase{"QuarterEighteen", 18.25, 15.75, 21.25},
                      StepCase{"QuarterTwentyOne", 21.25, 18.25, 26.25},
                      StepCase{"QuarterNearLowerBound", 4.75, 2.25, 7.25}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(StripDecimals, ShowWholeHalfAndQuarterTurnsExactly) {
  const std::pair<double, int> cases[] = {{10, 1}, {9.5, 1}, {59.75, 2}, {0.25, 2}, {8.3, 3}, {296.125, 3}};
  for (const auto& [value, decimals] : cases) EXPECT_EQ(StripDecimals(value), decimals) << value;
}

TEST(ChangeStrip, CellsAroundTheResultingTurns) {
  const StripCells around = FillChangeStrip(10, 0);
  const std::array<double, 5> expected{-1, -0.5, 0, 0.5, 1};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(around.values[k], expected[k]);
  EXPECT_TRUE(around.leftEnabled);

  const StripCells low = FillChangeStrip(5, -3);  // t = 2: first cell 2 - n
  EXPECT_DOUBLE_EQ(low.values[0], -3);
  EXPECT_FALSE(low.leftEnabled);

  const StripCells high = FillChangeStrip(10, 290);  // t = 300
  EXPECT_DOUBLE_EQ(high.values[0], 286);
  EXPECT_FALSE(high.rightEnabled);

  // n = 18: the step turns to 1 once n plus the previous value reaches 20.
  const StripCells whole = FillChangeStrip(18, 1.5);
  const std::array<double, 5> mixed{0.5, 1, 1.5, 2, 3};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(whole.values[k], mixed[k]);
}

TEST(ChangeStrip, StepsFollowTheResultingTurns) {
  EXPECT_DOUBLE_EQ(StepChangeDown(10, 11), 8);     // t = 21 -> 18
  EXPECT_DOUBLE_EQ(StepChangeUp(10, 9.5), 14);     // t = 19.5 -> 24
  EXPECT_DOUBLE_EQ(StepChangeDown(10, -7), -8);    // t = 3 -> 2
  EXPECT_DOUBLE_EQ(StepChangeUp(10, 285), 286);    // t = 295 -> bound 296
  EXPECT_DOUBLE_EQ(StepChangeUp(10.3, 7.7), 10.7);  // t = 18 (10.3 + 7.7) -> 21, despite rounding
}

class TurnsStripWidgetTest : public pages_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    strip = std::make_unique<TurnsStrip>("pnlNSPI", "ButtonLeft", "StringGridN", "ButtonRight", nullptr);
    strip->SetRules({FillTurnsStrip, StepTurnsDown, StepTurnsUp});
    strip->show();
  }
  std::unique_ptr<TurnsStrip> strip;
};

TEST_F(TurnsStripWidgetTest, OpensWithFormattedCellsAndMiddleSelected) {
  strip->Open(10);
  EXPECT_EQ(strip->CellText(0), QStringLiteral("  9.0"));
  EXPECT_EQ(strip->CellText(4), QStringLiteral(" 11.0"));
  EXPECT_EQ(strip->Grid()->currentColumn(), 2);
  EXPECT_EQ(strip->Grid()->rowHeight(0), 18);
  EXPECT_EQ(strip->ButtonLeft()->size(), QSize(20, 20));
}

TEST_F(TurnsStripWidgetTest, TheWidestQuarterTurnsFitTheirCells) {
  strip->Open(298.75);
  EXPECT_EQ(strip->CellText(0), QStringLiteral("295.25"));
  const QFontMetrics metrics(strip->Grid()->font());
  for (int column = 0; column < 5; ++column)  // the cell draws its text 1 pixel from the left, 2 from the right
    EXPECT_LE(metrics.horizontalAdvance(strip->CellText(column)) + 3, strip->Grid()->columnWidth(column) - 1)
        << strip->CellText(column).toStdString();
  SaveShot(strip.get(), QStringLiteral("turns_strip_widest"));
}

TEST_F(TurnsStripWidgetTest, HeldArrowRepeatsAtOnceAfter300ThenEvery100) {
  strip->Open(30);
  EXPECT_EQ(TimerCount(), 0u) << "the timer is created on first use";
  QTest::mousePress(strip->ButtonRight(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(strip->Value(), 35);  // at once
  ASSERT_NE(LastTimer(), nullptr);
  LastTimer()->Advance(299);
  EXPECT_DOUBLE_EQ(strip->Value(), 35);
  LastTimer()->Advance(1);
  EXPECT_DOUBLE_EQ(strip->Value(), 40);  // 300 ms
  LastTimer()->Advance(99);
  EXPECT_DOUBLE_EQ(strip->Value(), 40);
  LastTimer()->Advance(1);
  EXPECT_DOUBLE_EQ(strip->Value(), 45);  // 400 ms
  LastTimer()->Advance(200);
  EXPECT_DOUBLE_EQ(strip->Value(), 55);  // 500, 600 ms
  QTest::mouseRelease(strip->ButtonRight(), Qt::LeftButton);
  EXPECT_FALSE(LastTimer()->IsActive());
  EXPECT_EQ(strip->RepeatDirection(), TurnsStrip::Direction::None);
  LastTimer()->Advance(1000);
  EXPECT_DOUBLE_EQ(strip->Value(), 55);
  EXPECT_EQ(strip->CellText(2), QStringLiteral(" 55.0"));

  // A second press starts over with the first repeat 300 ms away, on the same timer.
  QTest::mousePress(strip->ButtonLeft(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(strip->Value(), 50);
  LastTimer()->Advance(299);
  EXPECT_DOUBLE_EQ(strip->Value(), 50);
  LastTimer()->Advance(1);
  EXPECT_DOUBLE_EQ(strip->Value(), 45);
  QTest::mouseRelease(strip->ButtonLeft(), Qt::LeftButton);
  EXPECT_EQ(TimerCount(), 1u);
}

TEST_F(TurnsStripWidgetTest, RepeatEndsWhenTheBoundDisablesTheArrow) {
  strip->Open(8);
  QTest::mousePress(strip->ButtonLeft(), Qt::LeftButton);  // 5.5
  LastTimer()->Advance(300);                               // 3
  EXPECT_TRUE(strip->ButtonLeft()->isEnabled());
  LastTimer()->Advance(100);  // 2: the arrow is disabled and gets no release any more
  EXPECT_DOUBLE_EQ(strip->Value(), 2);
  EXPECT_FALSE(strip->ButtonLeft()->isEnabled());
  EXPECT_FALSE(LastTimer()->IsActive());

  strip->Open(296);
  QTest::mousePress(strip->ButtonRight(), Qt::LeftButton);  // 298 at once: nothing left to repeat
  EXPECT_DOUBLE_EQ(strip->Value(), 298);
  EXPECT_FALSE(strip->ButtonRight()->isEnabled());
  EXPECT_FALSE(LastTimer()->IsActive());
}

TEST_F(TurnsStripWidgetTest, OnlyTheLeftMouseButtonSteps) {
  strip->Open(10);
  QTest::mousePress(strip->ButtonRight(), Qt::RightButton);
  EXPECT_DOUBLE_EQ(strip->Value(), 10);
  EXPECT_EQ(TimerCount(), 0u);
}

TEST_F(TurnsStripWidgetTest, PointerSelectsAndClickPicksTheCell) {
  strip->Open(10);
  QString picked;
  QObject::connect(strip.get(), &TurnsStrip::CellPicked, [&picked](const QString& text) { picked = text; });
  QWidget* cells = strip->Grid()->viewport();
  QTest::mouseMove(cells, QPoint(kStripCell * 3 + 5, 9));
  EXPECT_EQ(strip->Grid()->currentColumn(), 3);
  QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(kStripCell * 4 + 30, 9));
  EXPECT_EQ(picked, QStringLiteral(" 11.0"));
}

}  // namespace
