// Building catalogue files: the shipped catalogue from its SQL script, and larger generated ones for
// measurements. A file is written under a temporary name and renamed, so a failed build leaves no file.
#pragma once

#include <string>

namespace materials {

// Runs the SQL script into a new catalogue file and fills the search keys; throws CatalogueError.
void BuildCatalogue(const std::string& sqlScriptFile, const std::string& outFile);
// Adds `count` generated materials (copies of the existing ones' property values under new identifiers
// and names) to a built catalogue, in one transaction.
void AddGeneratedMaterials(const std::string& file, int count);

}  // namespace materials
