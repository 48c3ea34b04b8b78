// What the texts of paragraphs, title block cells, requirements and dimensions show, and where each piece
// stands: the run flags, the dimension text items and their markup turned into placed UTF-8 pieces.
// Qt-free, so the canvas, the PDF/SVG writers and the DXF writer place every piece alike.
#pragma once

#include "document.h"

#include <string>
#include <vector>

namespace tvhost::text {

// Text height of drawings (GOST 2.304 size 3.5) and the ratio of indices and deviations to it.
constexpr double kDefaultHeight = 3.5;
constexpr double kSmallRatio = 0.6;
constexpr double kLineSpacing = 1.6;  // baseline to baseline, in heights

// A piece of text with its baseline start relative to the text origin (unrotated), in mm.
struct Piece {
  std::string text;  // UTF-8
  double x = 0, y = 0, height = kDefaultHeight;
};

struct Layout {
  std::vector<Piece> pieces;
  double width = 0;   // of the widest line
  double top = 0;     // highest point above the first baseline
  double bottom = 0;  // lowest point (negative: below the first baseline)
};

// Advance width of a UTF-8 text at a height: the narrow drawing font of GOST 2.304 type B (proportional
// estimate, the same for every output, so pieces never overlap whatever font draws them).
TVHOST_EXPORT double TextWidth(const std::string& utf8, double height);

// A whole number in decimal digits, the same whatever the process locale.
TVHOST_EXPORT std::string IntegerText(long long n);

// Runs of a paragraph, cell or requirement line (Windows-1251) laid out as lines going down.
TVHOST_EXPORT Layout LayoutRuns(const std::vector<TextRun>& runs, double height);

// The lines of a run list as they are laid out: each line's baseline (relative to the first, going down),
// its height and its runs with their position flag (0 normal, kTextRaised, kTextLowered) and UTF-8 text.
struct RunLine {
  double baseline = 0, height = kDefaultHeight;
  struct Part {
    int position = 0;
    double height = kDefaultHeight;
    std::string text;
  };
  std::vector<Part> parts;
};
TVHOST_EXPORT std::vector<RunLine> SplitLines(const std::vector<TextRun>& runs, double height);

// Greek letter of a Symbol-font code ("f" is phi, "a" alpha); 0 when the code has none.
TVHOST_EXPORT char32_t SymbolLetter(char code);
// The sign of an "&NN" code ("&01" degree); empty when unknown.
TVHOST_EXPORT std::string SpecialSign(int code);

// The dimension text as the engineer reads it.
struct TVHOST_EXPORT DimensionText {
  std::string prefix;        // UTF-8, e.g. "φ" ...
  std::string prefixIndex;   // ... with the lowered index "1", then
  std::string prefixTail;    // "="
  std::string sign;          // "⌀" or "R" before the value
  std::string value;
  std::string suffix;        // shown right after the value ("°")
  std::string upper, lower;  // deviations, signed; empty when none
  bool symmetric = false;    // upper = -lower: shown once after "±" (in `upper`)
  std::string trailer;
  bool reference = false;    // a reference dimension: "*" after everything (ESKD, GOST 2.307)
  std::string Plain() const; // one-line form, e.g. "φ₁=45°*" written as "φ1=45°*"
};

// Interprets the text kind, flags and items of a dimension record; `measured` is used when the flags say the
// host supplies the value (mm for linear, degrees for angular dimensions).
TVHOST_EXPORT DimensionText InterpretDimension(std::int32_t kind, std::int32_t flags,
                                               const std::vector<std::string>& items, double measured,
                                               bool angular);
// Places the pieces of a dimension text, baseline start at (0, 0).
TVHOST_EXPORT Layout LayoutDimension(const DimensionText& text, double height = kDefaultHeight);

// Number in the general format: up to `decimals` decimals, trailing zeros dropped.
TVHOST_EXPORT std::string FormatNumber(double value, int decimals = 3);

}  // namespace tvhost::text
