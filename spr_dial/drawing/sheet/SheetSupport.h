// Small pieces the sheet builds share: host texts in Windows-1251, text items of dimension records and the
// tolerance coefficients.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace spr::drawing {

// The Windows-1251 bytes the host takes for a UTF-8 text.
std::string HostText(std::string_view utf8);

// One run of the open paragraph, title block cell or requirements (TextLine with a UTF-8 text).
std::int32_t WriteRun(std::int32_t flags, std::string_view utf8);

// Adds a text item of `size` bytes (the text, zero-padded; longer texts are cut) to a host text array.
std::int32_t AddTextItem(std::int32_t array, std::string_view utf8, std::int32_t size);

// Upper and lower tolerance coefficients of an accuracy group (torques and twist angles alike); false for a
// group that has none.
bool ToleranceCoefficients(int accuracyGroup, double& upper, double& lower);

}  // namespace spr::drawing
