// The whole sheet of a detail drawing (view, diagram, hook scheme, title block, requirements) exported to DXF
// and PDF and read back by independent readers: ezdxf audits the DXF, pdftotext reads the PDF.
#include "DrawingDocument.h"
#include "HookScheme.h"
#include "LoadDiagram.h"
#include "SpecObject.h"
#include "sheet_fixture.h"

#include "export.h"
#include "host_records.h"
#include "tvAPI2D5.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstdio>
#include <filesystem>

using namespace tvhost;
namespace fs = std::filesystem;

namespace {

class SheetExport : public SheetTest {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }  // fonts of the PDF
  void SetUp() override {
    SheetTest::SetUp();
    out = fs::path(SHEET_ACTUAL_DIR) / "export";
    fs::create_directories(out);
  }
  // The sheet as the final detail build leaves it, drawn into a view of the spring at scale 1.
  void DrawSheet() {
    control::Reset();
    ASSERT_NE(spr::drawing::CreateDrawingDocument("", "", false, false), 0);
    doc = control::CurrentDocument();
    const spr::SpringResult spring = SampleSpring();
    ViewRecord view{};
    view.X = 2 * spring.BodyLength + 70;
    view.Y = 2 * spring.OuterDiameter + 20;
    view.Scale = 1;
    ASSERT_NE(CreateSheetView(&view, 0), 0);
    LineSeg(-spring.BodyLength, 0, 20 + spring.BodyLength, 0, kStyleAxial);
    spr::drawing::DrawHookScheme(spring, 20, spr::drawing::HookParams{}, 1);
    spr::drawing::DrawOptions options;
    spr::drawing::FillStamp(spring, options);
    spr::drawing::WriteTechDemand(spr::drawing::kTechDemandTemplate, spring);
    spr::drawing::DrawLoadDiagram(spring, 2, 0);
    ASSERT_TRUE(messages.shown.empty());
  }
  fs::path out;
};

TEST_F(SheetExport, DxfAuditedWithCyrillicTextsIntact) {
  DrawSheet();
  const std::string path = (out / "detail.dxf").string();
  std::string error;
  ASSERT_TRUE(exporting::ExportDocument(*doc, path, error)) << error;
  const std::string json = Shell("/usr/bin/python3 " SPRING_SOURCE_DIR "tests/host/data/check_dxf.py " + path);
  const QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  ASSERT_FALSE(r.isEmpty()) << json;
  if (!r["ezdxf"].toBool()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(r["errors"].toInt(), 0) << json;
  QStringList texts, dims;
  for (const auto& v : r["texts"].toArray()) texts << v.toString();
  for (const auto& v : r["dimensions"].toArray()) dims << v.toString();
  const std::string all = texts.join(" | ").toStdString();
  for (const char* expected : {"Пружина кручения", "Сталь 60С2А ГОСТ 14959-79", "0.01234", "1:1",
                               "1. Направление навивки пружины правое."})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " not in " << all;
  // The torque labels are one text each, their deviations stacked in it.
  for (const char* expected : {"=100.00", "=400.00", "Нмм"})
    EXPECT_EQ(texts.filter(QString::fromUtf8(expected)).size(), expected[0] == '=' ? 1 : 3) << expected << " in " << all;
  EXPECT_TRUE(dims.contains(QString::fromUtf8("φ1=30.000°"))) << dims.join(" | ").toStdString();
  EXPECT_TRUE(dims.contains(QString::fromUtf8("α2=90°(+1.3°/-1.4°)*"))) << dims.join(" | ").toStdString();
}

TEST_F(SheetExport, PdfCarriesTitleBlockRequirementsDiagramAndSpecification) {
  DrawSheet();
  input.PushSpecificationAnswer(true);
  ASSERT_NE(spr::drawing::CreateSpecObject(0), 0);
  const std::string path = (out / "detail.pdf").string();
  std::string error;
  ASSERT_TRUE(exporting::ExportDocument(*doc, path, error)) << error;
  if (Shell("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils is not installed";
  const std::string sheet = Shell("pdftotext -f 1 -l 1 -layout " + path + " -");
  for (const char* expected : {"Пружина кручения", "Сталь 60С2А ГОСТ 14959-79", "0.01234",
                               "Число рабочих витков n = 8.25.", "Твердость 42...50 HRC", "Нмм", "=100.00"})
    EXPECT_NE(sheet.find(expected), std::string::npos) << expected << " not in\n" << sheet;
  const std::string partsList = Shell("pdftotext -f 2 -l 2 -layout " + path + " -");
  EXPECT_NE(partsList.find("Наименование"), std::string::npos) << partsList;
  EXPECT_NE(partsList.find("Пружина кручения"), std::string::npos) << partsList;
  if (!Shell("command -v pdftoppm").empty())
    Shell("pdftoppm -r 60 -png " + path + " " + (out / "detail").string());
}

}  // namespace
