// Every test program keeps its settings (QSettings of the user scope) under the build folder, set before
// anything reads them, so that neither the user's choices reach the tests nor the tests' reach the user.
// The host's language there is Russian unless a test chooses: a first start would follow the machine's
// locale, and the tests must read alike on every machine.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void KeepRussianHost() {
  const std::filesystem::path folder = std::filesystem::path(SPRING_TEST_CONFIG_HOME) / "tvhost";
  const std::filesystem::path file = folder / "tvhost.conf";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::string content;
  if (std::ifstream in(file); in) {
    std::ostringstream all;
    all << in.rdbuf();
    content = all.str();
  }
  if (content.find("\nlanguage=") != std::string::npos || content.rfind("language=", 0) == 0) return;
  const std::string general = "[General]\n";
  const std::size_t at = content.find(general);
  if (at == std::string::npos) content = general + "language=ru\n\n" + content;
  else content.insert(at + general.size(), "language=ru\n");
  std::ofstream(file, std::ios::trunc) << content;
}

const bool kOwnSettings = [] {
  const bool set = ::setenv("XDG_CONFIG_HOME", SPRING_TEST_CONFIG_HOME, 1) == 0;
  KeepRussianHost();
  return set;
}();

}  // namespace
