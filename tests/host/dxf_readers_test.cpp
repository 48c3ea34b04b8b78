// DXF files as other programs read them: a drawing with every kind of object read by ezdxf (boundary loops,
// measurements of a scaled view, paragraph lines, layouts, entity order) and rendered by LibreCAD.
#include "dxf_writer.h"
#include "host_control.h"
#include "host_fixture.h"
#include "scene.h"
#include "text_codec.h"
#include "tvAPI2D5.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace tvhost;
using namespace host_test;
namespace fs = std::filesystem;

namespace {

std::int32_t TextArray(std::initializer_list<const char*> items) {
  std::int32_t array = CreateArray(kArrayText);
  for (const char* s : items) AddArrayItem(array, s, static_cast<std::int32_t>(std::strlen(s) + 1));
  return array;
}

class DxfReaders : public DrawingTest, protected WorkFolder {
 protected:
  DxfReaders() : WorkFolder("tvhost_dxf_", true) {}
  std::string Write(const char* name, dxf::Version version = dxf::Version::R2007) {
    std::string error, path = Path(name);
    EXPECT_TRUE(dxf::Export(*doc, path, error, version)) << error;
    return path;
  }
  QJsonObject Read(const std::string& path) {
    std::string json = Shell("/usr/bin/python3 " SPRING_TEST_DATA "read_dxf.py " + path + " 2>&1");
    QJsonParseError perr{};
    QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(json), &perr).object();
    EXPECT_EQ(perr.error, QJsonParseError::NoError) << json;
    return r;
  }

  // Hatches whose boundaries come in no particular order, a 2:1 view with a linear dimension, an angular
  // dimension, a paragraph with an index and stacked deviations, a group and a macro.
  void EveryKind() {
    // Sides given bottom, top, left, right, one of them backwards.
    Hatch(0, 45, 2, 0, 0, 0);
    LineSeg(20, 20, 60, 20, kStyleMain);
    LineSeg(60, 50, 20, 50, kStyleMain);
    LineSeg(20, 20, 20, 50, kStyleMain);
    LineSeg(60, 20, 60, 50, kStyleMain);
    ASSERT_NE(EndObj(), 0);
    // Two separate squares and a plate with a round notch, in one hatch: the notch runs clockwise in the
    // plate's counter-clockwise loop.
    Hatch(0, 135, 2, 0, 0, 0);
    for (double x0 : {80.0, 110.0}) {
      LineSeg(x0, 20, x0 + 20, 20, kStyleMain);
      LineSeg(x0 + 20, 40, x0, 40, kStyleMain);
      LineSeg(x0 + 20, 20, x0 + 20, 40, kStyleMain);
      LineSeg(x0, 40, x0, 20, kStyleMain);
    }
    LineSeg(150, 40, 150, 20, kStyleMain);
    ArcByAngle(165, 40, 5, 180, 0, 1, kStyleMain);  // given counter-clockwise, from the left end
    LineSeg(180, 20, 150, 20, kStyleMain);
    LineSeg(180, 40, 170, 40, kStyleMain);
    LineSeg(160, 40, 150, 40, kStyleMain);
    LineSeg(180, 20, 180, 40, kStyleMain);
    ASSERT_NE(EndObj(), 0);
    Circle(200, 30, 8, kStyleMain);
    ArcByAngle(230, 30, 8, 0, 180, 1, kStyleThin);
    NewGroup(0);
    LineSeg(250, 20, 270, 20, kStyleMain);
    EndGroup();
    std::int32_t macro = Macro(0);
    LineSeg(250, 30, 270, 30, kStyleMain);
    EndObj();
    std::uint8_t block[4] = {1, 2, 3, 4};
    SetMacroParam(macro, block, 4, 0, 0, 7);

    AngularDimensionRecord a{};
    a.TextFlags = kDimMeasured;
    a.Arrow1 = a.Arrow2 = kArrowFilled;
    a.Xc = 300;
    a.Yc = 30;
    a.X1 = 330;
    a.Y1 = 30;
    a.X2 = 300;
    a.Y2 = 60;
    a.Radius = 20;
    a.Sense = -1;
    ASSERT_NE(AngDimension(&a, sizeof a), 0);

    ParagraphRecord p{};
    p.X = 30;
    p.Y = 150;
    ASSERT_NE(Paragraph(&p, sizeof p), 0);
    TextLine(kTextNewLine, 0, 0, "M");
    TextLine(kTextLowered, 0, 0, "1");
    TextLine(6, 0, 0, "=12.50");
    TextLine(kTextRaised, 0, 0, "+0.188");
    TextLine(kTextLowered, 0, 0, "-1.0");
    TextLine(6, 0, 0, " Nmm");
    TextLine(kTextNewLine, 0, 0, "\xc2\xf2\xee\xf0\xe0\xff {line}");  // "Вторая {line}" in Windows-1251
    ASSERT_NE(EndObj(), 0);

    ViewRecord v{};
    v.X = 100;
    v.Y = 200;
    v.Scale = 2;
    ASSERT_NE(CreateSheetView(&v, 0), 0);
    LinearDimensionRecord d{};
    d.TextFlags = kDimMeasured;
    d.TextArray = TextArray({});
    d.Arrow1 = d.Arrow2 = kArrowFilled;
    d.X2 = 30;
    d.Dy = 10;
    d.ExtensionLines = 1;
    ASSERT_NE(LinDimension(&d, sizeof d), 0);
    LineSeg(0, 0, 30, 0, kStyleMain);
  }
};

TEST_F(DxfReaders, EzdxfReadsEveryKindAsDrawn) {
  EveryKind();
  for (dxf::Version version : {dxf::Version::R2007, dxf::Version::R2000}) {
    const bool utf8 = version == dxf::Version::R2007;
    std::string path = Write(utf8 ? "every.dxf" : "every2000.dxf", version);
    QJsonObject r = Read(path);
    if (!r["ezdxf"].toBool()) GTEST_SKIP() << "python3-ezdxf is not installed";
    SCOPED_TRACE(utf8 ? "R2007" : "R2000");
    EXPECT_EQ(r["version"].toString(), utf8 ? "AC1021" : "AC1015");
    EXPECT_EQ(r["errors"].toInt(), 0) << QJsonDocument(r["error_messages"].toArray()).toJson().toStdString();

    // Boundary paths: one per loop, each closed head to tail; a standard pattern, odd parity.
    QJsonArray hatches = r["hatches"].toArray();
    ASSERT_EQ(hatches.size(), 2);
    const int loops[2] = {1, 3}, edges[2][3] = {{4, 0, 0}, {4, 4, 6}};
    for (int h = 0; h < 2; ++h) {
      QJsonObject hatch = hatches[h].toObject();
      EXPECT_EQ(hatch["pattern"].toString(), "ANSI31");
      EXPECT_EQ(hatch["style"].toInt(), 0);
      QJsonArray paths = hatch["paths"].toArray();
      ASSERT_EQ(paths.size(), loops[h]) << h;
      for (int i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(paths[i].toObject()["joined"].toBool()) << h << "/" << i;
        EXPECT_EQ(paths[i].toObject()["edges"].toInt(), edges[h][i]) << h << "/" << i;
      }
    }
    // Hatches come after every other entity of their block.
    for (const QString& name : r["order"].toObject().keys()) {
      QStringList types;
      for (const auto& t : r["order"].toObject()[name].toArray()) types << t.toString();
      qsizetype firstHatch = types.indexOf("HATCH");
      if (firstHatch < 0) continue;
      for (qsizetype i = firstHatch; i < types.size(); ++i) EXPECT_EQ(types[i], "HATCH") << name.toStdString();
    }

    // A reader measuring again gets the texts: 30 in the 2:1 view, 90 degrees between two lines.
    bool linear = false, angular = false;
    for (const auto& v : r["dimensions"].toArray()) {
      QJsonObject d = v.toObject();
      double text = d["text"].toString().remove(QChar(0xB0)).toDouble();
      EXPECT_NEAR(d["measured"].toDouble(), text, 1e-6) << d["text"].toString().toStdString();
      linear = linear || (d["type"].toInt() == 0 && text == 30);
      angular = angular || (d["type"].toInt() == 2 && text == 90);
    }
    EXPECT_TRUE(linear);
    EXPECT_TRUE(angular);

    // A paragraph with an index and stacked deviations is one TEXT per piece where the host lays it out: no
    // formatting codes, which readers that cannot stack show as they stand.
    EXPECT_TRUE(r["mtexts"].toArray().isEmpty());
    QStringList texts;
    for (const auto& v : r["texts"].toArray()) texts << v.toString();
    for (const char* piece : {"M", "1", "=12.50", "+0.188", "-1.0", " Nmm"})
      EXPECT_TRUE(texts.contains(QString::fromUtf8(piece))) << piece << " not in " << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Вторая {line}"))) << texts.join("|").toStdString();

    QStringList layouts;
    for (const auto& v : r["layouts"].toArray()) layouts << v.toString();
    EXPECT_TRUE(layouts.contains("Model") && layouts.contains("Layout1")) << layouts.join(",").toStdString();
    // The file carries them itself (a reader would otherwise add its own).
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("ACAD_LAYOUT"), std::string::npos);
    EXPECT_NE(text.find("\n0\nLAYOUT\n"), std::string::npos);
    EXPECT_EQ(text.find("\\U+") == std::string::npos, utf8);
  }
}

// The canvas, SVG and PDF hatch what the DXF does: a rectangle given side by side in any order is filled as
// a rectangle, and a point between two separate squares stays empty.
TEST_F(DxfReaders, HatchLinesFillTheChainedLoopsByTheEvenOddRule) {
  EveryKind();
  std::vector<scene::Item> items = scene::Build(*doc, scene::Options{});
  // Hatch lines cross the vertical x = 40 (rectangle, both halves of the diagonal), x = 90 and x = 120
  // (the squares), never x = 105 (between them).
  auto crossings = [&](double x, double y1, double y2) {
    int n = 0;
    for (const scene::Item& it : items) {
      if (it.kind != scene::Item::Kind::Line || it.style != kStyleThin) continue;
      if ((it.a.x - x) * (it.b.x - x) < 0) {
        double y = it.a.y + (x - it.a.x) * (it.b.y - it.a.y) / (it.b.x - it.a.x);
        n += y > y1 && y < y2;
      }
    }
    return n;
  };
  EXPECT_GE(crossings(22, 20, 50), 10);  // near the left side, low and high: the whole rectangle
  EXPECT_GE(crossings(58, 20, 50), 10);
  EXPECT_GE(crossings(90, 20, 40), 7);
  EXPECT_GE(crossings(120, 20, 40), 7);
  EXPECT_EQ(crossings(105, 20, 40), 0);
  EXPECT_GE(crossings(165, 20, 35), 3);  // under the notch
  EXPECT_EQ(crossings(165, 35.2, 40), 0);  // in it
}

// A dimension's text laid out in pieces (a lowered index, deviations, the reference star) is one MTEXT in
// its picture, so that a reader's font cannot make the pieces run into each other: a spring's detail
// drawing.
TEST_F(DxfReaders, DimensionTextsOfSeveralPiecesAreOneMText) {
  std::string error;
  Document* detail = control::OpenDocument(SPRING_TEST_DATA "spring_detail.tvd", error);
  ASSERT_NE(detail, nullptr) << error;
  const std::string path = Path("detail.dxf");
  ASSERT_TRUE(dxf::Export(*detail, path, error, dxf::Version::R2007)) << error;
  control::CloseDocument(detail->ref());
  QJsonObject r = Read(path);
  if (!r["ezdxf"].toBool()) GTEST_SKIP() << "python3-ezdxf is not installed";
  int pictures = 0;
  for (const QString& name : r["order"].toObject().keys()) {
    if (!name.startsWith("*D")) continue;
    ++pictures;
    int texts = 0;
    for (const auto& t : r["order"].toObject()[name].toArray()) texts += t.toString().endsWith("TEXT");
    EXPECT_EQ(texts, 1) << name.toStdString();
  }
  EXPECT_EQ(pictures, 7);
  QStringList raw;
  for (const auto& v : r["mtexts"].toArray()) raw << v.toObject()["raw"].toString();
  for (const char* expected : {"φ{\\H0.6x;\\S^ 1;}=45.457°", "⌀20±0.8", "φ{\\H0.6x;\\S^ 3;}=143.547°*"})
    EXPECT_TRUE(raw.contains(QString::fromUtf8(expected))) << expected << " not in " << raw.join(" | ").toStdString();
}

// Letters and digits only: how a reader lays out indices and stacked deviations is its own affair.
QString Letters(const QString& s) {
  QString out;
  for (QChar c : s)
    if (c.isLetterOrNumber()) out += c;
  return out;
}

// FreeCAD's own importer brings every curve of the model space and of the blocks, every dimension (it
// draws them itself) and every text with its Cyrillic letters: of the sample with every kind of object and
// of a spring's detail drawing (nested blocks, hatches, stacked deviations, the title block).
TEST_F(DxfReaders, FreeCadImportsEveryEntity) {
  if (Shell("command -v freecadcmd").empty()) GTEST_SKIP() << "FreeCAD is not installed";
  EveryKind();
  std::string error;
  Document* detail = control::OpenDocument(SPRING_TEST_DATA "spring_detail.tvd", error);
  ASSERT_NE(detail, nullptr) << error;
  for (Document* drawing : {doc, detail}) {
    const bool every = drawing == doc;
    SCOPED_TRACE(every ? "every kind" : "spring detail");
    std::string path = Path(every ? "every.dxf" : "detail.dxf");
    ASSERT_TRUE(dxf::Export(*drawing, path, error, dxf::Version::R2007)) << error;
    QJsonObject expected = Read(path);
    if (!expected["ezdxf"].toBool()) GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string json = path + ".freecad.json";
    Shell("cd " + dir.string() + " && HOME=" + dir.string() + " FC_DXF=" + path + " FC_OUT=" + json +
          " timeout 120 freecadcmd " SPRING_TEST_DATA "freecad_import.py >/dev/null 2>&1");
    std::ifstream in(json);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    QJsonParseError perr{};
    QJsonObject got = QJsonDocument::fromJson(QByteArray::fromStdString(text), &perr).object();
    ASSERT_EQ(perr.error, QJsonParseError::NoError) << "FreeCAD wrote: " << text;

    QJsonObject flat = expected["flat"].toObject();
    EXPECT_GT(flat["HATCH"].toInt(), 0);  // in the file, after everything else (FreeCAD leaves them out)
    EXPECT_GT(flat["DIMENSION"].toInt(), 0);
    EXPECT_EQ(got["lines"].toInt(), flat["LINE"].toInt());
    EXPECT_EQ(got["arcs"].toInt(), flat["ARC"].toInt());
    EXPECT_EQ(got["circles"].toInt(), flat["CIRCLE"].toInt());
    EXPECT_EQ(got["dimensions"].toInt(), flat["DIMENSION"].toInt());

    QStringList want, have;
    for (const auto& v : expected["texts"].toArray()) want << Letters(v.toString());
    bool cyrillic = false;
    for (const auto& v : got["texts"].toArray()) {
      const QString t = v.toString();
      EXPECT_FALSE(t.contains("\\U+") || t.contains(QChar(0xFFFD))) << t.toStdString();
      // No formatting codes of an MTEXT: FreeCAD cannot stack and would show them as they stand.
      EXPECT_FALSE(t.contains('^') || t.contains(';') || t.contains(QStringLiteral("\\S"))) << t.toStdString();
      cyrillic = cyrillic || t.contains(QString::fromUtf8(every ? "Вторая" : "Пружина кручения"));
      have << Letters(t);
    }
    EXPECT_TRUE(cyrillic);
    want.sort();
    have.sort();
    EXPECT_EQ(have.join("|").toStdString(), want.join("|").toStdString()) << "FreeCAD's texts, then the file's";
  }
  control::CloseDocument(detail->ref());
}

// LibreCAD draws the hatches and the angular dimension (it renders neither a "_USER" pattern nor
// three-point angular dimensions), and the Cyrillic letters of paragraph lines written as MTEXT and as
// TEXT in the font of our text style, braces without the escapes of MTEXT.
TEST_F(DxfReaders, LibreCadRendersHatchesAngularDimensionsAndCyrillicTexts) {
  if (Shell("command -v librecad").empty()) GTEST_SKIP() << "LibreCAD is not installed";
  if (Shell("command -v pdftoppm").empty()) GTEST_SKIP() << "poppler-utils are not installed";
  doc->sheet().Document.Frame = 0;  // only the object itself on the page
  auto render = [&](const std::string& name, const std::function<void()>& build) {
    for (Ref r : std::vector<Ref>(doc->members()))
      if (r != doc->SheetView()) DeleteObj(r);
    build();
    std::string dxfPath = Write((name + ".dxf").c_str());
    std::string pdf = Path((name + ".pdf").c_str()), png = Path(name.c_str());
    Shell("cd " + dir.string() + " && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -a -m -o " + pdf +
          " " + dxfPath + " >/dev/null 2>&1");
    EXPECT_TRUE(fs::exists(pdf)) << name;
    Shell("pdftoppm -r 100 -png -singlefile " + pdf + " " + png);
    QImage image(QString::fromStdString(png + ".png"));
    EXPECT_FALSE(image.isNull()) << name;
    return image.convertToFormat(QImage::Format_Grayscale8);
  };
  auto dark = [](const QImage& image, int y, int x) { return qGray(image.pixel(x, y)) < 128; };

  const QImage hatch = render("hatch", [] {
    Hatch(0, 45, 2, 0, 0, 0);
    LineSeg(0, 0, 40, 0, 1);
    LineSeg(40, 30, 0, 30, 1);
    LineSeg(0, 0, 0, 30, 1);
    LineSeg(40, 0, 40, 30, 1);
    EndObj();
  });
  const QImage angular = render("angular", [] {
    AngularDimensionRecord a{};
    a.TextFlags = kDimMeasured;
    a.Arrow1 = a.Arrow2 = kArrowFilled;
    a.X1 = 30;
    a.Y2 = 30;
    a.Radius = 20;
    a.Sense = -1;
    AngDimension(&a, sizeof a);
  });
  for (const QImage* image : {&hatch, &angular}) {
    int n = 0;
    for (int y = 0; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x) n += dark(*image, y, x);
    EXPECT_GT(n, 200) << (image == &hatch ? "hatch" : "angular") << ": nothing drawn";
  }

  // Two words of as many letters: a font without Cyrillic letters draws both as the same row of
  // placeholders. Each in parentheses on an MTEXT line and in braces on a TEXT line, which come out as
  // wide as each other unless escapes are shown.
  auto words = [&](const char* name, const char* word) {
    return render(name, [word] {
      ParagraphRecord p{};
      ASSERT_NE(Paragraph(&p, sizeof p), 0);
      TextLine(kTextNewLine, 0, 0, Utf8ToWin1251("(" + std::string(word) + ")").c_str());
      TextLine(kTextNewLine, 0, 0, Utf8ToWin1251("{" + std::string(word) + "}").c_str());
      ASSERT_NE(EndObj(), 0);
    });
  };
  const QImage first = words("words1", "Пружина"), second = words("words2", "Шайбовн");
  EXPECT_NE(first, second) << "the Cyrillic letters are drawn alike";
  for (const QImage* image : {&first, &second}) {
    // The ink of each row of text, top down.
    std::vector<std::pair<int, int>> rows;  // left and right end
    bool inRow = false;
    for (int y = 0; y < image->height(); ++y) {
      int left = image->width(), right = -1;
      for (int x = 0; x < image->width(); ++x)
        if (dark(*image, y, x)) left = std::min(left, x), right = std::max(right, x);
      if (right < 0) {
        inRow = false;
        continue;
      }
      if (!inRow) rows.push_back({left, right});
      inRow = true;
      rows.back() = {std::min(rows.back().first, left), std::max(rows.back().second, right)};
    }
    ASSERT_EQ(rows.size(), 2u);
    const double mtext = rows[0].second - rows[0].first, text = rows[1].second - rows[1].first;
    EXPECT_NEAR(text / mtext, 1.0, 0.1) << "in parentheses " << mtext << " px, in braces " << text << " px";
  }
}

}  // namespace
