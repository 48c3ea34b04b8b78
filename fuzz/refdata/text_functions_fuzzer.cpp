// Any bytes as a text for the number and text functions: no read outside a buffer, and the limits they
// promise (255 characters, trims that only remove, readings that give finite numbers) hold.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text_functions.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double number = spr::ReadNumber(text);
  Check(std::isfinite(number));
  const double checked = spr::ReadNumberChecked(text);
  Check(std::isfinite(checked));

  if (std::isfinite(number)) {
    const int w = size > 0 ? data[0] % 40 : 0;
    const int d = size > 1 ? data[1] % 20 : 0;
    const std::string fixed = spr::FixedText(w, d, number);
    Check(fixed.size() <= 255 && fixed.size() >= std::min<std::size_t>(static_cast<std::size_t>(w), 255));
    (void)spr::FixedTextComma(w, d, number);
    (void)spr::GeneralText(number, ',');
    (void)spr::SnapTurns(number);
  }

  for (const std::string& trimmed :
       {spr::TrimPrintable(text), spr::TrimPrintableLeft(text), spr::TrimPrintableRight(text),
        spr::TrimNumberTail(text), spr::CommaToPoint(text)}) {
    Check(spr::CharCount(trimmed) <= 255);
  }
  Check(spr::TrimBlanks(text).size() <= size);
  Check(spr::RemoveBlanks(text).size() <= size);

  std::string rest(text);
  const std::string head = spr::SplitAt(rest, U' ');
  Check(head.size() + rest.size() <= size);

  const std::u32string delimiters = U" .;";
  for (int n = 0; n < 4; ++n) {
    const int start = spr::NthWordStart(n, text, delimiters);
    const std::string word = spr::NthWord(n, text, delimiters);
    Check((start == 0) == word.empty());
  }
  (void)spr::CharPosFrom(text, U'.', size > 2 ? data[2] % 50 : 1);
  if (size > 3) {
    const std::string_view searched = text.substr(0, data[3] % 4);
    (void)spr::NthPosition(searched, text, 2);
    Check(spr::ReplaceAll(text, searched, "").size() <= size);
  }
  (void)spr::AllCharsIn(text, U"0123456789.");
  return 0;
}
