// Variants table page: rows from DesignVariants, their texts, the current row, sort marks, empty table.
#include "TfrResulTable.h"
#include "TitleHeaderView.h"
#include "VariantsModel.h"
#include "WizardHelp.h"
#include "page_fixture.h"
#include "cp1251.h"
#include "text_functions.h"
#include "translation.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

using spr::DesignVariants;
using pages_test::Variant;
using spr::wizard::VariantsModel;

class ResulTableTest : public pages_test::VariantsPageTest {
 protected:
  // The row lies whole inside the grid's viewport.
  bool RowInView(int row) const {
    const QRect cell = page->DBGridEh->visualRect(page->RxMDResult->index(row, 0));
    return cell.isValid() && page->DBGridEh->viewport()->rect().contains(cell);
  }
  QStringList Row(int row) const {
    QStringList texts;
    for (int field = 0; field < VariantsModel::kShownFields; ++field) texts << page->RxMDResult->Field(row, field);
    return texts;
  }
};

TEST_F(ResulTableTest, RowsShowTheVariantsWithDecimalPoints) {
  DesignVariants[0] = Variant(1.6, 234.5678, 120, 8.5, 25.6);
  DesignVariants[1] = Variant(0.8, 1234567.125, 95.25, 12.125, 9);
  DesignVariants[2] = Variant(2, 10, 45, 3, 7);
  Open();
  ASSERT_EQ(page->RxMDResult->rowCount(), 3);
  EXPECT_EQ(Row(0).join('|'), QStringLiteral("1.600|234.568|120.000|8.50|25.600"));
  EXPECT_EQ(Row(1).join('|'), QStringLiteral("0.800|1234567.125|95.250|12.13|9.000"));
  EXPECT_EQ(page->RxMDResult->columnCount(), 10);
  EXPECT_EQ(page->RxMDResult->Field(0, 7), QString());
  for (int field = 5; field < 10; ++field) EXPECT_TRUE(page->DBGridEh->isColumnHidden(field));
  EXPECT_EQ(page->LastRow(), 2);
  EXPECT_EQ(page->CurrentRecordNumber(), 1);  // the engine's best spring is offered
  EXPECT_TRUE(host.next()->isEnabled());
  EXPECT_FALSE(page->UserPanelVisible());
  EXPECT_EQ(page->RxMDResult->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Максимальная угловая деформация, градусов"));
}

// A variant whose working angle (alpha2 - alpha1) misses the one asked for by more than the default accuracy
// group allows (+1.5 % / -8 %) is shown in colour, its hint giving the deviation; the others stay plain.
TEST_F(ResulTableTest, VariantsMissingTheWorkingAngleAreMarkedWithTheirDeviation) {
  spr::Input.WorkAngle = 45;
  const double reached[] = {39.05, 42.61, 45.3, 46.8};
  for (int i = 0; i < 4; ++i) {
    DesignVariants[i] = Variant(2 + 0.1 * i, 300, 100, 4, 10);
    DesignVariants[i].TwistAngle1 = 10;
    DesignVariants[i].TwistAngle2 = 10 + reached[i];
  }
  Open();
  const auto hint = [this](int row) {
    return page->RxMDResult->data(page->RxMDResult->index(row, 2), Qt::ToolTipRole).toString();
  };
  const auto coloured = [this](int row) {
    return page->RxMDResult->data(page->RxMDResult->index(row, 0), Qt::BackgroundRole).isValid();
  };
  EXPECT_TRUE(coloured(0));
  EXPECT_EQ(hint(0), QStringLiteral("Достигнутый рабочий угол отличается от заданного на −13,2 % "
                                    "(допуск группы точности 1: +1,5 % / −8 %)"));
  EXPECT_FALSE(coloured(1));
  EXPECT_TRUE(hint(1).isEmpty());
  EXPECT_FALSE(coloured(2));
  EXPECT_TRUE(coloured(3));
  EXPECT_TRUE(hint(3).contains(QStringLiteral("+4,0 %")));
  // In English the hint writes points.
  spr::LoadDictionaryBytes(spr::cp1251::fromUtf8("\"допуск группы точности\"=\"tolerance of accuracy group\"\r\n"));
  EXPECT_TRUE(hint(0).contains(QStringLiteral("−13.2 % (tolerance of accuracy group 1: +1.5 % / −8 %)")))
      << hint(0).toStdString();
  spr::UnloadDictionary();
  page->DBGridEh->grab().save(QStringLiteral("/tmp/pages_variants_angle.png"));
}

TEST_F(ResulTableTest, ManyVariantsScrollAndOpenOnTheFirstRow) {
  for (int i = 0; i < 15; ++i) DesignVariants[i] = Variant(1 + 0.1 * i, 200 + i, 100, 6 + i, 20 + i);
  Open();
  QApplication::processEvents();
  ASSERT_EQ(page->RxMDResult->rowCount(), 15);
  EXPECT_EQ(page->CurrentRecordNumber(), 1);
  EXPECT_TRUE(page->DBGridEh->selectionModel()->isRowSelected(0, {}));
  EXPECT_TRUE(RowInView(0));
  EXPECT_FALSE(RowInView(14)) << "the page area shows fewer than 15 rows";
  QScrollBar* bar = page->DBGridEh->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  EXPECT_TRUE(RowInView(14)) << "every row can be reached";
  SaveShot(page, QStringLiteral("resul_table_15"));
}

TEST_F(ResulTableTest, NoVariantLeavesTheTableEmptyAndNextDisabled) {
  Open();
  EXPECT_EQ(page->RxMDResult->rowCount(), 0);
  EXPECT_EQ(page->LastRow(), -1);
  EXPECT_EQ(page->CurrentRecordNumber(), 0);
  EXPECT_FALSE(host.next()->isEnabled());
}

TEST_F(ResulTableTest, SortMarksDoNotReorderAndTheClickedRowIsTaken) {
  DesignVariants[0] = Variant(2.5, 300, 90, 6, 20);
  DesignVariants[1] = Variant(1.2, 100, 120, 9, 15);
  DesignVariants[2] = Variant(1.8, 200, 100, 7, 18);
  Open();
  QHeaderView* header = page->DBGridEh->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(3) + 10, header->height() / 2));
  EXPECT_TRUE(page->RxMDResult->HasSortMark(0));
  EXPECT_TRUE(page->RxMDResult->HasSortMark(3));
  EXPECT_EQ(Row(0)[0], QStringLiteral("2.500"));
  EXPECT_EQ(Row(1)[0], QStringLiteral("1.200"));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
  EXPECT_FALSE(page->RxMDResult->HasSortMark(0));

  const QRect second = page->DBGridEh->visualRect(page->RxMDResult->index(1, 2));
  QTest::mouseClick(page->DBGridEh->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(page->CurrentRecordNumber(), 2);
  EXPECT_DOUBLE_EQ(DesignVariants[page->CurrentRecordNumber() - 1].WireDiameter, 1.2);
  SaveShot(host.master(), QStringLiteral("resultable"));
}

// The page's help names what the table shows and nothing it does not (no spring diameters, no stresses).
TEST(ResulTableHelp, NamesTheColumnsOfTheTable) {
  const auto topics = spr::wizard::ReadHelpFile(QStringLiteral(SPRING_SOURCE_DIR "install/spring.hlp"));
  const auto topic = std::find_if(topics.begin(), topics.end(),
                                  [](const spr::wizard::HelpTopic& t) { return t.contexts.contains(320); });
  ASSERT_NE(topic, topics.end());
  for (const char* shown : {"диаметр проволоки", "момент сил", "угловую деформацию", "число рабочих витков",
                            "высоту пружины в свободном состоянии", "20 строк"})
    EXPECT_TRUE(topic->text.contains(QString::fromUtf8(shown))) << shown;
  for (const char* absent : {"напряжени", "диаметры пружины", "углы закручивания"})
    EXPECT_FALSE(topic->text.contains(QString::fromUtf8(absent))) << absent;
}

TEST_F(ResulTableTest, VariantsAfterAGapCloseUpSoRowsAndElementsAgree) {
  DesignVariants[0] = Variant(1.0, 10, 90, 5, 10);
  DesignVariants[3] = Variant(1.4, 14, 90, 5, 10);
  DesignVariants[19] = Variant(2.0, 20, 90, 5, 10);
  Open();
  ASSERT_EQ(page->RxMDResult->rowCount(), 3);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(page->RxMDResult->Field(row, 0),
              QString::fromStdString(spr::FixedTextPoint(0, 3, DesignVariants[row].WireDiameter)));
  EXPECT_DOUBLE_EQ(DesignVariants[2].WireDiameter, 2.0);
  EXPECT_DOUBLE_EQ(DesignVariants[3].WireDiameter, 0);
  EXPECT_DOUBLE_EQ(DesignVariants[19].WireDiameter, 0);
}

TEST_F(ResulTableTest, UserSlotLeftFromAnotherDesignIsNoCandidate) {
  DesignVariants[0] = Variant(1.0, 10, 90, 5, 10);
  DesignVariants[20] = Variant(2.0, 20, 90, 5, 10);  // the engine never clears the slot behind its 20
  Open();
  EXPECT_EQ(page->RxMDResult->rowCount(), 1);
  EXPECT_DOUBLE_EQ(DesignVariants[20].WireDiameter, 0);
}

TEST_F(ResulTableTest, TitlesWrapAndStayWhole) {
  DesignVariants[0] = Variant(1.6, 234.5678, 120, 8.5, 25.6);
  Open();
  QHeaderView* header = page->DBGridEh->horizontalHeader();
  const QFontMetrics metrics(header->font());
  for (int field = 0; field < VariantsModel::kShownFields; ++field) {
    const QString title = page->RxMDResult->Title(field);
    const int width = header->sectionSize(field) - 4;
    for (const QString& word : title.split(QLatin1Char(' ')))
      EXPECT_LE(metrics.horizontalAdvance(word), width) << word.toStdString();
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 1000), Qt::AlignCenter | Qt::TextWordWrap, title);
    EXPECT_LE(needed.height(), header->height() - 4) << title.toStdString();
  }
  int widths = 0;
  for (int field = 0; field < VariantsModel::kShownFields; ++field) widths += header->sectionSize(field);
  EXPECT_EQ(widths, page->DBGridEh->viewport()->width());  // the columns fill the grid
}

TEST_F(ResulTableTest, UserButtonTogglesThePanelAndAGridClickClosesIt) {
  DesignVariants[0] = Variant(1.6, 234.5678, 120, 8.5, 25.6);
  Open();
  EXPECT_EQ(page->btnUser->toolTip(), QStringLiteral("Свой вариант"));
  QTest::mouseClick(page->btnUser, Qt::LeftButton);
  EXPECT_TRUE(page->UserPanelVisible());
  QTest::keyClick(page->btnUser, Qt::Key_Shift);
  EXPECT_EQ(page->HelpContext(), 330);
  const QRect cell = page->DBGridEh->visualRect(page->RxMDResult->index(0, 0));
  QTest::mouseClick(page->DBGridEh->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_FALSE(page->UserPanelVisible());
  QTest::keyClick(page->btnUser, Qt::Key_Shift);
  EXPECT_EQ(page->HelpContext(), 320);
}

}  // namespace
