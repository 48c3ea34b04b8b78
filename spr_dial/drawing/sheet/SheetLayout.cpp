// The layout of the detail sheet in sheet millimetres, and the check that the sheet holds the spring.
#include "SheetLayout.h"

#include "DrawFlags.h"
#include "DrawOptions.h"
#include "SheetSupport.h"
#include "SpringBody.h"
#include "host_records.h"
#include "text_functions.h"
#include "translation.h"
#include "tvAPI2D5.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spr::drawing {

namespace {

// Sheet mm between placed parts, and between a part and the frame.
constexpr double kPartGap = 4.0;
constexpr double kFrameGap = 2.0;
// Sheet mm from the drawn extent to the first dimension line, and between dimension lines.
constexpr double kDimensionOffset = 8.0;
constexpr double kDimensionStep = 9.0;
// Arrow and its run beyond an extension line when a short dimension puts them outside, sheet mm.
constexpr double kOutsideArrow = 5.0;
// The load diagram's own box around its origin, sheet mm: 100 x 60 axes, torque labels ending just left
// of their points and moved up over one another when they meet, angle dimensions down to 31 mm below the
// axis with their texts.
constexpr SheetRect kDiagramBox{-60.0, -36.0, 104.0, 80.0};
// A text's height with its raised deviation above the baseline and its descent, in text heights.
constexpr double kTextAbove = 1.1;
constexpr double kTextBelow = 0.45;

SheetRect Shifted(const SheetRect& r, double dx, double dy) { return {r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy}; }

SheetRect Grown(const SheetRect& r, double by) { return {r.x1 - by, r.y1 - by, r.x2 + by, r.y2 + by}; }

// How far a hook reaches beyond the body end along the axis, and from the axis across it, view mm: upper
// bounds for the hook's family (S leaves from the end coil, A after half a coil more) and type.
void HookReach(const spr::SpringResult& spring, double lb, const HookParams& p, bool familyS, int type,
               double& along, double& across) {
  const double d = spring.WireDiameter, D = spring.OuterDiameter;
  const double slope = D - d > 1e-9 ? lb / (D - d) : 0.0;  // tangent of the coil's slope
  // Family A's bend starts half a coil further out, shifted along the slope.
  const double start = familyS ? 0.0 : lb + (p.R + D) * slope;
  switch (type) {
    case 0: along = familyS ? 2 * p.R + p.L + d + 3 : p.R + p.L + p.L1 + p.R1 + d + 3; break;
    case 1: along = p.R + p.L + p.R1 + d + p.L1; break;
    case 2: along = 2 * p.R + d + 3; break;
    case 3: along = 2 * p.R + d; break;
    default: along = p.R + p.L + d; break;
  }
  along += start + d;
  across = D / 2 + 3;
  // Odd codes bend about the axis' height: the end loop of type 1 turns about a centre |R1 - R| off it and
  // reaches R1 + d + L1 beyond; the leg of type 3 runs L along it.
  if (type == 1) across = std::max(across, std::fabs(p.R1 - p.R) + p.R1 + 2 * d + p.L1 + 1);
  // The end-on leg of type 2 has its axial line up to three wire radii over the top coil.
  if (type == 2) across = std::max(across, D / 2 + d + 1);
  if (type == 3) across = std::max({across, p.L + 2, p.R + 2 * d + 1});
}

// Left-bottom corners worth trying for a w x h box in the field among obstacles: against the frame and
// against each obstacle's sides, plus the one that centres it on `prefer`.
std::vector<std::pair<double, double>> Corners(const SheetRect& field, const std::vector<SheetRect>& obstacles,
                                               double w, double h, double preferX, double preferY) {
  std::vector<double> xs{field.x1, field.x2 - w, preferX - w / 2}, ys{field.y1, field.y2 - h, preferY - h / 2};
  for (const SheetRect& o : obstacles) {
    xs.push_back(o.x2 + kPartGap);
    xs.push_back(o.x1 - kPartGap - w);
    ys.push_back(o.y2 + kPartGap);
    ys.push_back(o.y1 - kPartGap - h);
  }
  std::vector<std::pair<double, double>> out;
  for (double x : xs)
    for (double y : ys) out.emplace_back(x, y);
  return out;
}

bool Free(const SheetRect& r, const SheetRect& field, const std::vector<SheetRect>& obstacles) {
  if (!r.Inside(field)) return false;
  for (const SheetRect& o : obstacles)
    if (r.Near(o, kPartGap - 1e-6)) return false;
  return true;
}

// The best free place for a w x h box: the free corner nearest to the preferred point; false when none.
bool Place(const SheetRect& field, const std::vector<SheetRect>& obstacles, double w, double h, double preferX,
           double preferY, SheetRect& out) {
  double best = std::numeric_limits<double>::infinity();
  for (const auto& [x, y] : Corners(field, obstacles, w, h, preferX, preferY)) {
    const SheetRect r{x, y, x + w, y + h};
    if (!Free(r, field, obstacles)) continue;
    const double cost = std::hypot(x + w / 2 - preferX, y + h / 2 - preferY);
    if (cost < best) {
      best = cost;
      out = r;
    }
  }
  return std::isfinite(best);
}

std::string Number(double x) { return GeneralText(x, '.'); }

}  // namespace


bool SheetRect::Near(const SheetRect& o, double gap) const {
  return x1 < o.x2 + gap && o.x1 < x2 + gap && y1 < o.y2 + gap && o.y1 < y2 + gap;
}

bool SheetRect::Inside(const SheetRect& outer) const {
  return x1 >= outer.x1 - 1e-9 && y1 >= outer.y1 - 1e-9 && x2 <= outer.x2 + 1e-9 && y2 <= outer.y2 + 1e-9;
}

RequirementsSpan RequirementsSpanOf(std::uint8_t format, bool landscape) {
  struct Span {
    double portrait1, portrait2, landscape1, landscape2;
  };
  const Span span = format == 1   ? Span{390, 600, 636, 846}
                    : format == 2 ? Span{215, 425, 390, 600}
                    : format == 3 ? Span{100, 300, 230, 410}
                                  : Span{90, 280, 10, 200};
  return landscape ? RequirementsSpan{span.landscape1, span.landscape2}
                   : RequirementsSpan{span.portrait1, span.portrait2};
}

SheetField FieldOf(std::uint8_t format, std::uint8_t orientation) {
  // ISO 216 sizes, portrait; GOST 2.301 uses the same.
  static constexpr double kSizes[5][2] = {{841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};
  const int f = format <= 4 ? format : 4;
  SheetField field;
  field.width = kSizes[f][0];
  field.height = kSizes[f][1];
  const bool landscape = orientation == tvhost::kLandscape;
  if (landscape) std::swap(field.width, field.height);
  const double w = field.width, h = field.height;
  // GOST 2.301 frame: 20 mm binding margin, 5 mm elsewhere; GOST 2.104 title block 185 x 55 in its corner
  // and the 70 x 14 box of the designation in the top-left corner.
  field.frame = {20, 5, w - 5, h - 5};
  field.titleBlock = {w - 5 - 185, 5, w - 5, 60};
  field.cornerBox = {20, h - 19, 90, h - 5};
  const RequirementsSpan span = RequirementsSpanOf(format, landscape);
  field.requirementsX1 = span.x1;
  field.requirementsX2 = span.x2;
  field.requirementsX2 = std::min(field.requirementsX2, w - 5.0);
  field.requirementsX1 = std::max(std::min(field.requirementsX1, field.requirementsX2 - 50.0), 20.0);
  field.requirementsBottom = 65;
  return field;
}

const std::vector<ListedScale>& ListedScales() {
  static const std::vector<ListedScale> scales{
      {1, 100}, {1, 75}, {1, 50}, {1, 40}, {1, 25}, {1, 20}, {1, 15}, {1, 10}, {1, 5},  {1, 4},
      {1, 2.5}, {1, 2},  {1, 1},  {2, 1},  {2.5, 1}, {4, 1}, {5, 1},  {10, 1}, {15, 1}, {20, 1},
      {25, 1},  {40, 1}, {50, 1}, {75, 1}, {100, 1}};
  return scales;
}

std::string ScaleText(double numerator, double denominator) { return Number(numerator) + ":" + Number(denominator); }

double RequirementsHeight(const std::vector<std::string>& lines, double width) {
  if (lines.empty()) return 0;
  const double h = kSheetTextHeight;
  // The host's wrap: numbered lines when there are several, greedy by words, continuation lines indented.
  int count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string text = (lines.size() > 1 ? IntText(static_cast<int>(i + 1), 0) + ". " : std::string()) + lines[i];
    std::string current;
    double indent = 0;
    std::size_t start = 0;
    int here = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(start, end - start);
      start = end + 1;
      if (word.empty()) continue;
      const std::string trial = current.empty() ? word : current + " " + word;
      if (!current.empty() && SheetTextWidth(trial, h) > width - 2 - indent) {
        ++here;
        indent = h;
        current = word;
      } else {
        current = trial;
      }
    }
    count += here + 1;
  }
  return 1 + h + (count - 1) * 1.6 * h + h + 1;
}

double SheetTextWidth(const std::string& utf8, double height) {
  return tvTextWidth(HostText(utf8).c_str(), height);
}

SheetRect SideViewExtent(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                         const HookParams& right, const DrawFlags& flags) {
  return SpringExtent(spring, options, left, right, flags, LayoutOfBody(spring).gap);
}

SheetRect SpringExtent(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                       const HookParams& right, const DrawFlags& flags, double gap) {
  const BodyLayout body = LayoutOfBody(spring);
  if (body.everyCoil) gap = body.gap;
  const double d = spring.WireDiameter, D = spring.OuterDiameter;
  const double leftEnd = -body.lb - d, rightEnd = gap + body.lb + d;
  double alongL = 0, acrossL = 0, alongR = 0, acrossR = 0;
  HookReach(spring, body.lb, left, flags.HookSideLeft == 0, options.HookTypeLeft, alongL, acrossL);
  HookReach(spring, body.lb, right, flags.HookSideRight == 1, options.HookTypeRight, alongR, acrossR);
  const double across = std::max({acrossL, acrossR, D / 2 + 2});
  return {leftEnd - alongL, -across, rightEnd + alongR, across};
}

DetailLayout LayoutDetail(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                          const HookParams& right, const DrawFlags& flags, double scale, const SheetField& field,
                          const SheetContents& contents) {
  DetailLayout out;
  out.scale = scale;
  if (!(scale > 0) || !std::isfinite(scale)) return out;
  const double s = scale, h = kSheetTextHeight;
  const double d = spring.WireDiameter, D = spring.OuterDiameter, L0 = spring.AssemblyLength;
  const BodyLayout body = LayoutOfBody(spring);
  const SheetRect ext = SideViewExtent(spring, options, left, right, flags);

  // Dimension lines stand in rows a fixed distance off the drawn extent on the sheet: next to it the legs'
  // (their lengths, then their bend radii, above or below as the hook stands), then the spring's own.
  const auto row = [&](int n) { return (kDimensionOffset + n * kDimensionStep) / s; };
  out.hookLegAboveY = ext.y2 + row(0);
  out.hookRadiusAboveY = ext.y2 + row(1);
  out.bodyLineY = ext.y2 + row(2);
  out.wireLineY = ext.y2 + row(3);
  out.hookLegBelowY = ext.y1 - row(0);
  out.hookRadiusBelowY = ext.y1 - row(1);
  out.lengthLineY = ext.y1 - row(2);
  out.hookLeftX = ext.x1 - row(0);
  out.hookRightX = ext.x2 + row(0);

  // The side view's block around the spring's origin, sheet mm: the extent, the dimension lines with their
  // texts, and the texts of short dimensions that go beside an end.
  const double k = 0.16;  // the widest tolerance the diameter text can carry
  const double diameterText = SheetTextWidth("⌀" + Number(D) + "+" + Number(D * k)) + h;
  const double lengthText = SheetTextWidth(Number(L0) + "*") + 1;
  const double bodyText = SheetTextWidth(Number(body.lb) + "*") + 1;
  const double wireText = SheetTextWidth("⌀" + Number(d) + "*") + 1;
  // The outer diameter's line stands left of everything, the texts of the short dimensions over the end
  // group included; the free length's below the diameter's text when that goes beside an end.
  double hookText = 0;
  for (const HookParams* p : {&left, &right})
    for (double v : {p->R, p->L, p->L1, p->R1}) hookText = std::max(hookText, SheetTextWidth("R" + Number(v)) + 1);
  // The legs' columns stand beyond the texts their rows put beside the legs' ends; the outer diameter's
  // line beyond the left one.
  const double beside = (kOutsideArrow + hookText + 4) / s;
  out.hookLeftX = std::min(out.hookLeftX, ext.x1 - beside);
  out.hookRightX = std::max(out.hookRightX, ext.x2 + beside);
  out.diameterLineX = std::min(out.hookLeftX - kDimensionStep / s,
                               -body.lb - d / 2 - (kOutsideArrow + bodyText + 3) / s);
  // A left leg along the axis has its dimension's text in the left column, where the outer diameter's
  // extension lines would cross it: the outer diameter then goes to the right end group, when the right leg
  // leaves the right side free.
  out.diameterRight = options.HookTypeLeft == 3 && options.HookTypeRight != 3;
  if (out.diameterRight) out.diameterLineX = out.hookRightX + kDimensionStep / s;
  if (D * s < diameterText + 2)
    out.lengthLineY = std::min(out.lengthLineY, (-D * s / 2 - kOutsideArrow - diameterText - 3) / s);
  SheetRect view{ext.x1 * s, ext.y1 * s, ext.x2 * s, ext.y2 * s};
  view.x1 = (out.diameterRight ? out.hookLeftX : out.diameterLineX) * s - 1 - h * (1 + kTextAbove);
  if (out.diameterRight) view.x2 = out.diameterLineX * s + 1;
  view.y2 = out.wireLineY * s + 2 + h * (1 + kTextAbove);
  view.y1 = out.lengthLineY * s - 3;
  if (D * s < diameterText + 2) {
    view.y1 = std::min(view.y1, -D * s / 2 - kOutsideArrow - diameterText);
    view.y2 = std::max(view.y2, D * s / 2 + kOutsideArrow + diameterText);
  }
  const double leftEnd = (-body.lb - d) * s, rightEnd = (body.gap + body.lb + d) * s;
  if (rightEnd - leftEnd < lengthText + 2) {
    const double middle = (leftEnd + rightEnd) / 2, half = (rightEnd - leftEnd) / 2 + kOutsideArrow + lengthText;
    view.x1 = std::min(view.x1, middle - half);
    view.x2 = std::max(view.x2, middle + half);
  }
  view.x1 = std::min(view.x1, leftEnd - kOutsideArrow - bodyText);
  // The right hook's dimensions: a leg's column right of the extent, texts beside the legs' ends.
  view.x2 = std::max(view.x2, out.hookRightX * s + 1 + h * (1 + kTextAbove));
  if (out.diameterRight) view.x2 = std::max(view.x2, out.diameterLineX * s + 1);
  view.x2 = std::max(view.x2, ext.x2 * s + kOutsideArrow + hookText);
  view.x2 = std::max(view.x2, (body.gap + d) * s + kOutsideArrow + wireText);

  // The scheme: its circle of D at a factor of the view's scale, axial lines 3 mm beyond, its angle
  // dimension 8 mm off the circle with the text outside.
  const double angleText = contents.angleText.empty() ? 0.0 : SheetTextWidth(contents.angleText) + 1;
  auto schemeHalf = [&](double factor, double& halfW, double& halfH) {
    const double radius = D / 2 * s * factor;
    const double reach = angleText > 0 ? radius + 8 + 3 : radius + 3;
    halfW = reach + angleText;
    halfH = reach + (angleText > 0 ? h * (1 + kTextAbove) : 0.0);
  };

  const SheetRect sheetField = Grown(field.frame, -kFrameGap);
  std::vector<SheetRect> fixed{field.titleBlock, field.cornerBox};
  if (contents.requirements && contents.requirementsHeight > 0) {
    out.requirements = true;
    out.requirementsTop = field.requirementsBottom + contents.requirementsHeight;
    out.requirementsBlock = {field.requirementsX1, field.titleBlock.y2, field.requirementsX2, out.requirementsTop};
    fixed.push_back(out.requirementsBlock);
  }

  // Scheme factors to try: the view's scale, then the listed scales below it, largest first.
  std::vector<std::pair<double, ListedScale>> factors{{1.0, {s, 1}}};
  const auto& listed = ListedScales();
  for (auto it = listed.rbegin(); it != listed.rend(); ++it)
    if (it->Factor() < s * (1 - 1e-9)) factors.push_back({it->Factor() / s, *it});

  // Diagram places to try, the top right first.
  const double diagramW = kDiagramBox.Width(), diagramH = kDiagramBox.Height();
  std::vector<SheetRect> diagramPlaces;
  if (contents.diagram) {
    for (const auto& [x, y] :
         Corners(sheetField, fixed, diagramW, diagramH, sheetField.x2 - diagramW / 2, sheetField.y2 - diagramH / 2)) {
      const SheetRect r{x, y, x + diagramW, y + diagramH};
      if (Free(r, sheetField, fixed)) diagramPlaces.push_back(r);
    }
    std::sort(diagramPlaces.begin(), diagramPlaces.end(), [](const SheetRect& a, const SheetRect& b) {
      return a.x2 + a.y2 > b.x2 + b.y2;
    });
    if (diagramPlaces.empty()) return out;
  } else {
    diagramPlaces.push_back({});
  }

  const double preferX = (sheetField.x1 + field.titleBlock.x1) / 2, preferY = (sheetField.y1 + sheetField.y2) / 2;
  for (const auto& [factor, schemeScale] : factors) {
    double halfW = 0, halfH = 0;
    schemeHalf(factor, halfW, halfH);
    if (factor != 1.0) halfH += h + 3;  // the scheme's own scale written over it
    // The view and the scheme side by side on the spring's axis.
    const double schemeLeft = view.x2 + kPartGap;
    const SheetRect group{view.x1, std::min(view.y1, -halfH), schemeLeft + 2 * halfW, std::max(view.y2, halfH)};
    for (const SheetRect& diagram : diagramPlaces) {
      std::vector<SheetRect> obstacles = fixed;
      if (contents.diagram) obstacles.push_back(diagram);
      SheetRect placed;
      if (!Place(sheetField, obstacles, group.Width(), group.Height(), preferX, preferY, placed)) continue;
      out.fits = true;
      out.viewX = placed.x1 - group.x1;
      out.viewY = placed.y1 - group.y1;
      out.viewBlock = Shifted(view, out.viewX, out.viewY);
      out.schemeBlock = Shifted({schemeLeft, -halfH, schemeLeft + 2 * halfW, halfH}, out.viewX, out.viewY);
      out.schemeX = (schemeLeft + halfW) / s;
      out.schemeY = 0;
      out.schemeFactor = factor;
      out.schemeOvershoot = 3 / s / factor;
      out.schemeDimensionOffset = 8 / s / factor;
      out.schemeOwnScale = factor != 1.0;
      out.schemeNumerator = schemeScale.numerator;
      out.schemeDenominator = schemeScale.denominator;
      if (contents.diagram) {
        out.diagram = true;
        out.diagramBlock = diagram;
        out.diagramUnit = 1 / s;
        out.diagramX = (diagram.x1 - kDiagramBox.x1 - out.viewX) / s;
        out.diagramY = (diagram.y1 - kDiagramBox.y1 - out.viewY) / s;
      }
      return out;
    }
  }
  return out;
}

double LargestFittingScale(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                           const HookParams& right, const DrawFlags& flags, const SheetField& field,
                           const SheetContents& contents, ListedScale* found) {
  const auto& listed = ListedScales();
  for (auto it = listed.rbegin(); it != listed.rend(); ++it)
    if (LayoutDetail(spring, options, left, right, flags, it->Factor(), field, contents).fits) {
      if (found) *found = *it;
      return it->Factor();
    }
  return 0;
}

bool AssemblyPlacement(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                       const HookParams& right, const DrawFlags& flags, double gap, double scale,
                       const SheetField& field, double& x, double& y) {
  if (!(scale > 0) || !std::isfinite(scale)) return false;
  const SheetRect ext = SpringExtent(spring, options, left, right, flags, gap);
  // The drawing field: the frame above the title block.
  const SheetRect area = Grown({field.frame.x1, field.titleBlock.y2, field.frame.x2, field.frame.y2}, -kFrameGap);
  if (ext.Width() * scale > area.Width() || ext.Height() * scale > area.Height()) return false;
  x = (area.x1 + area.x2) / 2 - (ext.x1 + ext.x2) / 2 * scale;
  y = (area.y1 + area.y2) / 2 - (ext.y1 + ext.y2) / 2 * scale;
  return true;
}

std::string ScaleRefusal(const spr::SpringResult& spring, const DrawOptions& options, const HookParams& left,
                         const HookParams& right, const DrawFlags& flags, const SheetField& field,
                         const SheetContents& contents) {
  const double scale = options.ScaleFactor;
  if (LayoutDetail(spring, options, left, right, flags, scale, field, contents).fits) return {};
  // A view's own scale is written as the list writes its scales.
  const std::string chosen = options.ScaleIndex != 25 ? ScaleText(options.ScaleNumerator, options.ScaleDenominator)
                             : scale >= 1         ? ScaleText(scale, 1)
                                                  : ScaleText(1, 1 / scale);
  std::string text = Translate("Пружина в масштабе") + " " + chosen + " " + Translate("не помещается на листе.");
  ListedScale fit;
  if (LargestFittingScale(spring, options, left, right, flags, field, contents, &fit) > 0)
    text += "\r\n" + Translate("Наибольший масштаб, в котором она помещается:") + " " +
            ScaleText(fit.numerator, fit.denominator) + ".";
  else
    text += "\r\n" + Translate("Ни в одном масштабе списка пружина не помещается на листе.");
  return text;
}

}  // namespace spr::drawing
