// The main inscription of a drawing sheet and its additional columns: every cell's text at its place, row
// by row in the signature columns, in the height of the form.
#include "export.h"
#include "host_control.h"
#include "host_fixture.h"
#include "scene.h"
#include "text_codec.h"
#include "tvAPI2D5.h"


#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace tvhost;
using namespace host_test;
namespace fs = std::filesystem;

namespace {

class Stamp : public DrawingTest {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override {
    DrawingTest::SetUp();  // A3 landscape: 420 x 297
    ASSERT_EQ(OpenStamp(), 1);
  }
  void Cell(std::int32_t cell, std::initializer_list<const char*> lines) {
    ColumnNumber(cell);
    for (const char* l : lines) TextLine(kTextNewLine, 0, 0, Utf8ToWin1251(l).c_str());
  }
  // The text item showing `text` (UTF-8); fails the test when there is none.
  const scene::Item* Find(const std::vector<scene::Item>& items, const std::string& text) {
    for (const scene::Item& it : items)
      if (it.kind == scene::Item::Kind::Text && it.text == text) return &it;
    ADD_FAILURE() << "no text \"" << text << "\"";
    return nullptr;
  }
};

// Corners of the inscription: x0 = 420 - 5 - 185 = 230, y0 = 5.
constexpr double kX0 = 230, kY0 = 5;

TEST_F(Stamp, EveryTextStandsInItsCellAndRow) {
  Cell(1, {"Пружина кручения"});
  Cell(2, {"АБВГ.123456.001"});
  Cell(3, {"Проволока 2-II"});
  Cell(6, {"2:1"});
  Cell(7, {"1"});
  Cell(8, {"2"});
  Cell(11, {"Иванов", "Петров"});
  Cell(13, {"24.12.26", "25.12.26"});
  Cell(19, {"1234"});
  Cell(26, {"АБВГ.123456.001"});
  CloseStamp();
  std::vector<scene::Item> items;
  scene::EmitSheet(*doc, items);
  struct Case {
    const char* text;
    double x1, y1, x2, y2;  // the cell (row) it must stay inside, sheet mm
    double minHeight;
  } cases[] = {
      {"Пружина кручения", kX0 + 65, kY0 + 15, kX0 + 135, kY0 + 40, 5},
      {"Проволока 2-II", kX0 + 65, kY0, kX0 + 135, kY0 + 15, 3.5},
      {"2:1", kX0 + 167, kY0 + 20, kX0 + 185, kY0 + 35, 3.5},
      {"Иванов", kX0 + 17, kY0 + 25, kX0 + 40, kY0 + 30, 3.5},   // "Разраб."
      {"Петров", kX0 + 17, kY0 + 20, kX0 + 40, kY0 + 25, 3.5},   // "Пров."
      {"24.12.26", kX0 + 55, kY0 + 25, kX0 + 65, kY0 + 30, 1.8},
      {"25.12.26", kX0 + 55, kY0 + 20, kX0 + 65, kY0 + 25, 1.8},
      {"1", kX0 + 135, kY0 + 15, kX0 + 155, kY0 + 20, 3.5},
      {"2", kX0 + 155, kY0 + 15, kX0 + 185, kY0 + 20, 3.5},
  };
  for (const Case& c : cases) {
    const scene::Item* it = Find(items, c.text);
    if (!it) continue;
    EXPECT_GE(it->height, c.minHeight - 1e-9) << c.text;
    // The glyphs, descenders included, between the row's lines and within its columns.
    EXPECT_GE(it->a.y - 0.25 * it->height, c.y1) << c.text;
    EXPECT_LE(it->a.y + it->height, c.y2) << c.text;
    EXPECT_GE(it->a.x, c.x1) << c.text;
    EXPECT_LE(it->a.x + it->width, c.x2 + 1e-9) << c.text;
  }
  // The sheet numbers stand on the baseline of their labels.
  for (const char* label : {"Лист", "Листов"}) {
    const scene::Item* l = nullptr;
    for (const scene::Item& it : items)
      if (it.kind == scene::Item::Kind::Text && it.text == label && std::fabs(it.a.y - (kY0 + 16)) < 1) l = &it;
    ASSERT_NE(l, nullptr) << label;
    const scene::Item* number = Find(items, label == std::string("Лист") ? "1" : "2");
    ASSERT_NE(number, nullptr);
    EXPECT_NEAR(number->a.y, l->a.y, 1e-9) << label;
    EXPECT_GT(number->a.x, l->a.x + l->width) << label;
  }
  // Graph 19 reads upwards inside its 7 mm column, graph 26 upside down in the top-left corner.
  const scene::Item* inventory = Find(items, "1234");
  ASSERT_NE(inventory, nullptr);
  EXPECT_EQ(inventory->angle, 90);
  EXPECT_GT(inventory->a.x, 13);
  EXPECT_LT(inventory->a.x - inventory->height, 20);
  EXPECT_GT(inventory->a.y, 5);
  EXPECT_LT(inventory->a.y + inventory->width, 30);
  std::vector<const scene::Item*> designations;
  for (const scene::Item& it : items)
    if (it.kind == scene::Item::Kind::Text && it.text == "АБВГ.123456.001") designations.push_back(&it);
  ASSERT_EQ(designations.size(), 2u);
  const scene::Item* top = designations[0]->a.y > designations[1]->a.y ? designations[0] : designations[1];
  EXPECT_EQ(top->angle, 180);
  EXPECT_LE(top->a.x, 90);
  EXPECT_GE(top->a.x - top->width, 20);
  EXPECT_LE(top->a.y, 297 - 5);
  EXPECT_GE(top->a.y - top->height, 297 - 19);
  // The printed labels of the additional columns and of the signature rows.
  for (const char* label : {"Инв. № подл.", "Подп. и дата", "Взам. инв. №", "Инв. № дубл.", "Справ. №",
                            "Перв. примен.", "Разраб.", "Пров.", "Т.контр.", "Н.контр.", "Утв."})
    Find(items, label);

  if (std::getenv("HOST_TEST_KEEP")) {
    std::string error;
    exporting::ExportDocument(*doc, (fs::temp_directory_path() / "host_stamp.pdf").string(), error);
  }
}

}  // namespace
