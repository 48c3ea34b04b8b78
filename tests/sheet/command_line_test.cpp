// The complete sheet from the host's command line: a spring designed with the real engine is saved to a data
// file, then `tvhost --spring FILE --detail|--assembly OUT` builds it without a window. The drawing carries
// the load diagram, the hook scheme, the title block and the requirements unless the options leave them
// out; an assembly with --bom carries its bill-of-materials entry, in the document and on the PDF's
// parts list sheet.
#include "real_engine_fixture.h"

#include "engine_interface.h"
#include "host_control.h"
#include "library_state.h"
#include "text_codec.h"
#include "host_run.h"
#include "text_functions.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>

#include <filesystem>
#include <tuple>

using namespace wizard_test;
namespace fs = std::filesystem;

namespace {

const fs::path kOut = fs::path(SHEET_ACTUAL_DIR) / "command_line";

struct Contents {
  int paragraphs = 0, angles = 0, requirements = 0, macros = 0, entries = 0;
  std::string material, requirementLines;
};

class CommandLine : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    fs::create_directories(kOut);
  }
  // Designs the spring as the wizard does (D 20, M1 300, M2 900 N*mm, the first proposal) and saves it.
  void SaveDesign(const fs::path& data) {
    Open();
    ASSERT_NO_FATAL_FAILURE(DesignFromKindPage());
    ASSERT_TRUE(spr::fnSaveUse(spr::CurrentSpring, spr::CalcKind, data.string()));
    Close();
  }
  static int Run(const QStringList& arguments, std::string& err) {
    const spring_test::HostRun r = spring_test::RunHost(arguments);
    err = r.err;
    return r.code;
  }
  static Contents Read(const fs::path& file) {
    Contents c;
    std::string error;
    tvhost::Document* doc = tvhost::control::OpenDocument(file.string(), error);
    EXPECT_NE(doc, nullptr) << error;
    if (!doc) return c;
    for (tvhost::Ref r : doc->members()) {
      const tvhost::Object* o = doc->Find(r);
      c.paragraphs += o->type == tvhost::kObjectParagraph;
      c.angles += o->type == tvhost::kObjectAngularDimension;
      c.macros += o->type == tvhost::kObjectMacro;
      c.entries += o->type == tvhost::kObjectSpecification;
      if (const auto* t = std::get_if<tvhost::TechnicalDemandData>(&o->data)) {
        ++c.requirements;
        for (const tvhost::TextRun& line : t->lines) c.requirementLines += tvhost::Win1251ToUtf8(line.text) + "\n";
      }
    }
    if (auto it = doc->stamp().find(3); it != doc->stamp().end() && !it->second.empty())
      c.material = tvhost::Win1251ToUtf8(it->second.front().text);
    tvhost::control::CloseDocument(doc->ref());
    return c;
  }
  static std::string PdfText(const fs::path& pdf, int page) {
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                           QString::number(page), QStringLiteral("-layout"),
                                           QString::fromStdString(pdf.string()), QStringLiteral("-")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
    return run.readAllStandardOutput().toStdString();
  }
};

TEST_F(CommandLine, BuildsTheCompleteSheetAndLeavesOutWhatIsAsked) {
  const fs::path data = kOut / "design.dat_crs";
  ASSERT_NO_FATAL_FAILURE(SaveDesign(data));
  const QString in = QString::fromStdString(data.string());
  auto out = [](const char* name) { return QString::fromStdString((kOut / name).string()); };
  std::string err;

  ASSERT_EQ(Run({"--spring", in, "--detail", out("detail.tvd")}, err), 0) << err;
  const Contents full = Read(kOut / "detail.tvd");
  EXPECT_EQ(full.macros, 1);
  EXPECT_EQ(full.paragraphs, 3);  // the diagram's torque labels
  EXPECT_EQ(full.requirements, 1);
  EXPECT_NE(full.requirementLines.find("Число рабочих витков n = "), std::string::npos) << full.requirementLines;
  EXPECT_NE(full.material.find("ГОСТ"), std::string::npos) << full.material;

  ASSERT_EQ(Run({"--spring", in, "--detail", out("bare.tvd"), "--no-diagram", "--no-stamp", "--no-requirements"},
                err), 0) << err;
  const Contents bare = Read(kOut / "bare.tvd");
  EXPECT_EQ(bare.macros, 1);
  EXPECT_EQ(bare.paragraphs, 0);
  // Without the requirements the reference dimensions of the sheet keep their note, and only it.
  EXPECT_EQ(bare.requirements, 1);
  EXPECT_EQ(bare.requirementLines, "* Размеры для справок.\n") << bare.requirementLines;
  EXPECT_TRUE(bare.material.empty()) << bare.material;
  EXPECT_EQ(bare.angles, full.angles);  // the hook scheme stays

  ASSERT_EQ(Run({"--spring", in, "--assembly", out("assembly.tvd"), "--bom"}, err), 0) << err;
  EXPECT_EQ(Read(kOut / "assembly.tvd").entries, 1);
  // The assembly's bill of materials table exported from its document.
  ASSERT_EQ(Run({"--export", out("assembly.tvd"), out("assembly.csv")}, err), 0) << err;
  {
    QFile csv(out("assembly.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().toStdString(), "Поз.,Обозначение,Наименование,Кол.\r\n1,,Пружина кручения,1\r\n");
  }
  ASSERT_EQ(Run({"--spring", in, "--assembly", out("plain.tvd")}, err), 0) << err;
  EXPECT_EQ(Read(kOut / "plain.tvd").entries, 0);

  ASSERT_EQ(Run({"--spring", in, "--detail", out("detail.pdf")}, err), 0) << err;
  ASSERT_EQ(Run({"--spring", in, "--assembly", out("assembly.pdf"), "--bom"}, err), 0) << err;
  if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v pdftotext")}) != 0)
    GTEST_SKIP() << "poppler-utils is not installed";
  const std::string sheet = PdfText(kOut / "detail.pdf", 1);
  for (const char* expected : {"Пружина кручения", "ГОСТ", "1. Направление навивки пружины правое.", "Н·мм"})
    EXPECT_NE(sheet.find(expected), std::string::npos) << expected << " not in\n" << sheet;
  EXPECT_EQ(sheet.find("Нмм"), std::string::npos) << sheet;
  const std::string partsList = PdfText(kOut / "assembly.pdf", 2);
  EXPECT_NE(partsList.find("Пружина кручения"), std::string::npos) << partsList;
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                                 out("detail.pdf"), out("detail")});
}

// What a drawing checker reads on the sheet, from the command line: the example, and half-turn springs of
// cold-drawn wire (Б-2) and of hardened steel (60С2А) with bent legs on both sides, in the three accuracy
// groups (the last with tolerances on the angles). Read back by ezdxf and poppler; the half turn's angle
// rendered by LibreCAD.
TEST_F(CommandLine, DetailSheetsSayWhatACheckerSigns) {
  std::string example;
  {
    QFile file(QStringLiteral(SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    example = file.readAll().toStdString();
  }
  // The example as a verification of a spring of 20.5 turns, of the material given.
  const auto halfTurn = [&](const std::string& material, const fs::path& path) {
    std::string text = tvhost::Win1251ToUtf8(example);
    const auto replace = [&](const std::string& from, const std::string& to) {
      const auto at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    };
    replace("typCalc 1001", "typCalc 1002");
    replace("WorkTurns 8\r", "WorkTurns 20.5\r");
    replace("Mat_Spring Проволока Б-2", "Mat_Spring " + material);
    QFile out(QString::fromStdString(path.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(tvhost::Utf8ToWin1251(text)));
  };
  struct Case {
    std::string name, input, material;
    bool hardened;
    int accuracy;
    QStringList options;
  };
  std::vector<Case> cases = {{"example", SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs", "2,5-Б-2", false,
                              1, {}}};
  for (const auto& [material, shown, hardened] :
       {std::tuple{"Проволока Б-2", "Проволока 2-Б-2 ГОСТ 9389-75", false},
        std::tuple{"60С2А", "Сталь 60С2А ⌀2 ГОСТ 14959-79", true}}) {
    const fs::path input = kOut / (std::string(hardened ? "steel" : "wire") + ".dat_crs");
    ASSERT_NO_FATAL_FAILURE(halfTurn(material, input));
    for (int accuracy = 1; accuracy <= 3; ++accuracy) {
      QStringList options = {"--hook-left", "1", "--hook-right", "1", "--accuracy", QString::number(accuracy)};
      if (accuracy == 3) options << "--tolerance" << "angle";
      cases.push_back({std::string(hardened ? "steel" : "wire") + spr::IntText(accuracy, 0), input.string(), shown,
                       hardened, accuracy, options});
    }
  }
  std::string err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dxf = kOut / (c.name + ".dxf");
    ASSERT_EQ(Run(QStringList{"--spring", QString::fromStdString(c.input), "--detail",
                              QString::fromStdString(dxf.string())} + c.options, err), 0) << err;
    QProcess check;
    check.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(SPRING_SOURCE_DIR "tests/host/data/check_dxf.py"), QString::fromStdString(dxf.string())});
    ASSERT_TRUE(check.waitForFinished(60000));
    const QJsonObject r = QJsonDocument::fromJson(check.readAllStandardOutput()).object();
    if (!r["ezdxf"].toBool()) GTEST_SKIP() << "python3-ezdxf is not installed";
    QStringList texts, dims;
    for (const auto& v : r["texts"].toArray()) texts << v.toString();
    for (const auto& v : r["dimensions"].toArray()) dims << v.toString();
    const std::string all = texts.join(" | ").toStdString(), dimensions = dims.join(" | ").toStdString();
    // The legs: a bend radius for each hook.
    EXPECT_GE(dims.filter(QRegularExpression(QStringLiteral("^R\\d"))).size(), 2) << dimensions;
    for (const QString& d : dims)
      EXPECT_FALSE(d.contains('*') && (d.contains('(') || d.contains(QChar(0xB1)))) << "a reference toleranced: " << d.toStdString();
    EXPECT_EQ(texts.filter(QString::fromUtf8("Н·мм")).size(), 3) << all;
    EXPECT_TRUE(texts.filter(QRegularExpression(QStringLiteral("\\d\\.\\d"))).isEmpty()) << all;
    EXPECT_TRUE(dims.filter(QRegularExpression(QStringLiteral("\\d\\.\\d"))).isEmpty()) << dimensions;
    EXPECT_EQ(!texts.filter(QStringLiteral("HRC")).isEmpty(), c.hardened) << all;
    EXPECT_FALSE(texts.filter(QString::fromStdString(c.material)).isEmpty()) << c.material << " not in " << all;
    // The angles' deviations only with tolerances on the angles, never on the reference φ3.
    EXPECT_EQ(dims.filter(QRegularExpression(QString::fromUtf8("^φ[12]=.*\\("))).size(), c.options.contains("angle") ? 2 : 0)
        << dimensions;
    QFile file(QString::fromStdString(dxf.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("$PLIMMAX\n10\n420\n20\n297\n"));
  }

  const fs::path pdf = kOut / "steel2.pdf";
  ASSERT_EQ(Run({"--spring", QString::fromStdString((kOut / "steel.dat_crs").string()), "--detail",
                 QString::fromStdString(pdf.string()), "--hook-left", "1", "--hook-right", "1", "--accuracy", "2"},
                err), 0) << err;
  if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v pdftotext")}) == 0) {
    const std::string sheet = PdfText(pdf, 1);
    for (const char* expected : {"Н·мм", "Сталь 60С2А ⌀2 ГОСТ 14959-79", "Твердость 42...50 HRC.", "n = 20,5.",
                                 "α2=180,0°", "Листов 1"})
      EXPECT_NE(sheet.find(expected), std::string::npos) << expected << " not in\n" << sheet;
  }

  // LibreCAD prints the sheet on its own paper at 1:1 and draws the half turn's angle (two collinear lines
  // through the centre meet nowhere for it).
  if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v librecad && command -v pdftoppm")}) != 0)
    GTEST_SKIP() << "LibreCAD or poppler-utils is not installed";
  // It names the PDF after the DXF.
  const fs::path dxf = kOut / "wire2.dxf", printed = kOut / "wire2.pdf", png = kOut / "wire2_librecad";
  fs::remove(printed);
  const std::string render = "cd " + kOut.string() + " && QT_QPA_PLATFORM=offscreen timeout 120 librecad dxf2pdf -m " +
                             dxf.string() + " >/dev/null 2>&1; pdftoppm -r 100 -singlefile -png " + printed.string() +
                             " " + png.string();
  QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromStdString(render)});
  ASSERT_TRUE(fs::exists(png.string() + ".png")) << render;
  QProcess size;
  size.start(QStringLiteral("pdfinfo"), {QString::fromStdString(printed.string())});
  ASSERT_TRUE(size.waitForFinished(60000));
  EXPECT_TRUE(size.readAllStandardOutput().contains("1191 x 842 pts (A3)"));
  QProcess angle;
  angle.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SPRING_SOURCE_DIR "tests/sheet/data/angle_rendered.py"),
                                                  QString::fromStdString(dxf.string()),
                                                  QString::fromStdString(png.string() + ".png"), QStringLiteral("100")});
  ASSERT_TRUE(angle.waitForFinished(60000));
  const QString counts = QString::fromUtf8(angle.readAllStandardOutput()).trimmed();
  if (counts == QLatin1String("unavailable")) GTEST_SKIP() << "python3-ezdxf or python3-pil is not installed";
  ASSERT_FALSE(counts.isEmpty()) << "no angular dimension in the file";
  for (const QString& n : counts.split(' ')) EXPECT_GT(n.toInt(), 0) << "the angle is not drawn";
}

}  // namespace
