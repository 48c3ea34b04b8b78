// Shared pieces of the host's tests: a fresh host with one drawing, the sample detail drawing placed in it,
// a working folder of the test process's own, and the shell that runs the independent readers.
#pragma once

#include "document.h"
#include "host_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace host_test {

// What `command` writes to its standard output.
std::string Shell(const std::string& command);

// The Qt application the PDF export and the scene need for their fonts; made once.
void EnsureGuiApplication();

// The host as it starts, with one empty drawing current.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  tvhost::Document* doc = nullptr;
};

// The sample detail drawing, its macro placed at (20, 10) by a scripted cursor.
class SampleDrawingTest : public DrawingTest {
 protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override;
  void TearDown() override;

  tvhost::ScriptedInputSource input;
  std::int32_t macro = 0;
};

// A folder named `stem` and the process id under the temporary folder, removed after the test. With
// `keepFailed` the files of a failed test (of every test with HOST_TEST_KEEP set) are first copied to
// host_test_output there, for a look.
class WorkFolder {
 protected:
  WorkFolder(const std::string& stem, bool keepFailed);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  std::string Path(const char* name) const { return (dir / name).string(); }

  std::filesystem::path dir;

 private:
  bool keepFailed_;
};

}  // namespace host_test
