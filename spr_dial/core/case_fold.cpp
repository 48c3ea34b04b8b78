// Simple Unicode case folding for the scripts the library's texts are written in (Windows-1251 covers Latin
// and Cyrillic; Greek letters appear in formula captions).
#include "case_fold.h"

#include "cp1251.h"

namespace spr {
namespace {

char32_t FoldChar(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;        // Latin-1 capitals, not the multiplication sign
  if (c >= 0x0391 && c <= 0x03A9) return c == 0x03A2 ? c : c + 0x20;  // Greek
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;       // Ё, Ђ, Є, І, Ї, Ў, Џ ...
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;       // А..Я
  // Cyrillic Supplement pairs (Ґ U+0490 among them): the capital is the even code point of each pair.
  if ((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x04FF))
    return (c & 1) == 0 ? c + 1 : c;
  if (c == 0x04C0) return 0x04CF;
  if (c >= 0x04C1 && c <= 0x04CE) return (c & 1) == 1 ? c + 1 : c;
  return c;
}

}  // namespace

std::string FoldCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    if (byte < 0x80) {  // most texts are mostly ASCII
      out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte);
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    const char32_t c = cp1251::nextChar(utf8, pos);
    const char32_t folded = FoldChar(c);
    if (folded == c)
      out.append(utf8.substr(start, pos - start));  // malformed bytes are kept as they came
    else
      cp1251::appendUtf8(out, folded);
  }
  return out;
}

}  // namespace spr
