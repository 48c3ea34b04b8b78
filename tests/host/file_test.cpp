// Document files: a saved document opens with every object and parameter block as it was; damaged files are
// refused with a message and change nothing.
#include "document_file.h"
#include "export.h"
#include "file_error.h"
#include "host_control.h"
#include "host_fixture.h"
#include "sample_drawing.h"
#include "tvAPI2D5.h"


#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <functional>

using namespace tvhost;
using namespace host_test;
namespace fs = std::filesystem;

namespace {

class Files : public SampleDrawingTest, protected WorkFolder {
 protected:
  Files() : WorkFolder("tvhost_files_", false) {}
};

TEST_F(Files, RoundTripKeepsEverythingByteForByte) {
  doc->sections()["model"] = {0, 1, 2, 255, 0};
  std::string error;
  ASSERT_TRUE(control::SaveDocument(doc->ref(), Path("a.tvd"), error)) << error;
  Document* back = control::OpenDocument(Path("a.tvd"), error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->objects().size(), doc->objects().size());
  EXPECT_EQ(back->stamp().size(), doc->stamp().size());
  EXPECT_EQ(std::memcmp(&back->sheet(), &doc->sheet(), sizeof(SheetRecord)), 0);
  EXPECT_EQ(back->sections(), doc->sections());
  // The file of the opened document is the same file again.
  EXPECT_EQ(file::Write(*back), file::Write(*doc));
  // The macro's block is there, under the macro's new reference.
  std::int32_t found = 0;
  for (const auto& [r, o] : back->objects())
    if (o.type == kObjectMacro) found = r;
  ASSERT_NE(found, 0);
  std::vector<std::uint8_t> block(1480);
  EXPECT_EQ(GetMacroParam(found, block.data(), 1480), 1480);
  EXPECT_EQ(block, sample::Block());
  EXPECT_FALSE(back->modified);
}

TEST_F(Files, DamagedFilesAreRefusedAndChangeNothing) {
  std::vector<std::uint8_t> good = file::Write(*doc);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"truncated header", {good.begin(), good.begin() + 20}});
  cases.push_back({"truncated body", {good.begin(), good.end() - 7}});
  auto flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  cases.push_back({"flipped byte", flipped});
  auto wrongMagic = good;
  wrongMagic[0] = 'X';
  cases.push_back({"not our file", wrongMagic});
  auto newer = good;
  newer[8] = 99;
  cases.push_back({"newer version", newer});
  auto longer = good;
  longer.push_back(0);
  cases.push_back({"trailing byte", longer});

  std::size_t documents = control::Documents().size();
  Ref current = control::CurrentDocument()->ref();
  for (const Case& c : cases) {
    std::string path = Path("bad.tvd");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                static_cast<std::streamsize>(c.bytes.size()));
    std::string error;
    EXPECT_EQ(control::OpenDocument(path, error), nullptr) << c.name;
    EXPECT_NE(error.find("bad.tvd"), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(control::Documents().size(), documents) << c.name;
    EXPECT_EQ(control::CurrentDocument()->ref(), current) << c.name;
  }
  std::string error;
  EXPECT_EQ(control::OpenDocument(Path("missing.tvd"), error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(Files, AFailedSaveLeavesNoHalfFile) {
  std::string error, path = Path("keep.tvd");
  ASSERT_TRUE(control::SaveDocument(doc->ref(), path, error));
  auto before = fs::file_size(path);
  // The rename cannot replace a folder: the save fails and leaves nothing behind.
  fs::create_directories(Path("folder.tvd"));
  EXPECT_FALSE(control::SaveDocument(doc->ref(), Path("folder.tvd"), error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(Path("folder.tvd")));
  EXPECT_EQ(fs::file_size(path), before);
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// A save or export never replaces what is not a regular file: a FIFO, a socket or a device node (directly or
// at the end of a chain of links) stays what it was, with a message, and the call returns at once. A FIFO
// named as a document is refused on opening without waiting for a writer.
TEST_F(Files, SpecialFilesAreNeitherReplacedNorWaitedFor) {
  struct Target {
    const char* name;
    std::function<bool(const std::string&)> make;
  };
  const Target targets[] = {
      {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"socket", [](const std::string& p) { return ::mknod(p.c_str(), S_IFSOCK | 0600, 0) == 0; }},
      // The node of /dev/null made here (only the superuser may): a device it would be to lose.
      {"device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0; }},
  };
  for (const Target& t : targets) {
    const std::string node = Path(t.name);
    if (!t.make(node)) {
      std::printf("%s not made here (%s); skipped\n", t.name, std::strerror(errno));
      continue;
    }
    const auto kind = fs::status(node).type();
    // Directly, through two links, and as an export that writes a temporary first.
    const std::string link1 = node + ".link1.tvd", link2 = node + ".link2.pdf";
    fs::create_symlink(node, link1);
    fs::create_symlink(link1, link2);
    for (const std::string& target : {node, link1}) {
      std::string error;
      EXPECT_FALSE(control::SaveDocument(doc->ref(), target, error)) << t.name << " " << target;
      EXPECT_NE(error.find("Не обычный файл"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(exporting::ExportDocument(*doc, link2, error)) << t.name;
    EXPECT_NE(error.find("Не обычный файл"), std::string::npos) << error;
    EXPECT_EQ(fs::status(node).type(), kind) << t.name;
    EXPECT_TRUE(fs::is_symlink(link1) && fs::is_symlink(link2)) << t.name;
  }
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().rfind(".tvhost-", 0), std::string::npos) << e.path();

  const std::string fifo = Path("waits.tvd");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto begin = std::chrono::steady_clock::now();
  std::string error;
  EXPECT_EQ(control::OpenDocument(fifo, error), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
  EXPECT_NE(error.find("Не обычный файл"), std::string::npos) << error;
}

// A write-protected file is not replaced unless the user agreed (the window asks); then it is replaced
// and stays write-protected.
TEST_F(Files, AReadOnlyFileIsReplacedOnlyWithConsent) {
  const std::string path = Path("protected.tvd");
  { std::ofstream(path) << "old"; }
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(file::IsReadOnlyFile(path));
  std::string error;
  EXPECT_FALSE(control::SaveDocument(doc->ref(), path, error));
  EXPECT_NE(error.find("защищён от записи"), std::string::npos) << error;
  EXPECT_EQ(fs::file_size(path), 3u);
  EXPECT_FALSE(exporting::ExportDocument(*doc, Path("protected.tvd"), error));
  {
    const file::ReplaceReadOnly agreed(path);
    ASSERT_TRUE(control::SaveDocument(doc->ref(), path, error)) << error;
  }
  EXPECT_GT(fs::file_size(path), 3u);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_NE(control::OpenDocument(path, error), nullptr) << error;
  // The consent ends with its scope.
  EXPECT_FALSE(control::SaveDocument(doc->ref(), path, error));
}

// The message without its path holds no Latin letter: no English text of the C library reached it.
::testing::AssertionResult RussianAbout(const std::string& message, const std::string& path) {
  std::string rest = message;
  auto at = rest.find(path);
  if (at == std::string::npos) return ::testing::AssertionFailure() << "no path in \"" << message << "\"";
  rest.erase(at, path.size());
  for (char c : rest)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
      return ::testing::AssertionFailure() << "Latin text in \"" << message << "\"";
  return ::testing::AssertionSuccess();
}

TEST_F(Files, FileErrorsAreOurOwnRussianTextsWithThePath) {
  fs::create_directories(Path("folder.tvd"));
  { std::ofstream(Path("plain")) << "x"; }
  struct Case {
    const char* name;
    bool save;
    std::string path;
    const char* expected;
  } cases[] = {
      {"missing file", false, Path("missing.tvd"), "Файл не найден: "},
      {"a folder", false, Path("folder.tvd"), "Это папка, а не файл: "},
      {"a device", false, "/dev/null", "Не обычный файл"},
      {"through a file", false, Path("plain/a.tvd"), "Путь неверен"},
      {"missing folder", true, Path("nowhere/a.tvd"), "Папка не найдена: "},
      {"over a folder", true, Path("folder.tvd"), "Это папка, а не файл: "},
      {"name too long", true, Path(std::string(300, 'n').c_str()), "Слишком длинное имя файла: "},
  };
  for (const Case& c : cases) {
    std::string error;
    bool done = c.save ? control::SaveDocument(doc->ref(), c.path, error)
                       : control::OpenDocument(c.path, error) != nullptr;
    EXPECT_FALSE(done) << c.name;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.name << ": " << error;
    EXPECT_TRUE(RussianAbout(error, c.path)) << c.name;
  }
  // Every code the host may meet reads in Russian; one it does not know gives its number.
  for (int code : {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ENOSPC, EROFS, ENAMETOOLONG, ELOOP, EMFILE, EEXIST,
                   EXDEV, EBUSY, EFBIG, ENOMEM, EINVAL, EIO})
    for (auto action : {file::FileAction::Read, file::FileAction::Write})
      EXPECT_TRUE(RussianAbout(file::FileErrorText(code, action, "/p"), "/p")) << code;
  EXPECT_EQ(file::FileErrorReason(12345, file::FileAction::Write), "Ошибка записи файла (код 12345)");
  std::string error;
  EXPECT_FALSE(control::SaveDocument(0, Path("a.tvd"), error));
  EXPECT_EQ(error, "Документ не найден");
}

}  // namespace
