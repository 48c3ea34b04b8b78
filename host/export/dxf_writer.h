// DXF export of a drawing: R2000 (AC1015) with handles, sheet millimetres. Lines, circles, arcs, hatches,
// dimensions (with their picture blocks), texts, the frame and title block; groups and macros become blocks.
#pragma once

#include "document.h"

#include <string>

namespace tvhost::dxf {

// The DXF text of a document.
TVHOST_EXPORT std::string Write(const Document& doc);
// Writes it through a temporary file and a rename.
TVHOST_EXPORT bool Export(const Document& doc, const std::string& path, std::string& error);

}  // namespace tvhost::dxf
