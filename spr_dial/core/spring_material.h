// What the engine writes about a spring's material into its data file, as the sheet needs it: the standard
// and delivery condition of a material of its table, the catalogue identity of a material chosen there,
// and the largest arbor. The library keeps no material table of its own: these lines are its only source.
#pragma once

#include "records.h"

#include <string>
#include <string_view>

namespace spr {

struct SpringMaterial {
  std::string standard;    // "MatStandard" (UTF-8): empty for a material not of the engine's table
  std::string condition;   // "MatCondition" (UTF-8)
  std::string materialId;  // "MaterialId": the catalogue material's identity, empty for any other
  double arbor = 0;        // "Arbor": the largest arbor diameter, mm; 0 when there is none
};

// The material lines of an engine-written data file (Windows-1251 bytes); a line that is missing or
// unreadable leaves its field empty.
SpringMaterial SpringMaterialOfData(std::string_view bytes);

// Asks the engine for the text it writes for the spring (fnSpringData; an engine without that entry writes
// the exchange file, fnSaveTmp) and reads its material lines; empty when the engine gave none.
SpringMaterial EngineSpringMaterial(const SpringResult& spring);

// True for a steel hardened and tempered: a condition of the engine's table other than cold-drawn wire.
bool HardenedCondition(const SpringMaterial& material);

}  // namespace spr
