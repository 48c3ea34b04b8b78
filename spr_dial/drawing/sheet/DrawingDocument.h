// The drawing document of a spring, its title block and its technical requirements.
#pragma once

#include "DrawOptions.h"
#include "DrawingState.h"
#include "records.h"
#include "spring_material.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spr::drawing {

struct DrawingContext;

inline constexpr const char* kTechDemandTemplate = "Base/spr_crs.ttt";  // relative to LibraryFolder

// Creates an A3 landscape drawing with frame and title block, records it as the state's Document and shows
// it whole. The file name and author are written only when asked for. Returns the document or 0.
std::int32_t CreateDrawingDocument(DrawingState& state, const std::string& fileName, const std::string& author,
                                   bool useFileName, bool useAuthor);

// Fills the title block of the current document: name (cell 1), material (3), mass (5), scale (6), number
// of sheets (8). A document without title block is left alone; a fault is reported to the user.
void FillStamp(const spr::SpringResult& spring, const SpringMaterial& material, const DrawOptions& options);

// Writes the technical requirements of the current document (the context's Document, else the host's
// current drawing) from the template `templateName` of the library folder, replacing any there were, with
// the context's options and hooks. A missing template writes nothing and says nothing; a fault is reported
// to the user. `top` is the top of the area in sheet mm (its bottom stays above the title block).
void WriteTechDemand(const DrawingContext& ctx, const std::string& templateName, const spr::SpringResult& spring,
                     const SpringMaterial& material, double top = 210);
// The requirement lines the template gives for the spring, UTF-8, as WriteTechDemand writes them; none
// for a missing template.
std::vector<std::string> TechDemandTexts(const DrawingContext& ctx, const std::string& templateName,
                                         const spr::SpringResult& spring, const SpringMaterial& material);

// Requirements of the one line "* Размеры для справок." (translated), for a sheet whose reference
// dimensions need their note while the requirements are not written.
void WriteReferenceNote(DrawingState& state, double top = 210);
// The lines WriteReferenceNote writes, UTF-8.
std::vector<std::string> ReferenceNoteTexts();

// Reads an item of the scale list, "numerator:denominator" (a comma counts as a decimal point). False, and
// both values unchanged, for a text without two positive numbers ("В текущий масштаб").
bool ParseScale(const std::string& text, double& numerator, double& denominator);

// The material cell of the title block: the grade with the wire's diameter and the standard it is delivered
// to, as the standard designates it ("Проволока 2,5-Б-2 ГОСТ 9389-75", "Сталь 60С2А ⌀2,5 ГОСТ 14959-79"),
// the standard as the engine wrote it for the spring; a material of the catalogue as the catalogue
// designates it, found by its identity through the materials registry; any other by its name.
std::string MaterialDesignation(const spr::SpringResult& spring, const SpringMaterial& material);

// True for the steels that are hardened and tempered after coiling (the spring steels of the lists); false
// for patented or cold-drawn wire, which is never hardened, and for materials the engine has no data of.
bool HardenedMaterial(const SpringMaterial& material);

// What the requirements say beyond the calculated record.
struct TechDemandValues {
  double blankLength = 0;  // developed length with both hooks, mm
  double arbor = 0;        // largest arbor diameter, mm; 0: none
  CoilHand hand = CoilHand::Right;
  bool hardened = false;
};
// The values for the spring as the context's options and hooks draw it; the arbor as the engine wrote it.
TechDemandValues TechDemandValuesOf(const DrawingContext& ctx, const spr::SpringResult& spring,
                                    const SpringMaterial& material);

// The text of one template line with its markers replaced, or false when the line is not written. Markers
// besides the calculated ones: "$W$" the hand of coiling, "$LB$" the blank length, "$DA$" the arbor
// diameter (no line without one); a "$HRC$" line is written only for a hardened material.
bool TechDemandLine(const std::string& line, const spr::SpringResult& spring, const TechDemandValues& values,
                    std::string& text);

}  // namespace spr::drawing
