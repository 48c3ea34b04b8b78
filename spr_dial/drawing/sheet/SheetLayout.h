// Where the parts of a detail sheet stand: the spring's view at its scale with its dimensions, the hook
// scheme beside it, the load diagram, the technical requirements and the title block, each placed by its
// own size in sheet millimetres so that none covers another, crosses the frame or leaves the sheet.
#pragma once

#include "DrawFlags.h"
#include "DrawOptions.h"
#include "records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spr::drawing {

// A rectangle; sheet or view millimetres as the user says.
struct SheetRect {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double Width() const { return x2 - x1; }
  double Height() const { return y2 - y1; }
  // True when the two overlap or come closer than `gap`.
  bool Near(const SheetRect& other, double gap) const;
  bool Inside(const SheetRect& outer) const;
};

// The drawing field of a sheet: the frame, the title block, the box in the frame's top-left corner and the
// column the technical requirements are written in (their x span; their height is the text's).
struct SheetField {
  double width = 420, height = 297;
  SheetRect frame, titleBlock, cornerBox;
  double requirementsX1 = 230, requirementsX2 = 410;
  double requirementsBottom = 65;
};
SheetField FieldOf(std::uint8_t format, std::uint8_t orientation);

// The x range of the technical requirements' column by sheet format and orientation, before the sheet's
// frame bounds it.
struct RequirementsSpan {
  double x1, x2;
};
RequirementsSpan RequirementsSpanOf(std::uint8_t format, bool landscape);

// The scales of the dialog's list, as numerator and denominator, largest last (indices 0..24).
struct ListedScale {
  double numerator = 1, denominator = 1;
  double Factor() const { return numerator / denominator; }
};
const std::vector<ListedScale>& ListedScales();
std::string ScaleText(double numerator, double denominator);

// The side view's drawn extent in view millimetres around the spring's origin, the hooks included and the
// dimensions not: an upper bound taken from the sizes, the same before and after a build.
SheetRect SideViewExtent(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                         const HookParams& right, const DrawFlags& flags);

// The same for a gap of one's own between the end groups (the assembly drawing's); a spring drawn with
// every coil has its own.
SheetRect SpringExtent(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                       const HookParams& right, const DrawFlags& flags, double gap);

// Where the view of an assembly drawing puts its origin (sheet mm) so that the spring stands at the centre
// of the drawing field above the title block; false when the field cannot hold it at `scale`.
bool AssemblyPlacement(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                       const HookParams& right, const DrawFlags& flags, double gap, double scale,
                       const SheetField& field, double& x, double& y);

// Text height of the sheet's texts and dimensions, sheet mm.
constexpr double kSheetTextHeight = 3.5;

struct DetailLayout {
  bool fits = false;
  double scale = 1;                // the view's
  double viewX = 0, viewY = 0;     // sheet mm of the view's origin, where the spring's origin stands
  // Dimension lines of the side view, view mm from the spring's origin.
  double lengthLineY = 0;          // the free length, below everything
  double bodyLineY = 0;            // the end group's length, above everything
  double wireLineY = 0;            // the wire diameter (at the right end group), above that
  double diameterLineX = 0;        // the outer diameter, left of everything ...
  bool diameterRight = false;      // ... or right of everything, at the right end group
  // The legs' dimensions: rows above and below the extent, a column on either side.
  double hookLegAboveY = 0, hookRadiusAboveY = 0, hookLegBelowY = 0, hookRadiusBelowY = 0;
  double hookLeftX = 0, hookRightX = 0;
  // The hook scheme: centre in view mm, its size factor against the view (1 at the view's scale), the
  // overshoot of its axial lines and the radius its angle dimension stands off the coil, view mm.
  double schemeX = 0, schemeY = 0, schemeFactor = 1, schemeOvershoot = 3, schemeDimensionOffset = 10;
  bool schemeOwnScale = false;
  double schemeNumerator = 1, schemeDenominator = 1;
  // The load diagram: origin in view mm and view mm per sheet mm (its size is fixed on the sheet).
  bool diagram = false;
  double diagramX = 0, diagramY = 0, diagramUnit = 1;
  // The requirements area in sheet mm (its top follows the text's height).
  bool requirements = false;
  double requirementsTop = 210;
  // In a view of the user's ("В текущий масштаб"): how far the build moves everything from the view's
  // origin, view mm, so that it stands where the layout wants it.
  double offsetX = 0, offsetY = 0;
  // What was placed, sheet mm, for checks.
  SheetRect viewBlock, schemeBlock, diagramBlock, requirementsBlock;
};

// The inputs of a layout besides the spring: what the sheet carries and how tall the requirements are.
struct SheetContents {
  bool diagram = true;
  bool requirements = true;
  double requirementsHeight = 0;  // sheet mm of the requirement lines as written
  std::string angleText;          // the scheme's angle dimension, empty when it has none
};

DetailLayout LayoutDetail(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                          const HookParams& right, const DrawFlags& flags, double scale, const SheetField& field,
                          const SheetContents& contents);

// The largest listed scale at which the sheet holds the spring, 0 when none does.
double LargestFittingScale(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                           const HookParams& right, const DrawFlags& flags, const SheetField& field,
                           const SheetContents& contents, ListedScale* found = nullptr);

// The message for a sheet that cannot hold the spring at the chosen scale, proposing the largest listed
// scale that fits (or saying that none does); empty when the scale fits. UTF-8, translated.
std::string ScaleRefusal(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                         const HookParams& right, const DrawFlags& flags, const SheetField& field,
                         const SheetContents& contents);

// The height in sheet mm the host takes for requirement lines (UTF-8) wrapped into an area `width` wide.
double RequirementsHeight(const std::vector<std::string>& lines, double width);


// Width in sheet mm of a UTF-8 text of the sheet's height, as the host lays it out.
double SheetTextWidth(const std::string& utf8, double height = kSheetTextHeight);

}  // namespace spr::drawing
