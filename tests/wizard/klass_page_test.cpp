// The spring class page: fields, the material lists, the drop-down grid of standard diameters, the red
// font of non-standard diameters, the key filters and the check on Next.
#include "wizard_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "PageTools.h"
#include "TSpinEdit.h"
#include "TfrCreate.h"
#include "TfrProjekt.h"
#include "TfrSpringKlass.h"
#include "cp1251.h"
#include "library_state.h"
#include "translation.h"
#include "text_functions.h"

namespace wizard_test {
namespace {

class KlassPageTest : public WizardTest {
 protected:
  TfrSpringKlass* OpenKlass(const char* button = "sbnCalcProjekt") {
    Open();
    Click(button);
    auto* page = qobject_cast<TfrSpringKlass*>(Page());
    if (!page) throw std::runtime_error("the class page did not open: " + LastText());
    return page;
  }
  QStringList Entries(const TfrSpringKlass* page) const {
    QStringList entries;
    for (int i = 0; i < page->ComboBoxMat->count(); ++i) entries << page->ComboBoxMat->itemText(i);
    return entries;
  }
  bool IsRed(const QLineEdit* edit) const { return edit->palette().color(QPalette::Text) == QColor(255, 0, 0); }
};

TEST_F(KlassPageTest, OpeningFillsTheFieldsAndTheMaterialDefaults) {
  spr::wizard::DataLoaded = 1;  // no defaults file: the page starts from a cleared record
  spr::SpringKind = spr::kTorsionKind;
  auto* page = OpenKlass();
  EXPECT_EQ(page->lblDiam1->text(), QStringLiteral("Наружный диаметр пружины, мм"));
  EXPECT_EQ(page->lblDpr1->text(), QStringLiteral("Диаметр сечения проволоки, мм"));
  EXPECT_EQ(page->lblKlass->text(), QStringLiteral("Класс пружины"));
  EXPECT_EQ(page->lblType->text(), QStringLiteral("Разряд пружины"));
  EXPECT_EQ(page->LabelMat->text(), QStringLiteral("Материал пружины"));
  EXPECT_FALSE(page->EditDpr1->isVisible());  // design
  EXPECT_EQ(page->EditType->MaxValue(), 3);
  const spr::SpringInput& in = spr::Input;
  EXPECT_DOUBLE_EQ(in.Density, 8000);
  EXPECT_DOUBLE_EQ(in.ShearModulus, 78500);
  EXPECT_DOUBLE_EQ(in.ElasticModulus, 206000);
  EXPECT_NEAR(in.PoissonRatio, 0.31210191, 1e-8);
  EXPECT_DOUBLE_EQ(in.AllowStress, 912);
  EXPECT_DOUBLE_EQ(in.AllowStress2, 684);
  EXPECT_EQ(in.OtherMaterialName.text(), "Другой материал");
  EXPECT_EQ(in.OtherMaterial, 0);
  Grab(master.get(), "klass_design");
}

TEST_F(KlassPageTest, EmptyMaterialNameOpensWithWireB2OrTheFirstEntryOfGradeOne) {
  spr::wizard::DataLoaded = 1;
  spr::SpringKind = spr::kTorsionKind;
  auto* page = OpenKlass();
  // A cleared record: class and grade 0 take the grade-1 list, which has no "Проволока Б-2".
  EXPECT_EQ(page->ComboBoxMat->currentText(), QStringLiteral("Проволока Б-1"));
  EXPECT_EQ(spr::Input.MaterialName.text(), "Проволока Б-1");
  Close();
  spr::ClearInput();
  Open();
  spr::Input.SpringClass = 1;
  spr::Input.SpringGrade = 2;
  master->CreateSpringKlass(nullptr);
  Settle();
  page = qobject_cast<TfrSpringKlass*>(Page());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ComboBoxMat->currentText(), QStringLiteral("Проволока Б-2"));
  EXPECT_EQ(spr::Input.MaterialName.text(), "Проволока Б-2");
}

TEST_F(KlassPageTest, ClassAndGradeAboveTheirMaximumAreCut) {
  auto* page = OpenKlass();
  Type("EditKlass", QStringLiteral("3"));
  EXPECT_EQ(page->EditKlass->text(), QStringLiteral("2"));
  EXPECT_EQ(spr::Input.SpringClass, 2);
  Type("EditType", QStringLiteral("4"));
  EXPECT_EQ(page->EditType->text(), QStringLiteral("3"));
  EXPECT_EQ(spr::Input.SpringGrade, 3);
  // One character only: a second digit is refused; the arrow keys step within the range.
  QTest::keyClicks(page->EditType, QStringLiteral("1"));
  EXPECT_EQ(page->EditType->text(), QStringLiteral("3"));
  QTest::keyClick(page->EditType, Qt::Key_Down);
  EXPECT_EQ(spr::Input.SpringGrade, 2);
  QTest::keyClick(page->EditKlass, Qt::Key_Up);
  EXPECT_EQ(page->EditKlass->text(), QStringLiteral("2"));
}

TEST_F(KlassPageTest, MaterialListFollowsClassAndGradeWhenTheyAreLeft) {
  auto* page = OpenKlass();
  struct Case {
    const char* klass;
    const char* grade;
    QStringList entries;
  };
  const Case cases[] = {
      {"1", "1", {"Проволока Б-1", "Другой материал"}},
      {"2", "2", {"Проволока Б-2", "Проволока Б-2А-П", "51ХФА-Ш", "Другой материал"}},
      {"1", "3", {"60С2А", "65С2ВА", "70С3А", "51ХФА", "Другой материал"}},
      {"2", "3", {"60С2А", "65С2ВА", "65Г", "51ХФА", "Другой материал"}},
  };
  for (const Case& c : cases) {
    Type("EditKlass", QString::fromLatin1(c.klass));
    page->EditType->setFocus();
    Type("EditType", QString::fromLatin1(c.grade));
    page->EditDiam1->setFocus();  // leaving the grade rebuilds the list
    Settle();
    EXPECT_EQ(Entries(page), c.entries) << c.klass << "/" << c.grade;
  }
  // "51ХФА" is kept when it is in the new list too.
  page->ComboBoxMat->setCurrentIndex(page->ComboBoxMat->findText(QStringLiteral("51ХФА")));
  page->EditKlass->setFocus();
  Type("EditKlass", QStringLiteral("1"));
  page->EditDiam1->setFocus();
  Settle();
  EXPECT_EQ(page->ComboBoxMat->currentText(), QStringLiteral("51ХФА"));
  EXPECT_EQ(spr::Input.MaterialName.text(), "51ХФА");
}

TEST_F(KlassPageTest, OtherMaterialWithoutAllowableStressDisablesNext) {
  auto* page = OpenKlass();
  spr::Input.AllowStress = 0;
  spr::Input.OtherAllowStress = 0;
  page->ComboBoxMat->setCurrentIndex(page->ComboBoxMat->count() - 1);
  EXPECT_EQ(spr::Input.OtherMaterial, 1);
  EXPECT_TRUE(page->BitBtnOth_Mat->isVisible());
  EXPECT_EQ(page->BitBtnOth_Mat->toolTip(), QStringLiteral("Ввод свойств другого  материала"));
  EXPECT_FALSE(master->sbnbNext->isEnabled());
  page->ComboBoxMat->setCurrentIndex(0);
  EXPECT_EQ(spr::Input.OtherMaterial, 0);
  EXPECT_FALSE(page->BitBtnOth_Mat->isVisible());
  EXPECT_TRUE(master->sbnbNext->isEnabled());
  // With an allowable stress the other material copies it and keeps Next.
  spr::Input.AllowStress = 950;
  page->ComboBoxMat->setCurrentIndex(page->ComboBoxMat->count() - 1);
  EXPECT_DOUBLE_EQ(spr::Input.OtherAllowStress, 950);
  EXPECT_TRUE(master->sbnbNext->isEnabled());
}

// A catalogue material's identity stays while "Другой материал" stands and goes when a list material is
// picked: the list material is rated from the engine's table, never from a catalogue's rows.
TEST_F(KlassPageTest, PickingAListMaterialClearsTheCatalogueIdentity) {
  auto* page = OpenKlass();
  page->ComboBoxMat->setCurrentIndex(page->ComboBoxMat->count() - 1);
  ASSERT_EQ(spr::Input.OtherMaterial, 1);
  spr::Input.MaterialId.assign("V5F20DFB699A7BFE370F335C3FC521EA9");  // as the Material page leaves it
  page->ComboBoxMat->setCurrentIndex(page->ComboBoxMat->count() - 1);
  EXPECT_EQ(spr::Input.MaterialId.text(), "V5F20DFB699A7BFE370F335C3FC521EA9");
  page->ComboBoxMat->setFocus();
  QTest::keyClick(page->ComboBoxMat, Qt::Key_Home);
  ASSERT_EQ(page->ComboBoxMat->currentIndex(), 0);
  EXPECT_EQ(spr::Input.OtherMaterial, 0);
  EXPECT_TRUE(spr::Input.MaterialId.text().empty());
}

TEST_F(KlassPageTest, WireDiameterGridOffersStandardDiametersUpToAQuarterOfTheSpring) {
  auto* page = OpenKlass("sbnCalcVerify");
  EXPECT_TRUE(page->EditDpr1->isVisible());
  EXPECT_EQ(master->lblStepBase->text(), QStringLiteral("Проверочный расчет"));
  Type("EditDiam1", QStringLiteral("10"));
  Type("EditDpr1", QStringLiteral("1.2"));
  Click(page->btnDpr1DropDown);
  ASSERT_TRUE(page->DropDownVisible());
  EXPECT_FALSE(master->sbnbNext->isEnabled());
  QTableWidget* grid = page->StringGrid;
  QStringList cells;
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->item(r, c)) cells << grid->item(r, c)->text();
  ASSERT_FALSE(cells.isEmpty());
  EXPECT_EQ(cells.first(), QStringLiteral(" 0.140"));
  EXPECT_EQ(cells.last(), QStringLiteral("  4.00"));  // 2.5 * 4 = 10 is not above D
  EXPECT_TRUE(cells.contains(QStringLiteral("  1.20")));
  EXPECT_EQ(grid->columnWidth(0), 36);
  EXPECT_EQ(grid->rowHeight(0), 15);
  EXPECT_EQ(page->pnlDpr->height(), 15 * grid->rowCount() + 5 + 2);
  // The typed standard diameter is the pre-selected cell.
  ASSERT_NE(grid->currentItem(), nullptr);
  EXPECT_EQ(grid->currentItem()->text(), QStringLiteral("  1.20"));
  Grab(page->pnlDpr, "klass_grid");
  Grab(master.get(), "klass_verify");

  // The pointer selects the cell under it; a click takes it.
  const QRect cell = grid->visualItemRect(grid->item(0, 3));
  QTest::mouseMove(grid->viewport(), cell.center());
  EXPECT_EQ(grid->currentColumn(), 3);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  Settle();
  EXPECT_FALSE(page->DropDownVisible());
  EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral(" 0.180"));
  EXPECT_EQ(page->EditDpr1->text(), QStringLiteral("0.180"));
  EXPECT_DOUBLE_EQ(spr::Input.WireDiameter, spr::ReadNumber(grid->item(0, 3)->text().toStdString()));
  EXPECT_TRUE(master->sbnbNext->isEnabled());
  EXPECT_EQ(master->focusWidget(), master->sbnbNext);
  EXPECT_FALSE(IsRed(page->EditDpr1));
}

// D = 20 fills the widest grid (47 diameters over five rows): every cell lies inside the panel and a click
// on it takes exactly that diameter.
TEST_F(KlassPageTest, EveryDiameterOfTheWidestGridIsShownAndPicked) {
  auto* page = OpenKlass("sbnCalcVerify");
  Type("EditDiam1", QStringLiteral("20"));
  Type("EditDpr1", QStringLiteral("2"));
  // A wizard near the screen's right edge: the panel opens within the screen, not cut off by it.
  const QRect screen = master->screen()->availableGeometry();
  master->move(master->pos() + QPoint(screen.right() - page->EditDpr1->mapToGlobal(QPoint(0, 0)).x() - 150, 0));
  Settle();
  Click(page->btnDpr1DropDown);
  ASSERT_TRUE(page->DropDownVisible());
  EXPECT_TRUE(screen.contains(page->pnlDpr->frameGeometry())) << "the panel leaves the screen: " << page->pnlDpr->frameGeometry().x() << "," << page->pnlDpr->frameGeometry().width() << " of " << screen.width();
  QTableWidget* grid = page->StringGrid;
  Grab(page->pnlDpr, "klass_grid_d20");
  QStringList offered;
  for (int r = 0; r < grid->rowCount(); ++r)
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->item(r, c) && !grid->item(r, c)->text().trimmed().isEmpty()) offered << grid->item(r, c)->text();
  ASSERT_GE(offered.size(), 41);  // five rows
  const QRect panel = page->pnlDpr->contentsRect();
  for (int i = 0; i < offered.size(); ++i) {
    if (!page->DropDownVisible()) Click(page->btnDpr1DropDown);
    ASSERT_TRUE(page->DropDownVisible());
    QTableWidgetItem* item = grid->item(i / 10, i % 10);
    const QRect cell = grid->visualItemRect(item);
    const QRect onPanel(grid->viewport()->mapTo(page->pnlDpr, cell.topLeft()), cell.size());
    EXPECT_TRUE(panel.contains(onPanel)) << offered[i].toStdString() << " lies outside the panel";
    EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << offered[i].toStdString() << " is cut off";
    QTest::mouseMove(grid->viewport(), cell.center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
    EXPECT_FALSE(page->DropDownVisible());
    EXPECT_DOUBLE_EQ(spr::ReadNumber(page->EditDpr1->text().toStdString()),
                     spr::ReadNumber(offered[i].toStdString()));
  }
}

TEST_F(KlassPageTest, GridNeedsTheSpringDiameterAndEscClosesIt) {
  auto* page = OpenKlass("sbnCalcVerify");
  Type("EditDiam1", QString());
  Click(page->btnDpr1DropDown);
  EXPECT_FALSE(page->DropDownVisible());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Не задан диаметр пружины.");
  EXPECT_EQ(messages.shown[0].icon, spr::MessageIcon::Exclamation);

  Type("EditDiam1", QStringLiteral("20"));
  page->EditDpr1->setFocus();
  QTest::keyClick(page->EditDpr1, Qt::Key_F4);
  Settle();
  ASSERT_TRUE(page->DropDownVisible());
  QTest::keyClick(page->StringGrid, Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(page->DropDownVisible());
  // Closed without a choice: the typed diameter stands and Next is offered again.
  EXPECT_TRUE(master->sbnbNext->isEnabled());
}

TEST_F(KlassPageTest, NonStandardWireDiameterIsRedAndStillStored) {
  auto* page = OpenKlass("sbnCalcVerify");
  Type("EditDiam1", QStringLiteral("20"));
  Type("EditDpr1", QStringLiteral("1,27"));
  EXPECT_EQ(page->EditDpr1->text(), QStringLiteral("1.27"));
  EXPECT_DOUBLE_EQ(spr::Input.WireDiameter, 1.27);
  EXPECT_TRUE(IsRed(page->EditDpr1));
  Type("EditDpr1", QStringLiteral("1.2"));
  EXPECT_DOUBLE_EQ(spr::Input.WireDiameter, 1.2);
  EXPECT_FALSE(IsRed(page->EditDpr1));
  Type("EditDpr1", QStringLiteral("."));
  EXPECT_TRUE(IsRed(page->EditDpr1));
  EXPECT_DOUBLE_EQ(spr::Input.WireDiameter, 1.2);
}

TEST_F(KlassPageTest, KeyFiltersPassDigitsAndOnePointOnly) {
  auto* page = OpenKlass();
  Type("EditDiam1", QStringLiteral("1a2,5.6-7e"));
  EXPECT_EQ(page->EditDiam1->text(), QStringLiteral("12.567"));
  QTest::keyClicks(page->EditDiam1, QStringLiteral("8"));  // six characters: only Backspace passes
  EXPECT_EQ(page->EditDiam1->text(), QStringLiteral("12.567"));
  QTest::keyClick(page->EditDiam1, Qt::Key_Backspace);
  EXPECT_EQ(page->EditDiam1->text(), QStringLiteral("12.56"));
  // Pasted text goes through the same rule.
  Type("EditDiam1", QString());
  QApplication::clipboard()->setText(QStringLiteral("3x,5,9"));
  QTest::keyClick(page->EditDiam1, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(page->EditDiam1->text(), QStringLiteral("3.59"));
  Type("EditKlass", QStringLiteral("a"));
  EXPECT_EQ(page->EditKlass->text(), QString());
}

TEST_F(KlassPageTest, NextChecksTheRequiredValues) {
  const std::string failure =
      "Не задан один из необходимых параметров для расчета.\r\nПроверьте правильность ввода исходных данных.";
  auto* page = OpenKlass("sbnCalcVerify");
  Type("EditDiam1", QStringLiteral("20"));
  Type("EditDpr1", QString());
  Next();
  ASSERT_FALSE(messages.shown.empty());
  // The message first, then the field it is about with what it allows; that field has the focus and the mark.
  EXPECT_EQ(LastText(), failure + "\r\n\r\nДиаметр сечения проволоки, мм: > 0 мм");
  EXPECT_EQ(messages.shown.back().icon, spr::MessageIcon::Exclamation);
  EXPECT_EQ(Page(), page);
  EXPECT_EQ(master->focusWidget(), page->EditDpr1);
  EXPECT_TRUE(spr::wizard::FieldMarkedFaulty(page->EditDpr1));
  EXPECT_EQ(page->EditDiam1->text(), QStringLiteral("20"));  // nothing reset
  Type("EditDpr1", QStringLiteral("2"));
  EXPECT_FALSE(spr::wizard::FieldMarkedFaulty(page->EditDpr1));  // an edit takes the mark away
  Type("EditKlass", QString());
  messages.shown.clear();
  Next();
  EXPECT_EQ(LastText(), failure + "\r\n\r\nКласс пружины: 1 \u2026 " + spr::IntText(page->EditKlass->MaxValue(), 0));
  EXPECT_EQ(master->focusWidget(), page->EditKlass);
  Type("EditKlass", QStringLiteral("1"));
  spr::Input.Density = 0;
  messages.shown.clear();
  Next();
  EXPECT_EQ(LastText(), failure + "\r\n\r\nМатериал пружины");
  spr::Input.Density = 7850;
  messages.shown.clear();
  Next();
  EXPECT_TRUE(messages.shown.empty()) << LastText();
  EXPECT_DOUBLE_EQ(spr::Input.OuterDiameter, 20);
  EXPECT_DOUBLE_EQ(spr::Input.WireDiameter, 2);
  EXPECT_EQ(spr::Input.SpringClass, 1);
}

TEST_F(KlassPageTest, TranslatedMaterialNamesAreListedAndStillRecogniseTheOtherMaterial) {
  const std::string dictionary = folder + "spring.dic";
  std::ofstream(dictionary, std::ios::binary) << spr::cp1251::fromUtf8(
      "\"Проволока Б-1\"=\"Wire B-1\"\r\"Другой материал\"=\"Other material\"\r"
      "\"Класс пружины\"=\"Spring class\"\r");
  auto* page = OpenKlass();
  std::remove(dictionary.c_str());
  Type("EditKlass", QStringLiteral("1"));
  page->EditType->setFocus();
  Type("EditType", QStringLiteral("1"));
  page->EditDiam1->setFocus();
  Settle();
  EXPECT_EQ(Entries(page), (QStringList{QStringLiteral("Wire B-1"), QStringLiteral("Other material")}));
  EXPECT_EQ(page->lblKlass->text(), QStringLiteral("Spring class"));
  EXPECT_EQ(spr::Input.OtherMaterialName.text(), "Other material");
  page->ComboBoxMat->setCurrentIndex(1);
  EXPECT_EQ(spr::Input.OtherMaterial, 1);
  EXPECT_TRUE(page->BitBtnOth_Mat->isVisible());
  spr::LoadDictionary(dictionary);  // none again for the other tests
}

}  // namespace
}  // namespace wizard_test
