// The catalogue's selection dialog, shown without a modal loop and driven by objectName.
#include "catalogue.h"
#include "material_fixture.h"
#include "material_selection_dialog.h"
#include "registry.h"
#include "DictionaryTranslator.h"
#include "shown_texts.h"
#include "translation.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// With the English dictionary the library lends the dialog its language: the dialog's texts, the class tree,
// the property names and units are English; the catalogue's own designations stay as they are.
TEST(SelectionDialog, SpeaksTheLibrarysLanguage) {
  spr::LoadDictionary(SPRING_LIBRARY_FOLDER "Lang/spring.en.dic");
  ASSERT_TRUE(spr::DictionaryLoaded());
  const materials::Catalogue catalogue(materials_test::ShippedCatalogue());
  {
    const spr::ui::ScopedDictionaryTranslator english;
    materials::MaterialSelectionDialog dialog(catalogue, -1);
    dialog.show();
    auto* list = dialog.findChild<QTreeWidget*>("lvMaterials");
    auto* properties = dialog.findChild<QTableWidget*>("tblProperties");
    ASSERT_TRUE(list && properties);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Materials and sections"));
    list->setCurrentItem(list->topLevelItem(0));
    ASSERT_GE(properties->rowCount(), 4);
    EXPECT_EQ(properties->item(0, 0)->text(), QStringLiteral("Density"));
    materials_test::Grab(&dialog, "selection-dialog-english");
    // The dialog's own texts: its labels, buttons, column titles and the search field's hint.
    QStringList own{dialog.findChild<QLineEdit*>("edtSearch")->placeholderText()};
    for (const QLabel* label : dialog.findChildren<QLabel*>()) own << label->text();
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) own << button->text();
    for (const QTreeWidget* tree : dialog.findChildren<QTreeWidget*>())
      for (int c = 0; c < tree->columnCount(); ++c) own << tree->headerItem()->text(c);
    for (int c = 0; c < properties->columnCount(); ++c) own << properties->horizontalHeaderItem(c)->text();
    for (const QString& text : own) EXPECT_FALSE(shown_texts::HasCyrillic(text)) << text.toStdString();
    auto* classes = dialog.findChild<QTreeWidget*>("trvClasses");
    for (QTreeWidgetItemIterator it(classes); *it; ++it)
      EXPECT_FALSE(shown_texts::HasCyrillic((*it)->text(0))) << (*it)->text(0).toStdString();
    for (int r = 0; r < properties->rowCount(); ++r)
      for (int c : {0, 2}) {
        const QString text = properties->item(r, c) ? properties->item(r, c)->text() : QString();
        EXPECT_FALSE(shown_texts::HasCyrillic(text)) << text.toStdString();
      }
  }
  spr::UnloadDictionary();
  // Without the dictionary the dialog is Russian again.
  materials::MaterialSelectionDialog russian(catalogue, -1);
  EXPECT_EQ(russian.windowTitle(), QStringLiteral("Материалы и сортаменты"));
}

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
  ASSERT_EQ(list->topLevelItemCount(), 1);
  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_TRUE(select->isEnabled());
  EXPECT_EQ(list->topLevelItem(0)->text(0), "EN 10270-3 1.4310");
  ASSERT_GE(properties->rowCount(), 4);
  EXPECT_EQ(properties->item(0, 0)->text(), QStringLiteral("Плотность"));
  EXPECT_EQ(properties->item(0, 1)->text(), "7.9");
  EXPECT_EQ(properties->item(0, 2)->text(), QStringLiteral("кг/куб.дм"));
  EXPECT_FALSE(properties->item(0, 3)->text().isEmpty());  // the value's source
  materials_test::Grab(&dialog, "selection-dialog");
  // Every class name is shown whole inside the tree's view.
  auto* classes = dialog.findChild<QTreeWidget*>("trvClasses");
  for (QTreeWidgetItemIterator it(classes); *it; ++it) {
    const QRect cell = classes->visualItemRect(*it);
    const int text = classes->fontMetrics().horizontalAdvance((*it)->text(0));
    EXPECT_GE(cell.width(), text + 6) << (*it)->text(0).toStdString();
    EXPECT_LE(cell.right(), classes->viewport()->width()) << (*it)->text(0).toStdString();
  }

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

namespace {

// The installed component's own dialog, run modally through SelectDialog: a timer plays the user.
TEST(SelectionDialog, InstalledComponentRunsItsModalDialog) {
  auto provider = materials::CreateProviderFromRegistry(SPRING_LIBRARY_FOLDER, materials::kProviderProgId);
  ASSERT_TRUE(provider);
  bool seen = false;
  QTimer user;
  user.setInterval(10);
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != "MaterialSelectionDialog") return;
    seen = true;
    dialog->findChild<QLineEdit*>("edtSearch")->setText("FDC");
    auto* list = dialog->findChild<QTreeWidget*>("lvMaterials");
    if (list->topLevelItemCount() == 1) list->setCurrentItem(list->topLevelItem(0));
    dialog->findChild<QPushButton*>("btnSelect")->click();
  });
  user.start();
  // Should the dialog never show up, the test ends instead of waiting forever.
  QTimer::singleShot(5000, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  std::string selection, classId, objectId;
  std::int16_t accepted = 0;
  ASSERT_EQ(provider->SelectDialog(-1, nullptr, selection, accepted), materials::Ok) << provider->ErrorText();
  user.stop();
  EXPECT_TRUE(seen);
  ASSERT_EQ(accepted, -1);
  ASSERT_EQ(provider->SplitSelection(selection, classId, objectId), materials::Ok);
  std::vector<materials::CatalogueObject> answer;
  ASSERT_EQ(provider->GetObject(classId, objectId, 7, answer), materials::Ok);
  EXPECT_EQ(answer.at(0).displayName, "EN 10270-2 FDC");
}

}  // namespace
