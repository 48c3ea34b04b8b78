// Verification input page: opening, the turn strips in their drop-downs with auto-repeat, the check on Next.
#include "DropDownEdit.h"
#include "PageTools.h"
#include "TfrVerify.h"
#include "TurnsStrip.h"
#include "page_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the verification page through its widgets and checks both what it shows and what it
// writes to the shared Input record. The fixture fills Input, a test may change it, and Open then
// builds the page from it, so changes to the starting record belong before Open. Tests then type
// into the edits or pick a strip cell, which goes back to its edit as text; ListParamSpringVerify
// checks the controls and copies them to Input. Arrow repeats run on a timer that the tests
// advance by hand.
constexpr int kStripCell = spr::wizard::TurnsStrip::kCellWidth;

using spr::Input;
using spr::wizard::TurnsStrip;

// Open is kept out of SetUp so that a test can alter the record first; page stays null until it
// runs.
class VerifyPageTest : public pages_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Input.SpringClass = 2;
    Input.SpringGrade = 1;
    Input.Clearance = 0.1;
    Input.TorqueM1 = 150;
    Input.WorkAngle = 180;
    Input.WorkTurns = 10;
    Input.EngineValue1408 = 0;
    Input.FigurePosition = 1;
    Input.OuterDiameter = 40;
    Input.WireDiameter = 2;
  }
  void Open() {
    page = new TfrVerify(host.place());
    host.Show(page);
    page->prVerifyShow(nullptr);
  }
  QStringList Cells(const TurnsStrip* strip) const {
    QStringList cells;
    for (int k = 0; k < 5; ++k) cells << strip->CellText(k);
    return cells;
  }
  pages_test::ShellHost host;
  TfrVerify* page = nullptr;
};

// A Clearance of 0.26 comes up as 0.050, not as stored. Opening also writes to Input:
// EngineValue960 must hold the torque before anything is typed.
TEST_F(VerifyPageTest, OpensWithTheRecord) {
  Input.WorkTurns = 8.5;
  Input.EngineValue1408 = -1.5;
  Input.Clearance = 0.26;
  Open();
  EXPECT_EQ(page->pedtNSPI->text(), QStringLiteral("8.500"));
  EXPECT_EQ(page->pedtDLNS->text(), QStringLiteral("-1.500"));
  EXPECT_EQ(page->EditClearance->text(), QStringLiteral("0.050"));
  EXPECT_EQ(page->EditF1->text(), QStringLiteral("150.000"));
  EXPECT_DOUBLE_EQ(Input.EngineValue960, 150);
  EXPECT_EQ(page->cmbAngleH->currentText(), QStringLiteral("180"));
  EXPECT_EQ(page->EditNs2->text(), QStringLiteral("0.000"));
  EXPECT_EQ(page->Label2->text(), QStringLiteral("Число рабочих\nвитков пружины"));
  EXPECT_EQ(page->Label7->text(), QStringLiteral("На сколько изменится\nчисло витков пружины (-/+)"));
  EXPECT_TRUE(page->EditL2->isEnabled());
}

TEST_F(VerifyPageTest, TurnsDropDownOffersTheStripAndAClickPicksACell) {
  Open();
  page->pedtNSPI->setText(QStringLiteral("10"));
  page->pedtNSPI->DropDownAction()->trigger();
  ASSERT_TRUE(page->pnlNSPI->isVisible());
  EXPECT_EQ(Cells(page->pnlNSPI).join('|'), QStringLiteral("  9.0|  9.5| 10.0| 10.5| 11.0"));
  EXPECT_EQ(page->pnlNSPI->Grid()->currentColumn(), 2);
  // The drop-down lines up with the right edge of the edit.
  EXPECT_EQ(page->pnlNSPI->geometry().right(), page->pedtNSPI->mapToGlobal(page->pedtNSPI->rect().topRight()).x());

  QWidget* cells = page->pnlNSPI->Grid()->viewport();
  // Four cell widths plus 4 pixels land just inside the cell with index 4, which reads 11.0.
  QTest::mouseMove(cells, QPoint(kStripCell * 4 + 4, 5));
  QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(kStripCell * 4 + 4, 5));
  EXPECT_EQ(page->pedtNSPI->text(), QStringLiteral(" 11.0"));
  EXPECT_FALSE(page->pnlNSPI->isVisible());
  EXPECT_TRUE(page->ScrollBarNs->hasFocus());
}

TEST_F(VerifyPageTest, HeldArrowsOfTheTurnsStripRepeat) {
  Open();
  // Cells are 0.5 apart below 20 and 1 apart above it, and an arrow moves the middle by five
  // cells. From 21 that is 20, 19.5, 19, 18.5, 18, so the strip shows 17 to 19.
  page->pedtNSPI->setText(QStringLiteral("21"));
  page->pedtNSPI->ShowPopup();
  QToolButton* left = page->pnlNSPI->findChild<QToolButton*>(QStringLiteral("ButtonLeftN"));
  ASSERT_NE(left, nullptr);
  QTest::mousePress(left, Qt::LeftButton);
  EXPECT_EQ(Cells(page->pnlNSPI).join('|'), QStringLiteral(" 17.0| 17.5| 18.0| 18.5| 19.0"));
  // The press itself has moved once; the first repeat after 300 ms takes 18 to 15.5, and the next,
  // 100 ms later, takes it to 13.
  LastTimer()->Advance(300);
  EXPECT_DOUBLE_EQ(page->pnlNSPI->Value(), 15.5);
  LastTimer()->Advance(100);
  EXPECT_DOUBLE_EQ(page->pnlNSPI->Value(), 13);
  QTest::mouseRelease(left, Qt::LeftButton);
  LastTimer()->Advance(500);
  EXPECT_DOUBLE_EQ(page->pnlNSPI->Value(), 13);

  page->pedtNSPI->HidePopup();
  // Crossing 20 upwards, five cells from 19.5 are 20, 21, 22, 23 and 24, so 24 becomes the middle.
  page->pedtNSPI->setText(QStringLiteral("19.5"));
  page->pedtNSPI->ShowPopup();
  QTest::mouseClick(page->pnlNSPI->findChild<QToolButton*>(QStringLiteral("ButtonRightN")), Qt::LeftButton);
  EXPECT_EQ(Cells(page->pnlNSPI).join('|'), QStringLiteral(" 22.0| 23.0| 24.0| 25.0| 26.0"));
  EXPECT_FALSE(LastTimer()->IsActive());
}

// At a bound the value leaves the middle: the strip stops with 1 in its first cell or 300 in its
// last.
TEST_F(VerifyPageTest, ArrowsAtTheBoundsAreDisabled) {
  Open();
  page->pedtNSPI->setText(QStringLiteral("1"));
  page->pedtNSPI->ShowPopup();
  EXPECT_FALSE(page->pnlNSPI->ButtonLeft()->isEnabled());
  EXPECT_EQ(page->pnlNSPI->CellText(0), QStringLiteral("  1.0"));
  page->pedtNSPI->HidePopup();
  page->pedtNSPI->setText(QStringLiteral("300"));
  page->pedtNSPI->ShowPopup();
  EXPECT_FALSE(page->pnlNSPI->ButtonRight()->isEnabled());
  EXPECT_EQ(page->pnlNSPI->CellText(4), QStringLiteral("300.0"));
}

TEST_F(VerifyPageTest, ChangeStripWorksOnTheTurnsShownNow) {
  Open();
  page->pedtDLNS->ShowPopup();
  EXPECT_EQ(Cells(page->pnlDLNS).join('|'), QStringLiteral(" -1.0| -0.5|  0.0|  0.5|  1.0"));
  page->pedtDLNS->HidePopup();

  // The engineer changes n first: the change strip follows n = 21.
  page->pedtNSPI->setText(QStringLiteral("21"));
  // Opening this strip first takes the typed n into Input. Its cells are turn values less n: 19.5,
  // 20, 21, 22 and 23 minus 21, hence the uneven steps.
  page->pedtDLNS->ShowPopup();
  EXPECT_DOUBLE_EQ(Input.WorkTurns, 21);
  EXPECT_EQ(Cells(page->pnlDLNS).join('|'), QStringLiteral(" -1.5| -1.0|  0.0|  1.0|  2.0"));
  QTest::mousePress(page->pnlDLNS->ButtonLeft(), Qt::LeftButton);  // t = 21 -> 18
  QTest::mouseRelease(page->pnlDLNS->ButtonLeft(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(page->pnlDLNS->Value(), -3);
  QWidget* cells = page->pnlDLNS->Grid()->viewport();
  QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(kStripCell * 2 + 3, 5));
  EXPECT_EQ(page->pedtDLNS->text(), QStringLiteral(" -3.0"));
  EXPECT_TRUE(page->ListParamSpringVerify());
  EXPECT_DOUBLE_EQ(Input.EngineValue1408, -3);
}

// The name becomes part of the generated test name, so it must be unique and free of blanks and
// punctuation.
struct TurnsCheckCase {
  const char* name;
  const char* turns;
  const char* change;
  bool passes;
};

class VerifyCheckTest : public VerifyPageTest, public ::testing::WithParamInterface<TurnsCheckCase> {};

TEST_P(VerifyCheckTest, TurnsAndChangeMustLeaveTurns) {
  Open();
  page->pedtNSPI->setText(QString::fromUtf8(GetParam().turns));
  page->pedtDLNS->setText(QString::fromUtf8(GetParam().change));
  EXPECT_EQ(page->ListParamSpringVerify(), GetParam().passes);
  // 5 - 5 leaves no turns and is refused with exactly one message; 5 - 4.5 leaves 0.5 and passes
  // silently.
  EXPECT_EQ(messages_.shown.size(), GetParam().passes ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, VerifyCheckTest,
                         ::testing::Values(TurnsCheckCase{"SumZero", "5", "-5", false},
                                           TurnsCheckCase{"SumHalf", "5", "-4.5", true},
                                           TurnsCheckCase{"CommaChange", "5", "-4,5", true},
                                           TurnsCheckCase{"Empty", "", "", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(VerifyPageTest, NextCopiesTheControlsAndTheTorqueCopy) {
  Open();
  page->EditF1->setText(QStringLiteral("75.5"));
  page->cmbAngleH->setCurrentIndex(0);
  page->ScrollBarNs->setValue(3);
  ASSERT_TRUE(page->ListParamSpringVerify());
  EXPECT_DOUBLE_EQ(Input.TorqueM1, 75.5);
  // This second copy of the torque has held 150 since Open and must follow the edit.
  EXPECT_DOUBLE_EQ(Input.EngineValue960, 75.5);
  EXPECT_DOUBLE_EQ(Input.WorkAngle, 45);
  EXPECT_EQ(Input.AngleIndex, 0);
  EXPECT_DOUBLE_EQ(Input.AddTurns, 0.5);
  EXPECT_EQ(Input.FigurePosition, 3);
  EXPECT_DOUBLE_EQ(Input.WorkTurns, 10);

  // Index -1 means no angle is selected, which alone must make the check fail.
  page->cmbAngleH->setCurrentIndex(-1);
  EXPECT_FALSE(page->ListParamSpringVerify());
}

TEST_F(VerifyPageTest, LooksRightInThePageArea) {
  WriteFigureStrip();
  Open();
  SaveShot(host.master(), QStringLiteral("verify"));
  for (QLabel* label : page->findChildren<QLabel*>()) {
    if (label->objectName() == QLatin1String("ImageNs")) continue;
    pages_test::ExpectTextWhole(label);
    // mapTo gives the label's corner in page coordinates, so labels nested in other widgets are
    // measured correctly too.
    EXPECT_TRUE(page->rect().contains(QRect(label->mapTo(page, QPoint(0, 0)), label->size())))
        << label->objectName().toStdString();
  }
  page->pedtNSPI->ShowPopup();
  SaveShot(page->pnlNSPI, QStringLiteral("verify_strip"));
}

}  // namespace
