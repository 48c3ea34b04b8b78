// The hook side, picture and orientation tables of the drawing dialog.
#include "HookTables.h"

#include "DrawFlags.h"
#include "DrawOptions.h"

#include <cmath>

namespace spr::drawing {

int TurnsQuarter(double f) {
  for (int q = 0; q < 4; ++q)
    if (std::fabs(f - 0.25 * q) < 1e-9) return q;
  return -1;
}

std::uint8_t HookSideLeftOf(double f, int o, std::uint8_t previous) {
  static constexpr std::uint8_t kQuarter[4] = {1, 0, 0, 1};
  static constexpr std::uint8_t kOther[4] = {0, 0, 1, 1};
  const int q = TurnsQuarter(f);
  if (q < 0 || o < 0 || o > 3) return previous;
  return q == 1 ? kQuarter[o] : kOther[o];
}

std::uint8_t HookSideRightOf(double f, int o, std::uint8_t previous) {
  static constexpr std::uint8_t kTable[4][4] = {{0, 1, 1, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 1, 1}};
  const int q = TurnsQuarter(f);
  if (q < 0 || o < 0 || o > 3) return previous;
  return kTable[q][o];
}

std::uint8_t HookPictureLeftOf(double f, int o) {
  const int q = TurnsQuarter(f);
  const bool even = o % 2 == 0;
  if ((q == 0 || q == 2 || q == 3) && even) return 0;
  if (q == 1 && !even) return 0;
  return 1;
}

std::uint8_t HookPictureRightOf(double f, int o) {
  const int q = TurnsQuarter(f);
  const bool even = o % 2 == 0;
  if ((q == 0 || q == 1 || q == 2) && even) return 0;
  if (q == 3 && !even) return 0;
  return 1;
}

std::uint8_t HookTypeOf(int shape, int picture) { return static_cast<std::uint8_t>(2 * shape + picture); }

int HookPictureIndex(int shape, int picture) { return shape == 2 ? picture + 2 : picture; }

int OrientationPictureIndex(double f, int o) {
  static constexpr int kTable[4][4] = {{0, 1, 2, 3}, {15, 12, 13, 14}, {4, 5, 6, 7}, {11, 8, 9, 10}};
  const int q = TurnsQuarter(f);
  if (q < 0 || o < 0 || o > 3) return -1;
  return kTable[q][o];
}

void PlaceHooks(double f, int orientation, DrawFlags& flags, DrawOptions& o) {
  flags.HookSideLeft = HookSideLeftOf(f, orientation, flags.HookSideLeft);
  flags.HookSideRight = HookSideRightOf(f, orientation, flags.HookSideRight);
  flags.HookPictureLeft = HookPictureLeftOf(f, orientation);
  flags.HookPictureRight = HookPictureRightOf(f, orientation);
  o.HookTypeLeft = HookTypeOf(o.HookShapeLeft, flags.HookPictureLeft);
  o.HookTypeRight = HookTypeOf(o.HookShapeRight, flags.HookPictureRight);
}

}  // namespace spr::drawing
