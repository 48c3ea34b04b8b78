// The drawing document of a spring, its title block and its technical requirements.
#pragma once

#include "DrawOptions.h"
#include "records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spr::drawing {

inline constexpr const char* kTechDemandTemplate = "Base/spr_crs.ttt";  // relative to LibraryFolder

// Creates an A3 landscape drawing with frame and title block, records it as State().Document and shows it
// whole. The file name and author are written only when asked for. Returns the document or 0.
std::int32_t CreateDrawingDocument(const std::string& fileName, const std::string& author, bool useFileName,
                                   bool useAuthor);

// Fills the title block of the current document: name (cell 1), material (3), mass (5), scale (6). A
// document without title block is left alone; a fault is reported to the user.
void FillStamp(const spr::SpringResult& spring, const DrawOptions& options);

// Writes the technical requirements of the current document (State().Document, else the host's current
// drawing) from the template `templateName` of the library folder, replacing any there were. A missing
// template writes nothing and says nothing; a fault is reported to the user.
// `top` is the top of the area in sheet mm (its bottom stays above the title block).
void WriteTechDemand(const std::string& templateName, const spr::SpringResult& spring, double top = 210);
// The requirement lines the template gives for the spring, UTF-8, as WriteTechDemand writes them; none
// for a missing template.
std::vector<std::string> TechDemandTexts(const std::string& templateName, const spr::SpringResult& spring);

// Reads an item of the scale list, "numerator:denominator" (a comma counts as a decimal point). False, and
// both values unchanged, for a text without two positive numbers ("В текущий масштаб").
bool ParseScale(const std::string& text, double& numerator, double& denominator);

// The material cell of the title block: the grade with the standard it is delivered to.
std::string MaterialDesignation(const spr::SpringResult& spring);

// The text of one template line with its markers replaced, or false when the line is not written.
bool TechDemandLine(const std::string& line, const spr::SpringResult& spring, std::string& text);

}  // namespace spr::drawing
