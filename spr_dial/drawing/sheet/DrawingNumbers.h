// How the numbers of a drawing are written (GOST 2.307): no padding zeros, a nominal and its deviations
// with the same decimals, the decimal separator of the interface. Every text a drawing shows takes its
// numbers from here; files (DXF group values, *.dat_crs) keep the point and do not.
#pragma once

#include <string>

namespace spr::drawing {

// The decimal separator of the drawings: a comma on the Russian interface, what the dictionary gives for
// "," otherwise (a point in the English one).
char DrawingDecimalSeparator();

// x rounded to at most `maxDecimals` decimals, trailing zeros dropped: 19, 8,25, 206000.
std::string DrawingNumber(double x, int maxDecimals = 3);

// x with `digits` significant digits (a mass of 0,0403 kg), trailing zeros dropped.
std::string DrawingSignificant(double x, int digits = 3);

// A toleranced size: the nominal and both deviations with the same number of decimals, the fewest that
// show each of them to `maxDecimals`; deviations signed, a zero deviation "0". `symmetric` when the two
// deviations are equal and opposite (written once after "±").
struct TolerancedText {
  std::string nominal, upper, lower;
  bool symmetric = false;
};
TolerancedText Toleranced(double nominal, double upper, double lower, int maxDecimals);

}  // namespace spr::drawing
