// The formula label: tokens and layout of the markup, and what the painted label shows.
#include "TMathLabel.h"

#include "material_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using materials_test::Grab;
using materials_test::InkBox;
using materials_test::InkPixels;

// A label with an 11-pixel font (font height -11) in black on white.
struct Label {
  explicit Label(const QString& caption, QSize size = {120, 30}) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.resize(size);
    label.SetCaption(caption);
  }
  QImage Render(const QString& name) { return Grab(&label, name); }
  TMathLabel label;
};

struct ExpectedItem {
  QString text;
  int offset;
  bool small = false;  // drawn at 60 % of the font height
};

struct TokenCase {
  const char* name;
  QString caption;
  std::vector<ExpectedItem> items;  // all items, the empty one of the appended blank included
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class MathLabelTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(MathLabelTokens, LaysOutTheItemsOfTheMarkup) {
  const TokenCase& c = GetParam();
  Label l(c.caption);
  const auto& items = l.label.Items();
  ASSERT_EQ(items.size(), c.items.size()) << c.name;
  int width = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].text, c.items[i].text) << c.name << " item " << i;
    EXPECT_EQ(items[i].offset, c.items[i].offset) << c.name << " item " << i;
    EXPECT_EQ(items[i].description.height, c.items[i].small ? -7 : -11) << c.name << " item " << i;
    width += items[i].width;
  }
  EXPECT_EQ(l.label.TotalWidth(), width);
}

// Font height -11: raised items are 7 high and 2 up, lowered ones 4 down (nearest of 2.2 and 4.4).
INSTANTIATE_TEST_SUITE_P(
    Markup, MathLabelTokens,
    ::testing::Values(
        TokenCase{"DensityUnit", QStringLiteral("кг/м^3"), {{QStringLiteral("кг/м"), 0}, {"3", -2, true}, {"", 0}}},
        TokenCase{"BlanksOnlySeparate", "a b", {{"a", 0}, {"b", 0}, {"", 0}}},
        TokenCase{"EscapedBlankIsLowered", "a\\ b", {{"a", 0}, {" ", 4}, {"b", 0}, {"", 0}}},
        TokenCase{"Alpha", "\\alpha", {{QStringLiteral("α"), 0}, {"", 0}}},
        TokenCase{"UnknownCommandDrawsNothing", "\\Alpha", {{"", 0}}},
        TokenCase{"LoweredThenRaisedSideBySide", "x_1^2", {{"x", 0}, {"1", 4, true}, {"2", -2, true}, {"", 0}}},
        TokenCase{"BracesGroupNothing", "{x}", {{"x", 0}, {"", 0}}},
        TokenCase{"EscapedBraceIsLowered", "\\{", {{"{", 4}, {"", 0}}},
        TokenCase{"OtherCharactersStandAlone", "a|b~", {{"a", 0}, {"|", 0}, {"b", 0}, {"~", 0}, {"", 0}}},
        TokenCase{"TrailingBackslashEscapesTheAppendedBlank", "a\\", {{"a", 0}, {" ", 4}}},
        TokenCase{"EmptyRaisedText", "a^", {{"a", 0}, {"", -2, true}, {"", 0}}},
        TokenCase{"Empty", "", {{"", 0}}},
        TokenCase{"CommandEndsAtNonWordCharacter", "\\pi|", {{QStringLiteral("π"), 0}, {"|", 0}, {"", 0}}}),
    [](const ::testing::TestParamInfo<TokenCase>& p) { return std::string(p.param.name); });

TEST(MathLabel, DensityUnitTotalsAndFonts) {
  Label l(QStringLiteral("кг/м^3"));
  const auto& items = l.label.Items();
  EXPECT_EQ(l.label.MinOffset(), -2);
  EXPECT_EQ(l.label.MaxHeight(), QFontMetrics(items[0].font, &l.label).height());
  EXPECT_EQ(items[1].font.pixelSize(), 7);
  EXPECT_EQ(items[0].font.pixelSize(), 11);
}

TEST(MathLabel, StyleCommandsSwitchLaterItems) {
  Label l("\\it a\\bl b\\st c\\ul d\\rm e");
  const auto& items = l.label.Items();
  ASSERT_EQ(items.size(), 6u);
  EXPECT_TRUE(items[0].font.italic());
  EXPECT_EQ(items[0].description.weight, 400);
  EXPECT_EQ(items[1].description.weight, 700);
  EXPECT_TRUE(items[1].font.bold());
  EXPECT_TRUE(items[2].font.strikeOut());
  EXPECT_TRUE(items[3].font.underline() && items[3].font.strikeOut() && items[3].font.italic());
  EXPECT_FALSE(items[4].font.italic() || items[4].font.bold() || items[4].font.underline() ||
               items[4].font.strikeOut());
}

TEST(MathLabel, EscapedCharactersTakeTheWidthOfABlank) {
  Label l("\\^\\_\\}");
  const int blank = QFontMetrics(l.label.Items()[0].font, &l.label).horizontalAdvance(QLatin1Char(' '));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(l.label.Items()[static_cast<std::size_t>(i)].width, blank);
  EXPECT_EQ(l.label.Items()[0].text, "^");
}

TEST(MathLabel, SymbolCommandsDrawTheirGlyphsInTheSymbolFace) {
  struct Case {
    const char* command;
    int code;
    char32_t glyph;
  };
  const Case cases[] = {{"alpha", 97, U'α'},     {"Delta", 68, U'Δ'},   {"Omega", 87, U'Ω'},
                        {"Psi", 89, U'Ψ'},       {"varsigma", 86, U'ς'}, {"varphi", 106, U'ϕ'},
                        {"le", 163, U'≤'},       {"ge", 179, U'≥'},     {"infinity", 165, U'∞'},
                        {"partial", 182, U'∂'},  {"to", 174, U'→'},     {"Leftrightarrow", 219, U'⇔'},
                        {"oslash", 198, U'∅'},   {"cdot", 215, U'⋅'},   {"perp", 94, U'⊥'},
                        {"Upsilon", 161, U'ϒ'},  {"pm", 177, U'±'},     {"times", 180, U'×'}};
  for (const Case& c : cases) {
    EXPECT_EQ(TMathLabel::SymbolCommandCode(QLatin1String(c.command)), c.code) << c.command;
    Label l(QStringLiteral("\\") + QLatin1String(c.command));
    ASSERT_EQ(l.label.Items().size(), 2u) << c.command;
    EXPECT_EQ(l.label.Items()[0].text, QString::fromUcs4(&c.glyph, 1)) << c.command;
    EXPECT_EQ(l.label.Items()[0].description.face, "Symbol") << c.command;
  }
  EXPECT_EQ(TMathLabel::SymbolCommandCode("ALPHA"), 0);  // names match with their letter case
}

TEST(MathLabel, EverySymbolOfTheTableHasAGlyph) {
  const char* names[] = {"Delta", "Downarrow", "Gamma", "Lambda", "LeftArrow", "Leftrightarrow", "Omega",
                         "RightArrow", "Phi", "Pi", "Psi", "Sigma", "Theta", "Uparrow", "Upsilon", "Xi",
                         "alpha", "angle", "approx", "beta", "bullet", "cap", "cdot", "chi", "cong", "delta",
                         "diamond", "div", "downarrow", "epsilon", "equiv", "eta", "gamma", "ge", "gets",
                         "in", "infinity", "iota", "kappa", "lambda", "le", "mu", "ne", "notin", "nu",
                         "omega", "oplus", "oslash", "otimes", "partial", "perp", "phi", "pi", "pm", "psi",
                         "rho", "sigma", "subset", "subseteq", "supset", "tau", "theta", "times", "to",
                         "uncup", "uparrow", "upsilon", "varepsilon", "varphi", "varpi", "varsigma", "vee",
                         "wedge", "xi", "zeta"};
  static_assert(std::size(names) == 75);
  for (const char* name : names) {
    const int code = TMathLabel::SymbolCommandCode(QLatin1String(name));
    ASSERT_NE(code, 0) << name;
    const char32_t glyph = TMathLabel::SymbolChar(code);
    // Each draws a sign of its own, not the Latin letter that shares its code.
    EXPECT_GT(glyph, 0x7Fu) << name;
  }
}

// --- painting ---

// Ink of the columns [from, to) of a rendered label.
QRect ColumnInk(const QImage& image, int from, int to) {
  return InkBox(image.copy(from, 0, to - from, image.height()), Qt::white).translated(from, 0);
}

TEST(MathLabel, RaisedDigitOfTheDensityUnitSitsAboveTheLine) {
  Label l(QStringLiteral("кг/м^3"));
  const QImage image = l.Render("density-unit");
  const int w0 = l.label.Items()[0].width;
  const QRect unit = ColumnInk(image, 0, w0);
  const QRect three = ColumnInk(image, w0, w0 + l.label.Items()[1].width);
  ASSERT_FALSE(unit.isEmpty());
  ASSERT_FALSE(three.isEmpty());
  EXPECT_LT(three.bottom(), unit.bottom() - 2);  // its baseline is well above the text's
  EXPECT_LT(three.height(), unit.height() + 3);  // and it is drawn small
}

TEST(MathLabel, LoweredAndRaisedItemsStandSideBySide) {
  Label l("x_1^2");
  const QImage image = l.Render("x-1-2");
  const auto& it = l.label.Items();
  const int x1 = it[0].width, x2 = x1 + it[1].width, x3 = x2 + it[2].width;
  const QRect x = ColumnInk(image, 0, x1), one = ColumnInk(image, x1, x2), two = ColumnInk(image, x2, x3);
  ASSERT_FALSE(x.isEmpty() || one.isEmpty() || two.isEmpty());
  EXPECT_GT(one.bottom(), x.bottom());  // below the line
  EXPECT_LT(two.bottom(), x.bottom());  // above it
  EXPECT_GT(two.left(), one.right());   // to the right, not stacked
}

TEST(MathLabel, BlanksDoNotShow) {
  // Braces are dropped, so "a{}b" is the two items a and b drawn edge to edge.
  Label spaced("a  \t b"), joined("a{}b");
  EXPECT_EQ(spaced.Render("a-blank-b"), joined.Render("ab"));
  EXPECT_GT(InkPixels(joined.Render("ab"), Qt::white), 10);
}

TEST(MathLabel, AlphaShowsAGreekLetter) {
  Label alpha("\\alpha"), latin("a");
  const QImage a = alpha.Render("alpha");
  EXPECT_GT(InkPixels(a, Qt::white), 5);
  EXPECT_NE(a, latin.Render("latin-a"));
}

TEST(MathLabel, ItalicAndUprightLetters) {
  Label styled("\\it v\\rm x"), plain("vx");
  const QImage s = styled.Render("italic-v");
  const QImage p = plain.Render("upright-v");
  const int v = styled.label.Items()[0].width;
  // The italic v differs from the upright one; the x after \rm is the same letter in both.
  EXPECT_NE(s.copy(0, 0, v, s.height()), p.copy(0, 0, plain.label.Items()[0].width, p.height()));
  EXPECT_TRUE(styled.label.Items()[0].font.italic());
  EXPECT_FALSE(styled.label.Items()[1].font.italic());
}

TEST(MathLabel, EmptyCaptionShowsOnlyTheBackground) {
  Label l("");
  EXPECT_EQ(l.label.TotalWidth(), 0);
  EXPECT_EQ(InkPixels(l.Render("empty"), Qt::white), 0);
}

TEST(MathLabel, AlignmentsPlaceTheText) {
  struct Case {
    TMathLabel::TAlignH h;
    TMathLabel::TAlignV v;
    const char* name;
  };
  const Case cases[] = {{TMathLabel::taLeftJustifyH, TMathLabel::taTopJustifyV, "left-top"},
                        {TMathLabel::taRightJustifyH, TMathLabel::taDownJustifyV, "right-down"},
                        {TMathLabel::taCenterH, TMathLabel::taCenterV, "center-center"}};
  for (const Case& c : cases) {
    Label l("H", {100, 40});
    l.label.SetAlignH(c.h);
    l.label.SetAlignV(c.v);
    const int w = l.label.TotalWidth(), h = l.label.MaxHeight();
    const QRect ink = InkBox(l.Render(c.name), Qt::white);
    ASSERT_FALSE(ink.isEmpty()) << c.name;
    const int x0 = c.h == TMathLabel::taLeftJustifyH ? 0 : c.h == TMathLabel::taRightJustifyH ? 100 - w : (100 - w) / 2;
    const int y0 = c.v == TMathLabel::taTopJustifyV ? 0 : c.v == TMathLabel::taDownJustifyV ? 40 - h : (40 - h) / 2;
    // The letter lies inside its item box at the computed origin.
    EXPECT_GE(ink.left(), x0) << c.name;
    EXPECT_LE(ink.right(), x0 + w) << c.name;
    EXPECT_GE(ink.top(), y0) << c.name;
    EXPECT_LE(ink.bottom(), y0 + h) << c.name;
  }
}

TEST(MathLabel, AutomaticAlignmentsFitTheLabelToItsText) {
  Label l("x^2", {200, 60});
  l.label.SetAlignH(TMathLabel::taAutoH);
  l.label.SetAlignV(TMathLabel::taAutoV);
  l.Render("auto");
  EXPECT_EQ(l.label.width(), l.label.TotalWidth());
  EXPECT_EQ(l.label.height(), l.label.MaxHeight());
}

TEST(MathLabel, FontChangeRebuildsTheLayout) {
  Label l("x^2");
  QFont big = l.label.font();
  big.setPixelSize(20);
  l.label.setFont(big);
  EXPECT_EQ(l.label.Items()[1].description.height, -12);  // nearest(20 * 0.6)
  EXPECT_EQ(l.label.Items()[1].offset, -4);                // nearest(20 * 0.2)
}

}  // namespace

namespace {

// Any caption lays out: offsets are one of the three, the totals agree with the items (random markup,
// fixed seed; under the sanitizers this also guards the tokenizer's reads at the end of the text).
TEST(MathLabel, RandomMarkupKeepsTheLayoutInvariants) {
  const QString alphabet = QStringLiteral("ab1 \\^_{}|~\tzαЖё\\\\itrmalpha");
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  Label l("");
  for (int round = 0; round < 500; ++round) {
    QString caption;
    const int length = static_cast<int>(next() % 24);
    for (int i = 0; i < length; ++i) caption += alphabet[static_cast<int>(next() % alphabet.size())];
    l.label.SetCaption(caption);
    int width = 0, height = 0, offset = 0;
    for (const auto& item : l.label.Items()) {
      EXPECT_TRUE(item.offset == 0 || item.offset == -2 || item.offset == 4) << caption.toStdString();
      width += item.width;
      height = std::max(height, item.height);
      offset = std::min(offset, item.offset);
    }
    EXPECT_EQ(l.label.TotalWidth(), width);
    EXPECT_EQ(l.label.MaxHeight(), height);
    EXPECT_EQ(l.label.MinOffset(), offset);
  }
}

}  // namespace
