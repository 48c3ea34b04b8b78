// The preview and final builds of the detail and assembly drawings.
#include "DrawSpring.h"

#include "DrawFlags.h"
#include "DrawingDocument.h"
#include "DrawingState.h"
#include "HookScheme.h"
#include "HostInputWindow.h"
#include "LoadDiagram.h"
#include "PlacedOptions.h"
#include "SheetSupport.h"
#include "SpecObject.h"
#include "host_records.h"
#include "text_functions.h"
#include "translation.h"
#include "tvAPI2D5.h"

#include <QWidget>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

namespace spr::drawing {

namespace {

constexpr double kDetailGap = 20;
constexpr std::int32_t kCurrentScaleIndex = 25;

std::string Number(double x) { return GeneralText(x, '.'); }

struct DimensionItem {
  std::string text;
  std::int32_t size;
};

void LinearDimension(std::int32_t kind, std::int32_t flags, std::initializer_list<DimensionItem> items,
                     std::uint8_t orientation, std::uint8_t arrow, double x1, double y1, double x2, double y2,
                     double dx, double dy) {
  tvhost::LinearDimensionRecord record;
  std::memset(&record, 0, sizeof record);
  record.TextKind = kind;
  record.TextFlags = flags;
  record.TextArray = CreateArray(tvhost::kArrayText);
  for (const DimensionItem& item : items) AddTextItem(record.TextArray, item.text, item.size);
  record.Arrow1 = record.Arrow2 = arrow;
  record.Orientation = orientation;
  record.X1 = x1;
  record.Y1 = y1;
  record.X2 = x2;
  record.Y2 = y2;
  record.Dx = dx;
  record.Dy = dy;
  record.ExtensionLines = 1;
  LinDimension(&record, sizeof record);
}

void DeletePreview() {
  DrawingState& state = State();
  if (state.SpringGroup != 0) DeleteObj(state.SpringGroup);
  if (state.View != 0) DeleteObj(state.View);
  state.SpringGroup = 0;
  state.View = 0;
}

// A permanent group with the whole spring, for previews and for the macro object.
std::int32_t SpringGroup(double gap) {
  const std::int32_t group = NewGroup(0);
  DrawSpringBody(gap);
  EndGroup();
  return group;
}

// What the detail drawing places around the spring, in the phantom's group.
void DetailSheet(const spr::SpringResult& spring) {
  const DrawOptions& o = Options();
  DrawSpringDimensions();
  DrawHookScheme(spring, kDetailGap, HookParamsRight(), o.Orientation);
  if (o.DrawStamp == 1) FillStamp(spring, o);
  if (o.DrawTechDemand == 1) WriteTechDemand(kTechDemandTemplate, spring);
  if (o.DrawDiagram == 1) DrawLoadDiagram(spring, o.GeometryAccuracy, o.ToleranceOn);
}

// The placement loop shared by both drawings. `assembly` asks for a turning placement and leaves out the
// sheet; the macro gets the parameter block and, in an assembly with the option set, its entry in the bill
// of materials.
void Place(bool assembly, double gap) {
  const spr::SpringResult spring = Body().spring;
  const std::string prompt = HostText(Translate("Укажите точку привязки пружины"));
  tvhost::CursorRequest request;
  std::memset(&request, 0, sizeof request);
  request.Prompt = prompt.c_str();
  tvhost::PhantomRecord phantom;
  std::memset(&phantom, 0, sizeof phantom);
  phantom.Type = tvhost::kPhantomGroup;
  phantom.Scale = 1.0;

  std::int32_t result = tvhost::kCursorRepeat;
  while (result != tvhost::kCursorCancelled) {
    if (phantom.Group != 0) DeleteObj(phantom.Group);
    phantom.Angle = 0;
    phantom.Group = NewGroup(1);
    if (!assembly) DetailSheet(spring);
    const std::int32_t macro = Macro(0);
    EndObj();
    State().Macro = macro;
    const std::int32_t group = SpringGroup(assembly ? gap : kDetailGap);
    tvAddObjectToMacro(macro, group);
    tvAddObjectToMacro(macro, group);
    EndGroup();

    double x = 0, y = 0, angle = 0;
    if (State().PlaceAtStored) {
      x = State().PlaceX;
      y = State().PlaceY;
      phantom.Angle = assembly ? State().PlaceAngle : 0;
      result = tvhost::kCursorFixed;
    } else {
      const HostInputWindow input(static_cast<QWidget*>(GetHWindow()));
      result = assembly ? Placement(&request, &x, &y, &angle, &phantom) : Cursor(&request, &x, &y, &phantom);
    }
    if (result == tvhost::kCursorFixed) {
      MoveObj(phantom.Group, x, y);
      if (std::fabs(phantom.Angle) > 0.001) RotateObj(phantom.Group, x, y, phantom.Angle);
      KeepReference(macro);
      spr::MacroBlock block;
      std::memset(&block, 0, sizeof block);
      block.Spring = spring;
      WritePlacedOptions(block, Options(), HookParamsLeft(), HookParamsRight(), x, y, phantom.Angle);
      SetMacroParam(macro, &block, sizeof block, 0, 0, tvhost::kLibraryRunning);
      StoreTmpGroup(phantom.Group);
      // Everything the build drew beside the spring belongs to the placed spring: a rebuild replaces it and
      // a delete takes it along. So do the view and the requirements it made outside the phantom.
      tvAttachToMacro(macro, phantom.Group);
      ClearGroup(phantom.Group);
      phantom.Group = 0;
      if (!assembly) {
        if (State().View != 0) tvAttachToMacro(macro, State().View);
        if (Options().DrawTechDemand == 1) {
          const std::int32_t requirements = GetReferenceDocumentPart(tvhost::kPartTechnicalDemand);
          if (requirements > 0) tvAttachToMacro(macro, requirements);
        }
      }
      if (assembly && Options().Specification2D == 1) CreateSpecObject(macro);
      State().LastPlaced = macro;
      break;
    }
  }
  // Esc keeps nothing: the phantom goes at once, not only when the host's entry returns.
  if (phantom.Group != 0) DeleteObj(phantom.Group);
  State().Macro = 0;
  State().SpringGroup = 0;
  State().View = 0;
}

}  // namespace

double DiameterTolerance(int geometryAccuracy) {
  switch (geometryAccuracy) {
    case 1: return 0.04;
    case 2: return 0.08;
    case 3: return 0.16;
    default: return 1.0;
  }
}

double AssemblyGap(const SpringSizes& s, int orientation) {
  switch (orientation) {
    case 1: return s.A - (4 * s.d + s.c);
    case 2: return s.A - (6 * s.d + s.c);
    default: return s.A - (5 * s.d + 3 * s.c);
  }
}

void CreateSpringView() {
  DrawOptions& o = Options();
  const SpringSizes s = SizesOf(Body().spring);
  if (o.ScaleIndex == kCurrentScaleIndex) {
    double scale = 1.0;
    const std::int32_t views = CreateIterator(tvhost::kObjectView, 0);
    for (std::int32_t v = MoveIterator(views, 'F'); v != 0; v = MoveIterator(views, 'N')) {
      tvhost::ViewRecord record{};
      if (GetObjParam(v, &record, sizeof record, tvhost::kObjectView) == sizeof record &&
          record.State == tvhost::kViewActive) {
        scale = record.Scale;
        break;
      }
    }
    o.ScaleFactor = scale;
    return;
  }
  tvhost::ViewRecord view;
  std::memset(&view, 0, sizeof view);
  view.State = tvhost::kViewPassive;
  view.X = 2 * s.Lb + 70;
  view.Y = 2 * s.D + 20;
  view.Scale = o.ScaleNumerator / o.ScaleDenominator;
  view.Angle = 0;
  view.Colour = 10u | (20u << 8) | (10u << 16);
  const std::string name = HostText(Translate("Пружина кручения"));
  std::strncpy(view.Name, name.c_str(), sizeof view.Name - 1);
  const std::int32_t ref = CreateSheetView(&view, 0);
  std::int32_t active = tvhost::kViewActive;
  SetObjParam(ref, &active, sizeof active, tvhost::kObjectView);
  State().View = ref;
}

void DrawSpringDimensions() {
  const SpringSizes s = SizesOf(Body().spring);
  const DrawOptions& o = Options();
  const HookParams& left = HookParamsLeft();
  const double d = s.d, D = s.D, Lb = s.Lb, Rm = s.Rm, r = s.r;
  const double k = DiameterTolerance(o.GeometryAccuracy);
  constexpr std::int32_t kItem = tvhost::kTextItemMax;
  using tvhost::kArrowFilled, tvhost::kArrowOpen;

  LinearDimension(tvhost::kDimKindPlain, tvhost::kDimSuffix, {{Number(Lb), kItem}, {"*", kItem}}, 0, kArrowFilled,
                  -r, Rm, -Lb - r, Rm, 0, r + 5);
  // The dimension measures the outer diameter, so its text states D with the deviations of D.
  LinearDimension(tvhost::kDimKindDiameter, tvhost::kDimDeviations | tvhost::kDimTrailer,
                  {{Number(D), kItem}, {Number(D * k), kItem}, {Number(-D * k), kItem}, {" ", 5}}, 1, kArrowOpen,
                  -Lb - r, D / 2, -r, -D / 2, -Lb - 2 * d - left.R - left.L - left.R1, 0);
  LinearDimension(tvhost::kDimKindDiameter, tvhost::kDimSuffix, {{Number(d), kItem}, {"*", kItem}}, 0, kArrowFilled,
                  0, -Rm, -d, -Rm, 0, -d - 10);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, dy = 0;
  switch (o.Orientation) {
    case 1: x1 = -Lb - d; y1 = 0; x2 = kDetailGap + Lb + d; y2 = 0; dy = -D / 2 - 30; break;
    case 2: x1 = -2 * Lb - d; y1 = Rm; x2 = kDetailGap + Lb + d; y2 = Rm; dy = r + 15; break;
    case 3: x1 = -Lb - 1.5 * d; y1 = 0; x2 = kDetailGap + Lb + 1.5 * d; y2 = 0; dy = -D / 2 - 30; break;
    default: x1 = -Lb - d; y1 = -Rm; x2 = 2 * Lb + kDetailGap + d; y2 = -Rm; dy = -r - 30; break;
  }
  LinearDimension(tvhost::kDimKindPlain, tvhost::kDimSuffix, {{Number(s.A), kItem}, {"*", kItem}}, 0, kArrowFilled,
                  x1, y1, x2, y2, 0, dy);
}

std::int32_t BuildDocument(bool newDocument) {
  DrawingState& state = State();
  const std::int32_t current = tvGetCurrentDocument(tvhost::kDocumentDrawing);
  if (!newDocument) return current;
  if (state.DialogDocument != 0 && state.DialogDocument == current) return current;
  state.DialogDocument = CreateDrawingDocument("", "", false, false);
  return state.DialogDocument;
}

void RememberDialogDocument(std::int32_t document) { State().DialogDocument = document; }

void PlaceDetail() { Place(false, kDetailGap); }
void PlaceAssembly(double gap) { Place(true, gap); }

void DrawSpring(const DrawOptions& options, const spr::SpringResult& spring) {
  if (&options != &Options()) Options() = options;
  std::memcpy(&Body().spring, &spring, sizeof(spr::SpringResult));
  const DrawOptions& o = Options();
  DrawingState& state = State();
  const bool final = Flags().FinalBuild;

  if (o.Kind == static_cast<std::uint8_t>(DrawKind::Detail)) {
    // The preview shows the spring where the build will put it.
    const std::int32_t document = BuildDocument(o.NewDocument2D == 0);
    if (document == 0) return;
    state.Document = document;
    DeletePreview();
    try {
      CreateSpringView();
    } catch (...) {
      ReportBuildFault("создания вида.");
    }
    if (final) {
      PlaceDetail();
      state.DialogDocument = 0;  // it holds a spring now: the next new document is a new one
      return;
    }
    tvRefreshActiveWindow();
    state.SpringGroup = SpringGroup(kDetailGap);
    return;
  }

  if (o.Kind != static_cast<std::uint8_t>(DrawKind::Assembly)) return;
  const std::int32_t target = BuildDocument(o.NewDocumentAssembly == 0);
  if (target == 0) return;
  const double gap = AssemblyGap(SizesOf(Body().spring), o.Orientation);
  if (final) {
    if (state.SpringGroup != 0) DeleteObj(state.SpringGroup);
    state.SpringGroup = 0;
    state.Document = target;
    tvRefreshActiveWindow();
    PlaceAssembly(gap);
    state.DialogDocument = 0;
    return;
  }
  if (state.SpringGroup != 0) DeleteObj(state.SpringGroup);
  state.SpringGroup = SpringGroup(gap);
}

}  // namespace spr::drawing
