// Every test program keeps its settings (QSettings of the user scope) under the build folder, set before
// anything reads them, so that neither the user's choices reach the tests nor the tests' reach the user.
#include <cstdlib>

namespace {

const bool kOwnSettings = [] { return ::setenv("XDG_CONFIG_HOME", SPRING_TEST_CONFIG_HOME, 1) == 0; }();

}  // namespace
