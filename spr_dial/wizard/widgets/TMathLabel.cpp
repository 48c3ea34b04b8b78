// The formula label: tokens of the caption become drawing items laid out on one line, each in its own
// font; painting fills the background and draws the items from an origin chosen by the two alignments.
#include "TMathLabel.h"

#include "cp1251.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Symbol font encoding, codes 0x20..0xFF, as Unicode characters (0 where the encoding has no glyph).
// Codes 0x20..0x7E that are not listed here are the ASCII character of the same code.
constexpr std::pair<int, char32_t> kSymbolEncoding[] = {
    {0x22, U'\u2200'}, {0x24, U'\u2203'}, {0x27, U'\u220B'}, {0x2A, U'\u2217'}, {0x2D, U'\u2212'},
    {0x40, U'\u2245'}, {0x41, U'\u0391'}, {0x42, U'\u0392'}, {0x43, U'\u03A7'}, {0x44, U'\u0394'},
    {0x45, U'\u0395'}, {0x46, U'\u03A6'}, {0x47, U'\u0393'}, {0x48, U'\u0397'}, {0x49, U'\u0399'},
    {0x4A, U'\u03D1'}, {0x4B, U'\u039A'}, {0x4C, U'\u039B'}, {0x4D, U'\u039C'}, {0x4E, U'\u039D'},
    {0x4F, U'\u039F'}, {0x50, U'\u03A0'}, {0x51, U'\u0398'}, {0x52, U'\u03A1'}, {0x53, U'\u03A3'},
    {0x54, U'\u03A4'}, {0x55, U'\u03A5'}, {0x56, U'\u03C2'}, {0x57, U'\u03A9'}, {0x58, U'\u039E'},
    {0x59, U'\u03A8'}, {0x5A, U'\u0396'}, {0x5C, U'\u2234'}, {0x5E, U'\u22A5'}, {0x60, U'\u203E'},
    {0x61, U'\u03B1'}, {0x62, U'\u03B2'}, {0x63, U'\u03C7'}, {0x64, U'\u03B4'}, {0x65, U'\u03B5'},
    {0x66, U'\u03C6'}, {0x67, U'\u03B3'}, {0x68, U'\u03B7'}, {0x69, U'\u03B9'}, {0x6A, U'\u03D5'},
    {0x6B, U'\u03BA'}, {0x6C, U'\u03BB'}, {0x6D, U'\u03BC'}, {0x6E, U'\u03BD'}, {0x6F, U'\u03BF'},
    {0x70, U'\u03C0'}, {0x71, U'\u03B8'}, {0x72, U'\u03C1'}, {0x73, U'\u03C3'}, {0x74, U'\u03C4'},
    {0x75, U'\u03C5'}, {0x76, U'\u03D6'}, {0x77, U'\u03C9'}, {0x78, U'\u03BE'}, {0x79, U'\u03C8'},
    {0x7A, U'\u03B6'}, {0x7E, U'\u223C'}, {0xA0, U'\u20AC'}, {0xA1, U'\u03D2'}, {0xA2, U'\u2032'},
    {0xA3, U'\u2264'}, {0xA4, U'\u2044'}, {0xA5, U'\u221E'}, {0xA6, U'\u0192'}, {0xA7, U'\u2663'},
    {0xA8, U'\u2666'}, {0xA9, U'\u2665'}, {0xAA, U'\u2660'}, {0xAB, U'\u2194'}, {0xAC, U'\u2190'},
    {0xAD, U'\u2191'}, {0xAE, U'\u2192'}, {0xAF, U'\u2193'}, {0xB0, U'\u00B0'}, {0xB1, U'\u00B1'},
    {0xB2, U'\u2033'}, {0xB3, U'\u2265'}, {0xB4, U'\u00D7'}, {0xB5, U'\u221D'}, {0xB6, U'\u2202'},
    {0xB7, U'\u2022'}, {0xB8, U'\u00F7'}, {0xB9, U'\u2260'}, {0xBA, U'\u2261'}, {0xBB, U'\u2248'},
    {0xBC, U'\u2026'}, {0xBD, U'\u23D0'}, {0xBE, U'\u23AF'}, {0xBF, U'\u21B5'}, {0xC0, U'\u2135'},
    {0xC1, U'\u2111'}, {0xC2, U'\u211C'}, {0xC3, U'\u2118'}, {0xC4, U'\u2297'}, {0xC5, U'\u2295'},
    {0xC6, U'\u2205'}, {0xC7, U'\u2229'}, {0xC8, U'\u222A'}, {0xC9, U'\u2283'}, {0xCA, U'\u2287'},
    {0xCB, U'\u2284'}, {0xCC, U'\u2282'}, {0xCD, U'\u2286'}, {0xCE, U'\u2208'}, {0xCF, U'\u2209'},
    {0xD0, U'\u2220'}, {0xD1, U'\u2207'}, {0xD2, U'\u00AE'}, {0xD3, U'\u00A9'}, {0xD4, U'\u2122'},
    {0xD5, U'\u220F'}, {0xD6, U'\u221A'}, {0xD7, U'\u22C5'}, {0xD8, U'\u00AC'}, {0xD9, U'\u2227'},
    {0xDA, U'\u2228'}, {0xDB, U'\u21D4'}, {0xDC, U'\u21D0'}, {0xDD, U'\u21D1'}, {0xDE, U'\u21D2'},
    {0xDF, U'\u21D3'}, {0xE0, U'\u25CA'}, {0xE1, U'\u2329'}, {0xE2, U'\u00AE'}, {0xE3, U'\u00A9'},
    {0xE4, U'\u2122'}, {0xE5, U'\u2211'}, {0xE6, U'\u239B'}, {0xE7, U'\u239C'}, {0xE8, U'\u239D'},
    {0xE9, U'\u23A1'}, {0xEA, U'\u23A2'}, {0xEB, U'\u23A3'}, {0xEC, U'\u23A7'}, {0xED, U'\u23A8'},
    {0xEE, U'\u23A9'}, {0xEF, U'\u23AA'}, {0xF1, U'\u232A'}, {0xF2, U'\u222B'}, {0xF3, U'\u2320'},
    {0xF4, U'\u23AE'}, {0xF5, U'\u2321'}, {0xF6, U'\u239E'}, {0xF7, U'\u239F'}, {0xF8, U'\u23A0'},
    {0xF9, U'\u23A4'}, {0xFA, U'\u23A5'}, {0xFB, U'\u23A6'}, {0xFC, U'\u23AB'}, {0xFD, U'\u23AC'},
    {0xFE, U'\u23AD'},
};

// The symbol commands and the Symbol-encoding codes they draw. Psi is the capital psi (0x59); the
// capital rho at 0x52 looks like a Latin P and would be a wrong sign in a formula.
constexpr std::pair<const char*, int> kSymbolCommands[] = {
    {"Delta", 68},        {"Downarrow", 223}, {"Gamma", 71},     {"Lambda", 76},    {"LeftArrow", 220},
    {"Leftrightarrow", 219}, {"Omega", 87},   {"RightArrow", 222}, {"Phi", 70},     {"Pi", 80},
    {"Psi", 89},          {"Sigma", 83},      {"Theta", 81},     {"Uparrow", 221},  {"Upsilon", 161},
    {"Xi", 88},           {"alpha", 97},      {"angle", 208},    {"approx", 187},   {"beta", 98},
    {"bullet", 183},      {"cap", 199},       {"cdot", 215},     {"chi", 99},       {"cong", 64},
    {"delta", 100},       {"diamond", 224},   {"div", 184},      {"downarrow", 175}, {"epsilon", 101},
    {"equiv", 186},       {"eta", 104},       {"gamma", 103},    {"ge", 179},       {"gets", 172},
    {"in", 206},          {"infinity", 165},  {"iota", 105},     {"kappa", 107},    {"lambda", 108},
    {"le", 163},          {"mu", 109},        {"ne", 185},       {"notin", 207},    {"nu", 110},
    {"omega", 119},       {"oplus", 197},     {"oslash", 198},   {"otimes", 196},   {"partial", 182},
    {"perp", 94},         {"phi", 102},       {"pi", 112},       {"pm", 177},       {"psi", 121},
    {"rho", 114},         {"sigma", 115},     {"subset", 204},   {"subseteq", 205}, {"supset", 201},
    {"tau", 116},         {"theta", 113},     {"times", 180},    {"to", 174},       {"uncup", 200},
    {"uparrow", 173},     {"upsilon", 117},   {"varepsilon", 101}, {"varphi", 106}, {"varpi", 118},
    {"varsigma", 86},     {"vee", 218},       {"wedge", 217},    {"xi", 120},       {"zeta", 122},
};
static_assert(std::size(kSymbolCommands) == 75);

constexpr const char* kSymbolFace = "Symbol";

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

// Word characters are defined on Windows-1251 codes; the Cyrillic letters are 0xC0..0xFF there.
bool IsWordChar(char32_t c) {
  const int code = spr::cp1251::codeOf(c);
  return (code >= 0x21 && code <= 0x5B) || code == 0x5D || (code >= 0x60 && code <= 0x7A) ||
         (code >= 0xC0 && code <= 0xFF);
}

bool IsEscapable(char32_t c) { return c == U'\\' || c == U'^' || c == U'_' || c == U'{' || c == U'}'; }

// Nearest integer, halves to the even neighbour (the default rounding mode).
int Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

TMathLabel::TMathLabel(QWidget* parent) : QLabel(parent) {
  // The label keeps the size it is given; only the automatic alignments resize it while painting.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  RebuildLayout();
}

char32_t TMathLabel::SymbolChar(int code) {
  for (const auto& [c, ch] : kSymbolEncoding)
    if (c == code) return ch;
  if (code >= 0x20 && code <= 0x7E) return static_cast<char32_t>(code);
  return 0;
}

int TMathLabel::SymbolCommandCode(const QString& name) {
  const std::string latin = name.toStdString();
  for (const auto& [n, code] : kSymbolCommands)
    if (latin == n) return code;
  return 0;
}

void TMathLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  RebuildLayout();
  update();
}

void TMathLabel::SetAlignH(TAlignH align) {
  if (align == alignH_) return;
  alignH_ = align;
  update();
}

void TMathLabel::SetAlignV(TAlignV align) {
  if (align == alignV_) return;
  alignV_ = align;
  update();
}

void TMathLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    RebuildLayout();
    update();
  }
}

TMathLabel::FontDescription TMathLabel::LabelFontDescription() const {
  const QFont& f = font();
  FontDescription d;
  d.face = f.family();
  // Point sizes become pixels as the screen shows them (96 dpi gives 11 pixels for 8 points).
  const int pixels = f.pixelSize() > 0 ? f.pixelSize()
                                       : static_cast<int>(std::lround(f.pointSizeF() * logicalDpiY() / 72.0));
  d.height = -std::max(pixels, 1);
  d.weight = static_cast<int>(f.weight());
  d.italic = f.italic();
  d.underline = f.underline();
  d.strikeOut = f.strikeOut();
  return d;
}

QFont TMathLabel::MakeFont(const FontDescription& description) const {
  QFont f = font();
  // Symbol items carry the Unicode character of their code, which the label's own face (or Qt's fallback
  // for it) draws. A font that answers to "Symbol" may be one with a symbol character map, for which Qt
  // neither maps Unicode Greek letters nor falls back, so the glyph would vanish.
  if (description.face != QLatin1String(kSymbolFace)) f.setFamily(description.face);
  f.setPixelSize(std::max(std::abs(description.height), 1));
  f.setWeight(static_cast<QFont::Weight>(description.weight));
  f.setItalic(description.italic);
  f.setUnderline(description.underline);
  f.setStrikeOut(description.strikeOut);
  return f;
}

void TMathLabel::AddItem(const FontDescription& description, const QString& text, int offset, bool blankWidth) {
  Item item;
  item.description = description;
  item.font = MakeFont(description);
  item.text = text;
  const QFontMetrics metrics(item.font, this);
  item.width = metrics.horizontalAdvance(blankWidth ? QStringLiteral(" ") : text);
  item.height = metrics.height();
  item.offset = offset;
  items_.push_back(std::move(item));
}

void TMathLabel::RebuildLayout() {
  items_.clear();
  layoutCaption_ = caption_;
  FontDescription style = LabelFontDescription();

  const std::u32string s = caption_.toStdU32String() + U' ';
  const std::size_t n = s.size();
  const auto run = [&](std::size_t from) {
    std::size_t to = from;
    while (to < n && IsWordChar(s[to])) ++to;
    return to;
  };
  const auto text = [&](std::size_t from, std::size_t to) {
    return QString::fromStdU32String(s.substr(from, to - from));
  };
  const auto small = [&] {
    FontDescription d = style;
    d.height = -std::max(Nearest(std::abs(style.height) * 0.6), 1);
    return d;
  };
  const auto raise = [&] { return -std::max(Nearest(std::abs(style.height) * 0.2), 1); };
  const auto lower = [&] { return std::max(Nearest(std::abs(style.height) * 0.4), 1); };

  std::size_t i = 0;
  for (;;) {
    bool skipped = false;
    while (i < n && IsBlank(s[i])) {
      ++i;
      skipped = true;
    }
    if (i >= n) {
      if (skipped) AddItem(style, QString(), 0, false);
      break;
    }
    const char32_t c = s[i];
    if (c == U'\\') {
      if (i + 1 < n && IsBlank(s[i + 1])) {
        AddItem(style, QStringLiteral(" "), lower(), true);
        i += 2;
      } else if (i + 1 < n && IsEscapable(s[i + 1])) {
        AddItem(style, text(i + 1, i + 2), lower(), true);
        i += 2;
      } else {
        const std::size_t end = run(i + 1);
        const QString name = text(i + 1, end);
        i = end;
        if (const int code = SymbolCommandCode(name)) {
          FontDescription d = style;
          d.face = QString::fromLatin1(kSymbolFace);
          AddItem(d, QString::fromStdU32String(std::u32string(1, SymbolChar(code))), 0, false);
        } else if (name == QLatin1String("it")) {
          style.italic = true;
        } else if (name == QLatin1String("bl")) {
          style.weight = 700;
        } else if (name == QLatin1String("st")) {
          style.strikeOut = true;
        } else if (name == QLatin1String("ul")) {
          style.underline = true;
        } else if (name == QLatin1String("rm")) {
          style.weight = 400;
          style.italic = style.underline = style.strikeOut = false;
        }
      }
    } else if (c == U'^' || c == U'_') {
      const std::size_t end = run(i + 1);
      AddItem(small(), text(i + 1, end), c == U'^' ? raise() : lower(), false);
      i = end;
    } else if (c == U'{' || c == U'}') {
      ++i;
    } else if (IsWordChar(c)) {
      const std::size_t end = run(i);
      AddItem(style, text(i, end), 0, false);
      i = end;
    } else {
      AddItem(style, text(i, i + 1), 0, false);
      ++i;
    }
  }

  totalWidth_ = 0;
  maxHeight_ = 0;
  minOffset_ = 0;
  for (const Item& item : items_) {
    totalWidth_ += item.width;
    maxHeight_ = std::max(maxHeight_, item.height);
    minOffset_ = std::min(minOffset_, item.offset);
  }
  updateGeometry();
}

QSize TMathLabel::sizeHint() const { return {totalWidth_, maxHeight_ - minOffset_}; }

QSize TMathLabel::minimumSizeHint() const { return sizeHint(); }

void TMathLabel::paintEvent(QPaintEvent*) {
  QRect fill = rect();
  int y0 = 0;
  switch (alignV_) {
    case taTopJustifyV: y0 = 0; break;
    case taDownJustifyV: y0 = height() - maxHeight_; break;
    case taCenterV: y0 = (height() - maxHeight_ + minOffset_) / 2; break;
    case taAutoV:
      if (height() != maxHeight_) resize(width(), maxHeight_);
      fill.setBottom(maxHeight_ - 1);
      break;
  }
  int x0 = 0;
  switch (alignH_) {
    case taLeftJustifyH: x0 = 0; break;
    case taRightJustifyH: x0 = width() - totalWidth_; break;
    case taCenterH: x0 = (width() - totalWidth_) / 2; break;
    case taAutoH:
      if (width() != totalWidth_) resize(totalWidth_, height());
      fill.setRight(totalWidth_ - 1);
      break;
  }

  QPainter painter(this);
  painter.fillRect(fill, palette().color(backgroundRole()));
  painter.setPen(palette().color(foregroundRole()));
  // Items are placed by the top of their text line, as a top-aligned text output does.
  int x = x0;
  for (const Item& item : items_) {
    painter.setFont(item.font);
    const QFontMetrics metrics(item.font, this);
    painter.drawText(QPoint(x, y0 + item.offset + metrics.ascent()), item.text);
    x += item.width;
  }
}
