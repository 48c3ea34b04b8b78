// A detail drawing of a torsion spring built through the host's C interface the way the spring library
// builds one: view, coils, hatches, dimensions with their text items, torque labels, title block, requirements,
// a macro object with its parameter block placed with the cursor. Shared by the host's tests and benchmarks.
#pragma once

#include <cstdint>
#include <vector>

namespace sample {

struct Spring {
  double d = 2, D = 20, Lb = 10, A = 45;
};

// A parameter block of `size` bytes with a recognisable pattern.
std::vector<std::uint8_t> Block(std::size_t size = 1480);

// Builds into the current drawing; returns the macro object (0 when something was refused). The point of
// placement comes from the installed input source.
std::int32_t DetailDrawing(const Spring& s = {});

// A text item of a dimension array (Windows-1251 bytes, as the callers pass them).
std::int32_t AddText(std::int32_t array, const char* text, std::int32_t size = 130);

}  // namespace sample
