// Exports checked by independent readers: DXF by ezdxf (audit and read-back), PDF by pdftotext, SVG by its
// XML; and no export leaves half a file over a good one.
#include "dxf_writer.h"
#include "export.h"
#include "host_control.h"
#include "host_fixture.h"
#include "sample_drawing.h"
#include "text_codec.h"
#include "tvAPI2D5.h"

#include "russian_locale.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <vector>

using namespace tvhost;
using namespace host_test;
namespace fs = std::filesystem;

namespace {

class Exports : public SampleDrawingTest, protected WorkFolder {
 protected:
  Exports() : WorkFolder("tvhost_export_", true) {}
  int Count(int type) const {
    int n = 0;
    for (const auto& [r, o] : doc->objects()) n += o.type == type;
    return n;
  }
};

TEST_F(Exports, DxfPassesTheAuditAndReadsBack) {
  std::string error, path = Path("drawing.dxf");
  ASSERT_TRUE(dxf::Export(*doc, path, error)) << error;
  std::string json = Shell("/usr/bin/python3 " SPRING_TEST_DATA "check_dxf.py " + path + " 2>&1");
  QJsonParseError perr{};
  QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(json), &perr).object();
  ASSERT_EQ(perr.error, QJsonParseError::NoError) << json;
  if (!r["ezdxf"].toBool()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(r["version"].toString(), "AC1021");  // R2007 unless asked otherwise
  EXPECT_EQ(r["errors"].toInt(), 0) << json;
  QJsonObject counts = r["counts"].toObject();
  EXPECT_EQ(counts["DIMENSION"].toInt(), Count(kObjectLinearDimension) + Count(kObjectAngularDimension));
  EXPECT_EQ(counts["HATCH"].toInt(), Count(kObjectHatch));
  EXPECT_EQ(counts["CIRCLE"].toInt(), Count(kObjectCircle));
  EXPECT_EQ(counts["ARC"].toInt(), Count(kObjectArc));
  // The macro and its group are blocks, inserted once each.
  QStringList inserts;
  for (const auto& v : r["inserts"].toArray()) inserts << v.toString();
  EXPECT_EQ(inserts.filter("MACRO_").size(), Count(kObjectMacro));
  EXPECT_EQ(inserts.filter("GROUP_").size(), Count(kObjectGroup));
  QStringList dims, texts;
  for (const auto& v : r["dimensions"].toArray()) dims << v.toString();
  for (const auto& v : r["texts"].toArray()) texts << v.toString();
  EXPECT_TRUE(dims.contains(QString::fromUtf8("⌀2±0.08"))) << dims.join(" | ").toStdString();
  EXPECT_TRUE(dims.contains(QString::fromUtf8("α2=90°(+1.3°/-1.4°)*"))) << dims.join(" | ").toStdString();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("Пружина кручения"))) << texts.join(" | ").toStdString();
  // The torque label is one line of text, its deviations inline.
  EXPECT_EQ(texts.filter(QString::fromUtf8("Нмм")).size(), 1) << texts.join(" | ").toStdString();
}

// The DXF a Russian desktop writes is the same file, byte for byte: group values keep their point.
TEST_F(Exports, DxfIsTheSameUnderARussianLocale) {
  std::string error;
  ASSERT_TRUE(dxf::Export(*doc, Path("c.dxf"), error)) << error;
  {
    const spring_test::CLocaleScope russian;
    if (!russian.ok()) GTEST_SKIP() << spring_test::kNoRussianLocale;
    ASSERT_TRUE(dxf::Export(*doc, Path("ru.dxf"), error)) << error;
  }
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string c = read(Path("c.dxf"));
  ASSERT_FALSE(c.empty());
  EXPECT_TRUE(c == read(Path("ru.dxf")));
}

// Geometry read back by ezdxf is the document's, in sheet millimetres through the view's transform.
TEST_F(Exports, DxfGeometryIsTheDocumentsOnTheSheet) {
  control::Reset();
  Document* small = control::CreateDocument(DocumentKind::Drawing);
  ViewRecord v{};
  v.X = 100;
  v.Y = 50;
  v.Scale = 2;
  CreateSheetView(&v, 0);
  LineSeg(0, 0, 10, 5, kStyleMain);
  Circle(1, 1, 3, kStyleAxial);
  ArcByAngle(0, 0, 4, 0, 90, -1, kStyleHidden);  // clockwise from 0° to 90°: the three-quarter arc
  std::string error, path = Path("small.dxf");
  ASSERT_TRUE(dxf::Export(*small, path, error)) << error;
  std::string json = Shell("/usr/bin/python3 " SPRING_TEST_DATA "check_dxf.py " + path + " 2>&1");
  QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  if (!r["ezdxf"].toBool()) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(r["errors"].toInt(), 0) << json;
  QJsonArray g = r["geometry"].toArray();
  ASSERT_EQ(g.size(), 3) << json;
  auto num = [&](int i, int j) { return g[i].toArray()[j].toDouble(); };
  EXPECT_EQ(g[0].toArray()[0].toString(), "LINE");
  EXPECT_EQ(g[0].toArray()[1].toString(), "MAIN");
  EXPECT_NEAR(num(0, 2), 100, 1e-9);
  EXPECT_NEAR(num(0, 4), 120, 1e-9);
  EXPECT_NEAR(num(0, 5), 60, 1e-9);
  EXPECT_EQ(g[1].toArray()[1].toString(), "AXIAL");
  EXPECT_NEAR(num(1, 2), 102, 1e-9);
  EXPECT_NEAR(num(1, 4), 6, 1e-9);
  EXPECT_EQ(g[2].toArray()[0].toString(), "ARC");
  EXPECT_NEAR(num(2, 4), 8, 1e-9);
  EXPECT_NEAR(num(2, 5), 90, 1e-9);   // DXF arcs run counter-clockwise: from 90° round to 0° (360°)
  EXPECT_NEAR(std::fmod(num(2, 6), 360.0), 0, 1e-9);
}

TEST_F(Exports, PdfCarriesTheSheetTexts) {
  std::string error, path = Path("drawing.pdf");
  ASSERT_TRUE(exporting::ExportDocument(*doc, path, error)) << error;
  std::string text = Shell("pdftotext -layout " + path + " - 2>/dev/null");
  if (text.empty()) GTEST_SKIP() << "pdftotext is not available";
  for (const char* expected : {"Пружина кручения", "Масштаб", "1:1", "42...50 HRC", "Нмм"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // A3 landscape: 420 x 297 mm are 1190.55 x 841.89 points.
  std::string info = Shell("pdfinfo " + path + " 2>/dev/null");
  EXPECT_NE(info.find("1191 x 842 pts"), std::string::npos) << info;
  // The texts in the program's own drawing font, embedded with its characters' Unicode (one font: a text
  // it could not show would bring a second from the system).
  std::istringstream fonts(Shell("pdffonts " + path + " 2>/dev/null"));
  std::vector<std::string> rows;
  for (std::string row; std::getline(fonts, row);)
    if (!row.empty()) rows.push_back(row);
  ASSERT_EQ(rows.size(), 3u) << fonts.str();
  EXPECT_EQ(rows[2].rfind("DejaVuSansDrawing ", 0), 0u) << rows[2];
  EXPECT_NE(rows[2].find("CID TrueType"), std::string::npos) << rows[2];
  std::istringstream columns(rows[2].substr(rows[2].find("Identity-H")));
  columns.imbue(std::locale::classic());
  std::string encoding, embedded, subset, unicode;
  columns >> encoding >> embedded >> subset >> unicode;
  EXPECT_EQ(embedded, "yes");
  EXPECT_EQ(unicode, "yes");
}

TEST_F(Exports, SvgIsASheetDrawing) {
  std::string error, path = Path("drawing.svg");
  ASSERT_TRUE(exporting::ExportDocument(*doc, path, error)) << error;
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string svg = ss.str();
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 4200 2970\""), std::string::npos);
  EXPECT_NE(svg.find("Пружина кручения"), std::string::npos);
}

// The comment of a document is Windows-1251: the PDF and SVG titles show it decoded.
TEST_F(Exports, TitlesAreTheDocumentsCommentDecoded) {
  const char* title = "ЛОРАНТ. Пружина кручения";
  CopyField(doc->sheet().Document.Comment, Utf8ToWin1251(title));
  std::string error, pdf = Path("t.pdf"), svg = Path("t.svg");
  ASSERT_TRUE(exporting::ExportDocument(*doc, pdf, error)) << error;
  ASSERT_TRUE(exporting::ExportDocument(*doc, svg, error)) << error;
  std::string info = Shell("pdfinfo " + pdf + " 2>/dev/null");
  if (!info.empty()) {
    EXPECT_NE(info.find(std::string(" ") + title + "\n"), std::string::npos) << info;
  }
  std::ifstream in(svg);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find(std::string("<title>") + title + "</title>"), std::string::npos) << text.substr(0, 600);
}

TEST_F(Exports, FailedExportKeepsTheOldFile) {
  std::string error, path = Path("keep.dxf");
  { std::ofstream(path) << "good"; }
  EXPECT_FALSE(exporting::ExportDocument(*doc, Path("drawing.xyz"), error));
  EXPECT_NE(error.find(".xyz"), std::string::npos);
  fs::create_directories(Path("folder.pdf"));
  EXPECT_FALSE(exporting::ExportDocument(*doc, Path("folder.pdf"), error));
  EXPECT_TRUE(fs::is_directory(Path("folder.pdf")));
  std::ifstream in(path);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "good");
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(Exports, ExportErrorsNameTheReasonInRussian) {
  for (const char* name : {"nowhere/a.dxf", "nowhere/a.svg", "nowhere/a.pdf"}) {
    std::string error;
    EXPECT_FALSE(exporting::ExportDocument(*doc, Path(name), error)) << name;
    EXPECT_EQ(error, "Папка не найдена: " + Path(name)) << name;
  }
  std::string error;
  EXPECT_FALSE(exporting::ExportDocument(*doc, Path("a.xyz"), error));
  EXPECT_EQ(error, "Неизвестный формат файла (ожидается .dxf, .svg, .pdf или .csv): " + Path("a.xyz"));
}

}  // namespace
