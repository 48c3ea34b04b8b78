// The bill-of-materials entry of a spring placed in an assembly drawing.
#pragma once

#include <cstdint>

namespace spr::drawing {

inline constexpr const char* kSpecificationStyles = "graphic.lyt";

// Creates the entry of the placed spring (name "Пружина кручения", quantity 1) linked to `geometry` (0: no
// link) and shows the host's editing window for it; while the host edits a placed spring, the entry already
// linked to it is opened instead, with the values it holds. Returns the entry, or 0 when the host refused or
// the user cancelled. Nothing is reported to the user.
std::int32_t CreateSpecObject(std::int32_t geometry);

}  // namespace spr::drawing
