// The names of the list materials: every material the spring class page offers by name (the engine rates
// each of them from its own table), as the library stores them, untranslated.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace spr {

// Every list material once, "Другой материал" not among them.
std::span<const std::string_view> ListMaterialNames();
// The stored name of a list material given as it may stand in a file: the untranslated name itself, or
// its translation through the dictionary now loaded (a file written under another language). Blanks at
// either end do not count; anything else must match exactly. nullopt for a name of no list material.
std::optional<std::string> ListMaterialOf(std::string_view utf8Name);

}  // namespace spr
