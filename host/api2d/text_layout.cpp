// Text conventions of the host: run flags, dimension text items, the prefix markup and their layout.
#include "text_layout.h"

#include "text_codec.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tvhost::text {

namespace {

// Baselines of small pieces relative to the line's baseline, in heights.
constexpr double kRaisedBase = 0.45;
constexpr double kLoweredUnderRaised = -0.2;
constexpr double kIndexBase = -0.25;

double CharWidth(char32_t c) {
  switch (c) {
    case ' ': case '.': case ',': case ':': case ';': case '!': case '|': case '\'': case 'i': case 'l':
    case 'I': case '1': case 'j': case 't': case 'f': case 'r': case '(': case ')': case '[': case ']':
      return 0.38;
    case 'm': case 'w': case 'M': case 'W': case U'Ш': case U'Щ': case U'Ж': case U'М': case U'Ю':
    case U'ш': case U'щ': case U'ж': case U'м': case U'ю': case U'Ф': case U'ф':
      return 0.86;
    default: break;
  }
  if ((c >= 'A' && c <= 'Z') || (c >= U'А' && c <= U'Я')) return 0.68;
  return 0.58;
}

bool ParseNumber(std::string s, double& out) {
  std::replace(s.begin(), s.end(), ',', '.');
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.empty()) return false;
  // from_chars reads a point whatever the process locale; it takes no leading '+'.
  const char* first = s.data() + (s.front() == '+' ? 1 : 0);
  const char* last = s.data() + s.size();
  const auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last && std::isfinite(out);
}

std::string Trim(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Replaces "&NN" sign codes inside a decoded text.
std::string ExpandSigns(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '&' && i + 2 < utf8.size() &&
        std::isdigit(static_cast<unsigned char>(utf8[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(utf8[i + 2]))) {
      std::string sign = SpecialSign((utf8[i + 1] - '0') * 10 + (utf8[i + 2] - '0'));
      if (!sign.empty()) {
        out += sign;
        i += 2;
        continue;
      }
    }
    out += utf8[i];
  }
  return out;
}

// A deviation as shown: signed, "0" for zero.
std::string Deviation(const std::string& raw, double& value, bool& numeric) {
  std::string t = Trim(raw);
  numeric = ParseNumber(t, value);
  if (!numeric) return t;
  if (value == 0) return "0";
  if (value > 0 && t.front() != '+') return "+" + t;
  return t;
}

}  // namespace

std::string IntegerText(long long n) {
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  return std::string(buf, ec == std::errc() ? end : buf);
}

double TextWidth(const std::string& utf8, double height) {
  double w = 0;
  for (char32_t c : Utf8ToU32(utf8)) w += CharWidth(c);
  return w * height;
}

char32_t SymbolLetter(char code) {
  // Symbol font encoding: Latin letters carry the Greek ones.
  static const char32_t lower[26] = {U'α', U'β', U'χ', U'δ', U'ε', U'φ', U'γ', U'η', U'ι', U'ϕ', U'κ', U'λ', U'μ',
                                     U'ν', U'ο', U'π', U'θ', U'ρ', U'σ', U'τ', U'υ', U'ϖ', U'ω', U'ξ', U'ψ', U'ζ'};
  static const char32_t upper[26] = {U'Α', U'Β', U'Χ', U'Δ', U'Ε', U'Φ', U'Γ', U'Η', U'Ι', U'ϑ', U'Κ', U'Λ', U'Μ',
                                     U'Ν', U'Ο', U'Π', U'Θ', U'Ρ', U'Σ', U'Τ', U'Υ', U'ς', U'Ω', U'Ξ', U'Ψ', U'Ζ'};
  if (code >= 'a' && code <= 'z') return lower[code - 'a'];
  if (code >= 'A' && code <= 'Z') return upper[code - 'A'];
  return 0;
}

std::string SpecialSign(int code) {
  switch (code) {
    case 1: return "°";
    case 2: return "′";
    case 3: return "″";
    case 4: return "±";
    case 5: return "⌀";
    case 6: return "×";
    default: return {};
  }
}

std::string FormatNumber(double value, int decimals) {
  if (!std::isfinite(value)) return "?";
  char buf[400];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::clamp(decimals, 0, 60));
  if (ec != std::errc()) return "?";
  std::string s(buf, end);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::vector<RunLine> SplitLines(const std::vector<TextRun>& runs, double height) {
  std::vector<RunLine> lines;
  if (height <= 0) height = kDefaultHeight;
  double baseline = 0;
  for (const TextRun& run : runs) {
    double h = run.height > 0 ? run.height : height;
    if ((run.flags & kTextNewLine) || lines.empty()) {
      if (!lines.empty()) baseline -= kLineSpacing * lines.back().height;
      lines.push_back({baseline, h, {}});
    }
    int pos = run.flags & 7;
    lines.back().parts.push_back(
        {pos == kTextRaised || pos == kTextLowered ? pos : 0, h, ExpandSigns(Win1251ToUtf8(run.text))});
  }
  return lines;
}

Layout LayoutRuns(const std::vector<TextRun>& runs, double height) {
  Layout out;
  if (height <= 0) height = kDefaultHeight;
  double x = 0, baseline = 0;
  int line = -1;
  bool lastRaised = false;
  double raisedX = 0, raisedW = 0;
  double lineHeight = height;
  for (const TextRun& run : runs) {
    double h = run.height > 0 ? run.height : height;
    if ((run.flags & kTextNewLine) || line < 0) {
      if (line >= 0) baseline -= kLineSpacing * lineHeight;
      ++line;
      x = 0;
      lastRaised = false;
      lineHeight = h;
    }
    std::string utf8 = ExpandSigns(Win1251ToUtf8(run.text));
    int pos = run.flags & 7;
    Piece p;
    p.text = utf8;
    if (pos == kTextRaised) {
      p.height = h * kSmallRatio;
      p.x = x;
      p.y = baseline + kRaisedBase * h;
      raisedX = x;
      raisedW = TextWidth(utf8, p.height);
      x += raisedW;
      lastRaised = true;
    } else if (pos == kTextLowered) {
      p.height = h * kSmallRatio;
      double w = TextWidth(utf8, p.height);
      if (lastRaised) {  // a lower deviation stands under the upper one
        p.x = raisedX;
        p.y = baseline + kLoweredUnderRaised * h;
        x = raisedX + std::max(raisedW, w);
      } else {
        p.x = x;
        p.y = baseline + kIndexBase * h;
        x += w;
      }
      lastRaised = false;
    } else {
      p.height = h;
      p.x = x;
      p.y = baseline;
      x += TextWidth(utf8, h);
      lastRaised = false;
    }
    out.top = std::max(out.top, p.y + p.height);
    out.bottom = std::min(out.bottom, p.y - 0.3 * p.height);
    out.width = std::max(out.width, x);
    if (!p.text.empty()) out.pieces.push_back(std::move(p));
  }
  return out;
}

DimensionText InterpretDimension(std::int32_t kind, std::int32_t flags, const std::vector<std::string>& items,
                                 double measured, bool angular) {
  DimensionText t;
  std::size_t next = 0;
  auto take = [&]() -> std::string { return next < items.size() ? items[next++] : std::string(); };

  if (flags & kDimPrefix) {
    // Prefix markup: "X$" a Greek letter (Symbol code X), ";...$" a lowered index, "*" a reference
    // dimension, "&NN" a sign; any other character stands for itself.
    std::string raw = take();
    std::u32string head, index, tail;
    bool inIndex = false, afterIndex = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      char c = raw[i];
      std::u32string& target = inIndex ? index : (afterIndex ? tail : head);
      if (!inIndex && i + 1 < raw.size() && raw[i + 1] == '$' && SymbolLetter(c)) {
        target += SymbolLetter(c);
        ++i;
      } else if (c == '*' && !inIndex) {
        t.reference = true;
      } else if (c == ';' && !inIndex) {
        inIndex = true;
      } else if (c == '$') {
        if (inIndex) {
          inIndex = false;
          afterIndex = true;
        }
      } else {
        std::string one = Win1251ToUtf8(std::string(1, c));
        for (char32_t u : Utf8ToU32(one)) target += u;
      }
    }
    t.prefix = ExpandSigns(U32ToUtf8(head));
    t.prefixIndex = ExpandSigns(U32ToUtf8(index));
    t.prefixTail = ExpandSigns(U32ToUtf8(tail));
  }
  if (kind == kDimKindDiameter) t.sign = "⌀";
  else if (kind == kDimKindRadius) t.sign = "R";

  if (flags & kDimMeasured) t.value = FormatNumber(measured, angular ? 2 : 3);
  else t.value = ExpandSigns(Win1251ToUtf8(Trim(take())));
  if (t.value.empty()) t.value = FormatNumber(measured, angular ? 2 : 3);

  std::string upperRaw, lowerRaw;
  if (flags & kDimDeviations) {
    upperRaw = take();
    lowerRaw = take();
  }
  std::string trailerRaw = (flags & kDimTrailer) ? take() : std::string();
  std::string suffixRaw = (flags & kDimSuffix) ? take() : std::string();

  // The suffix: "*" marks a reference dimension, sign codes and other text follow the value directly.
  std::string suffix = Win1251ToUtf8(suffixRaw);
  if (suffix.find('*') != std::string::npos) {
    t.reference = true;
    suffix.erase(std::remove(suffix.begin(), suffix.end(), '*'), suffix.end());
  }
  t.suffix = ExpandSigns(Trim(suffix));
  if (angular && t.suffix.empty() && (flags & kDimMeasured)) t.suffix = "°";

  if (flags & kDimDeviations) {
    double u = 0, l = 0;
    bool un = false, ln = false;
    std::string us = Deviation(Win1251ToUtf8(upperRaw), u, un);
    std::string ls = Deviation(Win1251ToUtf8(lowerRaw), l, ln);
    // A unit sign of the value (degrees) belongs to the deviations as well.
    std::string unit = (t.suffix == "°" || t.suffix == "′" || t.suffix == "″") ? t.suffix : std::string();
    if (un && ln && u != 0 && std::fabs(u + l) <= 1e-12 * std::fabs(u)) {
      t.symmetric = true;
      std::string mag = us.substr(1);
      t.upper = "±" + mag + unit;
    } else if (!us.empty() || !ls.empty()) {
      t.upper = us.empty() ? std::string() : (us == "0" ? us : us + unit);
      t.lower = ls.empty() ? std::string() : (ls == "0" ? ls : ls + unit);
    }
  }
  t.trailer = ExpandSigns(Win1251ToUtf8(trailerRaw));
  if (Trim(t.trailer).empty()) t.trailer.clear();
  return t;
}

std::string DimensionText::Plain() const {
  std::string s = prefix + prefixIndex + prefixTail + sign + value + suffix;
  if (symmetric) s += upper;
  else if (!upper.empty() || !lower.empty()) s += "(" + upper + "/" + lower + ")";
  s += trailer;
  if (reference) s += "*";
  return s;
}

Layout LayoutDimension(const DimensionText& t, double h) {
  Layout out;
  double x = 0;
  auto put = [&](const std::string& s, double height, double y) {
    if (s.empty()) return;
    out.pieces.push_back({s, x, y, height});
    x += TextWidth(s, height);
    out.top = std::max(out.top, y + height);
    out.bottom = std::min(out.bottom, y - 0.3 * height);
  };
  put(t.prefix, h, 0);
  put(t.prefixIndex, h * kSmallRatio, kIndexBase * h);
  put(t.prefixTail, h, 0);
  put(t.sign + t.value + t.suffix, h, 0);
  if (t.symmetric) {
    put(t.upper, h, 0);
  } else if (!t.upper.empty() || !t.lower.empty()) {
    double start = x, small = h * kSmallRatio;
    put(t.upper, small, kRaisedBase * h);
    double afterUpper = x;
    x = start;
    put(t.lower, small, kLoweredUnderRaised * h);
    x = std::max(afterUpper, x);
  }
  put(t.trailer, h, 0);
  if (t.reference) put("*", h, 0);
  out.width = x;
  return out;
}

}  // namespace tvhost::text
