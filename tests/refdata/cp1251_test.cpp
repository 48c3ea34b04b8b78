// Windows-1251 at the file boundary: every code maps to one character and back, and malformed UTF-8
// (RFC 3629: overlong forms, surrogates, values beyond Unicode, cut sequences) is never taken as a character.
#include "cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace spr::cp1251 {
namespace {

TEST(Cp1251, EveryAssignedCodeRoundTrips) {
  for (int code = 0; code < 256; ++code) {
    if (code == 0x98) continue;  // the one unassigned code
    const std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(codeOf(charOf(static_cast<unsigned char>(code))), code) << code;
    EXPECT_EQ(fromUtf8(toUtf8(byte)), byte) << code;
  }
  EXPECT_EQ(toUtf8("\x98"), "\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8("\xC0\xFF\xA8\xB8\xB9"), "АяЁё№");
  EXPECT_EQ(codeOf(U'中'), -1);
  EXPECT_EQ(fromUtf8("60С2А 中"),
            "60\xD1"
            "2\xC0 ?");
}

TEST(Cp1251, MalformedUtf8GivesOneReplacementPerByte) {
  const struct {
    const char* what;
    std::string bytes;
    std::u32string chars;
  } cases[] = {
      {"overlong NUL", "\xC0\x80", U"\uFFFD\uFFFD"},
      {"overlong slash", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut sequence", "\xD0", U"\uFFFD"},
      {"continuation alone",
       "\x80"
       "a",
       U"\uFFFDa"},
      {"largest character", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"Cyrillic", "\xD0\x96", U"Ж"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::u32string decoded;
    for (std::size_t pos = 0; pos < c.bytes.size();) decoded += nextChar(c.bytes, pos);
    EXPECT_EQ(decoded, c.chars);
  }
  std::size_t end = 1;
  EXPECT_EQ(nextChar("a", end), U'\uFFFD') << "a position past the text reads nothing";
  EXPECT_EQ(end, 1u);
}

}  // namespace
}  // namespace spr::cp1251
