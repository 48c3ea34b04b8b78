// The complete sheet from the host's command line: a spring designed with the real engine is saved to a data
// file, then `tvhost --spring FILE --detail|--assembly OUT` builds it without a window. The drawing carries
// the load diagram, the hook scheme, the title block and the requirements unless the options leave them
// out; an assembly with --bom carries its bill-of-materials entry, in the document and on the PDF's
// parts list sheet.
#include "wizard_fixture.h"

#include "TfrCreate.h"
#include "TfrResulTable.h"
#include "engine_interface.h"
#include "host_control.h"
#include "library_state.h"
#include "text_codec.h"

#include <QComboBox>
#include <QFile>
#include <QTableView>
#include <QProcess>

#include <filesystem>

using namespace wizard_test;
namespace fs = std::filesystem;

namespace {

const fs::path kOut = fs::path(SHEET_ACTUAL_DIR) / "command_line";

struct Contents {
  int paragraphs = 0, angles = 0, requirements = 0, macros = 0, entries = 0;
  std::string material, requirementLines;
};

class CommandLine : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Use(Engine::Real);
    fs::create_directories(kOut);
    tvhost::control::Reset();
  }
  // Designs the spring as the wizard does (D 20, M1 300, M2 900 N*mm, the first proposal) and saves it.
  void SaveDesign(const fs::path& data) {
    Open();
    Click("sbnCalcProjekt");
    auto* table = DesignFromClassPage();
    ASSERT_NE(table, nullptr) << LastText();
    table->DBGridEh->selectRow(0);
    Next();
    Next();
    ASSERT_NE(qobject_cast<TfrCreate*>(Page()), nullptr) << LastText();
    ASSERT_TRUE(spr::fnSaveUse(spr::CurrentSpring, spr::CalcKind, data.string()));
    Close();
  }
  static int Run(const QStringList& arguments, std::string& err) {
    QProcess run;
    run.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"), arguments);
    if (!run.waitForFinished(120000)) return -1;
    err = run.readAllStandardError().toStdString();
    return run.exitCode();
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

}  // namespace
