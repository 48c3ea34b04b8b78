// Numbers of the drawings' texts.
#include "DrawingNumbers.h"

#include "text_functions.h"
#include "translation.h"

#include <algorithm>
#include <cmath>

namespace spr::drawing {
namespace {

// Decimals a value needs at most `maxDecimals`: 8.250 needs 2, 19.000 none.
int DecimalsNeeded(double x, int maxDecimals) {
  const std::string text = FixedTextPoint(1, maxDecimals, x);
  const auto point = text.find('.');
  if (point == std::string::npos) return 0;
  const auto last = text.find_last_not_of('0');
  return last == point ? 0 : static_cast<int>(last - point);
}

std::string WithSeparator(std::string text) {
  const char separator = DrawingDecimalSeparator();
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

std::string Signed(double x, int decimals) {
  const std::string text = FixedTextPoint(1, decimals, x);
  if (text.find_first_not_of("-0.") == std::string::npos) return "0";
  return WithSeparator(text[0] == '-' ? text : "+" + text);
}

}  // namespace

char DrawingDecimalSeparator() {
  const std::string translated = Translate(",");
  return translated.size() == 1 ? translated[0] : ',';
}

std::string DrawingNumber(double x, int maxDecimals) {
  if (!std::isfinite(x)) return FixedTextPoint(1, 0, x);
  maxDecimals = std::clamp(maxDecimals, 0, 15);
  return WithSeparator(FixedTextPoint(1, DecimalsNeeded(x, maxDecimals), x));
}

std::string DrawingSignificant(double x, int digits) {
  if (!std::isfinite(x) || x == 0) return DrawingNumber(x, 0);
  digits = std::clamp(digits, 1, 15);
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(x))));
  const int decimals = digits - 1 - magnitude;
  if (decimals < 0) {
    // Whole digits beyond the significant ones are zeros: 123456 to three digits is 123000.
    const double unit = std::pow(10.0, -decimals);
    return DrawingNumber(std::round(x / unit) * unit, 0);
  }
  // Rounding may carry into the next decade (0.09996 to three digits is 0.1); the trailing zeros go anyway.
  return DrawingNumber(x, decimals);
}

TolerancedText Toleranced(double nominal, double upper, double lower, int maxDecimals) {
  maxDecimals = std::clamp(maxDecimals, 0, 15);
  const int decimals = std::max({DecimalsNeeded(nominal, maxDecimals), DecimalsNeeded(upper, maxDecimals),
                                 DecimalsNeeded(lower, maxDecimals)});
  TolerancedText t;
  t.nominal = WithSeparator(FixedTextPoint(1, decimals, nominal));
  t.upper = Signed(upper, decimals);
  t.lower = Signed(lower, decimals);
  t.symmetric = t.upper != "0" && t.upper.substr(1) == t.lower.substr(1) && t.lower[0] == '-';
  return t;
}

}  // namespace spr::drawing
