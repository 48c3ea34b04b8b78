// Drawing document, title block and technical requirements of the spring drawing.
#include "DrawingDocument.h"

#include "DrawingContext.h"
#include "DrawingNumbers.h"
#include "DrawingState.h"
#include "Hooks.h"
#include "SheetSupport.h"
#include "build_fault.h"
#include "cp1251.h"
#include "host_records.h"
#include "library_state.h"
#include "registry.h"
#include "text_functions.h"
#include "translation.h"
#include "tvAPI2D5.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace spr::drawing {
namespace {

constexpr int kCurrentScaleIndex = 25;

std::string Value(double x) { return DrawingNumber(x, 2); }
std::string Value(std::int32_t n) { return TrimBlanks(IntText(n, 1)); }

// "ГОСТ 9389-75, класс 1" -> "ГОСТ 9389-75": the standard without the remarks after it, its word "ГОСТ"
// translated like the other texts of the drawing.
std::string StandardText(std::string_view standard) {
  std::string text(standard.substr(0, standard.find(',')));
  constexpr std::string_view kGost = "ГОСТ";
  if (text.compare(0, kGost.size(), kGost) == 0) text = Translate(kGost) + text.substr(kGost.size());
  return TrimBlanks(text);
}

// The catalogue's designation and standard of the material of that identity, through the component the
// Material page chose it with; empty when there is no identity, no catalogue or no such material.
std::string CatalogueDesignation(const std::string& materialId) {
  if (materialId.empty()) return {};
  const materials::ProviderPtr provider = materials::CreateProvider(LibraryFolder, materials::kProviderProgId);
  std::vector<materials::CatalogueObject> answer;
  if (!provider || provider->GetObject("", materialId, materials::ReadAttributes, answer) != materials::Ok ||
      answer.empty())
    return {};
  const std::string* designation = answer.front().attribute("Обозначение");
  const std::string* standard = answer.front().attribute("Стандарт");
  return TrimBlanks((designation ? *designation : std::string()) + " " + (standard ? *standard : std::string()));
}

// A zero-terminated text in a fixed field of a host record, cut to fit.
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& bytes) {
  const std::size_t n = std::min(bytes.size(), N - 1);
  std::copy_n(bytes.begin(), n, field);
  std::fill(field + n, field + N, '\0');
}

std::string SheetScale(double x) { return DrawingNumber(x, 3); }

// A name of the lists, translated, with the wire's diameter put in as its standard has it: "Проволока Б-2"
// becomes "Проволока 2,5-Б-2" (diameter, then the group), "60С2А" becomes "60С2А ⌀2,5" (the host's sign
// code "&05", the sign having no Windows-1251 code).
std::string WithDiameter(const std::string& translatedName, double d, bool wire) {
  const std::string diameter = DrawingNumber(d, 2);
  if (!(d > 0)) return translatedName;
  if (!wire) return translatedName + " &05" + diameter;
  const auto blank = translatedName.find(' ');
  if (blank == std::string::npos) return translatedName + " " + diameter;
  return translatedName.substr(0, blank) + " " + diameter + "-" + TrimBlanks(translatedName.substr(blank + 1));
}

}  // namespace

std::string MaterialDesignation(const spr::SpringResult& spring, const SpringMaterial& material) {
  // The engine writes an identity only for a material from the input that the catalogue rated.
  if (const std::string catalogue = CatalogueDesignation(material.materialId); !catalogue.empty()) return catalogue;
  const std::string name = TrimBlanks(spring.MaterialName.text());
  if (name == "Другой материал" || name == Translate("Другой материал"))
    return TrimBlanks(spring.OtherMaterialName.text());
  // A material of the engine's table: the standard its data come from, as the engine wrote it.
  if (!material.standard.empty()) {
    // The name is the list entry as written (the material's identity); the cell shows it as the lists do.
    const std::string standard = StandardText(material.standard);
    const double d = spring.WireDiameter;
    if (name.rfind("Проволока", 0) == 0) return WithDiameter(Translate(name), d, true) + " " + standard;
    return Translate("Сталь") + " " + WithDiameter(Translate(name), d, false) + " " + standard;
  }
  return name;
}

bool HardenedMaterial(const SpringMaterial& material) { return HardenedCondition(material); }

TechDemandValues TechDemandValuesOf(const DrawingContext& ctx, const spr::SpringResult& spring,
                                    const SpringMaterial& material) {
  TechDemandValues v;
  v.blankLength = spring.Length + HooksWireLength(ctx, spring.WireDiameter, spring.OuterDiameter);
  v.arbor = material.arbor;
  v.hand = static_cast<CoilHand>(ctx.options.Hand);
  v.hardened = HardenedMaterial(material);
  return v;
}

bool ParseScale(const std::string& text, double& numerator, double& denominator) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string rest = text.substr(colon + 1);
  const auto n = TryReadNumber(TrimBlanks(text.substr(0, colon)));
  const auto d = TryReadNumber(TrimBlanks(rest.substr(0, rest.find(':'))));
  if (!n || !d || !(*n > 0) || !(*d > 0) || !std::isfinite(*n) || !std::isfinite(*d)) return false;
  numerator = *n;
  denominator = *d;
  return true;
}

std::int32_t CreateDrawingDocument(DrawingState& state, const std::string& fileName, const std::string& author,
                                   bool useFileName, bool useAuthor) {
  try {
    tvhost::NewDocumentRecord record{};
    record.FromPrototype = 0;
    CopyField(record.FileName, useFileName ? HostText(fileName) : std::string());
    CopyField(record.Comment, HostText(Translate("ЛОРАНТ. Пружина кручения")));
    CopyField(record.Author, useAuthor ? HostText(author) : std::string());
    record.Sheets = 1;
    record.Kind = static_cast<std::uint8_t>(tvhost::kDocumentDrawing);
    record.Format = tvhost::kFormatA3;
    record.Frame = 1;
    record.Orientation = tvhost::kLandscape;
    const std::int32_t document = PascalCreateDocument(&record);
    state.Document = document;
    tvZoomPrevNextOrAll(2);
    return document;
  } catch (...) {
    ReportBuildFault("создания чертежа модели пружины.");
    return 0;
  }
}

void FillStamp(const spr::SpringResult& spring, const SpringMaterial& material, const DrawOptions& options) {
  try {
    if (OpenStamp() <= 0) return;
    const auto cell = [](std::int32_t number, const std::string& text) {
      ColumnNumber(number);
      WriteRun(tvhost::kTextNewLine, text);
    };
    cell(1, Translate("Пружина кручения"));
    cell(3, MaterialDesignation(spring, material));
    cell(5, DrawingSignificant(spring.Mass, 3));
    cell(6, options.ScaleIndex == kCurrentScaleIndex
                ? std::string(" ")
                : SheetScale(options.ScaleNumerator) + ":" + SheetScale(options.ScaleDenominator));
    // The detail drawing is one sheet.
    cell(8, "1");
    CloseStamp();
  } catch (...) {
    CloseStamp();
    ReportBuildFault("заполнения штампа документа.");
  }
}

bool TechDemandLine(const std::string& line, const spr::SpringResult& spring, const TechDemandValues& values,
                    std::string& text) {
  const auto dollar = line.find('$');
  if (dollar == std::string::npos) return false;
  const std::string_view key = std::string_view(line).substr(dollar + 1);
  const auto starts = [&](std::string_view marker) { return key.substr(0, marker.size()) == marker; };
  if (starts("?")) text = ReplaceAll(line, "$?;$", "");
  else if (starts("E")) text = ReplaceAll(line, "$E$", Value(spring.ElasticModulus));
  else if (starts("HRC")) {
    // Patented and cold-drawn wire is never hardened: its line would prescribe a heat treatment.
    if (!values.hardened) return false;
    text = ReplaceAll(line, "$HRC$", "42...50");
  } else if (starts("G3")) text = ReplaceAll(line, "$G3$", Value(spring.EngineValue64));
  else if (starts("n")) text = ReplaceAll(line, "$n$", Value(spring.Turns));
  else if (starts("Z")) text = ReplaceAll(line, "$Z$", Value(spring.EngineValue72));
  else if (starts("LB")) text = ReplaceAll(line, "$LB$", Value(values.blankLength));
  else if (starts("L")) text = ReplaceAll(line, "$L$", Value(spring.Length));
  else if (starts("K")) text = ReplaceAll(line, "$K$", Value(spring.SpringClass));
  else if (starts("R")) text = ReplaceAll(line, "$R$", Value(spring.SpringGrade));
  else if (starts("W")) text = ReplaceAll(line, "$W$", Translate(values.hand == CoilHand::Left ? "левое" : "правое"));
  else if (starts("DA")) {
    if (!(values.arbor > 0)) return false;
    text = ReplaceAll(line, "$DA$", Value(values.arbor));
  } else return false;
  return true;
}

namespace {

std::ifstream OpenTemplate(const std::string& templateName) {
  std::string relative = templateName;
  for (char& c : relative)
    if (c == '\\') c = '/';
  return std::ifstream(LibraryFolder + relative, std::ios::binary);
}

// Replaces the requirements of the current drawing with `lines`, in the area of its sheet format up to
// `top` (sheet mm); an area the host refuses is skipped. Throws on a fault.
void WriteRequirementLines(DrawingState& state, const std::vector<std::string>& lines, double top) {
  if (state.Document == 0) state.Document = tvGetCurrentDocument(tvhost::kDocumentDrawing);
  const std::int32_t existing = GetReferenceDocumentPart(tvhost::kPartTechnicalDemand);
  if (existing > 0) {
    tvhost::TechnicalDemandRecord previous{};
    GetObjParam(existing, &previous, sizeof previous, tvhost::kObjectTechnicalDemand);
    DeleteObj(existing);
  }
  tvhost::SheetRecord sheet{};
  // The requirements go into the current drawing; a recorded document closed since reads as none.
  if (GetObjParam(state.Document, &sheet, sizeof sheet, tvhost::kParamSheet) != sizeof sheet &&
      GetObjParam(0, &sheet, sizeof sheet, tvhost::kParamSheet) != sizeof sheet)
    throw std::runtime_error("no sheet parameters");
  const std::uint8_t format = sheet.Document.Format;
  const bool landscape = sheet.Document.Orientation == tvhost::kLandscape;
  // y from 65 up to `top`, which the sheet's layout gives by the height of the lines.
  const RequirementsSpan span = RequirementsSpanOf(format, landscape);
  tvhost::RectangleItem area{span.x1, 65, span.x2, std::max(top, 65.0 + 10.0)};
  // The area stays within the frame of the sheet it is written on.
  if (sheet.Width > 0 && sheet.Height > 0) {
    area.X2 = std::min(area.X2, sheet.Width - 5.0);
    area.X1 = std::max(std::min(area.X1, area.X2 - 50.0), 20.0);
    area.Y2 = std::min(area.Y2, sheet.Height - 5.0);
  }
  const std::int32_t areas = CreateArray(tvhost::kArrayRectangles);
  if (areas == 0 || AddArrayItem(areas, &area, sizeof area) == 0) throw std::runtime_error("no area");
  if (OpenTechnicalDemand(areas, 0) <= 0) return;
  struct Closer {
    ~Closer() { CloseTechnicalDemand(); }
  } closer;
  for (const std::string& line : lines) WriteRun(tvhost::kTextNewLine, line);
}

}  // namespace

std::vector<std::string> TechDemandTexts(const DrawingContext& ctx, const std::string& templateName,
                                         const spr::SpringResult& spring, const SpringMaterial& material) {
  std::vector<std::string> lines;
  std::ifstream file = OpenTemplate(templateName);
  if (!file) return lines;
  const TechDemandValues values = TechDemandValuesOf(ctx, spring, material);
  std::string line, previous;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string utf8 = cp1251::toUtf8(line);
    if (utf8 == previous) continue;
    previous = utf8;
    // A line of the template is translated whole, its markers with it, before they are replaced.
    std::string text;
    if (TechDemandLine(Translate(utf8), spring, values, text)) lines.push_back(text);
  }
  return lines;
}

std::vector<std::string> ReferenceNoteTexts() {
  return {ReplaceAll(Translate("* Размеры для справок.$?;$"), "$?;$", "")};
}

void WriteTechDemand(const DrawingContext& ctx, const std::string& templateName, const spr::SpringResult& spring,
                     const SpringMaterial& material, double top) {
  if (!OpenTemplate(templateName)) return;
  try {
    WriteRequirementLines(ctx.state, TechDemandTexts(ctx, templateName, spring, material), top);
  } catch (...) {
    ReportBuildFault("заполнения технических требований документа.");
  }
}

void WriteReferenceNote(DrawingState& state, double top) {
  try {
    WriteRequirementLines(state, ReferenceNoteTexts(), top);
  } catch (...) {
    ReportBuildFault("заполнения технических требований документа.");
  }
}

std::string ReferenceNote() { return ReplaceAll(Translate("* Размеры для справок.$?;$"), "$?;$", ""); }

}  // namespace spr::drawing
