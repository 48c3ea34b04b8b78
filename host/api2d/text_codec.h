// Windows-1251, the code page of the host's interface texts and document files, and UTF-8 inside.
#pragma once

#include <string>
#include <string_view>

#define TVHOST_CODEC_EXPORT __attribute__((visibility("default")))

namespace tvhost {

TVHOST_CODEC_EXPORT std::string Win1251ToUtf8(std::string_view bytes);
// A character without a Windows-1251 code becomes '?'.
TVHOST_CODEC_EXPORT std::string Utf8ToWin1251(std::string_view utf8);
// Unicode code points of a UTF-8 text; a malformed byte gives U+FFFD.
TVHOST_CODEC_EXPORT std::u32string Utf8ToU32(std::string_view utf8);
TVHOST_CODEC_EXPORT std::string U32ToUtf8(std::u32string_view text);

}  // namespace tvhost
