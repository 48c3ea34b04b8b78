// The bill-of-materials entry of a spring placed in an assembly drawing.
#pragma once

#include <cstdint>

namespace spr::drawing {

inline constexpr const char* kSpecificationStyles = "graphic.lyt";

// Creates the entry of the placed spring (section "Детали", position the next after the document's entries,
// name "Пружина кручения", quantity 1) linked to `geometry` (0: no link) and shows the host's editing window
// for it, where the engineer writes the designation; while the host edits a placed spring, the entry already
// linked to it is opened instead, with the values it holds. Returns the entry, or 0 when the host refused or
// the user cancelled; `position` gets the entry's position whenever there is an entry afterwards (a new one
// accepted, or the re-opened one, which a cancel leaves as it was), else 0. Nothing is reported to the user.
std::int32_t CreateSpecObject(std::int32_t geometry, int* position = nullptr);

// While the host edits a placed spring: the position of the entry linked to it, 0 when it has none (the
// entry stays linked to the rebuilt spring, so its leader is drawn again).
int EditedEntryPosition();

// The position's leader line of the assembly drawing (GOST 2.109, 2.316): a dot on the spring's wire, a thin
// line out to a shelf and the position number above the shelf. `x`, `y`, `angle` are where the spring was
// placed and how far it was turned (degrees); `outerDiameter`, `bodyLength` and `wire` its sizes (mm).
// Returns the group of the leader (0 when none was drawn).
std::int32_t DrawPositionLeader(int position, double x, double y, double angle, double outerDiameter, double bodyLength,
                        double wire);

}  // namespace spr::drawing
