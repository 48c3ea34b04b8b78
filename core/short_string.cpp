// Conversion of short strings between the records' Windows-1251 bytes and the program's UTF-8 texts.
#include "short_string.h"

#include "cp1251.h"

#include <algorithm>
#include <cstring>

namespace spr {

std::string ShortString::text() const { return cp1251::toUtf8(bytes()); }

void ShortString::assign(std::string_view utf8) {
  const std::string encoded = cp1251::fromUtf8(utf8);
  const std::size_t n = std::min<std::size_t>(encoded.size(), sizeof chars);
  std::memcpy(chars, encoded.data(), n);
  length = static_cast<std::uint8_t>(n);
}

}  // namespace spr
