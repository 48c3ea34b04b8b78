// Any bytes as a dictionary file, then look-ups of texts taken from the same bytes.
#include "translation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  spr::LoadDictionaryBytes(bytes);
  // Texts of every kind: the raw bytes (malformed UTF-8 among them), pieces of them, the empty text.
  if (!spr::Translate("").empty()) __builtin_trap();
  spr::Translate(bytes);
  spr::Translate(bytes.substr(0, size / 2));
  spr::Translate(bytes.substr(size / 2));
  return 0;
}
