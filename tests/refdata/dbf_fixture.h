// Small dBase tables written byte by byte for the reader's tests, independent of the reader's own structs.
// A test builds the bytes, damages them where it wants, and writes them to a file of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace spr::test {

struct FieldSpec {
  std::string name;  // raw name bytes, up to 11
  char type = 'N';
  std::uint8_t length = 8;
};

inline void Put16(std::string& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<char>(v & 0xFF);
  bytes[at + 1] = static_cast<char>(v >> 8);
}

inline void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Records are given as their field bytes (without the deletion flag); each is padded or cut to the
// record's width. `deleted` marks records with "*".
inline std::string MakeDbf(const std::vector<FieldSpec>& fields, const std::vector<std::string>& records,
                           const std::vector<bool>& deleted = {}) {
  std::size_t recordLength = 1;
  for (const FieldSpec& f : fields) recordLength += f.length;
  std::string bytes(32, '\0');
  bytes[0] = 0x03;
  bytes[1] = 126;
  bytes[2] = 12;
  bytes[3] = 22;
  Put32(bytes, 4, static_cast<std::uint32_t>(records.size()));
  Put16(bytes, 8, static_cast<std::uint16_t>(32 + 32 * fields.size() + 1));
  Put16(bytes, 10, static_cast<std::uint16_t>(recordLength));
  for (const FieldSpec& f : fields) {
    std::string d(32, '\0');
    d.replace(0, std::min<std::size_t>(f.name.size(), 11), f.name.substr(0, 11));
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    bytes += d;
  }
  bytes += '\x0D';
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string r = records[i];
    r.resize(recordLength - 1, ' ');
    bytes += (i < deleted.size() && deleted[i]) ? '*' : ' ';
    bytes += r;
  }
  bytes += '\x1A';
  return bytes;
}

// A folder for the files of the running test, emptied when it starts.
inline std::string TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "refdata" /
                                       (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.flush()) << path;
}

}  // namespace spr::test
