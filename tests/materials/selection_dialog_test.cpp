// The catalogue's selection dialog, shown without a modal loop and driven by objectName.
#include "catalogue.h"
#include "material_fixture.h"
#include "material_selection_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(SelectionDialog, SearchHighlightAndChoose) {
  const materials::Catalogue catalogue(materials_test::ShippedCatalogue());
  materials::MaterialSelectionDialog dialog(catalogue, -1);
  dialog.show();
  auto* search = dialog.findChild<QLineEdit*>("edtSearch");
  auto* list = dialog.findChild<QTreeWidget*>("lvMaterials");
  auto* properties = dialog.findChild<QTableWidget*>("tblProperties");
  auto* select = dialog.findChild<QPushButton*>("btnSelect");
  ASSERT_TRUE(search && list && properties && select);
  EXPECT_EQ(list->topLevelItemCount(), static_cast<int>(catalogue.Materials({}, {}).size()));
  EXPECT_FALSE(select->isEnabled());  // nothing highlighted yet

  QTest::keyClicks(search, "10270-3");
  ASSERT_EQ(list->topLevelItemCount(), 3);
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_TRUE(select->isEnabled());
  EXPECT_EQ(list->topLevelItem(0)->text(0), "EN 10270-3 1.4310");
  ASSERT_GE(properties->rowCount(), 4);
  EXPECT_EQ(properties->item(0, 0)->text(), QStringLiteral("Плотность"));
  EXPECT_EQ(properties->item(0, 1)->text(), "7.9");
  EXPECT_EQ(properties->item(0, 2)->text(), QStringLiteral("кг/куб.дм"));
  EXPECT_FALSE(properties->item(0, 3)->text().isEmpty());  // the value's source
  materials_test::Grab(&dialog, "selection-dialog");

  QTest::mouseClick(select, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const auto chosen = catalogue.Material(dialog.SelectedObjectId());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->name, "EN 10270-3 1.4310");
  EXPECT_EQ(dialog.SelectedClassId(), chosen->classId);
}

TEST(SelectionDialog, ClassNarrowsTheListAndKindNarrowsTheClasses) {
  const materials::Catalogue catalogue(materials_test::ShippedCatalogue());
  materials::MaterialSelectionDialog dialog(catalogue, -1);
  auto* classes = dialog.findChild<QTreeWidget*>("trvClasses");
  auto* list = dialog.findChild<QTreeWidget*>("lvMaterials");
  const auto found = classes->findItems(QStringLiteral("Бронзы (ГОСТ 18175)"), Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  classes->setCurrentItem(found[0]);
  EXPECT_EQ(list->topLevelItemCount(), 2);
  dialog.findChild<QLineEdit*>("edtSearch")->setText(QStringLiteral("бркм"));  // case-insensitive Cyrillic
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("БрКМц3-1"));

  materials::MaterialSelectionDialog steels(catalogue, 1);
  EXPECT_TRUE(steels.findChild<QTreeWidget*>("trvClasses")
                  ->findItems(QStringLiteral("Бронзы (ГОСТ 18175)"), Qt::MatchRecursive)
                  .isEmpty());
}

}  // namespace
