// Windows-1251 tables: 0x80..0xBF are irregular, 0xC0..0xFF are А..я in order (0x98 is unassigned).
#include "text_codec.h"

#include <array>

namespace tvhost {
namespace {

constexpr std::array<char32_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t CharOf(unsigned char code) {
  if (code < 0x80) return code;
  if (code < 0xC0) return kHigh[code - 0x80];
  return 0x0410 + (code - 0xC0);
}

int CodeOf(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  if (ch >= 0x0410 && ch <= 0x044F) return static_cast<int>(ch - 0x0410 + 0xC0);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == ch && ch != 0xFFFD) return static_cast<int>(0x80 + i);
  return -1;
}

void Append(std::string& out, char32_t ch) {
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

}  // namespace

std::string Win1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) Append(out, CharOf(static_cast<unsigned char>(c)));
  return out;
}

std::u32string Utf8ToU32(std::string_view s) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    unsigned char b0 = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    char32_t ch = 0;
    if (b0 < 0x80) {
      out += b0;
      ++pos;
      continue;
    }
    if ((b0 & 0xE0) == 0xC0) { extra = 1; ch = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; ch = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; ch = b0 & 0x07; }
    else { out += 0xFFFD; ++pos; continue; }
    bool ok = pos + static_cast<std::size_t>(extra) < s.size();
    for (int i = 1; ok && i <= extra; ++i) {
      unsigned char b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
      ok = (b & 0xC0) == 0x80;
      ch = (ch << 6) | (b & 0x3F);
    }
    if (!ok) { out += 0xFFFD; ++pos; continue; }
    out += ch;
    pos += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string U32ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) Append(out, c);
  return out;
}

std::string Utf8ToWin1251(std::string_view utf8) {
  std::string out;
  for (char32_t c : Utf8ToU32(utf8)) {
    int code = CodeOf(c);
    out += code < 0 ? '?' : static_cast<char>(code);
  }
  return out;
}

}  // namespace tvhost
