// DXF export of a drawing: R2007 or R2000 with handles, sheet millimetres. Lines, circles, arcs, hatches,
// dimensions (with their picture blocks), texts, the frame and title block; groups and macros become blocks.
#pragma once

#include "document.h"

#include <string>

namespace tvhost::dxf {

// R2007 (AC1021) keeps every text as UTF-8, which every current reader decodes; R2000 (AC1015) carries
// what is not ASCII as \U+XXXX escapes for older readers.
enum class Version { R2000, R2007 };

// The DXF text of a document.
TVHOST_EXPORT std::string Write(const Document& doc, Version version = Version::R2007);
// Writes it through a temporary file and a rename.
TVHOST_EXPORT bool Export(const Document& doc, const std::string& path, std::string& error,
                          Version version = Version::R2007);

}  // namespace tvhost::dxf
