// Host texts, text items and the fault message of the sheet builds.
#include "SheetSupport.h"

#include "cp1251.h"
#include "message_service.h"
#include "translation.h"
#include "tvAPI2D5.h"
#include "working_angle.h"

#include <algorithm>
#include <vector>

namespace spr::drawing {

std::string HostText(std::string_view utf8) { return cp1251::fromUtf8(utf8); }

std::int32_t WriteRun(std::int32_t flags, std::string_view utf8) {
  const std::string bytes = HostText(utf8);
  return TextLine(flags, 0.0, 0.0, bytes.c_str());
}

std::int32_t AddTextItem(std::int32_t array, std::string_view utf8, std::int32_t size) {
  std::vector<char> item(static_cast<std::size_t>(std::max(size, 1)), '\0');
  const std::string bytes = HostText(utf8);
  // The last byte stays zero: the host reads an item up to its first zero within the size given.
  std::copy_n(bytes.begin(), std::min(bytes.size(), item.size() - 1), item.begin());
  return AddArrayItem(array, item.data(), static_cast<std::int32_t>(item.size()));
}

bool ToleranceCoefficients(int accuracyGroup, double& upper, double& lower) {
  return spr::ToleranceCoefficients(accuracyGroup, upper, lower);
}

}  // namespace spr::drawing
