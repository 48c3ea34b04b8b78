// Number and text functions: fixed-point and general number texts, decimal reading, trimming and splitting.
// UTF-8 in and out; positions and lengths count Unicode characters, malformed bytes count one each.
#include "text_functions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "cp1251.h"

namespace spr {
namespace {

// The functions that once worked on short strings keep their 255-character limit.
constexpr std::size_t kShortLimit = 255;

// One character of a UTF-8 text with the bytes it occupies (malformed bytes stay as they were).
struct CharSpan {
  char32_t ch;
  std::size_t begin;
  std::size_t end;
};

std::vector<CharSpan> Characters(std::string_view text) {
  std::vector<CharSpan> out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t begin = pos;
    const char32_t ch = cp1251::nextChar(text, pos);
    out.push_back({ch, begin, pos});
  }
  return out;
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) out += cp1251::nextChar(text, pos);
  return out;
}

std::string Cut(std::string_view text) { return FirstChars(text, kShortLimit); }

bool IsDelimiter(char32_t ch, std::u32string_view set) { return set.find(ch) != std::u32string_view::npos; }

// Word n (1-based) of the text as a character index range [first, last); false when there are fewer words.
bool FindWord(int n, const std::u32string& chars, std::u32string_view set, std::size_t& first,
              std::size_t& last) {
  if (n < 1) return false;
  int count = 0;
  std::size_t i = 0;
  while (i < chars.size()) {
    while (i < chars.size() && IsDelimiter(chars[i], set)) ++i;
    if (i == chars.size()) break;
    const std::size_t start = i;
    while (i < chars.size() && !IsDelimiter(chars[i], set)) ++i;
    if (++count == n) {
      first = start;
      last = i;
      return true;
    }
  }
  return false;
}

// Byte offset of character index `index` (or the text's size when it is past the end).
std::size_t ByteOffsetOfChar(std::string_view text, std::size_t index) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < index && pos < text.size(); ++i) cp1251::nextChar(text, pos);
  return pos;
}

// Round half to even, independent of the floating-point environment's rounding mode.
double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double lower = std::floor(v);
  const double diff = v - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1.0;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// True when x lies exactly half-way between two neighbours with `decimals` digits. A finite double is
// n * 2^e with n odd; its decimal expansion then has exactly -e fractional digits and, for e < 0, ends in 5.
bool IsExactDecimalTie(double x, int decimals) {
  if (x == 0.0 || !std::isfinite(x)) return false;
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(x), &exponent);
  auto n = static_cast<unsigned long long>(std::ldexp(mantissa, 53));
  int e = exponent - 53;
  while ((n & 1ULL) == 0) {
    n >>= 1;
    ++e;
  }
  return e == -(decimals + 1);
}

// Adds one unit in the last place to a non-negative decimal text made of digits and at most one point.
std::string IncrementDecimal(std::string digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] == '9') {
      digits[i] = '0';
      continue;
    }
    ++digits[i];
    return digits;
  }
  return "1" + digits;
}

// The C++ library's conversions: the same digits as printf, and a point whatever the process locale says.
std::string Formatted(std::chars_format format, int precision, double value) {
  // Fixed notation of the largest double with 256 decimals needs 309 + 1 + 256 characters.
  std::array<char, 640> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  return ec == std::errc() ? std::string(buffer.data(), end) : std::string{};
}

// |x| with exactly `decimals` digits after the point, nearest value, an exact tie away from zero.
std::string FixedMagnitude(double magnitude, int decimals) {
  if (!IsExactDecimalTie(magnitude, decimals)) return Formatted(std::chars_format::fixed, decimals, magnitude);
  // The expansion with one digit more is exact and ends in 5: drop it and round up.
  std::string exact = Formatted(std::chars_format::fixed, decimals + 1, magnitude);
  exact.pop_back();
  if (!exact.empty() && exact.back() == '.') exact.pop_back();
  return IncrementDecimal(exact);
}

// Grammar of a decimal number: [sign] digits [. digits] [(E|e) [sign] digits], at least one mantissa digit.
// Returns the length of the longest prefix of `s` that is such a number (0 when none).
std::size_t NumberPrefix(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  std::size_t end = i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    end = i;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expStart = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    if (j > expStart) end = j;
  }
  return end;
}

// The decimal order of magnitude of an unsigned number text of the grammar (digits before the point of the
// scaled value; negative for values below 0.1), saturated far beyond the range of double.
long long DecimalOrder(std::string_view s) {
  const std::size_t ePos = std::min(s.find_first_of("Ee"), s.size());
  const std::string_view mantissa = s.substr(0, ePos);
  long long exponent = 0;
  if (ePos < s.size()) {
    std::string_view e = s.substr(ePos + 1);
    const bool negative = !e.empty() && e.front() == '-';
    if (!e.empty() && (e.front() == '+' || e.front() == '-')) e.remove_prefix(1);
    for (const char c : e) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t firstNonZero = mantissa.find_first_of("123456789");
  if (firstNonZero == std::string_view::npos) return std::numeric_limits<int>::min();
  const long long order = firstNonZero < point ? static_cast<long long>(point - firstNonZero)
                                               : -static_cast<long long>(firstNonZero - point - 1);
  return order + exponent;
}

// Converts a text that is exactly a number of the grammar; nullopt beyond the range of double.
std::optional<double> ConvertNumber(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (ptr != s.data() + s.size()) return std::nullopt;
  // Underflow reads as zero; overflow does not convert.
  if (ec == std::errc::result_out_of_range) {
    if (DecimalOrder(s) > 0) return std::nullopt;
    return negative ? -0.0 : 0.0;
  }
  if (ec != std::errc()) return std::nullopt;
  return negative ? -value : value;
}

std::string_view SkipBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

std::string ReplaceChars(std::string_view text, char from, char to, bool firstOnly) {
  std::string out(text);
  for (char& c : out) {
    if (c == from) {
      c = to;
      if (firstOnly) break;
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Number to text

std::string FixedText(int w, int d, double x) {
  // Widths and decimals beyond the 255-character limit cannot show in the result anyway.
  w = std::clamp(w, 0, static_cast<int>(kShortLimit));
  d = std::clamp(d, 0, static_cast<int>(kShortLimit));
  std::string text;
  if (std::isnan(x)) {
    text = "NAN";
  } else if (std::isinf(x)) {
    text = x < 0 ? "-INF" : "INF";
  } else {
    text = FixedMagnitude(std::fabs(x), d);
    // A value that rounds to zero is written without a sign: "-0.000" means nothing to a reader.
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(x) && !zero) text.insert(text.begin(), '-');
  }
  if (text.size() < static_cast<std::size_t>(w))
    text.insert(0, static_cast<std::size_t>(w) - text.size(), ' ');
  return Cut(text);
}

std::string FixedTextPoint(int w, int d, double x) { return RemoveBlanks(FixedText(w, d, x)); }

std::string FixedTextComma(int w, int d, double x) {
  return ReplaceChars(FixedTextPoint(w, d, x), '.', ',', false);
}

std::string IntText(long long n, int w) {
  std::array<char, 24> digits{};
  const auto [ptr, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), n);
  std::string text(digits.data(), ec == std::errc() ? ptr : digits.data());
  w = std::clamp(w, 0, static_cast<int>(kShortLimit));
  if (text.size() < static_cast<std::size_t>(w))
    text.insert(0, static_cast<std::size_t>(w) - text.size(), ' ');
  return Cut(text);
}

std::string GeneralText(double x, char decimalSeparator) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  if (x == 0.0) return "0";
  // 15 significant digits, rounded once; the exponent is that of the rounded value.
  const std::string sci = Formatted(std::chars_format::scientific, 14, std::fabs(x));  // d.dddddddddddddde±XX
  std::string digits;
  digits += sci[0];
  digits.append(sci, 2, 14);
  const std::size_t e = sci.find('e') + 1;
  const std::size_t digitsAt = e + (sci[e] == '+' || sci[e] == '-' ? 1 : 0);
  int exponent = 0;
  std::from_chars(sci.data() + digitsAt, sci.data() + sci.size(), exponent);
  if (sci[e] == '-') exponent = -exponent;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = x < 0 ? "-" : "";
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += '0';
      out += decimalSeparator;
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      const auto intDigits = static_cast<std::size_t>(exponent + 1);
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
      } else {
        out.append(digits, 0, intDigits);
        out += decimalSeparator;
        out.append(digits, intDigits, std::string::npos);
      }
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += decimalSeparator;
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += std::to_string(exponent);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------------
// Text to number

double ReadNumber(std::string_view text) {
  const std::string pointed = ReplaceChars(text, ',', '.', false);
  const std::string_view s = SkipBlanks(pointed);
  const std::size_t length = NumberPrefix(s);
  if (length == 0) return 0.0;
  return ConvertNumber(s.substr(0, length)).value_or(0.0);
}

std::optional<double> TryReadNumber(std::string_view text) {
  const std::string pointed = ReplaceChars(text, ',', '.', true);
  const std::string_view s = SkipBlanks(pointed);
  const std::size_t length = NumberPrefix(s);
  if (length == 0 || length != s.size()) return std::nullopt;
  return ConvertNumber(s);
}

double ReadNumberChecked(std::string_view text) { return TryReadNumber(text).value_or(0.0); }

// ---------------------------------------------------------------------------------------------------------
// Text handling

std::string RemoveChar(std::string_view text, char32_t c) {
  std::string out;
  out.reserve(text.size());
  for (const CharSpan& span : Characters(text))
    if (span.ch != c) out.append(text, span.begin, span.end - span.begin);
  return out;
}

std::string RemoveBlanks(std::string_view text) { return RemoveChar(text, U' '); }

std::string TrimBlanksLeft(std::string_view text) { return std::string(SkipBlanks(text)); }

std::string TrimBlanksRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

std::string TrimBlanks(std::string_view text) { return TrimBlanksRight(SkipBlanks(text)); }

std::string TextBefore(std::string_view text, char32_t c) {
  for (const CharSpan& span : Characters(text))
    if (span.ch == c) return std::string(text.substr(0, span.begin));
  return std::string(text);
}

std::string SplitAt(std::string& text, char32_t c) {
  std::string head = TextBefore(text, c);
  text = TrimBlanksLeft(std::string_view(text).substr(head.size()));
  return head;
}

std::string TrimPrintableLeft(std::string_view text) {
  const std::string cut = Cut(text);
  for (const CharSpan& span : Characters(cut))
    if (span.ch != U' ' && IsPrintableChar(span.ch)) return cut.substr(span.begin);
  return {};
}

std::string TrimPrintableRight(std::string_view text) {
  const std::string cut = Cut(text);
  const std::vector<CharSpan> chars = Characters(cut);
  for (auto it = chars.rbegin(); it != chars.rend(); ++it)
    if (it->ch != U' ' && IsPrintableChar(it->ch)) return cut.substr(0, it->end);
  return {};
}

std::string TrimPrintable(std::string_view text) { return TrimPrintableRight(TrimPrintableLeft(text)); }

std::string TrimNumberTail(std::string_view text) {
  std::string out = TrimBlanksRight(Cut(text));
  if (out.find('.') != std::string::npos)
    while (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

std::string CommaToPoint(std::string_view text) { return ReplaceChars(Cut(text), ',', '.', true); }

int CharPosFrom(std::string_view text, char32_t c, int start) {
  const std::u32string chars = Decode(text);
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from >= chars.size()) return 0;
  const std::size_t found = chars.find(c, from);
  return found == std::u32string::npos ? 0 : static_cast<int>(found + 1);
}

int NthPosition(std::string_view searched, std::string_view text, int n) {
  if (searched.empty() || n < 1) return 0;
  const std::u32string t = Decode(searched);
  const std::u32string s = Decode(text);
  std::size_t from = 0;
  std::size_t found = std::u32string::npos;
  for (int k = 0; k < n; ++k) {
    found = s.find(t, from);
    if (found == std::u32string::npos) return 0;
    from = found + 1;  // overlapping occurrences count
  }
  return static_cast<int>(found + 1);
}

int NthWordStart(int n, std::string_view text, std::u32string_view delimiters) {
  std::size_t first = 0;
  std::size_t last = 0;
  if (!FindWord(n, Decode(text), delimiters, first, last)) return 0;
  return static_cast<int>(first + 1);
}

std::string NthWord(int n, std::string_view text, std::u32string_view delimiters) {
  std::size_t first = 0;
  std::size_t last = 0;
  if (!FindWord(n, Decode(text), delimiters, first, last)) return {};
  const std::size_t begin = ByteOffsetOfChar(text, first);
  const std::size_t end = ByteOffsetOfChar(text, last);
  return std::string(text.substr(begin, end - begin));
}

std::string ReplaceAll(std::string_view text, std::string_view searched, std::string_view replacement) {
  if (searched.empty()) return std::string(text);
  // UTF-8 is self-synchronising: a byte match of a well-formed text starts and ends on character bounds.
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t found; (found = text.find(searched, pos)) != std::string_view::npos;) {
    out.append(text, pos, found - pos);
    out.append(replacement);
    pos = found + searched.size();
  }
  out.append(text, pos, std::string_view::npos);
  return out;
}

bool AllCharsIn(std::string_view text, std::u32string_view set) {
  for (const CharSpan& span : Characters(text))
    if (!IsDelimiter(span.ch, set)) return false;
  return true;
}

bool IsPrintableChar(char32_t c) {
  const int code = cp1251::codeOf(c);
  return (code >= 32 && code <= 126) || (code >= 192 && code <= 255);
}

double SnapTurns(double x) {
  if (x > 20.0) return RoundHalfEven(x + 0.0001);
  return RoundHalfEven(2.0 * x + 0.0001) / 2.0;
}

std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) cp1251::nextChar(text, pos);
  return count;
}

std::string FirstChars(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, ByteOffsetOfChar(text, n)));
}

}  // namespace spr
