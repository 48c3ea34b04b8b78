// A short string as the records keep it: a length byte and up to 255 Windows-1251 characters.
// Texts inside the program are UTF-8; conversion happens here, at the record boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace spr {

#pragma pack(push, 1)
struct ShortString {
  std::uint8_t length;
  char chars[255];  // Windows-1251; bytes behind `length` are undefined

  // UTF-8 text of the stored characters.
  std::string text() const;
  // Stores a UTF-8 text, cut to its first 255 characters; characters without a Windows-1251 code become '?'.
  void assign(std::string_view utf8);
  // The raw Windows-1251 bytes.
  std::string_view bytes() const { return {chars, length}; }
};
#pragma pack(pop)
static_assert(sizeof(ShortString) == 256);

}  // namespace spr
