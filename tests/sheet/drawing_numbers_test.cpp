// The numbers of the drawings' texts: no padding zeros, a nominal and its deviations with one number of
// decimals, significant digits, and the decimal separator of the interface.
#include "DrawingNumbers.h"

#include "translation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using spr::drawing::DrawingNumber;
using spr::drawing::DrawingSignificant;
using spr::drawing::Toleranced;

TEST(DrawingNumbers, PlainNumbersWithoutPaddingZeros) {
  const struct {
    double x;
    int decimals;
    const char* text;
  } cases[] = {{19.0, 2, "19"},        {8.25, 2, "8,25"},   {206000, 2, "206000"}, {1045.659, 2, "1045,66"},
               {0.45, 1, "0,5"},       {-0.0004, 3, "0"},   {2.999, 2, "3"},       {-12.5, 1, "-12,5"}};
  for (const auto& c : cases) EXPECT_EQ(DrawingNumber(c.x, c.decimals), c.text) << c.x;
}

TEST(DrawingNumbers, SignificantDigits) {
  const struct {
    double x;
    const char* text;
  } cases[] = {{0.04029, "0,0403"}, {0.01234, "0,0123"}, {0.09996, "0,1"}, {1.2345, "1,23"},
               {123456, "123000"},  {0.5, "0,5"},        {0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(DrawingSignificant(c.x, 3), c.text) << c.x;
}

TEST(DrawingNumbers, NominalAndDeviationsWithTheSameDecimals) {
  const struct {
    double nominal, upper, lower;
    int decimals;
    const char *n, *u, *l;
    bool symmetric;
  } cases[] = {
      {300, 4.5, -24, 1, "300,0", "+4,5", "-24,0", false},  // the deviations need a decimal, the nominal gets it
      {20, 0.8, -0.8, 2, "20,0", "+0,8", "-0,8", true},
      {947.368, 14.2105, -75.789, 1, "947,4", "+14,2", "-75,8", false},
      {90, 1.3, -1.4, 1, "90,0", "+1,3", "-1,4", false},
      {12.25, 0, -0.5, 2, "12,25", "0", "-0,50", false},    // a zero deviation is "0", unsigned
      {10, 1, -2, 1, "10", "+1", "-2", false},              // whole numbers stay whole
  };
  for (const auto& c : cases) {
    const auto t = Toleranced(c.nominal, c.upper, c.lower, c.decimals);
    EXPECT_EQ(t.nominal, c.n) << c.nominal;
    EXPECT_EQ(t.upper, c.u) << c.nominal;
    EXPECT_EQ(t.lower, c.l) << c.nominal;
    EXPECT_EQ(t.symmetric, c.symmetric) << c.nominal;
  }
}

// The English dictionary gives the point for ","; without a dictionary (the Russian interface) a comma.
TEST(DrawingNumbers, DecimalSeparatorOfTheInterface) {
  EXPECT_EQ(spr::drawing::DrawingDecimalSeparator(), ',');
  spr::LoadDictionary(std::string(SPRING_LIBRARY_FOLDER) + "Lang/spring.en.dic");
  ASSERT_TRUE(spr::DictionaryLoaded());
  EXPECT_EQ(spr::drawing::DrawingDecimalSeparator(), '.');
  EXPECT_EQ(DrawingNumber(8.25, 2), "8.25");
  EXPECT_EQ(Toleranced(300, 4.5, -24, 1).lower, "-24.0");
  spr::UnloadDictionary();
  EXPECT_EQ(DrawingNumber(8.25, 2), "8,25");
}

}  // namespace
