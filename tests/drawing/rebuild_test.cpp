// A placed detail drawing rebuilt with another spring, through the edit's dialog and from tvhost's command
// line, is a fresh build of that spring and nothing else: the same objects in the document, the same
// entities in its DXF, drawn with the scale, hooks and orientation the spring was placed with. Documents
// saved before the options were kept open and rebuild too.
#include "real_engine_fixture.h"

#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawOptions.h"
#include "DrawingState.h"
#include "EntryProcedure.h"
#include "PlacedOptions.h"
#include "TfrDialogDraw.h"
#include "export.h"
#include "host_control.h"
#include "library_state.h"
#include "tvAPI2D5.h"
#include "host_run.h"
#include "text_functions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <map>

using namespace wizard_test;
namespace sd = spr::drawing;
namespace fs = std::filesystem;

namespace {

// A folder of this test process's own: CTest runs the tests of this file side by side.
const fs::path kOut = fs::temp_directory_path() / ("spring_rebuild." + spr::IntText(::getpid(), 0));
const std::string kData = SPRING_SOURCE_DIR "tests/drawing/data/";

// How many objects of each type a document holds, at any depth (views included).
std::map<std::int32_t, int> Census(const tvhost::Document& doc) {
  std::map<std::int32_t, int> n;
  for (const auto& [r, o] : doc.objects()) ++n[o.type];
  return n;
}

std::map<std::int32_t, int> CensusOfFile(const fs::path& file) {
  std::string error;
  tvhost::Document* doc = tvhost::control::OpenDocument(file.string(), error);
  EXPECT_NE(doc, nullptr) << error;
  if (!doc) return {};
  std::map<std::int32_t, int> n = Census(*doc);
  tvhost::control::CloseDocument(doc->ref());
  return n;
}

std::vector<tvhost::Ref> Macros(const tvhost::Document& doc) {
  std::vector<tvhost::Ref> found;
  for (tvhost::Ref m : doc.members())
    if (doc.Find(m)->type == tvhost::kObjectMacro) found.push_back(m);
  return found;
}

bool HaveEzdxf() {
  return QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")}) == 0;
}

// The entities of a DXF by type, read by ezdxf, blocks of groups and macros walked into ("" without ezdxf).
std::string DxfEntities(const fs::path& dxf) {
  const QString script = QStringLiteral(
      "import sys, ezdxf, collections\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "count = collections.Counter()\n"
      "def walk(layout):\n"
      "    for e in layout:\n"
      "        count[e.dxftype()] += 1\n"
      "        if e.dxftype() == 'INSERT' and not e.dxf.name.startswith('*'): walk(doc.blocks[e.dxf.name])\n"
      "walk(doc.modelspace())\n"
      "print(' '.join('%s=%d' % kv for kv in sorted(count.items())))\n");
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, QString::fromStdString(dxf.string())});
  if (!python.waitForFinished(60000) || python.exitCode() != 0) return "ezdxf failed: " + python.readAllStandardError().toStdString();
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed().toStdString();
}

class Rebuild : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    fs::create_directories(kOut);
    tvhost::control::SetInputSource(&input);
    RestartLibrary();
  }
  void TearDown() override {
    spr::EditMode = 0;
    std::memset(&spr::EditedBlock, 0, sizeof spr::EditedBlock);
    tvhost::control::SetInputSource(nullptr);
    std::error_code ec;
    fs::remove_all(kOut, ec);
    RealEngineTest::TearDown();
  }
  // What a restart of the host forgets of the drawing code.
  static void RestartLibrary() {
    sd::LibraryDrawing().options = {};
    sd::LibraryDrawing().flags = {};
    sd::LibraryDrawing().state = {};
    sd::LibraryDrawing().left = {};
    sd::LibraryDrawing().right = {};
  }
  // The detail drawing at 2:1, hooks of shape 2 on both sides, orientation 2, into the current document.
  void BuildDetail(sd::TfrDialogDraw& dialog) {
    dialog.rgpTypDocument2D->findChildren<QRadioButton*>()[1]->setChecked(true);
    dialog.cbxScale->setCurrentIndex(13);
    dialog.sbrOrientation->setValue(2);
    dialog.sbrLeft->setValue(2);
    dialog.sbrRight->setValue(2);
    input.PushPoint(160, 110);
    dialog.inDrawSpring->trigger();
  }
  static int Run(const QStringList& arguments, std::string& err) {
    const spring_test::HostRun r = spring_test::RunHost(arguments);
    err = r.err;
    return r.code;
  }
  tvhost::ScriptedInputSource input;
};

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TEST_F(Rebuild, AnEditWithAnotherSpringGivesAFreshBuildOfIt) {
  tvhost::Document* doc = tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
  Open();
  ASSERT_NO_FATAL_FAILURE(DesignFromKindPage(0));
  const spr::SpringResult first = spr::CurrentSpring;
  InDrawingDialog([&](sd::TfrDialogDraw& dialog) { BuildDetail(dialog); });
  Close();
  ASSERT_EQ(Macros(*doc).size(), 1u) << LastText();

  const fs::path file = kOut / "edited.tvd";
  std::string error;
  ASSERT_TRUE(tvhost::control::SaveDocument(doc->ref(), file.string(), error)) << error;
  tvhost::control::CloseDocument(doc->ref());
  RestartLibrary();
  doc = tvhost::control::OpenDocument(file.string(), error);
  ASSERT_NE(doc, nullptr) << error;
  const tvhost::Ref placed = Macros(*doc).front();

  // The host's edit command, the entry taking the block, another variant designed, the spring built again.
  ASSERT_TRUE(tvhost::control::BeginEditMacro(placed));
  const spr::entry::HostOperations host{nullptr, &EditMacroMode, &GetMacroParam};
  ASSERT_TRUE(spr::entry::TakeEditedSpring(host));
  Open();
  ASSERT_NO_FATAL_FAILURE(DesignFromKindPage(1));
  const spr::SpringResult second = spr::CurrentSpring;
  ASSERT_NE(second.WireDiameter, first.WireDiameter) << "another spring";
  InDrawingDialog([&](sd::TfrDialogDraw& dialog) {
    EXPECT_EQ(dialog.cbxScale->currentText(), "2:1");
    EXPECT_EQ(dialog.sbrLeft->value(), 2);
    EXPECT_EQ(dialog.sbrRight->value(), 2);
    EXPECT_EQ(dialog.sbrOrientation->value(), 2);
    input.PushPoint(160, 110);
    dialog.inDrawSpring->trigger();
  });
  Close();
  spr::EditMode = 0;
  ASSERT_NE(tvhost::control::EndEditMacro(true), 0);
  ASSERT_EQ(Macros(*doc).size(), 1u);
  spr::MacroBlock block{};
  GetMacroParam(Macros(*doc).front(), &block, sizeof block);
  EXPECT_EQ(std::memcmp(&block.Spring, &second, sizeof second), 0);
  sd::PlacedOptions kept;
  ASSERT_TRUE(sd::ReadPlacedOptions(block, kept));
  EXPECT_EQ(kept.options.ScaleFactor, 2);

  // A fresh build of the second spring with the same choices, in a document of its own.
  RestartLibrary();
  tvhost::Document* fresh = tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
  Open();
  ASSERT_NO_FATAL_FAILURE(DesignFromKindPage(1));
  InDrawingDialog([&](sd::TfrDialogDraw& dialog) { BuildDetail(dialog); });
  Close();
  EXPECT_EQ(Census(*doc), Census(*fresh)) << "the rebuilt drawing holds what a fresh build holds, and no more";
  EXPECT_EQ(doc->stamp().size(), fresh->stamp().size());
  EXPECT_EQ(Census(*doc).at(tvhost::kObjectView), 2);

  if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  ASSERT_TRUE(tvhost::exporting::ExportDocument(*doc, (kOut / "edited.dxf").string(), error)) << error;
  ASSERT_TRUE(tvhost::exporting::ExportDocument(*fresh, (kOut / "fresh.dxf").string(), error)) << error;
  const std::string rebuilt = DxfEntities(kOut / "edited.dxf");
  EXPECT_NE(rebuilt.find("DIMENSION="), std::string::npos) << rebuilt;
  EXPECT_EQ(rebuilt, DxfEntities(kOut / "fresh.dxf"));
}

// tvhost --rebuild: the springs of a document built again with their own options, from their own data or a
// new input file; every failure with its exit code and no file written.
TEST_F(Rebuild, FromTheCommandLine) {
  const QString d20 = Q(kData + "spring_d20.dat_crs"), d25 = Q(kData + "spring_d25.dat_crs");
  const QStringList chosen = {"--scale", "2:1", "--hook-left", "2", "--hook-right", "2", "--orientation", "2"};
  std::string err;
  const fs::path placed = kOut / "placed today.tvd", placedAssembly = kOut / "assembly placed today.tvd";
  ASSERT_EQ(Run(QStringList{"--spring", d20, "--detail", Q(placed)} + chosen, err), 0) << err;
  ASSERT_EQ(Run({"--spring", d20, "--bom", "--assembly", Q(placedAssembly)}, err), 0) << err;

  struct Case {
    const char* name;
    QStringList rebuild, fresh;  // the fresh build whose objects the rebuild must have, up to its output
  };
  const Case cases[] = {
      {"placed today, another spring", {"--rebuild", Q(placed), "--spring", d25}, QStringList{"--spring", d25} + chosen + QStringList{"--detail"}},
      {"placed today, its own spring", {"--rebuild", Q(placed)}, QStringList{"--spring", d20} + chosen + QStringList{"--detail"}},
      // Saved before the options were kept: drawn as the dialog opens, at the scale of the spring's view.
      {"earlier detail, another spring", {"--rebuild", Q(kData + "placed_detail.tvd"), "--spring", d25}, {"--spring", d25, "--scale", "2:1", "--detail"}},
      // An assembly keeps its bill-of-materials entry and its position leader. (One placed before the
      // leaders and the centred view existed is checked through its entry below.)
      {"assembly placed today", {"--rebuild", Q(placedAssembly)}, {"--spring", d20, "--bom", "--assembly"}},
  };
  const bool ezdxf = HaveEzdxf();
  for (const Case& c : cases) {
    for (const char* suffix : {".tvd", ".dxf"}) {
      const fs::path rebuilt = kOut / (std::string("rebuilt") + suffix), fresh = kOut / (std::string("fresh") + suffix);
      fs::remove(rebuilt);
      ASSERT_EQ(Run(c.rebuild + QStringList{Q(rebuilt)}, err), 0) << c.name << ": " << err;
      ASSERT_EQ(Run(c.fresh + QStringList{Q(fresh)}, err), 0) << c.name << ": " << err;
      if (std::string(suffix) == ".tvd") {
        EXPECT_EQ(CensusOfFile(rebuilt), CensusOfFile(fresh)) << c.name;
      } else if (ezdxf) {
        EXPECT_EQ(DxfEntities(rebuilt), DxfEntities(fresh)) << c.name;
      }
    }
  }
  // The assembly's bill-of-materials entry follows the rebuilt spring.
  ASSERT_EQ(Run({"--rebuild", Q(kData + "placed_assembly.tvd"), Q(kOut / "assembly.tvd")}, err), 0) << err;
  std::string error;
  tvhost::Document* assembly = tvhost::control::OpenDocument((kOut / "assembly.tvd").string(), error);
  ASSERT_NE(assembly, nullptr) << error;
  ASSERT_EQ(Macros(*assembly).size(), 1u);
  int entries = 0;
  for (const auto& [r, o] : assembly->objects())
    if (const auto* spc = std::get_if<tvhost::SpecificationData>(&o.data)) {
      ++entries;
      EXPECT_EQ(spc->geometry, std::vector<tvhost::Ref>{Macros(*assembly).front()});
    }
  EXPECT_EQ(entries, 1);

  // A document without a placed spring.
  const fs::path empty = kOut / "empty.tvd";
  tvhost::Document* blank = tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
  ASSERT_TRUE(tvhost::control::SaveDocument(blank->ref(), empty.string(), error)) << error;
  // A spring whose block fails the entry's test (its outer diameter not a number).
  const fs::path damaged = kOut / "damaged.tvd";
  {
    tvhost::Document* copy = tvhost::control::OpenDocument(placed.string(), error);
    ASSERT_NE(copy, nullptr) << error;
    auto& block = std::get<tvhost::MacroData>(copy->Find(Macros(*copy).front())->data).block;
    const double nan = std::nan("");
    std::memcpy(block.data() + offsetof(spr::SpringResult, OuterDiameter), &nan, sizeof nan);
    ASSERT_TRUE(tvhost::control::SaveDocument(copy->ref(), damaged.string(), error)) << error;
  }
  const struct {
    const char* name;
    QStringList arguments;
    int exitCode;
  } failures[] = {
      {"damaged block", {"--rebuild", Q(damaged), Q(kOut / "bad.dxf")}, 2},
      {"missing document", {"--rebuild", Q(kOut / "nothing.tvd"), Q(kOut / "bad.dxf")}, 2},
      {"no placed spring", {"--rebuild", Q(empty), Q(kOut / "bad.dxf")}, 2},
      {"missing input file", {"--rebuild", Q(placed), "--spring", Q(kOut / "nothing.dat_crs"), Q(kOut / "bad.dxf")}, 2},
      {"variant not proposed", {"--rebuild", Q(placed), "--spring", d25, "--variant", "21", Q(kOut / "bad.dxf")}, 2},
      {"variant without a spring", {"--rebuild", Q(placed), "--variant", "2", Q(kOut / "bad.dxf")}, 2},
      {"unknown suffix", {"--rebuild", Q(placed), Q(kOut / "bad.doc")}, 2},
      {"no output", {"--rebuild", Q(placed)}, 2},
      {"folder missing", {"--rebuild", Q(placed), Q(kOut / "no/such/folder/bad.dxf")}, 3},
  };
  for (const auto& f : failures) {
    fs::remove(kOut / "bad.dxf");
    EXPECT_EQ(Run(f.arguments, err), f.exitCode) << f.name << ": " << err;
    EXPECT_NE(err.find("tvhost: "), std::string::npos) << f.name << ": " << err;
    EXPECT_FALSE(fs::exists(kOut / "bad.dxf")) << f.name;
  }
}
