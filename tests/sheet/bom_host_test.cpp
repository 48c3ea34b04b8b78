// The host's side of the bill of materials: the entry's editing window, the document's bill of materials table
// with its CSV and PDF sheet, the entries kept in the document file; and the numbered requirement lines.
#include "document_file.h"
#include "export.h"
#include "host_control.h"
#include "host_dialogs.h"
#include "main_window.h"
#include "scene.h"
#include "bom_entry_dialog.h"
#include "bom_table.h"
#include "bom_window.h"
#include "text_codec.h"
#include "tvAPI2D5.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace tvhost;
namespace fs = std::filesystem;

namespace {

class HostSpecification : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "sheet_host_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override {
    control::Reset();
    control::SetInputSource(&input);
    doc = control::CreateDocument(DocumentKind::Drawing);
    dir = fs::temp_directory_path() / ("sheet_host_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    control::SetInputSource(nullptr);
    control::Reset();
    fs::remove_all(dir);
  }
  // An entry as a library makes it: columns given as (column, UTF-8 text).
  std::int32_t Entry(std::initializer_list<std::pair<std::int32_t, const char*>> values) {
    tvSpcObjectCreate("graphic.lyt", 1, 20, 0, 0, 0, 0);
    for (const auto& [column, text] : values) {
      const std::string bytes = Utf8ToWin1251(text);
      tvSpcChangeValue(column, 1, bytes.c_str(), 8);
    }
    input.PushSpecificationAnswer(true);
    return tvEditWindowSpcObject(tvSpcObjectEnd());
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ScriptedInputSource input;
  Document* doc = nullptr;
  fs::path dir;
};

TEST_F(HostSpecification, EditingWindowShowsAndChangesTheEntrysColumns) {
  const std::int32_t ref = Entry({{5, "Пружина кручения"}, {6, "1"}});
  auto& entry = std::get<SpecificationData>(doc->Find(ref)->data);
  entry.values[{6, 2}] = SpecificationValue{8, "x"};  // a second line of a column stays as it is
  app::BomEntryDialog dialog(entry);
  dialog.show();
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edtSpcColumn5"));
  auto* quantity = dialog.findChild<QLineEdit*>(QStringLiteral("edtSpcColumn6"));
  auto* designation = dialog.findChild<QLineEdit*>(QStringLiteral("edtSpcColumn4"));
  ASSERT_TRUE(name && quantity && designation);
  // The section is named as the bill of materials names it; no file or number of the program's own.
  auto* section = dialog.findChild<QLabel*>(QStringLiteral("lblSpecificationSource"));
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->text(), QStringLiteral("Раздел спецификации: Детали"));  // section 20 of graphic.lyt
  EXPECT_EQ(name->text(), QStringLiteral("Пружина кручения"));
  EXPECT_EQ(quantity->text(), QStringLiteral("1"));
  quantity->selectAll();
  QTest::keyClicks(quantity, QStringLiteral("4"));
  designation->insert(QStringLiteral("АБВГ.753000.001"));  // typed (key events carry no Cyrillic here)
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("btnSpecification"));
  QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  dialog.Apply(entry);
  EXPECT_EQ(Win1251ToUtf8(entry.values.at({6, 1}).text), "4");
  EXPECT_EQ(Win1251ToUtf8(entry.values.at({4, 1}).text), "АБВГ.753000.001");
  EXPECT_EQ(entry.values.at({6, 2}).text, "x");
  EXPECT_EQ(entry.values.count({7, 1}), 0u);  // an empty field adds no column
}

TEST_F(HostSpecification, TableNumbersPositionsAndWritesCsv) {
  Entry({{5, "Пружина кручения"}, {6, "1"}});
  Entry({{3, "7"}, {4, "АБВГ.01"}, {5, "Ось, \"длинная\""}, {6, "2"}});
  Entry({{5, "Шайба"}, {6, "4"}});
  const auto rows = bom::Rows(*doc);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].position, "1");
  EXPECT_EQ(rows[1].position, "7");
  EXPECT_EQ(rows[2].position, "8");  // after the position written before it
  EXPECT_EQ(bom::Csv(rows),
            "Поз.,Обозначение,Наименование,Кол.\r\n"
            "1,,Пружина кручения,1\r\n"
            "7,АБВГ.01,\"Ось, \"\"длинная\"\"\",2\r\n"
            "8,,Шайба,4\r\n");
  std::string error;
  ASSERT_TRUE(exporting::ExportDocument(*doc, (dir / "bom.CSV").string(), error)) << error;
  EXPECT_EQ(Read(dir / "bom.CSV"), bom::Csv(rows));

  // The bill of materials window lists the same rows and opens an entry's editing window.
  app::BomWindow window(*doc);
  QTableWidget* table = window.table();
  ASSERT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("АБВГ.01"));
  EXPECT_EQ(table->item(2, 3)->text(), QStringLiteral("4"));
  table->setCurrentCell(2, 0);
  input.PushSpecificationAnswer(true);
  QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnEditSpecification")), Qt::LeftButton);
  EXPECT_EQ(input.editedEntries.back(), rows[2].entry);
}

TEST_F(HostSpecification, EntriesStayInTheDocumentFile) {
  const std::int32_t macro = Macro(0);
  LineSeg(0, 0, 1, 0, kStyleMain);
  EndObj();
  tvSpcObjectCreate("graphic.lyt", 1, 20, 0, 0, 0, 0);
  const std::string name = Utf8ToWin1251("Пружина кручения");
  tvSpcChangeValue(5, 1, name.c_str(), 8);
  tvSpcChangeValue(6, 1, "1", 8);
  tvSpcIncludeReference(macro, 1);
  input.PushSpecificationAnswer(true);
  tvEditWindowSpcObject(tvSpcObjectEnd());
  std::string error;
  const std::string path = (dir / "assembly.tvd").string();
  ASSERT_TRUE(control::SaveDocument(doc->ref(), path, error)) << error;
  control::Reset();
  Document* opened = control::OpenDocument(path, error);
  ASSERT_NE(opened, nullptr) << error;
  const auto rows = bom::Rows(*opened);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Пружина кручения");
  EXPECT_EQ(rows[0].quantity, "1");
  // The link to the placed spring survives too: the entry is found from the macro.
  std::int32_t reopenedMacro = 0;
  for (Ref r : opened->members())
    if (opened->Find(r)->type == kObjectMacro) reopenedMacro = r;
  EXPECT_EQ(tvGetSpcObjForGeom("graphic.lyt", 1, reopenedMacro, 1, 1), rows[0].entry);
}

TEST_F(HostSpecification, RequirementLinesAreNumbered) {
  const std::int32_t areas = CreateArray(kArrayRectangles);
  RectangleItem area{230, 65, 410, 210};
  AddArrayItem(areas, &area, sizeof area);
  ASSERT_GT(OpenTechnicalDemand(areas, 0), 0);
  for (const char* line : {"Первое требование.", "Второе требование."}) {
    const std::string bytes = Utf8ToWin1251(line);
    TextLine(kTextNewLine, 0, 0, bytes.c_str());
  }
  CloseTechnicalDemand();
  std::vector<std::string> texts;
  for (const scene::Item& it : scene::Build(*doc, scene::Options{}))
    if (it.kind == scene::Item::Kind::Text && it.text.find("требование") != std::string::npos)
      texts.push_back(it.text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "1. Первое требование.");
  EXPECT_EQ(texts[1], "2. Второе требование.");
}

// In the application: View, "Спецификация документа..." lists the entries; "Изменить..." opens the entry's
// editing window through the canvas, and what the user types there shows in the table and stays in the entry.
TEST_F(HostSpecification, ApplicationWindowsEditAnEntry) {
  control::Reset();
  app::ScriptedHostDialogs hostDialogs;
  app::SetHostDialogs(&hostDialogs);
  app::MainWindow window(QString{});
  window.show();
  doc = control::CreateDocument(DocumentKind::Drawing);
  QApplication::processEvents();
  tvSpcObjectCreate("graphic.lyt", 1, 20, 0, 0, 0, 0);
  const std::string name = Utf8ToWin1251("Пружина кручения");
  tvSpcChangeValue(5, 1, name.c_str(), 8);
  tvSpcChangeValue(6, 1, "1", 8);
  const std::int32_t entry = tvSpcObjectEnd();
  ASSERT_NE(entry, 0);

  bool listed = false, edited = false;
  QString after;
  QTimer::singleShot(0, [&] {
    auto* list = qobject_cast<app::BomWindow*>(QApplication::activeModalWidget());
    if (!list) return;
    listed = list->table()->rowCount() == 1 && list->table()->item(0, 2)->text() == QStringLiteral("Пружина кручения");
    list->table()->setCurrentCell(0, 0);
    QTimer::singleShot(0, [&] {
      auto* editor = qobject_cast<app::BomEntryDialog*>(QApplication::activeModalWidget());
      if (!editor) return;
      QLineEdit* quantity = editor->field(6);
      quantity->selectAll();
      QTest::keyClicks(quantity, QStringLiteral("5"));
      editor->findChild<QDialogButtonBox*>(QStringLiteral("btnSpecification"))->button(QDialogButtonBox::Ok)->click();
      edited = true;
    });
    list->findChild<QPushButton*>(QStringLiteral("btnEditSpecification"))->click();
    after = list->table()->item(0, 3)->text();
    list->reject();
  });
  window.findChild<QAction*>(QStringLiteral("actSpecification"))->trigger();
  EXPECT_TRUE(listed);
  EXPECT_TRUE(edited);
  EXPECT_EQ(after, QStringLiteral("5"));
  EXPECT_EQ(std::get<SpecificationData>(doc->Find(entry)->data).values.at({6, 1}).text, "5");
  app::SetHostDialogs(nullptr);
}

}  // namespace
