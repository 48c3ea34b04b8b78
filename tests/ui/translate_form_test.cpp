// Translating a form: every widget kind shows its texts from the dictionary, once, with its state kept.
#include "TranslateForm.h"
#include "cp1251.h"
#include "translation.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace spr {
namespace {

class TranslateFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDictionaryBytes(cp1251::fromUtf8(
        "\"Мастер\"=\"Wizard\"\r"
        "\"Подсказка\"=\"Hint\"\r"
        "\"Далее\"=\"Next\"\r"
        "\"Next\"=\"Chained\"\r"  // a text translated twice would show this
        "\"Диаметр\"=\"Diameter\"\r"
        "\"Витки\"=\"Turns\"\r"
        "\"Расчет\"=\"Calculation\"\r"
        "\"Чертеж\"=\"Drawing\"\r"
        "\"Класс 1\"=\"Class 1\"\r"
        "\"Класс 2\"=\"Class 2\"\r"
        "\"Группа\"=\"Group\"\r"
        "\"Первая||Вторая\"=\"First||Second\"\r"
        "\"Готово\"=\"Ready\"\r"
        "\"Меню\"=\"Menu\"\r"
        "\"Сохранить\"=\"Save\"\r"
        "\"Сталь\"=\"Steel\"\r"
        "\"Ключ\"=\"Key\"\r"
        "\"  \"=\"blank\"\r"));
  }
  void TearDown() override { UnloadDictionary(); }
};

TEST_F(TranslateFormTest, EveryKindShowsItsTranslatedTexts) {
  QDialog form;
  form.setWindowTitle(QStringLiteral("Мастер"));
  form.setToolTip(QStringLiteral("Подсказка"));
  auto* layout = new QVBoxLayout(&form);

  auto* next = new QPushButton(QStringLiteral("Далее"), &form);
  next->setToolTip(QStringLiteral("Подсказка"));
  auto* blank = new QLabel(QStringLiteral("  "), &form);  // blank captions stay
  auto* edit = new QLineEdit(QStringLiteral("Далее"), &form);  // typed text is no caption

  auto* list = new QTreeWidget(&form);
  list->setHeaderLabels({QStringLiteral("Диаметр"), QString(), QStringLiteral("Витки")});
  auto* grid = new QTableView(&form);
  auto* model = new QStandardItemModel(1, 2, grid);
  model->setHorizontalHeaderLabels({QStringLiteral("Диаметр"), QStringLiteral("Витки")});
  grid->setModel(model);
  grid->setProperty("pickLists", QVariantList{QStringList{QStringLiteral("Сталь"), QStringLiteral("x")},
                                              QStringList{}});
  grid->setProperty("keyLists", QVariantList{QStringList{QStringLiteral("Ключ")}});
  auto* table = new QTableWidget(1, 1, &form);
  table->setHorizontalHeaderLabels({QStringLiteral("Витки")});

  auto* tabs = new QTabWidget(&form);
  tabs->addTab(new QLabel(QStringLiteral("Сталь")), QStringLiteral("Расчет"));  // the page's label too
  tabs->addTab(new QWidget, QStringLiteral("Чертеж"));
  tabs->setCurrentIndex(1);
  auto* tabSet = new QTabBar(&form);
  tabSet->addTab(QStringLiteral("Расчет"));
  tabSet->addTab(QStringLiteral("Чертеж"));
  tabSet->setCurrentIndex(1);

  auto* combo = new QComboBox(&form);
  combo->addItems({QStringLiteral("Класс 1"), QStringLiteral("Класс 2")});
  combo->setCurrentIndex(1);
  int comboSignals = 0;
  QObject::connect(combo, &QComboBox::currentTextChanged, [&] { ++comboSignals; });

  auto* radio = new QGroupBox(QStringLiteral("Группа"), &form);
  auto* radioLayout = new QVBoxLayout(radio);
  auto* first = new QRadioButton(QStringLiteral("Класс 1"), radio);
  auto* second = new QRadioButton(QStringLiteral("Далее"), radio);
  radioLayout->addWidget(first);
  radioLayout->addWidget(second);
  second->setChecked(true);

  auto* memo = new QPlainTextEdit(QStringLiteral("Первая\nВторая"), &form);
  auto* status = new QStatusBar(&form);
  auto* panel = new QLabel(QStringLiteral("Готово"));
  status->addWidget(panel);

  auto* bar = new QToolBar(&form);
  QAction* save = bar->addAction(QStringLiteral("Сохранить"));
  auto* menu = new QMenu(QStringLiteral("Меню"), &form);
  QAction* menuNext = menu->addAction(QStringLiteral("Далее"));

  for (QWidget* w : std::initializer_list<QWidget*>{next, blank, edit, list, grid, table, tabs, tabSet, combo,
                                                     radio, memo, status, bar})
    layout->addWidget(w);

  TranslateForm(&form);

  EXPECT_EQ(form.windowTitle(), QStringLiteral("Wizard"));
  EXPECT_EQ(form.toolTip(), QStringLiteral("Hint"));
  EXPECT_EQ(next->text(), QStringLiteral("Next"));  // once, not "Chained"
  EXPECT_EQ(next->toolTip(), QStringLiteral("Hint"));
  EXPECT_EQ(blank->text(), QStringLiteral("  "));
  EXPECT_EQ(edit->text(), QStringLiteral("Далее"));
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Diameter"));
  EXPECT_EQ(list->headerItem()->text(1), QString());
  EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Turns"));
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Diameter"));
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Turns"));
  EXPECT_EQ(grid->property("pickLists").toList().at(0).toStringList(),
            (QStringList{QStringLiteral("Steel"), QStringLiteral("x")}));
  EXPECT_EQ(grid->property("keyLists").toList().at(0).toStringList(), QStringList{QStringLiteral("Key")});
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Turns"));
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Calculation"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Drawing"));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(qobject_cast<QLabel*>(tabs->widget(0))->text(), QStringLiteral("Steel"));
  EXPECT_EQ(tabSet->tabText(0), QStringLiteral("Calculation"));
  EXPECT_EQ(tabSet->currentIndex(), 1);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("Class 1"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("Class 2"));
  EXPECT_EQ(comboSignals, 0);
  EXPECT_EQ(radio->title(), QStringLiteral("Group"));
  EXPECT_EQ(first->text(), QStringLiteral("Class 1"));
  EXPECT_EQ(second->text(), QStringLiteral("Next"));
  EXPECT_TRUE(second->isChecked());
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("First\nSecond"));
  EXPECT_EQ(panel->text(), QStringLiteral("Ready"));
  EXPECT_EQ(save->text(), QStringLiteral("Save"));
  EXPECT_EQ(menu->title(), QStringLiteral("Menu"));
  EXPECT_EQ(menuNext->text(), QStringLiteral("Next"));
}

TEST_F(TranslateFormTest, SingleComponentsAndBlankTexts) {
  QLabel label(QStringLiteral("Далее"));
  label.setToolTip(QStringLiteral("   "));
  TranslateComponent(&label);
  EXPECT_EQ(label.text(), QStringLiteral("Next"));
  EXPECT_EQ(label.toolTip(), QStringLiteral("   "));
  // A memo of blanks only is left as it is; list items are translated even when blank.
  QPlainTextEdit memo(QStringLiteral("  "));
  TranslateComponent(&memo);
  EXPECT_EQ(memo.toPlainText(), QStringLiteral("  "));
  QComboBox combo;
  combo.addItem(QStringLiteral("  "));
  TranslateComponent(&combo);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("blank"));
  // Texts with line breaks are looked up with "||".
  EXPECT_EQ(TranslateText(QStringLiteral("Первая\nВторая")), QStringLiteral("First\nSecond"));
  TranslateComponent(nullptr);
  TranslateForm(nullptr);
}

}  // namespace
}  // namespace spr
