// Every test program keeps its settings (QSettings of the user scope) under the build folder, set before
// anything reads them, so that neither the user's choices reach the tests nor the tests' reach the user.
// Each test process has a folder of its own: CTest runs the tests side by side, and a form's place or a
// language one of them saves must not reach another running at the same time.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kOwnFolder = std::string(SPRING_TEST_CONFIG_HOME) + "/" + std::to_string(::getpid());

void RemoveOwnFolder() {
  std::error_code ec;
  std::filesystem::remove_all(kOwnFolder, ec);
}

const bool kOwnSettings = [] {
  std::atexit(RemoveOwnFolder);
  return ::setenv("XDG_CONFIG_HOME", kOwnFolder.c_str(), 1) == 0;
}();

}  // namespace
