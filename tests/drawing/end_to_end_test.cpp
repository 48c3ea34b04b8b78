// From the wizard to a drawing file, with the real engine and the host: design a spring, open the drawing
// dialog from the kind page, follow the preview, place the detail drawing with a scripted cursor, save and
// reopen the document, edit the placed spring, export DXF (read by ezdxf) and PDF. Then the same library
// code from the host's command line.
#include "real_engine_fixture.h"

#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawingState.h"
#include "TfrCreate.h"
#include "TfrDialogDraw.h"
#include "engine_interface.h"
#include "export.h"
#include "host_control.h"
#include "library_state.h"
#include "tvAPI2D5.h"
#include "host_run.h"
#include "text_functions.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <vector>

using namespace wizard_test;
namespace sd = spr::drawing;
namespace fs = std::filesystem;

namespace {

// A folder of this test process's own: CTest runs the tests of this file side by side.
const fs::path kOut = fs::temp_directory_path() / ("spring_drawing_e2e." + spr::IntText(::getpid(), 0));

int Macros(const tvhost::Document& doc) {
  int n = 0;
  for (tvhost::Ref m : doc.members()) n += doc.Find(m)->type == tvhost::kObjectMacro;
  return n;
}

std::size_t Curves(const tvhost::Document& doc, tvhost::Ref ref) {
  const tvhost::Object* o = doc.Find(ref);
  if (!o) return 0;
  std::size_t n = std::holds_alternative<tvhost::Curve>(o->data) ? 1 : 0;
  if (const auto* members = doc.MembersOf(ref))
    for (tvhost::Ref m : *members) n += Curves(doc, m);
  return n;
}

bool HaveEzdxf() {
  return QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")}) == 0;
}

class EndToEnd : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    fs::create_directories(kOut);
    tvhost::control::SetInputSource(&input);
    sd::LibraryDrawing().flags = {};
    sd::LibraryDrawing().state = {};
  }
  void TearDown() override {
    tvhost::control::SetInputSource(nullptr);
    RealEngineTest::TearDown();
  }
  tvhost::ScriptedInputSource input;
};

}  // namespace

TEST_F(EndToEnd, DesignDrawPlaceSaveEditExport) {
  tvhost::Document* doc = tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
  Open();
  ASSERT_NO_FATAL_FAILURE(DesignFromKindPage());
  const spr::SpringResult designed = spr::CurrentSpring;
  ASSERT_GT(designed.WireDiameter, 0);

  InDrawingDialog([&](sd::TfrDialogDraw& dialog) {
    // Into the open drawing: the preview is drawn where the build goes.
    dialog.rgpTypDocument2D->findChildren<QRadioButton*>()[1]->setChecked(true);
    dialog.cbxPredDrawSpr->click();  // the preview follows every change from now on
    const tvhost::Ref first = sd::LibraryDrawing().state.SpringGroup;
    ASSERT_NE(first, 0);
    dialog.sbrLeft->setValue(1);
    dialog.sbrRight->setValue(2);
    EXPECT_NE(sd::LibraryDrawing().state.SpringGroup, first);
    EXPECT_EQ(doc->Find(first), nullptr);
    EXPECT_GT(Curves(*doc, sd::LibraryDrawing().state.SpringGroup), 30u);
    input.PushPoint(160, 110);
    dialog.inDrawSpring->trigger();
  });
  EXPECT_EQ(Macros(*doc), 1) << LastText();
  EXPECT_TRUE(messages.shown.empty()) << LastText();
  Close();

  // Saved and opened again, the spring is still the library's.
  const std::string file = (kOut / "detail.tvd").string();
  std::string error;
  ASSERT_TRUE(tvhost::control::SaveDocument(doc->ref(), file, error)) << error;
  tvhost::control::CloseDocument(doc->ref());
  doc = tvhost::control::OpenDocument(file, error);
  ASSERT_NE(doc, nullptr) << error;
  tvhost::Ref macro = 0;
  for (tvhost::Ref m : doc->members())
    if (doc->Find(m)->type == tvhost::kObjectMacro) macro = m;
  ASSERT_NE(macro, 0);

  // Edited: the host's edit mode hands the block back; the wizard opens with it and the new build replaces
  // the placed spring.
  ASSERT_TRUE(tvhost::control::BeginEditMacro(macro));
  spr::MacroBlock block{};
  ASSERT_EQ(GetMacroParam(0, &block, sizeof block), 1480);
  EXPECT_EQ(std::memcmp(&block.Spring, &designed, sizeof designed), 0);
  spr::CurrentSpring = block.Spring;
  spr::EditMode = 1;
  Open();
  ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr);
  InDrawingDialog([&](sd::TfrDialogDraw& dialog) {
    EXPECT_TRUE(dialog.rgpTypDocument2D->findChildren<QRadioButton*>()[1]->isChecked())
        << "an edited spring is built into its own document";
    dialog.sbrOrientation->setValue(2);
    input.PushPoint(160, 110);
    dialog.inDrawSpring->trigger();
  });
  Close();
  spr::EditMode = 0;
  const tvhost::Ref replaced = tvhost::control::EndEditMacro(true);
  EXPECT_NE(replaced, 0);
  EXPECT_EQ(doc->Find(macro), nullptr);
  EXPECT_EQ(Macros(*doc), 1);

  // DXF read by an independent reader: audited clean, the spring's geometry in the macro's block.
  const std::string dxf = (kOut / "detail.dxf").string();
  ASSERT_TRUE(tvhost::exporting::ExportDocument(*doc, dxf, error)) << error;
  ASSERT_TRUE(tvhost::exporting::ExportDocument(*doc, (kOut / "detail.pdf").string(), error)) << error;
  if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  const QString script = QStringLiteral(
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "auditor = doc.audit()\n"
      "blocks = [b for b in doc.blocks if b.name.startswith('MACRO_')]\n"
      "kinds = set()\n"
      "def walk(layout):\n"
      "    for e in layout:\n"
      "        kinds.add(e.dxftype())\n"
      "        if e.dxftype() == 'INSERT': walk(doc.blocks[e.dxf.name])\n"
      "for b in blocks: walk(b)\n"
      "inserts = [e for e in doc.modelspace() if e.dxftype() == 'INSERT' and e.dxf.name.startswith('MACRO_')]\n"
      "print(len(auditor.errors), len(blocks), len(inserts), ' '.join(sorted(kinds)))\n");
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, QString::fromStdString(dxf)});
  ASSERT_TRUE(python.waitForFinished(60000));
  const QString out = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  const QStringList fields = out.split(QLatin1Char(' '));
  ASSERT_GE(fields.size(), 4) << out.toStdString();
  EXPECT_EQ(fields[0], "0") << "audit errors: " << out.toStdString();
  EXPECT_EQ(fields[1], "1") << out.toStdString();
  EXPECT_EQ(fields[2], "1") << out.toStdString();
  for (const char* kind : {"ARC", "CIRCLE", "LINE", "HATCH"})
    EXPECT_TRUE(fields.contains(QString::fromLatin1(kind))) << kind << " in " << out.toStdString();
}

// The command line builds through the same library code: exit 0 with the file written, 2 for bad input
// with a Russian message and no file, 3 when the file cannot be written.
TEST_F(EndToEnd, CommandLineBuildsDrawingsAndReports) {
  const fs::path data = kOut / "batch design.dat_crs";
  Open();
  ASSERT_NO_FATAL_FAILURE(DesignFromKindPage());
  ASSERT_TRUE(spr::fnSaveUse(spr::CurrentSpring, spr::CalcKind, data.string()));
  Close();
  struct Case {
    const char* name;
    QStringList arguments;
    int exitCode;
    fs::path output;
  };
  const QString dataFile = QString::fromStdString(data.string());
  auto out = [](const char* name) { return kOut / name; };
  auto q = [](const fs::path& p) { return QString::fromStdString(p.string()); };
  const Case cases[] = {
      {"detail dxf", {"--spring", dataFile, "--detail", q(out("batch_detail.dxf")), "--hook-left", "1", "--hook-right", "2"}, 0,
       out("batch_detail.dxf")},
      {"detail tvd", {"--spring", dataFile, "--detail", q(out("batch_detail.tvd")), "--scale", "2:1", "--no-stamp"}, 0,
       out("batch_detail.tvd")},
      {"assembly pdf", {"--spring", dataFile, "--assembly", q(out("batch_assembly.pdf")), "--orientation", "2", "--bom"}, 0,
       out("batch_assembly.pdf")},
      {"report", {"--spring", dataFile, "--report", q(out("batch_report.pdf"))}, 0, out("batch_report.pdf")},
      {"missing input", {"--spring", q(out("nothing.dat_crs")), "--detail", q(out("bad1.dxf"))}, 2, out("bad1.dxf")},
      {"variant not proposed", {"--spring", dataFile, "--variant", "21", "--detail", q(out("bad2.dxf"))}, 2, out("bad2.dxf")},
      {"bad hook shape", {"--spring", dataFile, "--hook-left", "3", "--detail", q(out("bad3.dxf"))}, 2, out("bad3.dxf")},
      {"left hand, long legs, angle tolerances",
       {"--spring", dataFile, "--detail", q(out("batch_left.dxf")), "--hand", "left", "--leg-left", "12,5",
        "--leg-right", "9", "--accuracy", "3", "--tolerance", "angle"}, 0, out("batch_left.dxf")},
      {"bad hand", {"--spring", dataFile, "--hand", "up", "--detail", q(out("bad5.dxf"))}, 2, out("bad5.dxf")},
      {"no leg", {"--spring", dataFile, "--leg-right", "0", "--detail", q(out("bad6.dxf"))}, 2, out("bad6.dxf")},
      {"bad accuracy", {"--spring", dataFile, "--accuracy", "4", "--detail", q(out("bad7.dxf"))}, 2, out("bad7.dxf")},
      {"bad tolerance", {"--spring", dataFile, "--tolerance", "diameter", "--detail", q(out("bad8.dxf"))}, 2,
       out("bad8.dxf")},
      {"unknown suffix", {"--spring", dataFile, "--detail", q(out("bad4.doc"))}, 2, out("bad4.doc")},
      {"folder missing", {"--spring", dataFile, "--detail", q(out("no/such/folder/x.dxf"))}, 3, out("no/such/folder/x.dxf")},
  };
  for (const Case& c : cases) {
    fs::remove(c.output);
    const spring_test::HostRun run = spring_test::RunHost(c.arguments);
    ASSERT_TRUE(run.finished) << c.name;
    const std::string& err = run.err;
    EXPECT_EQ(run.code, c.exitCode) << c.name << ": " << err;
    EXPECT_EQ(fs::exists(c.output), c.exitCode == 0) << c.name;
    if (c.exitCode != 0) {
      EXPECT_NE(err.find("tvhost: "), std::string::npos) << c.name << ": " << err;
    } else {
      EXPECT_GT(fs::file_size(c.output), 1000u) << c.name;
    }
  }
  // The legs of the left-hand build carry the lengths asked for (dimension texts, group 1).
  {
    std::ifstream in(out("batch_left.dxf"));
    const std::string dxf((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(dxf.find("\n1\n12,5\n"), std::string::npos);
    EXPECT_NE(dxf.find("\n1\n9\n"), std::string::npos);
  }
  // The tvd opens in the host again with one placed spring.
  std::string error;
  tvhost::Document* doc = tvhost::control::OpenDocument(out("batch_detail.tvd").string(), error);
  ASSERT_NE(doc, nullptr) << error;
  EXPECT_EQ(Macros(*doc), 1);
}

// Runs of one installation at the same time each report their own spring: the engine's exchange file lies in
// the one library folder, and a run that read it back after another had rewritten it printed that spring's
// figures. Each report is compared (its text, the PDF's dates aside) with the same run made alone.
TEST_F(EndToEnd, ReportsMadeAtOnceEachShowTheirOwnSpring) {
  if (QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("command -v pdftotext")}) != 0)
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const fs::path runs = kOut / "at_once";
  fs::remove_all(runs);
  fs::create_directories(runs);
  QFile example(QStringLiteral(SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs"));
  ASSERT_TRUE(example.open(QIODevice::ReadOnly));
  const QByteArray text = example.readAll();
  constexpr int kRuns = 8;
  auto inputFile = [&](int i) { return runs / ("in" + spr::IntText(i, 0) + ".dat_crs"); };
  for (int i = 0; i < kRuns; ++i) {
    QByteArray changed = text;
    changed.replace("\nTorqueM1 300\r", "\nTorqueM1 " + QByteArray::number(200 + 15 * i) + "\r");
    changed.replace("\nTorqueM2 900\r", "\nTorqueM2 " + QByteArray::number(800 + 20 * i) + "\r");
    ASSERT_NE(changed, text);
    QFile file(QString::fromStdString(inputFile(i).string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(changed);
  }
  const QString host = QStringLiteral(SPRING_HOST_FOLDER "tvhost");
  auto start = [&](int i, const fs::path& pdf) {
    auto run = std::make_unique<QProcess>();
    run->start(host, {QStringLiteral("--spring"), QString::fromStdString(inputFile(i).string()), QStringLiteral("--report"),
                      QString::fromStdString(pdf.string())});
    return run;
  };
  auto textOf = [](const fs::path& pdf) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    reader.waitForFinished(30000);
    return reader.readAllStandardOutput();
  };
  std::vector<QByteArray> alone;
  for (int i = 0; i < kRuns; ++i) {
    const fs::path pdf = runs / ("alone" + spr::IntText(i, 0) + ".pdf");
    auto run = start(i, pdf);
    ASSERT_TRUE(run->waitForFinished(60000));
    ASSERT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    alone.push_back(textOf(pdf));
    ASSERT_FALSE(alone.back().isEmpty());
    if (i > 0) {
      ASSERT_NE(alone[i], alone[0]) << "the inputs must give different sheets";
    }
  }
  for (int round = 0; round < 2; ++round) {
    std::vector<std::unique_ptr<QProcess>> started;
    auto pdf = [&](int i) { return runs / ("r" + spr::IntText(round, 0) + "_" + spr::IntText(i, 0) + ".pdf"); };
    for (int i = 0; i < kRuns; ++i) started.push_back(start(i, pdf(i)));
    for (int i = 0; i < kRuns; ++i) {
      ASSERT_TRUE(started[i]->waitForFinished(60000));
      EXPECT_EQ(started[i]->exitCode(), 0) << started[i]->readAllStandardError().toStdString();
      EXPECT_EQ(textOf(pdf(i)), alone[i]) << "round " << round << ", run " << i;
    }
  }
}

// The batch report is written whole: when the disk is full (here the process's file size limit) or the
// target is write-protected or a FIFO, the run ends with exit code 3 and a reason, and what stood there
// before is untouched.
TEST_F(EndToEnd, BatchReportThatCannotBeWrittenKeepsTheOldFile) {
  const fs::path kept = kOut / "kept";
  fs::remove_all(kept);
  fs::create_directories(kept);
  const std::string data = SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs";
  const std::string host = SPRING_HOST_FOLDER "tvhost";
  const fs::path old = kept / "old.pdf", readOnly = kept / "protected.pdf", fifo = kept / "pipe.pdf";
  auto put = [](const fs::path& p) { std::ofstream(p) << "the old report"; };
  put(old);
  put(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string limit;  // a shell prefix
    fs::path target;
    const char* reason;
  };
  const Case cases[] = {
      {"disk full", "trap '' XFSZ; ulimit -f 8; ", old, "нет места на диске"},
      // Even the engine's exchange file does not fit: the reason names the library's folder.
      {"library folder full", "trap '' XFSZ; ulimit -f 1; ", old, "папка библиотеки"},
      {"write-protected", "", readOnly, "только для чтения"},
      {"a FIFO", "", fifo, "не обычный файл"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path err = kept / "err.txt";
    const std::string command = c.limit + "exec '" + host + "' --spring '" + data + "' --report '" + c.target.string() +
                                "' 2> '" + err.string() + "'";
    QProcess run;
    run.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromStdString(command)});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 3);
    std::ifstream in(err);
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    if (c.target != fifo) {
      std::ifstream before(c.target);
      const std::string text((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, "the old report");
    } else {
      EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    }
  }
  for (const auto& e : fs::directory_iterator(kept))
    EXPECT_EQ(e.path().filename().string().find(".pdf."), std::string::npos) << "temporary left: " << e.path();

  // An input that is no file says what it is (it was "not found"), with exit code 2.
  const std::pair<std::string, const char*> inputs[] = {{kept.string(), "Это папка, а не файл"},
                                                        {fifo.string(), "Не обычный файл"}};
  for (const auto& [given, reason] : inputs) {
    QProcess run;
    run.start(QString::fromStdString(host), {QStringLiteral("--spring"), QString::fromStdString(given),
                                             QStringLiteral("--report"), QString::fromStdString((kept / "x.pdf").string())});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 2) << given;
    EXPECT_NE(run.readAllStandardError().toStdString().find(reason), std::string::npos) << given;
  }
}
