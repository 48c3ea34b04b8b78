// Windows-1251, the code page of every file and record the library exchanges, and UTF-8, its texts inside.
#pragma once

#include <string>
#include <string_view>

namespace spr::cp1251 {

// Decodes Windows-1251 bytes; the one unassigned code (0x98) becomes U+FFFD.
std::string toUtf8(std::string_view bytes);
// Encodes UTF-8; a character without a Windows-1251 code, or a malformed sequence, becomes '?'.
std::string fromUtf8(std::string_view utf8);
// The Windows-1251 code of one Unicode character, or -1 when it has none.
int codeOf(char32_t ch);
// The Unicode character of a Windows-1251 code.
char32_t charOf(unsigned char code);

// Decodes the UTF-8 sequence at `pos`, advancing it; a malformed byte yields U+FFFD and one byte.
char32_t nextChar(std::string_view utf8, std::size_t& pos);
// Appends the UTF-8 form of a character.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace spr::cp1251
