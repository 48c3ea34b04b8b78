// Windows-1251 tables: the codes 0x80..0xBF are irregular, 0xC0..0xFF are А..я in order.
#include "cp1251.h"

#include <array>

namespace spr::cp1251 {
namespace {

constexpr std::array<char32_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

}  // namespace

char32_t charOf(unsigned char code) {
  if (code < 0x80) return code;
  if (code < 0xC0) return kHigh[code - 0x80];
  return 0x0410 + (code - 0xC0);
}

int codeOf(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  if (ch >= 0x0410 && ch <= 0x044F) return static_cast<int>(ch - 0x0410 + 0xC0);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == ch && ch != 0xFFFD) return static_cast<int>(0x80 + i);
  return -1;
}

char32_t nextChar(std::string_view s, std::size_t& pos) {
  if (pos >= s.size()) return 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  int extra = 0;
  char32_t ch = 0;
  char32_t least = 0;  // the smallest character that needs this many bytes: shorter forms are overlong
  if (b0 < 0x80) { ++pos; return b0; }
  if ((b0 & 0xE0) == 0xC0) { extra = 1; ch = b0 & 0x1F; least = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; ch = b0 & 0x0F; least = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; ch = b0 & 0x07; least = 0x10000; }
  else { ++pos; return 0xFFFD; }
  if (pos + static_cast<std::size_t>(extra) >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + static_cast<std::size_t>(i));
    if ((b & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
    ch = (ch << 6) | (b & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates and values beyond Unicode are malformed (RFC 3629).
  if (ch < least || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) {
    ++pos;
    return 0xFFFD;
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return ch;
}

void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) appendUtf8(out, charOf(static_cast<unsigned char>(c)));
  return out;
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const int code = codeOf(nextChar(utf8, pos));
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

}  // namespace spr::cp1251
