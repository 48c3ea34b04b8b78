// Design input page: opening from Input, the clearance edit, the end figure and the check on Next.
#include "EndFigurePanel.h"
#include "PageTools.h"
#include "TfrProjekt.h"
#include "page_fixture.h"
#include "russian_locale.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace {

using spr::Input;

const char* const kCheckMessage =
    "Не задан или не корректно введен\r\nодин из необходимых параметров для расчета.\r\n"
    "Проверьте правильность ввода исходных данных.";

class ProjektPageTest : public pages_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Input.SpringClass = 1;
    Input.SpringGrade = 1;
    Input.Clearance = 0.1;
    Input.TorqueM1 = 100;
    Input.TorqueM2 = 250.5;
    Input.WorkAngle = 90;
    Input.Endurance = 300000;
    Input.FigureIndex = 1;
    Input.FigurePosition = 2;
  }
  TfrProjekt* Open() {
    page = new TfrProjekt(host.place());
    host.Show(page);
    page->prProjektShow(nullptr);
    return page;
  }
  template <class T>
  T* Child(const char* name) const {
    T* child = page->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  pages_test::ShellHost host;
  TfrProjekt* page = nullptr;
};

TEST_F(ProjektPageTest, OpensWithTheRecordAndCorrectsTheClearance) {
  Input.Clearance = 0.3;
  Open();
  EXPECT_EQ(Child<QLineEdit>("EditClearance")->text(), QStringLiteral("0.050"));
  EXPECT_DOUBLE_EQ(Input.Clearance, 0.05);
  EXPECT_EQ(Child<QLineEdit>("EditF1")->text(), QStringLiteral("100.000"));
  EXPECT_EQ(Child<QLineEdit>("EditF2")->text(), QStringLiteral("250.500"));
  EXPECT_EQ(Child<QLineEdit>("EditL2")->text(), QStringLiteral("300000"));
  EXPECT_EQ(Child<QComboBox>("cmbAngleH")->currentText(), QStringLiteral("90"));
  EXPECT_EQ(Child<QScrollBar>("ScrollBarNs")->value(), 2);
  EXPECT_EQ(Child<QLineEdit>("EditNs2")->text(), QStringLiteral("0.250"));
  EXPECT_TRUE(Child<QLineEdit>("EditNs2")->isReadOnly());
  EXPECT_EQ(Child<QLabel>("lblSplineVidSPR")->text(), QStringLiteral("Число дополнительных\nвитков"));
  EXPECT_EQ(Child<QLabel>("lblF1")->text(), QStringLiteral("Момент силы пружины при\nпредварительной деформации"));
  EXPECT_EQ(Child<QLabel>("lblDlinaSPR1")->text(), QStringLiteral("циклов"));
  QStringList angles;
  for (int k = 0; k < Child<QComboBox>("cmbAngleH")->count(); ++k) angles << page->cmbAngleH->itemText(k);
  EXPECT_EQ(angles.join(','), QStringLiteral("45,90,135,180,225,270,315,360"));
}

// A Russian desktop: the edits open with points, a typed comma becomes a point, Next reads every value.
TEST_F(ProjektPageTest, ARussianDesktopShowsAndReadsPoints) {
  const spring_test::RussianDesktop russian;
  if (!russian.ok()) GTEST_SKIP() << spring_test::kNoRussianLocale;
  Input.Clearance = 0.05;
  Input.Endurance = 12.5;
  Open();
  EXPECT_EQ(page->EditClearance->text(), QStringLiteral("0.050"));
  EXPECT_EQ(page->EditF2->text(), QStringLiteral("250.500"));
  EXPECT_EQ(page->EditL2->text(), QStringLiteral("13"));
  EXPECT_EQ(page->EditNs2->text(), QStringLiteral("0.250"));
  page->EditClearance->setFocus();
  page->EditClearance->selectAll();
  QTest::keyClicks(page->EditClearance, QStringLiteral("0,07"));
  EXPECT_EQ(page->EditClearance->text(), QStringLiteral("0.07"));
  ASSERT_TRUE(page->ListParamSpringProjekt());
  EXPECT_DOUBLE_EQ(Input.Clearance, 0.07);
  EXPECT_DOUBLE_EQ(Input.TorqueM2, 250.5);
  EXPECT_DOUBLE_EQ(Input.Endurance, 13);
}

// The largest torques the edits take (10 characters) come back whole and fit their edits; the decimals
// give way first.
TEST_F(ProjektPageTest, LongTorquesReopenWithinTheirEdits) {
  Input.TorqueM1 = 12345678.5;
  Input.TorqueM2 = 9999999999;
  Open();
  EXPECT_EQ(page->EditF1->text(), QStringLiteral("12345678.5"));
  EXPECT_EQ(page->EditF2->text(), QStringLiteral("9999999999"));
  for (QLineEdit* edit : {page->EditF1, page->EditF2}) {
    const QMargins margins = edit->textMargins();
    EXPECT_LT(edit->fontMetrics().horizontalAdvance(edit->text()),
              edit->contentsRect().width() - margins.left() - margins.right() - 4)
        << edit->objectName().toStdString();
  }
  ASSERT_TRUE(page->ListParamSpringProjekt());
  EXPECT_DOUBLE_EQ(Input.TorqueM2, 9999999999);
}

TEST_F(ProjektPageTest, ClearanceWithinLimitsStaysAndUnknownAngleSelectsNothing) {
  Input.Clearance = 0.2;
  Input.WorkAngle = 100;
  Open();
  EXPECT_EQ(page->EditClearance->text(), QStringLiteral("0.200"));
  EXPECT_EQ(page->cmbAngleH->currentIndex(), -1);
}

TEST_F(ProjektPageTest, ClearanceTypedOutsideItsLimitsTurnsRedAndKeepsTheLastValue) {
  Open();
  QLineEdit* edit = page->EditClearance;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("0,12"));
  EXPECT_EQ(edit->text(), QStringLiteral("0.12"));
  EXPECT_DOUBLE_EQ(Input.Clearance, 0.12);
  EXPECT_FALSE(spr::wizard::HasRedFont(edit));
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("0.3"));
  EXPECT_TRUE(spr::wizard::HasRedFont(edit));
  EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_DOUBLE_EQ(Input.Clearance, 0.12);

  // Leaving the edit gives the focus back to it; Next does not hand the red value on.
  page->EditF1->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_FALSE(page->ListParamSpringProjekt());
  EXPECT_DOUBLE_EQ(Input.Clearance, 0.12);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, std::string(kCheckMessage) + "\r\n\r\nОтносительный инерционный зазор: 0,05 … 0,25");
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_TRUE(spr::wizard::FieldMarkedFaulty(edit));
  // Its hint gives the limits before anything is typed.
  EXPECT_EQ(edit->toolTip(), QStringLiteral("Относительный инерционный зазор: 0,05 … 0,25"));
}

struct CheckCase {
  const char* name;
  const char* m1;
  const char* m2;
  int angleIndex;
  bool passes;
  const char* field;    // objectName of the field the message names
  const char* allowed;  // the end of the message: the field's caption and what it allows
};

class ProjektCheckTest : public ProjektPageTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ProjektCheckTest, NextChecksTheTorquesAndTheAngle) {
  Open();
  page->EditF1->setText(QString::fromUtf8(GetParam().m1));
  page->EditF2->setText(QString::fromUtf8(GetParam().m2));
  page->cmbAngleH->setCurrentIndex(GetParam().angleIndex);
  EXPECT_EQ(page->ListParamSpringProjekt(), GetParam().passes);
  if (GetParam().passes) {
    EXPECT_TRUE(messages_.shown.empty());
  } else {
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, std::string(kCheckMessage) + "\r\n\r\n" + GetParam().allowed);
    QWidget* field = page->findChild<QWidget*>(QString::fromLatin1(GetParam().field));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(spr::wizard::FieldMarkedFaulty(field));
    EXPECT_EQ(messages_.shown[0].icon, spr::MessageIcon::Exclamation);
    EXPECT_EQ(messages_.shown[0].caption, "TORVAL-SPRING");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjektCheckTest,
    ::testing::Values(
        CheckCase{"ZeroPreliminaryTorque", "0", "1000", 1, true, "", ""},
        CheckCase{"EmptyPreliminaryTorque", "", "1000", 1, true, "", ""},
        CheckCase{"EqualTorques", "500", "500", 1, false, "EditF2",
                  "Момент силы пружины при рабочей деформации: > 0, > 500,000 Нмм (M1)"},
        CheckCase{"WorkingBelowPreliminary", "500", "400.5", 1, false, "EditF2",
                  "Момент силы пружины при рабочей деформации: > 0, > 500,000 Нмм (M1)"},
        CheckCase{"NoWorkingTorque", "0", "", 1, false, "EditF2",
                  "Момент силы пружины при рабочей деформации: > 0, > 0,000 Нмм (M1)"},
        // The first field refused is named: the angle stands above the working torque.
        CheckCase{"NoAngle", "0", "1000", -1, false, "cmbAngleH", "Рабочий угол закручивания: > 0 градус"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ProjektPageTest, NextCopiesTheControlsIntoTheRecord) {
  Open();
  page->EditF1->setText(QStringLiteral("12,5"));
  page->EditF2->setText(QStringLiteral("80"));
  page->cmbAngleH->setCurrentIndex(7);
  page->EditL2->setText(QStringLiteral("500000"));
  page->ScrollBarNs->setValue(4);
  ASSERT_TRUE(page->ListParamSpringProjekt());
  EXPECT_DOUBLE_EQ(Input.TorqueM1, 12.5);
  EXPECT_DOUBLE_EQ(Input.TorqueM2, 80);
  EXPECT_DOUBLE_EQ(Input.WorkAngle, 360);
  EXPECT_EQ(Input.AngleIndex, 7);
  EXPECT_DOUBLE_EQ(Input.Endurance, 500000);
  EXPECT_EQ(Input.FigurePosition, 4);
  EXPECT_EQ(Input.FigureIndex, 3);
  EXPECT_DOUBLE_EQ(Input.FigureTurns, 0.75);
  EXPECT_DOUBLE_EQ(Input.AddTurns, 0.75);
  EXPECT_EQ(page->EditNs2->text(), QStringLiteral("0.750"));
}

TEST_F(ProjektPageTest, EnduranceBelongsToGradesOneAndThree) {
  Input.SpringGrade = 2;
  Input.Endurance = 300000;
  Open();
  EXPECT_FALSE(page->EditL2->isEnabled());
  EXPECT_FALSE(page->lblDlinaSPR->isEnabled());
  EXPECT_EQ(page->EditL2->text(), QStringLiteral("0"));
  ASSERT_TRUE(page->ListParamSpringProjekt());
  EXPECT_DOUBLE_EQ(Input.Endurance, 0);

  Input.SpringGrade = 3;
  Input.Endurance = 0;  // none given: the required 300000 cycles
  delete page;
  Open();
  EXPECT_TRUE(page->EditL2->isEnabled());
  EXPECT_EQ(page->EditL2->text(), QStringLiteral("300000"));
}

TEST_F(ProjektPageTest, FigurePicturesComeFromTheStrip) {
  WriteFigureStrip();
  Open();
  const QPixmap picture = page->pnlImage->Image()->pixmap();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(120, 125));
  const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(QColor(image.pixel(60, 60)), QColor(Qt::green));  // position 2 shows picture 1
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);                     // the background is transparent
  page->ScrollBarNs->setValue(4);
  EXPECT_EQ(QColor(page->pnlImage->Image()->pixmap().toImage().pixel(60, 60)), QColor(Qt::yellow));
  EXPECT_EQ(page->pnlImage->PictureCount(), 4);
}

TEST_F(ProjektPageTest, InstalledStripHoldsTheFourFigures) {
  QDir(folder_.path()).mkpath(QStringLiteral("Forms/Plus"));
  Install("Forms/Plus/spr_crs.bmp");
  Open();
  EXPECT_EQ(page->pnlImage->PictureCount(), 4);
  for (int position = 1; position <= 4; ++position) {
    page->ScrollBarNs->setValue(position);
    const QImage picture = page->pnlImage->Image()->pixmap().toImage();
    EXPECT_EQ(picture.size(), QSize(120, 125)) << position;
  }
  page->ScrollBarNs->setValue(3);
  SaveShot(host.master(), QStringLiteral("projekt_installed"));
}

TEST_F(ProjektPageTest, MissingPicturesLeaveTheAreaEmptyWithoutAMessage) {
  Open();
  EXPECT_TRUE(page->pnlImage->Image()->pixmap().isNull());
  page->ScrollBarNs->setValue(3);
  EXPECT_EQ(page->EditNs2->text(), QStringLiteral("0.500"));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ProjektPageTest, ShellHidesTheScrollBarAfterTheCalculation) {
  Open();
  page->HideFigureScrollBar();
  EXPECT_TRUE(page->ScrollBarNs->isHidden());
}

TEST_F(ProjektPageTest, LooksRightInThePageArea) {
  WriteFigureStrip();
  Open();
  SaveShot(host.master(), QStringLiteral("projekt"));
  for (QLabel* label : page->findChildren<QLabel*>()) {
    if (label->objectName() == QLatin1String("ImageNs")) continue;
    pages_test::ExpectTextWhole(label);
    EXPECT_TRUE(page->rect().contains(QRect(label->mapTo(page, QPoint(0, 0)), label->size())))
        << label->objectName().toStdString();
  }
}

}  // namespace
