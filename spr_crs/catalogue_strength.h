// The tensile strength by wire diameter of a catalogue material, read from the materials catalogue the
// Material page chose it from (the same SQLite file, opened read-only).
#pragma once

#include "materials.h"

#include <string>
#include <vector>

namespace spr::engine {

inline constexpr const char* kCatalogueFile = "Materials/catalogue.db";  // below the engine's folder

// The rows of table strength_by_diameter for the material, ascending by diameter; empty when the file, the
// table or the material's rows are missing, or a row is not a positive finite pair.
std::vector<StrengthPoint> ReadCatalogueStrength(const std::string& catalogueFile, const std::string& materialId);

}  // namespace spr::engine
