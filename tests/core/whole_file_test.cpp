// The library's writer of whole files: what it refuses to replace, what it writes through, what a killed
// write leaves for the next one to clear; and the reader that never waits on a FIFO.
#include "regular_file.h"
#include "temp_folder.h"
#include "whole_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace spr {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WholeFile, TargetsAreWrittenThroughLinksOrRefusedAsTheyStand) {
  const testing::TempFolder folder;
  const std::string& dir = folder.path();
  const std::string plain = folder.write("plain.pdf", "old");
  const std::string locked = folder.write("locked.pdf", "old");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_EQ(::mkfifo((dir + "pipe").c_str(), 0600), 0);
  fs::create_directories(dir + "folder");
  fs::create_symlink(dir + "plain.pdf", dir + "link1");
  fs::create_symlink(dir + "link1", dir + "link2");  // a chain ending at a regular file
  fs::create_symlink(dir + "pipe", dir + "to_pipe");
  fs::create_symlink(dir + "loop_b", dir + "loop_a");
  fs::create_symlink(dir + "loop_a", dir + "loop_b");
  struct Case {
    const char* name;
    bool agreed;
    WriteFault fault;
  } cases[] = {
      {"plain.pdf", false, WriteFault::None},     {"link2", false, WriteFault::None},
      {"new.pdf", false, WriteFault::None},       {"locked.pdf", false, WriteFault::ReadOnly},
      {"locked.pdf", true, WriteFault::None},     {"pipe", true, WriteFault::NotRegular},
      {"to_pipe", true, WriteFault::NotRegular},  {"folder", true, WriteFault::NotRegular},
      {"loop_a", true, WriteFault::LinkLoop},     {"missing/x.pdf", false, WriteFault::Failed},
  };
  for (const Case& c : cases) {
    const WriteResult r = WriteWholeFile(dir + c.name, "new", c.agreed);
    EXPECT_EQ(r.fault, c.fault) << c.name << ": " << WriteFaultText(r);
    EXPECT_EQ(static_cast<bool>(r), c.fault == WriteFault::None) << c.name;
    if (c.fault != WriteFault::None) {
      EXPECT_FALSE(WriteFaultText(r).empty()) << c.name;
    }
  }
  EXPECT_EQ(Read(plain), "new");
  EXPECT_TRUE(fs::is_symlink(dir + "link1") && fs::is_symlink(dir + "link2"));
  EXPECT_EQ(Read(locked), "new");
  EXPECT_EQ(fs::status(locked).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(fs::status(dir + "pipe").type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_directory(dir + "folder"));
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find('-'), std::string::npos) << "temporary left: " << e.path();
}

// A temporary whose process is gone (a write killed midway) is removed by the next write of that name;
// one of a process that still runs is not.
TEST(WholeFile, TemporariesOfKilledWritesAreRemoved) {
  const testing::TempFolder folder;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // a pid that no process has now
  const std::string dead = folder.write("report.pdf." + std::to_string(child) + "-Ab3xYz", "half");
  const std::string alive = folder.write("report.pdf." + std::to_string(::getppid()) + "-Cd4eFg", "busy");
  const std::string other = folder.write("report.pdf.notes", "mine");
  ASSERT_TRUE(WriteWholeFile(folder.path() + "report.pdf", "whole"));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(Read(folder.path() + "report.pdf"), "whole");
}

TEST(RegularFile, ReadsRegularFilesOnlyAndNeverWaits) {
  const testing::TempFolder folder;
  const std::string& dir = folder.path();
  folder.write("small", "12345");
  folder.write("large", std::string(100, 'x'));
  ASSERT_EQ(::mkfifo((dir + "pipe").c_str(), 0600), 0);
  fs::create_directories(dir + "folder");
  struct Case {
    std::string path;
    RegularFileFault fault;
  } cases[] = {{dir + "small", RegularFileFault::None},     {dir + "large", RegularFileFault::TooLarge},
               {dir + "pipe", RegularFileFault::NotRegular}, {dir + "folder", RegularFileFault::NotRegular},
               {"/dev/zero", RegularFileFault::NotRegular},  {dir + "missing", RegularFileFault::Missing}};
  for (const Case& c : cases) {
    const auto begin = std::chrono::steady_clock::now();
    const RegularFileRead r = ReadRegularFile(c.path, 64);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1)) << c.path;
    EXPECT_EQ(r.fault, c.fault) << c.path;
    EXPECT_EQ(r.bytes.has_value(), c.fault == RegularFileFault::None) << c.path;
  }
  EXPECT_EQ(ReadRegularFile(dir + "small", 64).bytes, "12345");
}

}  // namespace
}  // namespace spr
