// The final builds as the drawing dialog runs them, placed by a scripted cursor: the detail drawing with
// its complete sheet and the assembly drawing with its bill-of-materials entry, exported to DXF and PDF and
// read back by ezdxf and pdftotext; PNG pictures of the sheets are left beside the build for a look.
#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawSpring.h"
#include "DrawingState.h"
#include "sheet_fixture.h"

#include "bom_table.h"
#include "export.h"
#include "host_records.h"
#include "library_state.h"
#include "tvAPI2D5.h"

#include <QGuiApplication>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstdio>
#include <filesystem>

using namespace tvhost;
namespace fs = std::filesystem;
using spr::drawing::DrawOptions;

namespace {

class FinalBuild : public SheetTest {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override {
    SheetTest::SetUp();
    control::Reset();  // the build makes its own document
    control::SetInputSource(&input);
    out = fs::path(SHEET_ACTUAL_DIR) / "final";
    fs::create_directories(out);
    Drawing().flags = {};
  }
  void TearDown() override {
    Drawing().flags = {};
    SheetTest::TearDown();
  }
  // Runs the final build of the dialog's kind with everything of the sheet asked for.
  void Build(DrawOptions options) {
    spr::CurrentSpring = SampleSpring();
    Drawing().flags.BuildRunning = Drawing().flags.FinalBuild = true;
    Drawing().flags.PreviewEnabled = true;
    spr::drawing::DrawSpring(Drawing(), options, spr::CurrentSpring, SampleMaterial());
    Drawing().flags.BuildRunning = Drawing().flags.FinalBuild = false;
    doc = control::CurrentDocument();
  }
  static DrawOptions Detail() {
    DrawOptions o;
    o.Kind = 0;
    o.NewDocument2D = 0;
    o.DrawStamp = o.DrawTechDemand = o.DrawDiagram = 1;
    o.GeometryAccuracy = 2;
    o.ToleranceOn = 0;
    o.Orientation = 1;
    return o;
  }
  int Count(std::int32_t type) const {
    int n = 0;
    for (const auto& [ref, object] : doc->objects()) n += object.type == type;
    return n;
  }
  fs::path out;
};

TEST_F(FinalBuild, DetailDrawingCarriesTheWholeSheet) {
  input.PushPoint(0, 0);
  Build(Detail());
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(messages.shown.empty()) << (messages.shown.empty() ? "" : messages.shown[0].text);
  EXPECT_EQ(Count(kObjectMacro), 1);
  EXPECT_EQ(Count(kObjectParagraph), 3);          // torque labels 1, 2, 3
  EXPECT_EQ(Count(kObjectAngularDimension), 1);   // the hooks' angle
  EXPECT_EQ(Count(kObjectTechnicalDemand), 1);
  // The view's four, each hook's bend radius and leg length, the diagram's three.
  EXPECT_EQ(Count(kObjectLinearDimension), 4 + 2 * 2 + 3);
  EXPECT_EQ(Utf8(doc->stamp().at(3).front().text), "Сталь 60С2А &052 ГОСТ 14959-79");  // "⌀2"

  std::string error;
  const std::string dxf = (out / "detail.dxf").string(), pdf = (out / "detail.pdf").string();
  ASSERT_TRUE(exporting::ExportDocument(*doc, dxf, error)) << error;
  ASSERT_TRUE(exporting::ExportDocument(*doc, pdf, error)) << error;
  const QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(
      Shell("/usr/bin/python3 " SPRING_SOURCE_DIR "tests/host/data/check_dxf.py " + dxf))).object();
  if (r["ezdxf"].toBool()) {
    EXPECT_EQ(r["errors"].toInt(), 0);
    QStringList texts;
    for (const auto& v : r["texts"].toArray()) texts << v.toString();
    for (const char* expected : {"Пружина кручения", "Сталь 60С2А ⌀2 ГОСТ 14959-79", "1:1",
                                 "2. Число рабочих витков n = 8,25."})
      EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(texts.filter(QString::fromUtf8("Н·мм")).size(), 3);
  }
  if (!Shell("command -v pdftotext").empty()) {
    const std::string text = Shell("pdftotext -layout " + pdf + " -");
    for (const char* expected : {"Пружина кручения", "Сталь 60С2А ⌀2 ГОСТ 14959-79", "0,0123",
                                 "1. Направление навивки пружины правое.", "=300,0", "Н·мм"})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in\n" << text;
    Shell("pdftoppm -r 90 -png " + pdf + " " + (out / "detail").string());
  }
}

TEST_F(FinalBuild, EscDuringPlacementKeepsNoSheetObjects) {
  input.PushCancel();
  Build(Detail());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Count(kObjectMacro), 0);
  EXPECT_EQ(Count(kObjectParagraph), 0);
  EXPECT_EQ(Count(kObjectAngularDimension), 0);
}

TEST_F(FinalBuild, AssemblyDrawingWithItsBillOfMaterials) {
  DrawOptions o;
  o.Kind = 1;
  o.NewDocumentAssembly = 1;  // into the drawing that is open
  control::CreateDocument(DocumentKind::Drawing);
  o.Specification2D = 1;
  o.DrawAxis = 1;
  input.PushPlacement(150, 150, 30);
  input.PushSpecificationAnswer(true);
  Build(o);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Count(kObjectMacro), 1);
  ASSERT_EQ(Count(kObjectSpecification), 1);
  EXPECT_EQ(Count(kObjectParagraph), 1);  // the position number; no diagram in an assembly
  std::string error;
  const std::string pdf = (out / "assembly.pdf").string(), csv = (out / "assembly.csv").string();
  ASSERT_TRUE(exporting::ExportDocument(*doc, pdf, error)) << error;
  ASSERT_TRUE(exporting::ExportDocument(*doc, csv, error)) << error;
  if (!Shell("command -v pdftotext").empty()) {
    const std::string page = Shell("pdftotext -f 2 -l 2 -layout " + pdf + " -");
    EXPECT_NE(page.find("Пружина кручения"), std::string::npos) << page;
    // The parts under their section's heading, the designation column beside the name.
    EXPECT_LT(page.find("Детали"), page.find("Пружина кручения")) << page;
    EXPECT_NE(page.find("Обозначение"), std::string::npos) << page;
    Shell("pdftoppm -r 60 -png " + pdf + " " + (out / "assembly").string());
  }
  EXPECT_EQ(Shell("cat " + csv), "Поз.,Обозначение,Наименование,Кол.\r\n1,,Пружина кручения,1\r\n");
}

// Each spring placed with its entry gets a leader with its own position number, the one its entry holds: a
// dot on the spring's wire (wherever it was placed and however turned), a line out to a shelf and the
// number above it, a size larger than the dimensions' numbers.
TEST_F(FinalBuild, AssemblyPositionLeadersNumberedAsTheirEntries) {
  DrawOptions o;
  o.Kind = 1;
  o.NewDocumentAssembly = 1;
  control::CreateDocument(DocumentKind::Drawing);
  o.Specification2D = 1;
  const std::pair<double, double> places[] = {{150, 150}, {250, 120}};
  const double turns[] = {30, 0};
  for (int i = 0; i < 2; ++i) {
    input.PushPlacement(places[i].first, places[i].second, turns[i]);
    input.PushSpecificationAnswer(true);
    Build(o);
  }
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(Count(kObjectSpecification), 2);
  const std::vector<bom::Row> rows = bom::Rows(*doc);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].position, "1");
  EXPECT_EQ(rows[1].position, "2");
  std::vector<std::string> numbers;
  for (const auto& [ref, object] : doc->objects()) {
    const auto* p = std::get_if<ParagraphData>(&object.data);
    if (!p) continue;
    ASSERT_EQ(p->runs.size(), 1u);
    numbers.push_back(Utf8(p->runs[0].text));
    EXPECT_DOUBLE_EQ(p->record.Height, 5);
  }
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2"}));
  // Every leader starts in the box of a placed spring and runs out above it.
  int onSpring = 0;
  // The leaders are groups of their own, companions of the springs they point at.
  for (const auto& [ref, line] : doc->objects()) {
    const auto* c = std::get_if<Curve>(&line.data);
    if (!c || line.style != kStyleThin || c->kind != Curve::Kind::Segment) continue;
    const Box l = doc->Bounds(ref);
    for (Ref m : doc->members()) {
      if (doc->Find(m)->type != kObjectMacro) continue;
      const Box b = doc->Bounds(m);
      // The leader goes up to the left from its dot: the box's lower right corner is the dot.
      onSpring += l.x2 >= b.x1 && l.x2 <= b.x2 && l.y1 >= b.y1 && l.y1 <= b.y2 && l.y2 > b.y2;
    }
  }
  EXPECT_EQ(onSpring, 2);
}

}  // namespace
