// User variant panel of the variants page: prefill, variant check, diameter list, turns strip, the three
// variants through the real engine, and the table and DesignVariants agreeing about every row.
#include "DropDownEdit.h"
#include "PageTools.h"
#include "TfrResulTable.h"
#include "TurnsStrip.h"
#include "UserVariantPanel.h"
#include "VariantsModel.h"
#include "data_file.h"
#include "engine_interface.h"
#include "page_fixture.h"
#include "text_functions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <vector>

namespace {

constexpr int kStripCell = spr::wizard::TurnsStrip::kCellWidth;

using spr::DesignVariants;
using pages_test::Variant;
using spr::Input;
using spr::wizard::UserVariantPanel;

class UserPanelTest : public pages_test::VariantsPageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Input.OuterDiameter = 20;
    Input.Clearance = 0.05;
    Input.TorqueM2 = 500;
    Input.WorkAngle = 90;
  }
  void Open() {
    VariantsPageTest::Open();
    panel = page->pnlUserData;
  }
  void SelectRow(int row) {
    const QRect cell = page->DBGridEh->visualRect(page->RxMDResult->index(row, 0));
    QTest::mouseClick(page->DBGridEh->viewport(), Qt::LeftButton, {}, cell.center());
  }
  void OpenPanel() { QTest::mouseClick(page->btnUser, Qt::LeftButton); }
  // Table rows and DesignVariants agree: row k shows element k.
  void ExpectTableMatchesVariants() const {
    for (int row = 0; row < page->RxMDResult->rowCount(); ++row) {
      const auto texts = spr::wizard::VariantsModel::RowOf(DesignVariants[row]);
      for (int field = 0; field < 5; ++field)
        EXPECT_EQ(page->RxMDResult->Field(row, field), texts[field]) << "row " << row;
    }
  }
  // The row lies whole inside the grid's viewport (the open panel lies over the grid's left part).
  bool RowInView(int row) const {
    const QRect cell = page->DBGridEh->visualRect(page->RxMDResult->index(row, 0));
    return cell.isValid() && page->DBGridEh->viewport()->rect().contains(cell);
  }
  UserVariantPanel* panel = nullptr;
};

TEST(GeneralEditText, WritesAPointWhateverTheDefaultLocale) {
  const QLocale before;
  for (const QLocale& locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale(QLocale::German),
                                QLocale(QLocale::Persian, QLocale::Iran)}) {
    QLocale::setDefault(locale);
    EXPECT_EQ(spr::wizard::GeneralEditText(1.25), QStringLiteral("1.25")) << locale.name().toStdString();
  }
  QLocale::setDefault(before);
}

TEST_F(UserPanelTest, AnArabicScriptLocaleStillFillsReadableNumbers) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
  DesignVariants[0] = Variant(1.4, 300, 95, 6.5, 12);
  Open();
  SelectRow(0);
  OpenPanel();
  QLocale::setDefault(before);
  EXPECT_EQ(panel->EditDpr->text(), QStringLiteral("1.4"));
  EXPECT_EQ(panel->EditNs->text(), QStringLiteral("6.5"));
  panel->CopyIntoInput();
  EXPECT_DOUBLE_EQ(Input.WireDiameter, 1.4);
  EXPECT_DOUBLE_EQ(Input.WorkTurns, 6.5);
}

TEST_F(UserPanelTest, OpensOnTheHighlightedRowAtVariantOne) {
  DesignVariants[0] = Variant(1.4, 300, 95, 6.5, 12);
  DesignVariants[1] = Variant(1.6, 400, 100, 7, 14);
  DesignVariants[2] = Variant(1.8, 512.25, 110.5, 8.5, 16);
  Open();
  SelectRow(2);
  panel->cmbVariantUser->setCurrentIndex(2);  // each opening starts again at variant I
  OpenPanel();
  ASSERT_TRUE(page->UserPanelVisible());
  EXPECT_EQ(spr::SelectedVariant, 2);
  EXPECT_EQ(panel->cmbVariantUser->currentIndex(), 0);
  EXPECT_EQ(panel->pclVariant->currentWidget(), panel->tstVar1);
  EXPECT_EQ(panel->EditDpr->text(), QStringLiteral("1.8"));
  EXPECT_EQ(panel->EditDpr1->text(), panel->EditDpr->text());
  EXPECT_EQ(panel->EditNs->text(), QStringLiteral("8.5"));
  EXPECT_EQ(panel->EditNs_->text(), panel->EditNs->text());
  EXPECT_EQ(panel->edtStep->text(), QStringLiteral("1.8"));  // the spring's pitch d + a, close wound
  EXPECT_EQ(panel->edtF3->text(), QStringLiteral("512,250"));
  EXPECT_EQ(panel->edtL3->text(), QStringLiteral("110,500"));
  EXPECT_DOUBLE_EQ(Input.WireDiameter, 1.8);
  EXPECT_DOUBLE_EQ(Input.WorkTurns, 8.5);
  EXPECT_TRUE(panel->ButtonApply->isEnabled());
  EXPECT_EQ(panel->lblF3->text(), QStringLiteral("Момент силы пружины при\nмаксимальной деформации, Нмм"));
  EXPECT_EQ(panel->lblS3->text(), QStringLiteral("Максимальный угол\nзакручивания пружины, градус"));
  EXPECT_EQ(panel->ButtonApply->toolTip(), QStringLiteral("Рассчитать пружину,\nне выходя из диалога"));
  // Inside the grid's panel, 5 pixels from its left and bottom edges.
  EXPECT_EQ(panel->x(), 5);
  EXPECT_EQ(panel->y() + panel->height(), page->pnlGrid->height() - 5);
  SaveShot(host.master(), QStringLiteral("user_panel"));
  for (QLabel* label : panel->findChildren<QLabel*>())
    if (label->isVisible()) pages_test::ExpectTextWhole(label);

  panel->cmbVariantUser->setCurrentIndex(2);
  SaveShot(host.master(), QStringLiteral("user_panel_3"));
  for (QLabel* label : panel->findChildren<QLabel*>())
    if (label->isVisible()) pages_test::ExpectTextWhole(label);

  QTest::mouseClick(page->btnUser, Qt::LeftButton);
  EXPECT_FALSE(page->UserPanelVisible());
}

struct VariantCheckCase {
  const char* name;
  int variant;
  const char* first;
  const char* second;
  const char* third;
  bool valid;
};

class VariantCheckTest : public UserPanelTest, public ::testing::WithParamInterface<VariantCheckCase> {};

// The buttons follow the fields as they are filled, without a change of variant.
TEST_P(VariantCheckTest, CalculateButtonsFollowTheVariant) {
  DesignVariants[0] = Variant(1.4, 300, 95, 6.5, 12);
  Open();
  OpenPanel();
  const VariantCheckCase& test = GetParam();
  panel->cmbVariantUser->setCurrentIndex(test.variant);
  const std::vector<QLineEdit*> fields = test.variant == 0   ? std::vector<QLineEdit*>{panel->EditDpr, panel->EditNs}
                                         : test.variant == 1 ? std::vector<QLineEdit*>{panel->edtStep, panel->EditNs_}
                                                             : std::vector<QLineEdit*>{panel->EditDpr1, panel->edtF3,
                                                                                       panel->edtL3};
  for (QLineEdit* field : fields) field->clear();
  EXPECT_FALSE(panel->ButtonApply->isEnabled());
  EXPECT_FALSE(panel->ButtonOK->isEnabled());
  const char* texts[] = {test.first, test.second, test.third};
  for (std::size_t k = 0; k < fields.size(); ++k) fields[k]->setText(QString::fromUtf8(texts[k]));
  EXPECT_EQ(panel->ButtonApply->isEnabled(), test.valid);
  EXPECT_EQ(panel->ButtonOK->isEnabled(), test.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VariantCheckTest,
    ::testing::Values(VariantCheckCase{"OneValid", 0, "1.2", "5", "", true},
                      VariantCheckCase{"OneThinWire", 0, "0.01", "5", "", false},
                      VariantCheckCase{"OneSingleTurn", 0, "1.2", "1", "", false},
                      VariantCheckCase{"TwoValid", 1, "1.5", "5", "", true},
                      VariantCheckCase{"TwoPitchEqualsClearance", 1, "0.05", "5", "", false},
                      VariantCheckCase{"TwoEmptyPitch", 1, "", "5", "", false},
                      VariantCheckCase{"ThreeValid", 2, "1.2", "600,5", "120", true},
                      VariantCheckCase{"ThreeTorqueNotAboveM2", 2, "1.2", "500", "120", false},
                      VariantCheckCase{"ThreeAngleNotAboveWorking", 2, "1.2", "600", "90", false}),
    [](const auto& test) { return std::string(test.param.name); });

class DiameterListTest : public UserPanelTest {
 protected:
  void SetUp() override {
    UserPanelTest::SetUp();
    Install("spces000.DBF");
    DesignVariants[0] = Variant(1.2, 300, 95, 6.5, 12);
  }
  QStringList Shown() const {
    QStringList cells;
    for (int row = 0; row < panel->StringGrid->rowCount(); ++row)
      for (int column = 0; column < panel->StringGrid->columnCount(); ++column)
        if (const QTableWidgetItem* item = panel->StringGrid->item(row, column); item && !item->text().isEmpty())
          cells << item->text();
    return cells;
  }
};

TEST_F(DiameterListTest, ListsStandardDiametersUpToAFifthOfTwoOuterDiameters) {
  Input.OuterDiameter = 10;
  Open();
  OpenPanel();
  panel->EditDpr->ShowPopup();
  ASSERT_TRUE(panel->pnlDpr->isVisible());
  const QStringList cells = Shown();
  ASSERT_FALSE(cells.isEmpty());
  EXPECT_EQ(cells.back(), QStringLiteral("  4.00"));  // 2.5 x 4 = 10 is not above D
  EXPECT_TRUE(cells.contains(QStringLiteral(" 0.800")));
  EXPECT_TRUE(cells.contains(QStringLiteral("  1.20")));
  const int rows = (static_cast<int>(cells.size()) + 9) / 10;
  EXPECT_EQ(panel->StringGrid->rowCount(), rows);  // the last, partly filled row is shown
  EXPECT_EQ(panel->pnlDpr->height(), 15 * rows + 5);
  // The field's diameter is pre-selected.
  EXPECT_EQ(panel->StringGrid->currentItem()->text(), QStringLiteral("  1.20"));

  Input.OuterDiameter = 40;
  panel->EditDpr->HidePopup();
  panel->EditDpr->ShowPopup();
  SaveShot(panel->pnlDpr, QStringLiteral("diameters"));
  EXPECT_TRUE(Shown().contains(QStringLiteral("  12.0")));
}

TEST_F(DiameterListTest, PickingACellFillsBothFieldsAndEmptyCellsPickNothing) {
  Input.OuterDiameter = 10;
  Open();
  OpenPanel();
  panel->EditDpr1->setText(QStringLiteral("3"));
  panel->EditDpr->ShowPopup();
  QWidget* cells = panel->StringGrid->viewport();
  QTest::mouseMove(cells, QPoint(36 * 2 + 5, 3));
  const QString chosen = panel->StringGrid->item(0, 2)->text().trimmed();
  QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(36 * 2 + 5, 3));
  EXPECT_FALSE(panel->pnlDpr->isVisible());
  EXPECT_EQ(panel->EditDpr->text(), QString::number(chosen.toDouble(), 'f', 3));
  EXPECT_EQ(panel->EditDpr1->text(), panel->EditDpr->text());
  EXPECT_DOUBLE_EQ(Input.WireDiameter, chosen.toDouble());
  EXPECT_TRUE(panel->cmbVariantUser->hasFocus());

  const int count = static_cast<int>(Shown().size());
  if (count % 10 != 0) {  // a cell behind the last diameter
    const QString before = panel->EditDpr->text();
    panel->EditDpr->ShowPopup();
    const int row = panel->StringGrid->rowCount() - 1;
    QTest::mouseClick(cells, Qt::LeftButton, {}, QPoint(36 * 9 + 5, row * 15 + 3));
    EXPECT_EQ(panel->EditDpr->text(), before);
  }
}

TEST_F(DiameterListTest, NonStandardDiametersAreRedFieldByField) {
  Open();
  OpenPanel();
  EXPECT_FALSE(spr::wizard::HasRedFont(panel->EditDpr));
  panel->EditDpr->setFocus();
  panel->EditDpr->selectAll();
  QTest::keyClicks(panel->EditDpr, QStringLiteral("1,23"));
  EXPECT_EQ(panel->EditDpr->text(), QStringLiteral("1.23"));
  EXPECT_TRUE(spr::wizard::HasRedFont(panel->EditDpr));
  EXPECT_EQ(panel->EditDpr->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_FALSE(spr::wizard::HasRedFont(panel->EditDpr1));  // still a standard 1.2
  EXPECT_DOUBLE_EQ(Input.WireDiameter, 1.23);  // the value is used all the same
  QTest::keyClick(panel->EditDpr, Qt::Key_Backspace);
  EXPECT_FALSE(spr::wizard::HasRedFont(panel->EditDpr));
}

TEST_F(DiameterListTest, WithoutOuterDiameterOrBaseTheListStaysClosed) {
  Open();
  OpenPanel();
  Input.OuterDiameter = 0;
  panel->EditDpr->ShowPopup();
  EXPECT_FALSE(panel->pnlDpr->isVisible());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "Не задан диаметр пружины.");
  EXPECT_EQ(messages_.shown[0].icon, spr::MessageIcon::Exclamation);

  Input.OuterDiameter = 20;
  QFile::remove(folder_.path() + QStringLiteral("/spces000.DBF"));
  panel->EditDpr1->ShowPopup();
  EXPECT_FALSE(panel->pnlDpr->isVisible());
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[1].text, "База SPCES000.DBF не доступна");
}

class CoilStripTest : public UserPanelTest {
 protected:
  void OpenStripAt(const char* turns) {
    panel->EditNs->setText(QString::fromUtf8(turns));
    panel->EditNs_->setText(QString::fromUtf8(turns));
    panel->EditNs->ShowPopup();
  }
  QString Cells() const {
    QStringList cells;
    for (int k = 0; k < 5; ++k) cells << panel->pnlNSPI->CellText(k);
    return cells.join('|');
  }
};

TEST_F(CoilStripTest, StepsAtTheJumpsAndTheBounds) {
  DesignVariants[0] = Variant(1.4, 300, 95, 6.5, 12);
  Open();
  OpenPanel();
  QToolButton* left = panel->pnlNSPI->findChild<QToolButton*>(QStringLiteral("ButtonLeft"));
  QToolButton* right = panel->pnlNSPI->findChild<QToolButton*>(QStringLiteral("ButtonRight"));
  ASSERT_TRUE(left && right);
  struct Step {
    const char* from;
    QToolButton* button;
    double to;
    bool leftEnabled, rightEnabled;
  };
  for (const Step& step : {Step{"18", right, 21, true, true}, Step{"21", left, 18, true, true},
                           Step{"3", left, 2, false, true}, Step{"296", right, 298, true, false}}) {
    OpenStripAt(step.from);
    QTest::mouseClick(step.button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(panel->pnlNSPI->Value(), step.to) << step.from;
    EXPECT_EQ(left->isEnabled(), step.leftEnabled) << step.from;
    EXPECT_EQ(right->isEnabled(), step.rightEnabled) << step.from;
    panel->EditNs->HidePopup();
  }
  OpenStripAt("20");
  EXPECT_EQ(Cells(), QStringLiteral(" 19.0| 19.5| 20.0| 21.0| 22.0"));
  panel->EditNs->HidePopup();
  OpenStripAt("20.5");  // a number of turns between 20 and 21 is put on the strip's whole turns
  EXPECT_EQ(Cells(), QStringLiteral(" 19.5| 20.0| 21.0| 22.0| 23.0"));
}

TEST_F(CoilStripTest, HeldButtonStepsAtOnceAfter300AndEvery100UntilRelease) {
  DesignVariants[0] = Variant(1.4, 300, 95, 6.5, 12);
  Open();
  OpenPanel();
  OpenStripAt("30");
  QTest::mousePress(panel->pnlNSPI->ButtonRight(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(panel->pnlNSPI->Value(), 35);
  LastTimer()->Advance(299);
  EXPECT_DOUBLE_EQ(panel->pnlNSPI->Value(), 35);
  LastTimer()->Advance(1);
  EXPECT_DOUBLE_EQ(panel->pnlNSPI->Value(), 40);
  LastTimer()->Advance(300);
  EXPECT_DOUBLE_EQ(panel->pnlNSPI->Value(), 55);
  QTest::mouseRelease(panel->pnlNSPI->ButtonRight(), Qt::LeftButton);
  LastTimer()->Advance(300);
  EXPECT_DOUBLE_EQ(panel->pnlNSPI->Value(), 55);
  EXPECT_EQ(panel->pnlNSPI->RepeatDirection(), spr::wizard::TurnsStrip::Direction::None);
}

TEST_F(CoilStripTest, TurnsComeFromTheStripOnlyAndFillBothFields) {
  DesignVariants[0] = Variant(1.4, 300, 95, 6.5, 12);
  Open();
  OpenPanel();
  const QString before = panel->EditNs->text();
  panel->EditNs->setFocus();
  QTest::keyClicks(panel->EditNs, QStringLiteral("abc7"));
  QTest::keyClick(panel->EditNs, Qt::Key_Backspace);
  pages_test::Paste(panel->EditNs, QStringLiteral("12"));
  EXPECT_EQ(panel->EditNs->text(), before);

  OpenStripAt("10");
  QTest::mouseClick(panel->pnlNSPI->Grid()->viewport(), Qt::LeftButton, {}, QPoint(kStripCell * 3 + 3, 4));
  EXPECT_EQ(panel->EditNs->text(), QStringLiteral(" 10.5"));
  EXPECT_EQ(panel->EditNs_->text(), QStringLiteral(" 10.5"));
  EXPECT_FALSE(panel->pnlNSPI->isVisible());
  EXPECT_TRUE(panel->cmbVariantUser->hasFocus());
}

TEST_F(CoilStripTest, AQuarterTurnOfTheRowIsShownCarriedAndCalculated) {
  DesignVariants[0] = Variant(1.4, 300, 95, 59.75, 12);
  Open();
  OpenPanel();
  ASSERT_DOUBLE_EQ(spr::ReadNumber(panel->EditNs->text().toStdString()), 59.75);
  panel->EditNs->ShowPopup();
  EXPECT_EQ(Cells(), QStringLiteral("57.75|58.75|59.75|60.75|61.75"));
  SaveShot(panel->pnlNSPI, QStringLiteral("turns_strip_quarter"));
  QTest::mouseClick(panel->pnlNSPI->Grid()->viewport(), Qt::LeftButton, {}, QPoint(kStripCell * 2 + 3, 4));
  EXPECT_EQ(panel->EditNs->text(), QStringLiteral("59.75"));
  EXPECT_EQ(panel->EditNs_->text(), QStringLiteral("59.75"));
  panel->CopyIntoInput();
  EXPECT_DOUBLE_EQ(Input.WorkTurns, 59.75);
  // The arrows keep the quarter too, also across the jumps at 20 turns.
  panel->EditNs->ShowPopup();
  QTest::mouseClick(panel->pnlNSPI->ButtonLeft(), Qt::LeftButton);
  EXPECT_EQ(Cells(), QStringLiteral("52.75|53.75|54.75|55.75|56.75"));
  panel->EditNs->HidePopup();
  OpenStripAt("18.25");
  QTest::mouseClick(panel->pnlNSPI->ButtonRight(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(panel->pnlNSPI->Value(), 21.25);
  QTest::mouseClick(panel->pnlNSPI->Grid()->viewport(), Qt::LeftButton, {}, QPoint(kStripCell * 4 + 3, 4));
  EXPECT_DOUBLE_EQ(spr::ReadNumber(panel->EditNs->text().toStdString()), 23.25);
}

TEST_F(UserPanelTest, EscAndGridClicksClosePanelAndDropDowns) {
  DesignVariants[0] = Variant(1.4, 300, 95, 6.5, 12);
  Open();
  OpenPanel();
  ASSERT_TRUE(page->acEcs->isEnabled());
  page->acEcs->trigger();
  EXPECT_FALSE(page->UserPanelVisible());
  EXPECT_FALSE(page->acEcs->isEnabled()) << "a closed panel leaves Esc to the wizard";

  OpenPanel();
  panel->EditNs->ShowPopup();
  ASSERT_TRUE(panel->pnlNSPI->isVisible());
  SelectRow(0);
  EXPECT_FALSE(page->UserPanelVisible());
  EXPECT_FALSE(panel->pnlNSPI->isVisible());
}

// --- the calculation through the engine ---

class UserCalculationTest : public UserPanelTest {
 protected:
  void SetUp() override {
    UserPanelTest::SetUp();
    Install("spr_crs.so");
    Install("spces000.DBF");
    ASSERT_TRUE(spr::fnNamPathR(SPRING_SOURCE_DIR "install/Base/spring.dat_brs", spr::DataFileMode::Defaults));
    Input.CalcKindCopy = spr::kCalcDesign;
    spr::SetTorsionKind();
    ASSERT_EQ(spr::fnCalcProjekt(), 0) << "the defaults make springs";
    Open();
    ASSERT_GT(page->RxMDResult->rowCount(), 0);
    rows = page->RxMDResult->rowCount();
    SelectRow(0);
    OpenPanel();
  }
  int rows = 0;
};

TEST_F(UserCalculationTest, VariantOneAppendsTheEnginesSpring) {
  panel->EditNs->setText(QStringLiteral("12"));
  panel->EditNs_->setText(QStringLiteral("12"));
  panel->pclVariantChange();
  ASSERT_TRUE(panel->ButtonApply->isEnabled());
  Input.KindCode = 0;  // the call itself names the spring kind
  QTest::mouseClick(panel->ButtonApply, Qt::LeftButton);
  ASSERT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
  ASSERT_EQ(page->RxMDResult->rowCount(), rows + 1);
  EXPECT_EQ(page->LastRow(), rows);
  EXPECT_EQ(page->CurrentRecordNumber(), rows + 1);
  QApplication::processEvents();
  EXPECT_TRUE(RowInView(rows)) << "the new row is scrolled into view";
  SaveShot(page, QStringLiteral("user_variant_added"));
  EXPECT_EQ(std::memcmp(&DesignVariants[rows], &spr::CurrentSpring, sizeof spr::CurrentSpring), 0);
  EXPECT_DOUBLE_EQ(spr::CurrentSpring.WireDiameter, DesignVariants[0].WireDiameter);
  EXPECT_NEAR(spr::CurrentSpring.Turns, 12, 0.5);
  EXPECT_TRUE(page->UserPanelVisible()) << "ButtonApply keeps the panel open";
  ExpectTableMatchesVariants();
}

TEST_F(UserCalculationTest, VariantTwoTakesThePitch) {
  panel->cmbVariantUser->setCurrentIndex(1);
  const double pitch = DesignVariants[0].WireDiameter + 0.5;
  panel->edtStep->setText(QString::number(pitch, 'f', 3));
  panel->cmbVariantUser->setCurrentIndex(0);
  panel->cmbVariantUser->setCurrentIndex(1);
  ASSERT_TRUE(panel->ButtonOK->isEnabled());
  QTest::mouseClick(panel->ButtonOK, Qt::LeftButton);
  ASSERT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
  EXPECT_DOUBLE_EQ(Input.EngineValue936, pitch);
  EXPECT_EQ(page->RxMDResult->rowCount(), rows + 1);
  EXPECT_FALSE(page->UserPanelVisible()) << "ButtonOK closes the panel";
  ExpectTableMatchesVariants();
}

TEST_F(UserCalculationTest, VariantThreeSendsItsOwnWireDiameter) {
  const spr::SpringResult first = DesignVariants[0];
  panel->EditDpr->setText(QStringLiteral("0.5"));  // variant I shows another diameter
  panel->EditDpr1->setText(QString::number(first.WireDiameter, 'f', 3));
  // The lightest spring is worked close to its limit: a slightly smaller M3 at the same rate stays inside it.
  panel->edtF3->setText(QString::number(first.TorqueM3 * 0.99, 'f', 3));
  panel->edtL3->setText(QString::number(first.TwistAngle3 * 0.99, 'f', 3));
  panel->cmbVariantUser->setCurrentIndex(2);
  ASSERT_TRUE(panel->ButtonApply->isEnabled());
  QTest::mouseClick(panel->ButtonApply, Qt::LeftButton);
  ASSERT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
  EXPECT_DOUBLE_EQ(Input.WireDiameter, first.WireDiameter);
  EXPECT_DOUBLE_EQ(spr::CurrentSpring.WireDiameter, first.WireDiameter);
  EXPECT_EQ(page->RxMDResult->rowCount(), rows + 1);
  ExpectTableMatchesVariants();
}

TEST_F(UserCalculationTest, NoSpringForTheInputsLeavesTheTableAlone) {
  panel->cmbVariantUser->setCurrentIndex(1);
  panel->edtStep->setText(QStringLiteral("0.1"));  // a pitch below the wire diameter
  panel->cmbVariantUser->setCurrentIndex(0);
  panel->cmbVariantUser->setCurrentIndex(1);
  ASSERT_TRUE(panel->ButtonApply->isEnabled());
  QTest::mouseClick(panel->ButtonApply, Qt::LeftButton);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "Внимание!\r\nНе удалось подобрать пружину\r\nс заданными параметрами");
  EXPECT_EQ(messages_.shown[0].icon, spr::MessageIcon::Exclamation);
  EXPECT_EQ(page->RxMDResult->rowCount(), rows);
  ExpectTableMatchesVariants();
}

TEST_F(UserCalculationTest, FieldsEmptiedAfterTheCheckDoNotReachTheEngine) {
  panel->EditDpr->clear();
  EXPECT_FALSE(panel->ButtonApply->isEnabled()) << "the buttons follow the fields";
  EXPECT_FALSE(panel->ButtonOK->isEnabled());
  // A request that comes all the same (a shortcut, say) is checked again and refused.
  spr::CurrentSpring = spr::SpringResult{};
  emit panel->ApplyRequested();
  EXPECT_FALSE(panel->ButtonApply->isEnabled());
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(spr::CurrentSpring.WireDiameter, 0.0);
  EXPECT_EQ(page->RxMDResult->rowCount(), rows);
}

TEST_F(UserCalculationTest, MissingEngineIsReportedAndChangesNothing) {
  QFile::remove(folder_.path() + QStringLiteral("/spr_crs.so"));
  spr::CurrentSpring = DesignVariants[0];  // whatever CurrentSpring holds is not a new variant
  QTest::mouseClick(panel->ButtonApply, Qt::LeftButton);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, spr::EngineFailureText(spr::kEngineNotLoaded));
  EXPECT_EQ(page->RxMDResult->rowCount(), rows);
}

TEST_F(UserCalculationTest, FullTableReplacesTheLastUserVariantAndSaysSo) {
  // The engine's rows and user variants up to the table's 20 rows.
  const int designed = page->RxMDResult->rowCount();
  ASSERT_LT(designed, TfrResulTable::kMaxRows);
  while (page->RxMDResult->rowCount() < TfrResulTable::kMaxRows) {
    QTest::mouseClick(panel->ButtonApply, Qt::LeftButton);
    ASSERT_TRUE(messages_.shown.empty());
  }
  EXPECT_EQ(TfrResulTable::kMaxRows, 20);
  EXPECT_EQ(page->LastRow(), 19);
  const spr::SpringResult before = DesignVariants[18];
  panel->EditNs->setText(QStringLiteral("15"));
  panel->EditNs_->setText(QStringLiteral("15"));
  QTest::mouseClick(panel->ButtonApply, Qt::LeftButton);
  EXPECT_EQ(page->RxMDResult->rowCount(), 20);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text,
            "Таблица вариантов заполнена.\r\nСвой вариант записан вместо последней строки.");
  EXPECT_EQ(messages_.shown[0].icon, spr::MessageIcon::Information);
  EXPECT_EQ(std::memcmp(&DesignVariants[19], &spr::CurrentSpring, sizeof spr::CurrentSpring), 0);
  EXPECT_EQ(std::memcmp(&DesignVariants[18], &before, sizeof before), 0) << "only the last row is replaced";
  EXPECT_DOUBLE_EQ(DesignVariants[20].WireDiameter, 0);
  EXPECT_EQ(page->CurrentRecordNumber(), 20);
  QApplication::processEvents();
  EXPECT_TRUE(RowInView(19));
  EXPECT_NEAR(DesignVariants[19].Turns, 15, 0.5);
  ExpectTableMatchesVariants();

  // Back from the results view: the same design, the user variants are still there.
  delete page;
  Open();
  EXPECT_EQ(page->RxMDResult->rowCount(), TfrResulTable::kMaxRows);
  ExpectTableMatchesVariants();

  // Another design calculation: the engine rewrites its 20 slots, no user variant comes back.
  Input.TorqueM2 *= 1.2;
  ASSERT_EQ(spr::fnCalcProjekt(), 0);
  int redesigned = 0;
  while (redesigned < spr::kDesignCapacity && DesignVariants[redesigned].WireDiameter > 0.0001) ++redesigned;
  delete page;
  Open();
  EXPECT_EQ(page->RxMDResult->rowCount(), redesigned);
  EXPECT_DOUBLE_EQ(DesignVariants[20].WireDiameter, 0);
  ExpectTableMatchesVariants();
}

}  // namespace
