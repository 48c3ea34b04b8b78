// tvhost --spring FILE.dat_crs --model OUT builds the model without a window through the same library
// code: STEP, STL or the host's document written; a hook of shape 0 refused with the hook message and
// exit code 2. The data file is the engine's own, of a design from the default inputs.
#include "data_file.h"
#include "engine_interface.h"
#include "host_control.h"
#include "library_state.h"
#include "part_control.h"
#include "records.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ModelBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("model_batch_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    data = (folder / "torsion spring.dat_crs").string();
    // A design from the default inputs with the engine, saved by the engine as the user's file.
    spr::ResetLibraryState();
    spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
    spr::SetTorsionKind();
    ASSERT_TRUE(spr::fnNamPathR(spr::LibraryFolder + spr::kDefaultsFile, spr::DataFileMode::Defaults));
    spr::Input.OuterDiameter = 20;
    spr::Input.TorqueM1 = 300;
    spr::Input.TorqueM2 = 900;
    spr::CalcKind = spr::kCalcDesign;
    spr::Input.CalcKindCopy = spr::kCalcDesign;
    ASSERT_EQ(spr::fnCalcProjekt(), 0);
    ASSERT_GT(spr::DesignVariants[0].WireDiameter, 0);
    ASSERT_TRUE(spr::fnSaveUse(spr::DesignVariants[0], spr::kCalcDesign, data));
  }
  void TearDown() override {
    spr::ResetLibraryState();
    fs::remove_all(folder);
  }
  int Run(const QStringList& arguments, std::string& err) {
    QProcess run;
    run.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"), arguments);
    EXPECT_TRUE(run.waitForFinished(120000));
    err = run.readAllStandardError().toStdString();
    return run.exitCode();
  }
  fs::path folder;
  std::string data;
};

TEST_F(ModelBatch, WritesStepStlAndTheDocumentAndRefusesAShapeZeroHook) {
  const QString input = QString::fromStdString(data);
  for (const char* name : {"spring.step", "spring.stl", "spring.tvd"}) {
    const fs::path out = folder / name;
    std::string err;
    EXPECT_EQ(Run({"--spring", input, "--model", QString::fromStdString(out.string()), "--hook-left", "1",
                   "--hook-right", "2"}, err), 0)
        << name << ": " << err;
    ASSERT_TRUE(fs::exists(out)) << name;
    EXPECT_GT(fs::file_size(out), 1000u) << name;
  }
  // The document holds the features: opened again, its solid is computed and checks whole.
  std::string error;
  tvhost::Document* doc = tvhost::control::OpenDocument((folder / "spring.tvd").string(), error);
  ASSERT_NE(doc, nullptr) << error;
  tvhost::part::SolidCheck check = tvhost::part::Check(doc->ref(), false);
  EXPECT_TRUE(check.hasSolid && check.valid && check.solids == 1) << check.error;
  tvhost::control::Reset();
  // tvhost --export of the part document writes its STEP too.
  std::string exportErr;
  EXPECT_EQ(Run({"--export", QString::fromStdString((folder / "spring.tvd").string()),
                 QString::fromStdString((folder / "again.step").string())}, exportErr), 0)
      << exportErr;
  EXPECT_GT(fs::file_size(folder / "again.step"), 1000u);

  const fs::path refused = folder / "refused.step";
  std::string err;
  EXPECT_EQ(Run({"--spring", input, "--model", QString::fromStdString(refused.string()), "--hook-right", "1"}, err), 2);
  EXPECT_NE(err.find("Невозможно создать пружину c указанными зацепами."), std::string::npos) << err;
  EXPECT_NE(err.find("Измените тип зацепа слева."), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(refused));
  EXPECT_EQ(Run({"--spring", input, "--model", QString::fromStdString((folder / "x.dxf").string())}, err), 2);
  EXPECT_FALSE(fs::exists(folder / "x.dxf"));
}

// The README's model example, as written there, works on the example file the package installs.
TEST_F(ModelBatch, TheReadmesModelExampleBuildsTheInstalledExample) {
  QFile readme(QStringLiteral(SPRING_SOURCE_DIR "README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll()).replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QRegularExpression example(QStringLiteral("`tvhost (--spring \\S+examples/torsion_spring\\.dat_crs --model [^`]+)`"));
  const QRegularExpressionMatch found = example.match(text);
  ASSERT_TRUE(found.hasMatch()) << "no --model example of the installed file in the README";
  QStringList arguments = found.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  arguments[1] = QStringLiteral(SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs");
  const int output = static_cast<int>(arguments.indexOf(QStringLiteral("--model"))) + 1;
  const fs::path out = folder / arguments[output].toStdString();
  arguments[output] = QString::fromStdString(out.string());
  std::string err;
  EXPECT_EQ(Run(arguments, err), 0) << arguments.join(' ').toStdString() << ": " << err;
  ASSERT_TRUE(fs::exists(out));
  EXPECT_GT(fs::file_size(out), 1000u);
}

}  // namespace
