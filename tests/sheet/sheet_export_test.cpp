// The whole sheet of a detail drawing (view, diagram, hook scheme, title block, requirements) exported to DXF
// and PDF and read back by independent readers: ezdxf audits the DXF, pdftotext reads the PDF.
#include "DrawingDocument.h"
#include "DrawingContext.h"
#include "HookScheme.h"
#include "LoadDiagram.h"
#include "BomEntry.h"
#include "sheet_fixture.h"

#include "export.h"
#include "host_records.h"
#include "tvAPI2D5.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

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
    ASSERT_NE(spr::drawing::CreateDrawingDocument(Drawing().state, "", "", false, false), 0);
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
    spr::drawing::FillStamp(spring, SampleMaterial(), options);
    spr::drawing::WriteTechDemand(Drawing(), spr::drawing::kTechDemandTemplate, spring, SampleMaterial());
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
  for (const char* expected : {"Пружина кручения", "Сталь 60С2А ⌀2 ГОСТ 14959-79", "0,0123", "1:1",
                               "1. Направление навивки пружины правое.", "2. Число рабочих витков n = 8,25."})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " not in " << all;
  // The torque labels are plain texts, a piece each: value and deviations with the same decimals.
  for (const char* expected : {"=100,0", "+2,2", "-0,8", "=400,0"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " not in " << all;
  EXPECT_EQ(texts.filter(QString::fromUtf8("Н·мм")).size(), 3) << all;
  EXPECT_TRUE(texts.filter(QString::fromUtf8("Нмм")).isEmpty()) << all;
  EXPECT_TRUE(texts.filter(QRegularExpression(QStringLiteral("\\d\\.\\d"))).isEmpty()) << "a decimal point in " << all;
  EXPECT_TRUE(dims.contains(QString::fromUtf8("φ1=30°"))) << dims.join(" | ").toStdString();
  EXPECT_TRUE(dims.contains(QString::fromUtf8("α2=90,0°(+1,3°/-1,4°)"))) << dims.join(" | ").toStdString();
  // A reference dimension carries no tolerance.
  for (const QString& d : dims)
    EXPECT_FALSE(d.contains('*') && (d.contains('(') || d.contains(QChar(0xB1)))) << d.toStdString();
  // The paper is the sheet (A3 landscape), whatever the drawing's extent.
  std::ifstream in(path);
  const std::string dxf((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(dxf.find("$PLIMMAX\n10\n420\n20\n297\n"), std::string::npos);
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
  for (const char* expected : {"Пружина кручения", "Сталь 60С2А ⌀2 ГОСТ 14959-79", "0,0123",
                               "Число рабочих витков n = 8,25.", "Твердость 42...50 HRC", "Н·мм", "=100,0"})
    EXPECT_NE(sheet.find(expected), std::string::npos) << expected << " not in\n" << sheet;
  const std::string partsList = Shell("pdftotext -f 2 -l 2 -layout " + path + " -");
  EXPECT_NE(partsList.find("Наименование"), std::string::npos) << partsList;
  EXPECT_NE(partsList.find("Пружина кручения"), std::string::npos) << partsList;
  if (!Shell("command -v pdftoppm").empty())
    Shell("pdftoppm -r 60 -png " + path + " " + (out / "detail").string());
}

}  // namespace
