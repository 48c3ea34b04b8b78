// Number and text functions used by every page, the report, the drawings and the engine.
// Texts are UTF-8; "character" means one Unicode character, and a character's printable class is that of
// its Windows-1251 code. Positions are 1-based character positions. No function keeps state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spr {

// --- number to text ---
// x with d decimals and a point, right-aligned with blanks to at least w characters; not cut below 255
// characters. The nearest value with d decimals; an exact binary tie (0.125 to 2 decimals) goes away from
// zero, and a value that rounds to zero carries no minus sign.
std::string FixedText(int w, int d, double x);
std::string FixedTextPoint(int w, int d, double x);  // FixedText without blanks
std::string FixedTextComma(int w, int d, double x);  // ... and a decimal comma
std::string IntText(long long n, int w);
// General floating-point text: at most 15 significant digits, no trailing zeros, exponent form for very
// large or small values, with the given decimal separator.
std::string GeneralText(double x, char decimalSeparator = ',');

// --- text to number ---
// Decimal number: leading blanks, [sign] digits [. digits] [E [sign] digits]. ReadNumber turns every comma
// into a point and reads the longest leading part that is such a number ("1.5a" and "1.5.3" give 1.5);
// a text without one (empty, letters) gives 0, and so does a number beyond the range of double.
double ReadNumber(std::string_view text);
// The first comma a point; 0 when the whole text (after leading blanks) is not a number.
double ReadNumberChecked(std::string_view text);
// ReadNumberChecked that tells a text that does not convert (nullopt) from a zero.
std::optional<double> TryReadNumber(std::string_view text);

// --- text handling ---
std::string RemoveChar(std::string_view text, char32_t c);
std::string RemoveBlanks(std::string_view text);
std::string TrimBlanksLeft(std::string_view text);
std::string TrimBlanksRight(std::string_view text);
std::string TrimBlanks(std::string_view text);
std::string TextBefore(std::string_view text, char32_t c);
// Returns the head before the first c; `text` becomes the rest from c on, leading blanks removed.
std::string SplitAt(std::string& text, char32_t c);
std::string TrimPrintableLeft(std::string_view text);
std::string TrimPrintableRight(std::string_view text);
std::string TrimPrintable(std::string_view text);
std::string TrimNumberTail(std::string_view text);
std::string CommaToPoint(std::string_view text);
int CharPosFrom(std::string_view text, char32_t c, int start);
int NthPosition(std::string_view searched, std::string_view text, int n);
int NthWordStart(int n, std::string_view text, std::u32string_view delimiters);
std::string NthWord(int n, std::string_view text, std::u32string_view delimiters);
std::string ReplaceAll(std::string_view text, std::string_view searched, std::string_view replacement);
bool AllCharsIn(std::string_view text, std::u32string_view set);
bool IsPrintableChar(char32_t c);
double SnapTurns(double x);

// Number of characters of a UTF-8 text, and its first n characters.
std::size_t CharCount(std::string_view text);
std::string FirstChars(std::string_view text, std::size_t n);

}  // namespace spr
