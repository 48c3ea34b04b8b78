// Shared pieces of the host's tests.
#include "host_fixture.h"

#include "sample_drawing.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace host_test {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "host_tests";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

void DrawingTest::SetUp() {
  tvhost::control::Reset();
  doc = tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
}

void DrawingTest::TearDown() { tvhost::control::Reset(); }

void SampleDrawingTest::SetUp() {
  DrawingTest::SetUp();
  tvhost::control::SetInputSource(&input);
  input.PushPoint(20, 10);
  macro = sample::DetailDrawing();
  ASSERT_NE(macro, 0);
}

void SampleDrawingTest::TearDown() {
  tvhost::control::SetInputSource(nullptr);
  DrawingTest::TearDown();
}

WorkFolder::WorkFolder(const std::string& stem, bool keepFailed)
    : dir(fs::temp_directory_path() / (stem + QString::number(::getpid()).toStdString())), keepFailed_(keepFailed) {
  fs::create_directories(dir);
}

WorkFolder::~WorkFolder() {
  std::error_code ec;
  if (keepFailed_ && (::testing::Test::HasFailure() || std::getenv("HOST_TEST_KEEP")))
    fs::copy(dir, fs::temp_directory_path() / "host_test_output",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  fs::remove_all(dir, ec);
}

}  // namespace host_test
