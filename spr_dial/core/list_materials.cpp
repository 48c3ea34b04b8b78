// "60C2ХА" and "60C2ХФА" are written with a Latin capital C, as the class page's lists spell them.
#include "list_materials.h"

#include "text_functions.h"
#include "translation.h"

#include <array>

namespace spr {
namespace {

constexpr std::array<std::string_view, 12> kNames = {
    "Проволока Б-1", "Проволока Б-2", "Проволока Б-2А-П", "51ХФА-Ш", "60С2А",   "65С2ВА",
    "70С3А",         "51ХФА",         "60C2ХА",           "60C2ХФА", "60С2",    "65Г",
};

}  // namespace

std::span<const std::string_view> ListMaterialNames() { return kNames; }

std::optional<std::string> ListMaterialOf(std::string_view utf8Name) {
  const std::string name = TrimBlanks(utf8Name);
  if (name.empty()) return std::nullopt;
  for (const std::string_view source : kNames)
    if (name == source) return std::string(source);
  // A translation is compared exactly: the dictionary's look-up ignores case, a name must not ("65г").
  for (const std::string_view source : kNames)
    if (const std::string translated = Translate(source); translated != source && name == TrimBlanks(translated))
      return std::string(source);
  return std::nullopt;
}

}  // namespace spr
