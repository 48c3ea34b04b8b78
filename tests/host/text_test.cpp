// What dimension texts and paragraph runs show: the flags, the prefix markup, deviations and signs.
#include "text_layout.h"

#include "russian_locale.h"

#include <gtest/gtest.h>

using namespace tvhost;
using namespace tvhost::text;

namespace {

struct DimCase {
  const char* name;
  std::int32_t kind, flags;
  std::vector<std::string> items;  // Windows-1251
  double measured;
  bool angular;
  const char* plain;               // what the engineer reads
};

const DimCase kDimCases[] = {
    {"reference length", 0, 0x80, {"10", "*"}, 0, false, "10*"},
    {"diameter with symmetric deviations", 1, 0x60, {"2", "0.08", "-0.08", " "}, 0, false, "⌀2±0.08"},
    {"reference wire diameter", 1, 0x80, {"2", "*"}, 0, false, "⌀2*"},
    {"angle 1 without deviations", 0, 132, {"f$;1$=", "30", "&01"}, 0, false, "φ1=30°"},
    {"angle 3 with deviations", 0, 164, {"f$*;3$=", "90", "2.97", "-1.08", "&01"}, 0, false,
     "φ3=90°(+2.97°/-1.08°)*"},
    {"measured hook angle", 0, 165, {"a$*;2$=", "+1.3", "-1.4", "&01"}, 90, true, "α2=90°(+1.3°/-1.4°)*"},
    {"measured length", 0, 0x01, {}, 12.5, false, "12.5"},
    {"comma decimal kept", 0, 0, {"2,5"}, 0, false, "2,5"},
    {"zero lower deviation", 0, 0x20, {"5", "0.1", "0"}, 0, false, "5(+0.1/0)"},
    {"missing items count as empty", 0, 0xA4, {"f$;1$="}, 7, false, "φ1=7"},
    {"zero deviation written with decimals", 0, 0x20, {"5", "0.10", "0.00"}, 0, false, "5(+0.10/0)"},
};

void ExpectDimCases() {
  for (const DimCase& c : kDimCases) {
    DimensionText t = InterpretDimension(c.kind, c.flags, c.items, c.measured, c.angular);
    EXPECT_EQ(t.Plain(), c.plain) << c.name;
  }
}

TEST(DimensionText, FlagsAndItemsTable) { ExpectDimCases(); }

// A Russian desktop's decimal comma reaches neither the reading of deviations nor the measured texts.
TEST(DimensionText, SameUnderARussianLocale) {
  const spring_test::CLocaleScope russian;
  if (!russian.ok()) GTEST_SKIP() << spring_test::kNoRussianLocale;
  ExpectDimCases();
  EXPECT_EQ(FormatNumber(2.5000), "2.5");
  EXPECT_EQ(FormatNumber(-0.0001), "0");
}

TEST(DimensionText, PrefixIndexIsLoweredAndDeviationsStack) {
  DimensionText t = InterpretDimension(0, 164, {"f$;2$=", "45", "0.675", "-3.6", "&01"}, 0, false);
  EXPECT_EQ(t.prefix, "φ");
  EXPECT_EQ(t.prefixIndex, "2");
  EXPECT_EQ(t.prefixTail, "=");
  EXPECT_FALSE(t.reference);
  Layout lay = LayoutDimension(t, 3.5);
  // φ, index, "=", "45°", upper, lower
  ASSERT_EQ(lay.pieces.size(), 6u);
  const Piece& index = lay.pieces[1];
  EXPECT_LT(index.y, 0);
  EXPECT_LT(index.height, 3.5);
  const Piece& upper = lay.pieces[4];
  const Piece& lower = lay.pieces[5];
  EXPECT_EQ(upper.text, "+0.675°");
  EXPECT_EQ(lower.text, "-3.6°");
  EXPECT_DOUBLE_EQ(upper.x, lower.x);  // one above the other
  EXPECT_GT(upper.y, lower.y);
}

TEST(ParagraphRuns, FlagsPlaceRuns) {
  // "M" index "1", "=12.5", upper and lower deviation stacked, then the unit.
  std::vector<TextRun> runs = {{kTextNewLine, 0, "M"},      {kTextLowered, 0, "1"},    {kTextNormal, 0, "=12.5"},
                               {kTextRaised, 0, "+0.19"},   {kTextLowered, 0, "-1.0"}, {kTextNormal, 0, "\xcd\xec\xec"},
                               {kTextNewLine, 0, "second"}};
  Layout lay = LayoutRuns(runs, 3.5);
  ASSERT_EQ(lay.pieces.size(), 7u);
  EXPECT_LT(lay.pieces[1].y, 0);                          // index lowered
  EXPECT_GT(lay.pieces[1].x, lay.pieces[0].x);
  EXPECT_GT(lay.pieces[3].y, 0);                          // upper deviation raised
  EXPECT_DOUBLE_EQ(lay.pieces[4].x, lay.pieces[3].x);     // lower under upper
  EXPECT_EQ(lay.pieces[5].text, "Нмм");
  EXPECT_GE(lay.pieces[5].x, lay.pieces[3].x + TextWidth("+0.19", 3.5 * kSmallRatio) - 1e-9);
  EXPECT_DOUBLE_EQ(lay.pieces[6].x, 0);                   // new line
  EXPECT_LT(lay.pieces[6].y, -3.5);
}

TEST(Signs, CodesAndLetters) {
  EXPECT_EQ(SpecialSign(1), "°");
  EXPECT_EQ(SpecialSign(99), "");
  EXPECT_EQ(SymbolLetter('f'), U'φ');
  EXPECT_EQ(SymbolLetter('a'), U'α');
  EXPECT_EQ(SymbolLetter('W'), U'Ω');
  EXPECT_EQ(SymbolLetter('1'), 0);
  EXPECT_EQ(FormatNumber(2.5000), "2.5");
  EXPECT_EQ(FormatNumber(-0.0001), "0");
}

}  // namespace
