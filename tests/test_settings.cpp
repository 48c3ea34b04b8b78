// Every test program keeps its settings (QSettings of the user scope) under the build folder, set before
// anything reads them, so that neither the user's choices reach the tests nor the tests' reach the user.
// Each test process has a folder of its own: CTest runs the tests side by side, and a form's place or a
// language one of them saves must not reach another running at the same time.
// The host's language there is Russian unless a test chooses: a first start would follow the machine's
// locale, and the tests must read alike on every machine.
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string ProcessNumber() {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(::getpid())).ptr;
  return std::string(digits, end);
}

const std::string kOwnFolder = std::string(SPRING_TEST_CONFIG_HOME) + "/" + ProcessNumber();

void RemoveOwnFolder() {
  std::error_code ec;
  std::filesystem::remove_all(kOwnFolder, ec);
}

void KeepRussianHost() {
  const std::filesystem::path folder = std::filesystem::path(kOwnFolder) / "tvhost";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::ofstream(folder / "tvhost.conf", std::ios::trunc) << "[General]\nlanguage=ru\n";
}

const bool kOwnSettings = [] {
  std::atexit(RemoveOwnFolder);
  const bool set = ::setenv("XDG_CONFIG_HOME", kOwnFolder.c_str(), 1) == 0;
  KeepRussianHost();
  return set;
}();

}  // namespace
