// tvhost --spring reads its input with the reader of the wizard's kind page: every damaged file of the
// shared table is refused with exit code 2, a message naming the file and the faulty line, and no output.
#include "damaged_data_files.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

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
    QProcess tvhost;
    tvhost.start(QStringLiteral(SPRING_HOST_FOLDER "tvhost"),
                 {"--spring", QString::fromStdString(input), output.extension() == ".pdf" ? "--report" : "--detail",
                  QString::fromStdString(output.string())});
    EXPECT_TRUE(tvhost.waitForFinished(60000));
    err = QString::fromUtf8(tvhost.readAllStandardError()).toStdString();
    return tvhost.exitCode();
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
  // The example itself builds: the damage is what the batch refuses.
  std::string err;
  EXPECT_EQ(run(spr::testing::DataFileBytes(example), folder / "spring.pdf", err), 0) << err;
  EXPECT_TRUE(fs::exists(folder / "spring.pdf"));
  fs::remove_all(folder);
}

}  // namespace
