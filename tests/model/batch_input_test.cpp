// tvhost --spring reads its input with the reader of the wizard's kind page: every damaged file of the
// shared table is refused with exit code 2, a message naming the file and the faulty line, and no output.
#include "damaged_data_files.h"
#include "data_file.h"
#include "engine_interface.h"
#include "library_state.h"
#include "records.h"
#include "host_run.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

TEST(BatchInput, EveryDamagedFileIsRefusedWithItsLineAndNothingIsWritten) {
  const fs::path folder = fs::temp_directory_path() / ("batch_input_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string input = (folder / "damaged.dat_crs").string();
  const std::vector<std::string> example = spr::testing::ExampleDataLines();
  const auto run = [&](const std::string& bytes, const fs::path& output, std::string& err) {
    std::ofstream(input, std::ios::binary | std::ios::trunc) << bytes;
    fs::remove(output);
    const spring_test::HostRun r = spring_test::RunHost(
        {"--spring", QString::fromStdString(input), output.extension() == ".pdf" ? "--report" : "--detail",
         QString::fromStdString(output.string())});
    EXPECT_TRUE(r.finished);
    err = r.err;
    return r.code;
  };
  // A drawing and a report in turn: both read the input the same way before anything is built.
  bool drawing = true;
  for (const spr::testing::DamagedFile& c : spr::testing::DamagedFiles()) {
    SCOPED_TRACE(c.what);
    const fs::path output = folder / (drawing ? "spring.dxf" : "spring.pdf");
    drawing = !drawing;
    std::string err;
    EXPECT_EQ(run(c.make(example), output, err), 2) << err;
    EXPECT_FALSE(fs::exists(output));
    const std::string where = c.line > 0 ? input + ": строка " + std::to_string(c.line) + ": " : input + ": ";
    EXPECT_NE(err.find(where), std::string::npos) << err;
  }
  // The example itself builds, in Windows-1251 and in UTF-8 with and without the byte-order mark (its
  // Cyrillic material name read right, or the list check would refuse it): the damage is what is refused.
  const std::string cp1251 = spr::testing::DataFileBytes(example);
  const std::string utf8 = spr::cp1251::toUtf8(cp1251);
  for (const std::string& bytes : {cp1251, utf8, "\xEF\xBB\xBF" + utf8}) {
    std::string err;
    EXPECT_EQ(run(bytes, folder / "spring.pdf", err), 0) << err;
    EXPECT_TRUE(fs::exists(folder / "spring.pdf"));
  }
  fs::remove_all(folder);
}

}  // namespace

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of a PDF as poppler reads it; empty when pdftotext is missing or fails.
std::string PdfText(const fs::path& pdf) {
  QProcess run;
  run.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
  return run.readAllStandardOutput().toStdString();
}

// A catalogue spring (EN 10270-1 SM, chosen on the Material page) designed by the real engine, saved, read
// back by the reader of the kind page and the batch and designed again is rated exactly as before: the same
// variants, the same data file, the same calculation sheet. The same file without its identity line (as an
// older engine wrote it) is a typed material, rated with the one permissible stress it carries.
TEST(CatalogueSpring, SavedAndReopenedIsRatedAsBefore) {
  if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) != 0)
    GTEST_SKIP() << "poppler's pdftotext is not installed";
  const fs::path folder = fs::temp_directory_path() / ("catalogue_spring_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string first = (folder / "first.dat_crs").string(), again = (folder / "again.dat_crs").string();
  const std::string old = (folder / "old.dat_crs").string();
  spr::ResetLibraryState();
  spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
  spr::SetTorsionKind();
  ASSERT_TRUE(spr::fnNamPathR(spr::LibraryFolder + spr::kDefaultsFile, spr::DataFileMode::Defaults));
  spr::Input.OtherMaterial = 1;
  spr::Input.MaterialName.assign("EN 10270-1 SM");
  spr::Input.OtherMaterialName.assign("EN 10270-1 SM");
  spr::Input.MaterialId.assign("V5F20DFB699A7BFE370F335C3FC521EA9");
  spr::Input.AllowStress = 1232;  // 0.7 Rm at 2 mm, as the page takes it from the catalogue
  spr::Input.Density = 7850;
  spr::Input.ElasticModulus = 206000;
  spr::Input.ShearModulus = 81500;
  spr::Input.PoissonRatio = 206000.0 / (2 * 81500.0) - 1;
  spr::Input.SpringClass = 2;
  spr::Input.OuterDiameter = 40;
  spr::Input.TorqueM1 = 2000;
  spr::Input.TorqueM2 = 12000;
  spr::Input.CalcKindCopy = spr::kCalcDesign;
  spr::CalcKind = spr::kCalcDesign;
  const auto design = [] {
    std::vector<spr::SpringResult> variants;
    EXPECT_EQ(spr::fnCalcProjekt(), 0);
    for (const spr::SpringResult& v : spr::DesignVariants)
      if (v.WireDiameter > 0.0001) variants.push_back(v);
    return variants;
  };
  const std::vector<spr::SpringResult> before = design();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(spr::fnSaveUse(before.front(), spr::kCalcDesign, first));
  ASSERT_NE(ReadAll(first).find("MaterialId V5F20DFB699A7BFE370F335C3FC521EA9\r\n"), std::string::npos);

  const auto reopen = [&](const std::string& file) {
    spr::ClearInput();
    spr::SetTorsionKind();
    const spr::UserDataFile loaded = spr::LoadUserDataFile(file, spr::Input);
    EXPECT_TRUE(loaded.ok) << loaded.line << " " << loaded.reason;
    spr::Input.CalcKindCopy = loaded.kind;
    return design();
  };
  const std::vector<spr::SpringResult> after = reopen(first);
  ASSERT_EQ(after.size(), before.size());
  // Every byte alike but the names: a material from the input reads back as "Другой материал" in the name
  // field, its own name staying in OtherMaterialName (the documented round trip); the bytes behind a short
  // string's length are undefined, so the names compare as texts.
  const auto same = [](const spr::SpringResult& x, const spr::SpringResult& y) {
    constexpr std::size_t names = offsetof(spr::SpringResult, MaterialName);
    constexpr std::size_t end = offsetof(spr::SpringResult, OtherMaterialName) + sizeof x.OtherMaterialName;
    const auto* a = reinterpret_cast<const unsigned char*>(&x);
    const auto* b = reinterpret_cast<const unsigned char*>(&y);
    return std::memcmp(a, b, names) == 0 && std::memcmp(a + end, b + end, sizeof x - end) == 0 &&
           x.OtherMaterialName.text() == y.OtherMaterialName.text();
  };
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(same(after[i], before[i])) << "variant " << i;
  ASSERT_TRUE(spr::fnSaveUse(after.front(), spr::kCalcDesign, again));
  EXPECT_EQ(ReadAll(again), ReadAll(first));

  std::string text = ReadAll(first);
  text.replace(text.find("MaterialId V5F20DFB699A7BFE370F335C3FC521EA9"), 44, "MaterialId");
  std::ofstream(old, std::ios::binary) << text;
  const std::vector<spr::SpringResult> typed = reopen(old);
  EXPECT_TRUE(spr::Input.MaterialId.text().empty());
  bool differs = typed.size() != before.size();
  for (std::size_t i = 0; !differs && i < typed.size(); ++i) differs = !same(typed[i], before[i]);
  EXPECT_TRUE(differs) << "the typed material must show what the identity changes";
  spr::ResetLibraryState();

  // The sheets of the first file and of the file saved after reopening it read the same.
  const auto sheet = [&](const std::string& input, const char* name) {
    const fs::path pdf = folder / name;
    const spring_test::HostRun r =
        spring_test::RunHost({"--spring", QString::fromStdString(input), "--report", QString::fromStdString(pdf.string())});
    EXPECT_EQ(r.code, 0) << r.err;
    return PdfText(pdf);
  };
  const std::string sheetFirst = sheet(first, "first.pdf");
  EXPECT_NE(sheetFirst.find("EN 10270-1 SM"), std::string::npos) << sheetFirst;
  EXPECT_EQ(sheet(again, "again.pdf"), sheetFirst);
  EXPECT_NE(sheet(old, "old.pdf"), sheetFirst);
  fs::remove_all(folder);
}

}  // namespace
