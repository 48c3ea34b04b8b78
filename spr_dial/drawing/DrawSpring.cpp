// The preview and final builds of the detail and assembly drawings.
#include "DrawSpring.h"

#include "DrawingContext.h"
#include "DrawingDocument.h"
#include "HookScheme.h"
#include "HostInputWindow.h"
#include "LoadDiagram.h"
#include "PlacedOptions.h"
#include "SheetSupport.h"
#include "SheetLayout.h"
#include "BomEntry.h"
#include "SpringDimensions.h"
#include "build_fault.h"
#include "host_records.h"
#include "text_functions.h"
#include "translation.h"
#include "tvAPI2D5.h"

#include <QWidget>

#include <cmath>
#include <cstring>
#include <string>

namespace spr::drawing {

namespace {

constexpr std::int32_t kCurrentScaleIndex = 25;

// Where the current view's origin stands on the sheet, and its scale; the sheet's own origin at 1 when
// the document has no active view.
struct CurrentView {
  double x = 0, y = 0, scale = 1;
};
CurrentView ActiveView() {
  CurrentView current;
  const std::int32_t views = CreateIterator(tvhost::kObjectView, 0);
  for (std::int32_t v = MoveIterator(views, 'F'); v != 0; v = MoveIterator(views, 'N')) {
    tvhost::ViewRecord record{};
    if (GetObjParam(v, &record, sizeof record, tvhost::kObjectView) == sizeof record &&
        record.State == tvhost::kViewActive) {
      current = {record.X, record.Y, record.Scale};
      break;
    }
  }
  return current;
}

void DeletePreview(DrawingState& state) {
  if (state.SpringGroup != 0) DeleteObj(state.SpringGroup);
  if (state.View != 0) DeleteObj(state.View);
  state.SpringGroup = 0;
  state.View = 0;
}

// A permanent group with the whole spring, for previews and for the macro object.
std::int32_t SpringGroup(const DrawingContext& ctx, double gap) {
  const std::int32_t group = NewGroup(0);
  DrawSpringBody(ctx, gap);
  EndGroup();
  // A left-hand spring is the mirror image of the right-hand one across its axis: the coils slope the
  // other way, the hooks with them.
  BodyState& body = ctx.body;
  if (ctx.options.Hand == static_cast<std::uint8_t>(CoilHand::Left)) {
    MirrorObj(group, body.y0);
    for (HookDimension& h : body.hookDimensions)
      for (PenPoint* p : {&h.p1, &h.p2, &h.line}) p->y = 2 * body.y0 - p->y;
  }
  return group;
}

// What the detail drawing places around the spring, in the phantom's group, where the layout puts it.
void DetailSheet(const DrawingContext& ctx, const spr::SpringResult& spring) {
  const DrawOptions& o = ctx.options;
  const DetailLayout& layout = ctx.layout;
  DrawSpringDimensions(ctx);
  SchemePlacement scheme;
  scheme.x = layout.schemeX;
  scheme.y = layout.schemeY;
  scheme.factor = layout.schemeFactor;
  scheme.overshoot = layout.schemeOvershoot;
  scheme.dimensionOffset = layout.schemeDimensionOffset;
  if (layout.schemeOwnScale) scheme.scaleLabel = "(" + ScaleText(layout.schemeNumerator, layout.schemeDenominator) + ")";
  DrawHookScheme(spring, o.Orientation, scheme, static_cast<CoilHand>(o.Hand));
  if (o.DrawStamp == 1) FillStamp(spring, ctx.body.material, o);
  // The sheet's reference dimensions need their note even when the requirements are left out.
  if (o.DrawTechDemand == 1)
    WriteTechDemand(ctx, kTechDemandTemplate, spring, ctx.body.material, layout.requirementsTop);
  else WriteReferenceNote(ctx.state, layout.requirementsTop);
  if (o.DrawDiagram == 1)
    DrawLoadDiagram(spring, o.GeometryAccuracy, o.ToleranceOn, layout.diagramX, layout.diagramY, layout.diagramUnit);
}

// The placement loop shared by both drawings. `assembly` asks for a turning placement and leaves out the
// sheet; the macro gets the parameter block and, in an assembly with the option set, its entry in the bill
// of materials.
void Place(const DrawingContext& ctx, bool assembly, double gap) {
  DrawingState& state = ctx.state;
  const spr::SpringResult spring = ctx.body.spring;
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
    if (!assembly) DetailSheet(ctx, spring);
    const std::int32_t macro = Macro(0);
    EndObj();
    state.Macro = macro;
    const std::int32_t group = SpringGroup(ctx, gap);
    tvAddObjectToMacro(macro, group);
    tvAddObjectToMacro(macro, group);
    // The legs are dimensioned where the spring's hooks came out, so after the spring is drawn.
    if (!assembly) DrawHookDimensions(ctx);
    EndGroup();

    // In a view of the user's the sheet's parts stand where the layout wants them from the view's origin.
    if (!assembly && (ctx.layout.offsetX != 0 || ctx.layout.offsetY != 0))
      MoveObj(phantom.Group, ctx.layout.offsetX, ctx.layout.offsetY);
    double x = 0, y = 0, angle = 0;
    if (state.PlaceAtStored) {
      x = state.PlaceX;
      y = state.PlaceY;
      phantom.Angle = assembly ? state.PlaceAngle : 0;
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
      WritePlacedOptions(block, ctx.options, ctx.left, ctx.right, x, y, phantom.Angle);
      SetMacroParam(macro, &block, sizeof block, 0, 0, tvhost::kLibraryRunning);
      StoreTmpGroup(phantom.Group);
      // Everything the build drew beside the spring belongs to the placed spring: a rebuild replaces it and
      // a delete takes it along. So do the view and the requirements it made outside the phantom.
      tvAttachToMacro(macro, phantom.Group);
      ClearGroup(phantom.Group);
      phantom.Group = 0;
      if (!assembly) {
        if (state.View != 0) tvAttachToMacro(macro, state.View);
        // The requirements, or the reference note written in their place.
        const std::int32_t requirements = GetReferenceDocumentPart(tvhost::kPartTechnicalDemand);
        if (requirements > 0) tvAttachToMacro(macro, requirements);
      }
      if (assembly) {
        int position = 0;
        if (ctx.options.Specification2D == 1) CreateSpecObject(macro, &position);
        else position = EditedEntryPosition();
        if (position > 0) {
          const SpringSizes s = SizesOf(spring);
          const std::int32_t leader = DrawPositionLeader(position, x, y, phantom.Angle, s.D, s.Lb, s.d);
          if (leader != 0) tvAttachToMacro(macro, leader);
        }
      }
      state.LastPlaced = macro;
      break;
    }
  }
  // Esc keeps nothing: the phantom goes at once, not only when the host's entry returns.
  if (phantom.Group != 0) DeleteObj(phantom.Group);
  state.Macro = 0;
  state.SpringGroup = 0;
  state.View = 0;
}

}  // namespace

double AssemblyGap(const SpringSizes& s, int orientation) {
  switch (orientation) {
    case 1: return s.A - (4 * s.d + s.c);
    case 2: return s.A - (6 * s.d + s.c);
    default: return s.A - (5 * s.d + 3 * s.c);
  }
}

SheetField DocumentField(const DrawingState& state) {
  tvhost::SheetRecord sheet{};
  if (GetObjParam(state.Document, &sheet, sizeof sheet, tvhost::kParamSheet) == sizeof sheet ||
      GetObjParam(0, &sheet, sizeof sheet, tvhost::kParamSheet) == sizeof sheet)
    return FieldOf(sheet.Document.Format, sheet.Document.Orientation);
  return FieldOf(tvhost::kFormatA3, tvhost::kLandscape);
}

SheetContents ContentsOf(const DrawingContext& ctx, const spr::SpringResult& spring, const SpringMaterial& material,
                         const DrawOptions& options, const SheetField& field) {
  SheetContents contents;
  contents.diagram = options.DrawDiagram == 1;
  // Without the requirements the sheet still carries the note of its reference dimensions.
  contents.requirements = true;
  contents.requirementsHeight =
      RequirementsHeight(options.DrawTechDemand == 1 ? TechDemandTexts(ctx, kTechDemandTemplate, spring, material)
                                                     : ReferenceNoteTexts(),
                         field.requirementsX2 - field.requirementsX1);
  contents.angleText = SchemeAngleText(spring, options.Orientation);
  return contents;
}

std::string DetailScaleRefusal(const DrawingContext& ctx, const spr::SpringResult& spring,
                               const SpringMaterial& material, const DrawOptions& options, double scale) {
  const SheetField field = DocumentField(ctx.state);
  DrawOptions at = options;
  at.ScaleFactor = scale;
  return ScaleRefusal(spring, at, ctx.left, ctx.right, ctx.flags, field, ContentsOf(ctx, spring, material, at, field));
}

double CurrentViewScale() { return ActiveView().scale; }

void CreateSpringView(const DrawingContext& ctx) {
  DrawOptions& o = ctx.options;
  const spr::SpringResult& spring = ctx.body.spring;
  const SheetField field = DocumentField(ctx.state);
  const SheetContents contents = ContentsOf(ctx, spring, ctx.body.material, o, field);
  DetailLayout& layout = ctx.layout;
  if (o.ScaleIndex == kCurrentScaleIndex) {
    const CurrentView current = ActiveView();
    o.ScaleFactor = current.scale;
    layout = LayoutDetail(spring, o, ctx.left, ctx.right, ctx.flags, current.scale, field, contents);
    if (layout.fits && current.scale > 0) {
      layout.offsetX = (layout.viewX - current.x) / current.scale;
      layout.offsetY = (layout.viewY - current.y) / current.scale;
    }
    return;
  }
  const double scale = o.ScaleNumerator / o.ScaleDenominator;
  layout = LayoutDetail(spring, o, ctx.left, ctx.right, ctx.flags, scale, field, contents);
  const SpringSizes s = SizesOf(spring);
  tvhost::ViewRecord view;
  std::memset(&view, 0, sizeof view);
  view.State = tvhost::kViewPassive;
  // A sheet too small for the spring (the dialog and the batch have said so) keeps the old place.
  view.X = layout.fits ? layout.viewX : 2 * s.Lb + 70;
  view.Y = layout.fits ? layout.viewY : 2 * s.D + 20;
  view.Scale = scale;
  view.Angle = 0;
  view.Colour = 10u | (20u << 8) | (10u << 16);
  const std::string name = HostText(Translate("Пружина кручения"));
  std::strncpy(view.Name, name.c_str(), sizeof view.Name - 1);
  const std::int32_t ref = CreateSheetView(&view, 0);
  std::int32_t active = tvhost::kViewActive;
  SetObjParam(ref, &active, sizeof active, tvhost::kObjectView);
  ctx.state.View = ref;
}

std::int32_t BuildDocument(DrawingState& state, bool newDocument) {
  const std::int32_t current = tvGetCurrentDocument(tvhost::kDocumentDrawing);
  if (!newDocument) return current;
  if (state.DialogDocument != 0 && state.DialogDocument == current) return current;
  state.DialogDocument = CreateDrawingDocument(state, "", "", false, false);
  return state.DialogDocument;
}

void PlaceDetail(const DrawingContext& ctx) { Place(ctx, false, LayoutOfBody(ctx.body.spring).gap); }
void PlaceAssembly(const DrawingContext& ctx, double gap) { Place(ctx, true, gap); }

void DrawSpring(const DrawingContext& ctx, const DrawOptions& options, const spr::SpringResult& spring,
                const SpringMaterial& material) {
  if (&options != &ctx.options) ctx.options = options;
  std::memcpy(&ctx.body.spring, &spring, sizeof(spr::SpringResult));
  if (&material != &ctx.body.material) ctx.body.material = material;
  const DrawOptions& o = ctx.options;
  DrawingState& state = ctx.state;
  const bool final = ctx.flags.FinalBuild;

  if (o.Kind == static_cast<std::uint8_t>(DrawKind::Detail)) {
    // The preview shows the spring where the build will put it.
    const std::int32_t document = BuildDocument(state, o.NewDocument2D == 0);
    if (document == 0) return;
    state.Document = document;
    DeletePreview(state);
    try {
      CreateSpringView(ctx);
    } catch (...) {
      ReportBuildFault("создания вида.");
    }
    if (final) {
      PlaceDetail(ctx);
      state.DialogDocument = 0;  // it holds a spring now: the next new document is a new one
      return;
    }
    tvRefreshActiveWindow();
    state.SpringGroup = SpringGroup(ctx, LayoutOfBody(ctx.body.spring).gap);
    return;
  }

  if (o.Kind != static_cast<std::uint8_t>(DrawKind::Assembly)) return;
  const std::int32_t target = BuildDocument(state, o.NewDocumentAssembly == 0);
  if (target == 0) return;
  const double gap = AssemblyGap(SizesOf(ctx.body.spring), o.Orientation);
  if (final) {
    if (state.SpringGroup != 0) DeleteObj(state.SpringGroup);
    state.SpringGroup = 0;
    state.Document = target;
    tvRefreshActiveWindow();
    PlaceAssembly(ctx, gap);
    state.DialogDocument = 0;
    return;
  }
  if (state.SpringGroup != 0) DeleteObj(state.SpringGroup);
  state.SpringGroup = SpringGroup(ctx, gap);
}

}  // namespace spr::drawing
