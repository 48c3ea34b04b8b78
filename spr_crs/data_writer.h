// The engine's text data files ("spr_crs.tmp", "*.dat_crs"): a spring's input data in the positional layout
// the library reads back, and every figure of its calculation under the keys the report asks for.
#pragma once

#include "records.h"

#include <cstdint>
#include <string>

namespace spr::engine {

// The file's text (Windows-1251, CR LF), 64 lines ending with "# #"; empty when the kind is neither 1001
// nor 1002 or the record holds no spring (wire diameter not above 0.0001).
std::string FormatSpringData(const SpringResult& spring, std::int32_t calcKind);
// Writes the text to a temporary file beside `path` ("path.XXXXXX") and renames it over `path`, through
// symbolic links; false on any failure, and for a target that is no regular file.
bool WriteFileReplacing(const std::string& path, const std::string& content);

}  // namespace spr::engine
