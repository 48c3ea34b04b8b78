// Number and text functions: the outputs every page, report and drawing shows, and the decimal reading.
// Cases come in tables; each row names what it guards.
#include "text_functions.h"

#include "russian_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace spr {
namespace {

struct FixedCase {
  const char* what;
  int w;
  int d;
  double x;
  const char* text;
  const char* point;
  const char* comma;
};

const FixedCase kFixedCases[] = {
    {"pads to the width", 6, 3, 0.8, " 0.800", "0.800", "0,800"},
    {"one blank before 19.5", 5, 1, 19.5, " 19.5", "19.5", "19,5"},
    {"rounds to nearest", 10, 3, 234.5678, "   234.568", "234.568", "234,568"},
    {"longer than the width is not cut", 3, 3, 1.6, "1.600", "1.600", "1,600"},
    {"no point without decimals", 3, 0, 2, "  2", "2", "2"},
    {"negative keeps its sign", 7, 2, -3.14159, "  -3.14", "-3.14", "-3,14"},
    {"rounding carries into a new digit", 0, 2, 9.999, "10.00", "10.00", "10,00"},
    {"negative that rounds to zero has no sign", 6, 3, -0.0001, " 0.000", "0.000", "0,000"},
    {"exact binary tie goes away from zero", 0, 2, 0.125, "0.13", "0.13", "0,13"},
    {"exact tie at zero decimals", 0, 0, 2.5, "3", "3", "3"},
    {"negative exact tie", 0, 1, -0.25, "-0.3", "-0.3", "-0,3"},
    {"decimal near-tie follows the binary value", 0, 1, 0.15, "0.1", "0.1", "0,1"},
    {"no exponent for large values", 0, 1, 1e20, "100000000000000000000.0", "100000000000000000000.0",
     "100000000000000000000,0"},
    {"negative width and decimals count as zero", -4, -2, 7.4, "7", "7", "7"},
    {"grid cell below 1 mm", 6, 3, 0.2, " 0.200", "0.200", "0,200"},
    {"grid cell above 10 mm", 6, 1, 12.0, "  12.0", "12.0", "12,0"},
    {"whole-number edit, exact tie", 7, 0, 12.5, "     13", "13", "13"},
};

void ExpectFixedCases() {
  for (const FixedCase& c : kFixedCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FixedText(c.w, c.d, c.x), c.text);
    EXPECT_EQ(FixedTextPoint(c.w, c.d, c.x), c.point);
    EXPECT_EQ(FixedTextComma(c.w, c.d, c.x), c.comma);
  }
}

TEST(FixedText, WidthsDecimalsAndSeparators) { ExpectFixedCases(); }

TEST(FixedText, NonFiniteAndTheShortStringLimit) {
  EXPECT_EQ(FixedText(5, 2, std::numeric_limits<double>::quiet_NaN()), "  NAN");
  EXPECT_EQ(FixedText(0, 2, -std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(FixedText(1000, 2, 1.0).size(), 255u);
  const std::string manyDecimals = FixedText(0, 1000, 1.0);
  EXPECT_EQ(manyDecimals.size(), 255u);
  EXPECT_EQ(manyDecimals.substr(0, 4), "1.00");
  EXPECT_EQ(FixedText(0, 2, 1e300).size(), 255u);
}

TEST(IntText, RightAlignedAndCut) {
  EXPECT_EQ(IntText(2, 1), "2");
  EXPECT_EQ(IntText(42, 5), "   42");
  EXPECT_EQ(IntText(-7, 3), " -7");
  EXPECT_EQ(IntText(123456, 2), "123456");
  EXPECT_EQ(IntText(std::numeric_limits<long long>::min(), 0), "-9223372036854775808");
  EXPECT_EQ(IntText(1, 300).size(), 255u);
}

void ExpectGeneralCases() {
  const struct {
    double x;
    char sep;
    const char* text;
  } cases[] = {
      {0, ',', "0"},
      {20, ',', "20"},
      {2.5, ',', "2,5"},
      {2.5, '.', "2.5"},
      {-0.75, ',', "-0,75"},
      {0.1, ',', "0,1"},
      {1.0 / 3, '.', "0.333333333333333"},
      {0.00001, '.', "0.00001"},
      {0.000001, '.', "1E-6"},
      {1.5e-7, ',', "1,5E-7"},
      {123456789012345.0, '.', "123456789012345"},
      {1e15, '.', "1E15"},
      {-2.5e20, '.', "-2.5E20"},
      {0.3121019108280254, '.', "0.312101910828025"},
      {999999999999999.9, '.', "1E15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GeneralText(c.x, c.sep), c.text);
  }
  EXPECT_EQ(GeneralText(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(GeneralText(std::numeric_limits<double>::infinity()), "INF");
}

TEST(GeneralText, FifteenDigitsNoTrailingZerosExponentAtTheEnds) { ExpectGeneralCases(); }

// The process locale of a Russian desktop (a decimal comma in printf) changes none of the texts.
TEST(NumberTexts, SameUnderARussianLocale) {
  const spring_test::CLocaleScope russian;
  if (!russian.ok()) GTEST_SKIP() << spring_test::kNoRussianLocale;
  ExpectFixedCases();
  ExpectGeneralCases();
  EXPECT_DOUBLE_EQ(ReadNumber("12.5"), 12.5);
  EXPECT_DOUBLE_EQ(ReadNumberChecked("-0.0001"), -0.0001);
}

TEST(ReadNumber, DecimalGrammarWithCommaOrPoint) {
  const struct {
    const char* text;
    double value;
    const char* what;
  } cases[] = {
      {"", 0, "empty"},
      {"1,5", 1.5, "comma"},
      {"1.5", 1.5, "point"},
      {"   -2.25", -2.25, "leading blanks and sign"},
      {"+7", 7, "plus sign"},
      {".5", 0.5, "no integer digits"},
      {"5.", 5, "no fraction digits"},
      {"1e3", 1000, "exponent"},
      {"2,5E-2", 0.025, "exponent after a comma"},
      {"1.5a", 1.5, "trailing letter: the number before it"},
      {"1.2.3", 1.2, "second separator ends the number"},
      {"1,2,3", 1.2, "every comma is a point"},
      {"1e", 1, "exponent without digits is not part of it"},
      {"12 ", 12, "trailing blank"},
      {"abc", 0, "letters"},
      {"-", 0, "sign alone"},
      {"\t5", 0, "only blanks are skipped"},
      {"0x10", 0, "no hexadecimal"},
      {"inf", 0, "no infinity"},
      {"1e400", 0, "beyond double"},
      {"1e-400", 0, "underflow reads as zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(ReadNumber("0.1"), 0.1);  // correctly rounded, not accumulated digit by digit
  EXPECT_EQ(ReadNumber("1e308"), 1e308);
  // Far more digits than a double holds, and an exponent that brings them back into range.
  EXPECT_DOUBLE_EQ(ReadNumber("0." + std::string(400, '0') + "1e350"), 1e-51);
  EXPECT_DOUBLE_EQ(ReadNumber(std::string(400, '9') + "e-400"), 1.0);
}

TEST(ReadNumberChecked, WholeTextOrZero) {
  EXPECT_EQ(ReadNumberChecked("abc"), 0);
  EXPECT_EQ(ReadNumberChecked(""), 0);
  EXPECT_EQ(ReadNumberChecked("  1,25"), 1.25);
  EXPECT_EQ(ReadNumberChecked("1,2,3"), 0) << "only the first comma becomes a point";
  EXPECT_EQ(ReadNumberChecked("1.5a"), 0);
  EXPECT_EQ(ReadNumberChecked("1.5 "), 0);
  EXPECT_FALSE(TryReadNumber("1e400").has_value());
  EXPECT_EQ(TryReadNumber("0").value(), 0.0);
  EXPECT_FALSE(TryReadNumber("x").has_value());
}

TEST(TextHandling, BlanksAndSplitting) {
  EXPECT_EQ(RemoveBlanks(" 12 . 5 "), "12.5");
  EXPECT_EQ(RemoveChar("Б-2А-П", U'-'), "Б2АП");
  EXPECT_EQ(TrimBlanksLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimBlanksRight("  a b  "), "  a b");
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("    "), "");
  EXPECT_EQ(TextBefore("key=value=x", U'='), "key");
  EXPECT_EQ(TextBefore("Ё№", U'№'), "Ё");
  EXPECT_EQ(TextBefore("none", U'='), "none");

  std::string line = "Mat_Spring   60С2А";
  EXPECT_EQ(SplitAt(line, U' '), "Mat_Spring");
  EXPECT_EQ(line, "60С2А");
  line = "single";
  EXPECT_EQ(SplitAt(line, U' '), "single");
  EXPECT_EQ(line, "");
  line = "a=  b";
  EXPECT_EQ(SplitAt(line, U'='), "a");
  EXPECT_EQ(line, "=  b") << "the rest starts with the separator itself";
}

TEST(TextHandling, PrintableTrimsUseTheWindows1251Class) {
  EXPECT_TRUE(IsPrintableChar(U'A'));
  EXPECT_TRUE(IsPrintableChar(U'~'));
  EXPECT_TRUE(IsPrintableChar(U'А'));
  EXPECT_TRUE(IsPrintableChar(U'я'));
  EXPECT_FALSE(IsPrintableChar(U'Ё')) << "0xA8";
  EXPECT_FALSE(IsPrintableChar(U'№')) << "0xB9";
  EXPECT_FALSE(IsPrintableChar(U'\u00A0')) << "non-breaking space 0xA0";
  EXPECT_FALSE(IsPrintableChar(0x7F));
  EXPECT_FALSE(IsPrintableChar(U'\t'));
  EXPECT_FALSE(IsPrintableChar(U'中')) << "no Windows-1251 code";

  EXPECT_EQ(TrimPrintable("   "), "");
  EXPECT_EQ(TrimPrintable("\t Ёж №1\r\n"), "ж №1");
  EXPECT_EQ(TrimPrintableLeft("\x01 x "), "x ");
  EXPECT_EQ(TrimPrintableRight(" x \x7F"), " x");
  EXPECT_EQ(TrimPrintable("\xFF\xFEok"), "ok") << "malformed bytes are not printable";
  // Cut to 255 characters first: a printable character beyond them cannot survive.
  EXPECT_EQ(TrimPrintableRight(std::string(255, ' ') + "x"), "");
  const std::string cyrillic = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "ж";
    return s;
  }();
  EXPECT_EQ(CharCount(TrimPrintable(cyrillic)), 255u) << "the limit counts characters, not bytes";
}

TEST(TextHandling, NumberTailAndCommas) {
  EXPECT_EQ(TrimNumberTail("12.50. "), "12.50");
  EXPECT_EQ(TrimNumberTail("12 "), "12");
  EXPECT_EQ(TrimNumberTail("120"), "120");
  EXPECT_EQ(TrimNumberTail("5..."), "5");
  EXPECT_EQ(CommaToPoint("1,2,3"), "1.2,3");
  EXPECT_EQ(CommaToPoint(std::string(300, ',')).size(), 255u);
}

TEST(TextHandling, PositionsCountCharacters) {
  EXPECT_EQ(CharPosFrom("абвгб", U'б', 1), 2);
  EXPECT_EQ(CharPosFrom("абвгб", U'б', 3), 5);
  EXPECT_EQ(CharPosFrom("абвгб", U'б', 6), 0) << "beyond the text";
  EXPECT_EQ(CharPosFrom("абвгб", U'х', 1), 0);
  EXPECT_EQ(CharPosFrom("абв", U'а', 0), 1);

  EXPECT_EQ(NthPosition("аа", "ааааб", 1), 1);
  EXPECT_EQ(NthPosition("аа", "ааааб", 3), 3) << "overlapping occurrences count";
  EXPECT_EQ(NthPosition("аа", "ааааб", 4), 0);
  EXPECT_EQ(NthPosition("", "abc", 1), 0);
  EXPECT_EQ(NthPosition("b", "abc", 0), 0);

  const std::u32string point = U".";
  EXPECT_EQ(NthWord(3, "6.2.1.5", point), "1");
  EXPECT_EQ(NthWord(5, "6.2.1.5", point), "");
  EXPECT_EQ(NthWord(2, "6..2", point), "2") << "consecutive delimiters count as one";
  EXPECT_EQ(NthWord(3, "6..2", point), "");
  EXPECT_EQ(NthWordStart(2, "..ж.зю.", point), 5);
  EXPECT_EQ(NthWord(2, "..ж.зю.", point), "зю");
  EXPECT_EQ(NthWordStart(0, "a", point), 0);
  EXPECT_EQ(NthWord(2, "a b;c", U" ;"), "b");
}

TEST(TextHandling, ReplaceAllAndCharacterSets) {
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa") << "inserted text is not searched again";
  EXPECT_EQ(ReplaceAll("line\r\nnext\r\n", "\r\n", "||"), "line||next||");
  EXPECT_EQ(ReplaceAll("База %s не доступна", "%s", "SPCES000.DBF"), "База SPCES000.DBF не доступна");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAll("abab", "ab", ""), "");

  EXPECT_TRUE(AllCharsIn("", U"01"));
  EXPECT_TRUE(AllCharsIn("1.05", U"0123456789."));
  EXPECT_FALSE(AllCharsIn("1,05", U"0123456789."));
  EXPECT_TRUE(AllCharsIn("ёЁ", U"Ёё"));
}

TEST(SnapTurns, HalfTurnsUpToTwentyWholeTurnsAbove) {
  const struct {
    double x;
    double snapped;
  } cases[] = {
      {20.5, 21},    {25.4, 25},    {2.25, 2.5}, {2.2, 2.0},  {2.75, 3.0},  {20.0, 20.0},
      {19.74, 19.5}, {19.76, 20.0}, {0.0, 0.0},  {21.49, 21}, {-0.3, -0.5},
  };
  for (const auto& c : cases) EXPECT_EQ(SnapTurns(c.x), c.snapped) << c.x;
}

TEST(Utf8Helpers, CountAndCutByCharacter) {
  EXPECT_EQ(CharCount("60С2А"), 5u);
  EXPECT_EQ(CharCount(""), 0u);
  EXPECT_EQ(FirstChars("60С2А", 3), "60С");
  EXPECT_EQ(FirstChars("ab", 10), "ab");
  EXPECT_EQ(CharCount("\xD0"), 1u) << "a cut sequence counts as one character";
}

}  // namespace
}  // namespace spr
