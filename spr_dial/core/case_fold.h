// Letter case folding for comparisons that ignore case the way a reader of Russian expects (Далее = ДАЛЕЕ).
#pragma once

#include <string>
#include <string_view>

namespace spr {

// The lower-case form of every Latin, Greek and Cyrillic capital of the UTF-8 text; other characters stay.
std::string FoldCase(std::string_view utf8);

}  // namespace spr
