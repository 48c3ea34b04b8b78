// Small rules every hook routine shares: the passes and the loop angle.
#pragma once

#include "host_records.h"

#include <cstdint>

namespace spr::drawing {

// Pass 0 the outer contour (offset d), pass 1 the centre line (offset r), pass 2 the inner contour.
inline double PassOffset(int pass, double d) { return pass == 0 ? d : pass == 1 ? d / 2 : 0.0; }
inline std::int32_t PassStyle(int pass) { return pass == 1 ? tvhost::kStyleAxial : tvhost::kStyleMain; }

// An end loop of angle 0 would be an arc of no length: it is drawn with 0.001 degrees. The stored angle
// stays as the user gave it.
inline double LoopAngle(double a) { return a == 0.0 ? 0.001 : a; }

}  // namespace spr::drawing
