// The flags of the drawing dialog and of its builds, and the hook side and picture bytes the hook choice
// derives. One instance for the library's lifetime, like the options.
#pragma once

#include <cstdint>

namespace spr::drawing {

struct DrawFlags {
  bool PreviewEnabled = false;      // builds draw the spring (the final build always does)
  bool BuildRunning = false;        // the final build is running
  bool FinalBuild = false;          // only inside the final build
  bool CursorFree = true;           // false while a cursor command of the dialog runs
  bool OrientationTouched = false;  // the orientation or a hook panel has been used since the library loaded
  std::uint8_t HookSideLeft = 0;    // 0: the left hook leaves from the end coil's outer side, 1: after a half coil
  std::uint8_t HookSideRight = 0;   // 1: the right hook leaves from the outer side, 0: after a half coil
  std::uint8_t HookPictureLeft = 0; // 0: the hook's leg at the coil's edge, 1: at its middle
  std::uint8_t HookPictureRight = 0;
  std::uint8_t FixedHook = 0;       // the hidden fixed-hook choice (always 0)
  bool HookParamsEdited = false;    // the engineer has set the hook parameters; else they follow the wire
};


}  // namespace spr::drawing
