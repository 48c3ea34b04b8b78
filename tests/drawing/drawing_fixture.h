// Shared pieces of the drawing tests: a spring of given sizes, a fresh host document, and the primitives
// the host received, as curves for the invariants and as normalised text for the golden files.
#pragma once

#include "document.h"
#include "records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drawing_test {

spr::SpringResult Spring(double D, double d, double Lb, double hookGap = 3, double assemblyLength = 40);

// Resets the host and the drawing module state and makes one empty drawing current.
tvhost::Document& FreshDrawing();

// A drawn curve with its style.
struct Piece {
  tvhost::Curve curve;
  std::int32_t style = 0;
};
// The curves held by an object (recursively for groups and macros); hatches give their boundaries.
std::vector<Piece> CurvesOf(const tvhost::Document& doc, tvhost::Ref ref);
// Every curve of the document.
std::vector<Piece> AllCurves(const tvhost::Document& doc);

// One line per primitive, numbers rounded to 1e-4, lines sorted; arcs written counter-clockwise.
std::vector<std::string> Normalised(const tvhost::Document& doc);

// Compares `lines` with the golden file tests/drawing/golden/NAME; with SPRING_UPDATE_GOLDEN=1 in the
// environment the file is written instead. On a difference the actual text is kept beside the build.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& text);

}  // namespace drawing_test
