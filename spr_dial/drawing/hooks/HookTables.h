// Which hook routine, picture and type code follow from the fractional part f of the coil number and the
// orientation o (0..3) of the hooks, and which orientation picture shows them. f is 0, 0.25, 0.5 or 0.75.
#pragma once

#include <cstdint>

namespace spr::drawing {

struct DrawFlags;
struct DrawOptions;

// The quarter f stands for: 0, 1, 2, 3 for 0, 0.25, 0.5, 0.75; -1 for any other value.
int TurnsQuarter(double f);

// HookSideLeft / HookSideRight; `previous` is kept for an f that is none of the four quarters.
std::uint8_t HookSideLeftOf(double f, int o, std::uint8_t previous);
std::uint8_t HookSideRightOf(double f, int o, std::uint8_t previous);
// HookPictureLeft / HookPictureRight (1 for an f that is none of the four quarters).
std::uint8_t HookPictureLeftOf(double f, int o);
std::uint8_t HookPictureRightOf(double f, int o);

// Type code 0..5 of a shape 0..2 with a picture 0/1.
std::uint8_t HookTypeOf(int shape, int picture);
// Index of the hook's picture: in the shape-0 list for shape 0, in the shape-1/2 list otherwise.
int HookPictureIndex(int shape, int picture);
// Both hooks' sides and pictures into `flags` and their type codes into `o` (HookTypeLeft/Right) for the
// shapes o.HookShapeLeft/Right.
void PlaceHooks(double f, int orientation, DrawFlags& flags, DrawOptions& o);
// Index of the orientation picture 0..15; -1 for an f that is none of the four quarters.
int OrientationPictureIndex(double f, int o);

}  // namespace spr::drawing
