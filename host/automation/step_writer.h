// A part's solid as STEP AP214 text (ISO 10303-21), written straight from the shape: the translator's own
// entity graph costs some ten times more than the text. Solids of closed shells on planes, cylinders, cones,
// spheres, tori, B-spline surfaces (rational too), extrusions and revolutions, edges on lines, conics and
// B-spline curves, each with its curves on both faces; anything else is left to the translator.
#pragma once

#include "document.h"

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <string>

namespace tvhost::part {

struct StepProduct {
  std::string name;                // UTF-8, the product's and the file's
  std::uint32_t colour = 0;        // 0xBBGGRR
  std::string timeStamp;           // FILE_NAME's, e.g. "2027-01-02T16:17:06"; empty: now, local time
};

// The whole file for `shape` (a solid, or a compound of solids) into `text`; false, with `text` empty and
// the unsupported piece named in `why`, when the shape has a kind of face, edge or curve this writer does
// not write.
TVHOST_EXPORT bool StepText(const TopoDS_Shape& shape, const StepProduct& product, std::string& text,
                            std::string& why);

}  // namespace tvhost::part
