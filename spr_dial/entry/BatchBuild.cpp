// The batch build of a spring from its input file.
#include "BatchBuild.h"

#include "DrawingContext.h"
#include "DrawSpring.h"
#include "DrawingDocument.h"
#include "EntryProcedure.h"
#include "SheetLayout.h"
#include "SheetSupport.h"
#include "HookTables.h"
#include "PlacedOptions.h"
#include "Report.h"
#include "SpringModel.h"
#include "ReportPrinting.h"
#include "SpringBody.h"
#include "TfrCreate.h"
#include "data_file.h"
#include "engine_interface.h"
#include "host_records.h"
#include "library_state.h"
#include "spring_material.h"
#include "text_functions.h"
#include "translation.h"
#include "tvAPI2D5.h"
#include "whole_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace spr::drawing {

namespace {

constexpr std::size_t kRangeOffset = 232;  // the engine's wireMin, wireMax in a result record

bool ReadInt(const std::string& text, int low, int high, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// A positive length in millimetres, with a point or a comma.
bool ReadLength(const std::string& text, double& out) {
  const auto value = TryReadNumber(text);
  if (!value || !(*value > 0) || !std::isfinite(*value) || *value > 10000) return false;
  out = *value;
  return true;
}

bool ReadFlag(const std::string& text, bool& out) {
  if (text == "1") out = true;
  else if (text == "0") out = false;
  else return false;
  return true;
}

// Every build of a batch starts from the state the library has when it is loaded: a host that builds many
// springs in one process keeps the library loaded, and a hook side, a hook angle or a document reference
// left by the spring before would otherwise change the next one's drawing.
DrawingContext FreshDrawing() {
  DrawingSession& session = LibraryDrawing();
  session = DrawingSession{};
  return session.Context();
}

}  // namespace

BatchResult CalculateInput(const BatchRequest& r, std::string& error);

bool ParseBatchRequest(const std::vector<std::string>& items, BatchRequest& r, std::string& error) {
  for (const std::string& item : items) {
    const std::size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
    bool ok = true;
    if (key == "input") r.input = value;
    else if (key == "output") r.output = value;
    else if (key == "kind") {
      if (value == "detail") r.kind = BatchKind::Detail;
      else if (value == "assembly") r.kind = BatchKind::Assembly;
      else if (value == "report") r.kind = BatchKind::Report;
      else if (value == "model") r.kind = BatchKind::Model;
      else if (value == "rebuild") r.kind = BatchKind::Rebuild;
      else ok = false;
    } else if (key == "variant") ok = ReadInt(value, 1, kDesignVariantSlots, r.variant);
    else if (key == "hook-left") ok = ReadInt(value, 0, 2, r.hookLeft);
    else if (key == "hook-right") ok = ReadInt(value, 0, 2, r.hookRight);
    else if (key == "orientation") ok = ReadInt(value, 0, 3, r.orientation);
    else if (key == "scale") {
      double n = 0, d = 0;
      ok = ParseScale(value, n, d);
      r.scale = value;
    } else if (key == "stamp") ok = ReadFlag(value, r.stamp);
    else if (key == "requirements") ok = ReadFlag(value, r.requirements);
    else if (key == "diagram") ok = ReadFlag(value, r.diagram);
    else if (key == "bom") ok = ReadFlag(value, r.billOfMaterials);
    else if (key == "hand") {
      ok = value == "left" || value == "right";
      r.leftHand = value == "left";
    } else if (key == "leg-left") ok = ReadLength(value, r.legLeft);
    else if (key == "leg-right") ok = ReadLength(value, r.legRight);
    else if (key == "accuracy") ok = ReadInt(value, 1, 3, r.accuracy);
    else if (key == "tolerance") {
      ok = value == "torque" || value == "angle";
      r.toleranceOn = value == "angle" ? 1 : 0;
    } else ok = false;
    if (!ok) {
      error = "недопустимое значение: " + key + (value.empty() ? "" : " " + value);
      return false;
    }
  }
  if (r.input.empty() && r.kind != BatchKind::Rebuild) {
    error = "не указан файл исходных данных";
    return false;
  }
  return true;
}

BatchResult RunRebuild(const BatchRequest& r, std::string& error) {
  // The placed spring the host is editing, taken as the entry takes it; the edit ends with the rebuild.
  struct EditScope {
    ~EditScope() {
      EditMode = 0;
      std::memset(&EditedBlock, 0, sizeof EditedBlock);
    }
  } scope;
  if (EditMacroMode() == 0) {
    error = "нет размещённой пружины для перестроения";
    return kBatchBadInput;
  }
  const entry::HostOperations host{nullptr, &EditMacroMode, &GetMacroParam};
  if (!entry::TakeEditedSpring(host)) {
    error = "Ошибка при конвертировании данных: блок параметров размещённой пружины поврежден";
    return kBatchBadInput;
  }
  if (!r.input.empty()) {
    if (const BatchResult calculated = CalculateInput(r, error); calculated != kBatchDone) return calculated;
  } else {
    SetTorsionKind();
  }
  // How the spring was drawn; a spring placed before that was kept is drawn as the dialog opens, with the
  // kind and scale its document still shows.
  const DrawingContext ctx = LibraryDrawing().Context();
  PlacedOptions placed;
  if (!ReadPlacedOptions(EditedBlock, placed)) placed = EarlierPlacedOptions();
  DrawOptions& o = ctx.options;
  o = DrawOptions{};
  ApplyPlacedOptions(ctx, placed, CurrentSpring.TurnsFraction);
  o.NewDocument2D = o.NewDocumentAssembly = 1;  // where it stands, as an edit builds
  DrawingState& state = ctx.state;
  state.PlaceAtStored = true;
  state.PlaceX = placed.x;
  state.PlaceY = placed.y;
  state.PlaceAngle = placed.angle;
  state.LastPlaced = 0;
  DrawFlags& flags = ctx.flags;
  flags.BuildRunning = flags.FinalBuild = flags.PreviewEnabled = true;
  const bool detail = o.Kind == static_cast<std::uint8_t>(DrawKind::Detail);
  DrawSpring(ctx, o, CurrentSpring, detail ? EngineSpringMaterial(CurrentSpring) : SpringMaterial{});
  flags.BuildRunning = flags.FinalBuild = flags.PreviewEnabled = false;
  state.PlaceAtStored = false;
  if (state.LastPlaced == 0) {
    error = "Чертеж пружины не построен";
    return kBatchNotWritten;
  }
  return kBatchDone;
}

// The spring of the request's input file into CurrentSpring, calculated by the engine as the wizard does.
BatchResult CalculateInput(const BatchRequest& r, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(r.input, ec)) {
    const auto type = std::filesystem::status(r.input, ec).type();
    error = (type == std::filesystem::file_type::directory   ? "Это папка, а не файл: "
             : type == std::filesystem::file_type::not_found ? "Файл не найден: "
                                                             : "Не обычный файл (устройство или канал): ") +
            r.input;
    return kBatchBadInput;
  }
  // The reader of the wizard's kind page: a damaged file is refused with its line, never half read.
  SetTorsionKind();
  ClearInput();
  const UserDataFile loaded = LoadUserDataFile(r.input, Input);
  if (!loaded.ok) {
    error = "Файл исходных данных поврежден: " + UserDataFileFault(r.input, loaded);
    return kBatchBadInput;
  }
  const int calcKind = loaded.kind;
  Input.CalcKindCopy = calcKind;
  CalcKind = calcKind;
  spr::wizard::StampSpringKind();

  const std::uint8_t code = calcKind == kCalcDesign ? fnCalcProjekt() : fnCalcVerify();
  if (code != 0) {
    const std::string reason = EngineFailureText(code);
    error = reason.empty() ? "Расчет пружины не выполнен (код " + IntText(code, 0) + "): " + r.input : reason;
    // A design the material's diameter range alone made impossible: the engine hands the range back.
    double low = 0, high = 0;
    std::memcpy(&low, reinterpret_cast<const char*>(&DesignVariants[0]) + kRangeOffset, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&DesignVariants[0]) + kRangeOffset + 8, sizeof high);
    if (calcKind == kCalcDesign && code == 1 && high > 0)
      error += "; диаметр проволоки вне диапазона, в котором выпускается материал: от " + FixedTextComma(10, 2, low) +
               " до " + FixedTextComma(10, 2, high) + " мм";
    return kBatchBadInput;
  }
  if (calcKind == kCalcDesign) {
    // The proposed springs in the order of the variants table: the filled slots.
    int found = 0;
    const SpringResult* chosen = nullptr;
    for (const SpringResult& v : DesignVariants)
      if (v.WireDiameter > 0.0001 && ++found == r.variant) chosen = &v;
    if (!chosen) {
      error = "Вариант " + IntText(r.variant, 0) + " не предложен: расчет дал вариантов " + IntText(found, 0);
      return kBatchBadInput;
    }
    std::memcpy(&CurrentSpring, chosen, sizeof(SpringResult));
    SelectedVariant = static_cast<std::int32_t>(chosen - DesignVariants);
  }
  CurrentSpring.TurnsFraction = spr::wizard::TurnsFractionOf(CurrentSpring.Turns);
  return kBatchDone;
}

BatchResult RunBatch(const BatchRequest& r, std::string& error) {
  if (r.kind == BatchKind::Rebuild) return RunRebuild(r, error);
  const DrawingContext ctx = FreshDrawing();
  if (const BatchResult calculated = CalculateInput(r, error); calculated != kBatchDone) return calculated;
  const int calcKind = CalcKind;

  if (r.kind == BatchKind::Report) {
    if (!fnSaveTmp(CurrentSpring, calcKind)) {
      error = "Расчет пружины не передан отчету: " + r.input;
      // The engine says only that it failed: a file of the same size written where it writes tells why
      // (a full disk, a folder that may not be written), and that is no fault of the input.
      const WriteResult probe = WriteWholeFile(LibraryFolder + ".spr_crs.probe", std::string(4096, ' '));
      std::remove((LibraryFolder + ".spr_crs.probe").c_str());
      if (!probe) {
        error += " (папка библиотеки " + LibraryFolder + ": " + WriteFaultText(probe) + ")";
        return kBatchNotWritten;
      }
      return kBatchBadInput;
    }
    report::Report sheet;
    if (!sheet.LoadFromFile(report::Report::TemplatePath(calcKind)) || !sheet.PrepareReport()) {
      error = "Шаблон отчета не прочитан: " + sheet.ErrorText().toStdString();
      return kBatchNotWritten;
    }
    QString reason;
    if (!report::WritePdf(sheet.Prepared(), QString::fromStdString(r.output), &reason)) {
      error = "Отчет не записан: " + r.output + (reason.isEmpty() ? "" : " (" + reason.toStdString() + ")");
      return kBatchNotWritten;
    }
    return kBatchDone;
  }

  // The options as the dialog opens, with the ones asked for.
  DrawOptions& o = ctx.options;
  o = DrawOptions{};
  o.Kind = static_cast<std::uint8_t>(r.kind == BatchKind::Detail ? DrawKind::Detail : DrawKind::Assembly);
  o.DrawStamp = r.stamp ? 1 : 0;
  o.DrawTechDemand = r.requirements ? 1 : 0;
  o.DrawDiagram = r.diagram ? 1 : 0;
  o.DrawAxis = 1;
  o.Specification2D = r.billOfMaterials ? 1 : 0;
  ParseScale(r.scale, o.ScaleNumerator, o.ScaleDenominator);
  o.ScaleFactor = o.ScaleNumerator / o.ScaleDenominator;
  o.Orientation = static_cast<std::uint8_t>(r.orientation);
  o.Hand = static_cast<std::uint8_t>(r.leftHand ? CoilHand::Left : CoilHand::Right);
  o.GeometryAccuracy = static_cast<std::uint8_t>(r.accuracy);
  o.ToleranceOn = static_cast<std::uint8_t>(r.toleranceOn);
  // The hooks in proportion to the wire, with the leg lengths asked for.
  ctx.left = ctx.right = DefaultHookParams(CurrentSpring.WireDiameter);
  if (r.legLeft > 0) ctx.left.L = r.legLeft;
  if (r.legRight > 0) ctx.right.L = r.legRight;
  o.HookShapeLeft = static_cast<std::uint8_t>(r.hookLeft);
  o.HookShapeRight = static_cast<std::uint8_t>(r.hookRight);
  PlaceHooks(CurrentSpring.TurnsFraction, r.orientation, ctx.flags, o);

  if (r.kind == BatchKind::Model) {
    o.Kind = static_cast<std::uint8_t>(DrawKind::Model);
    const int built = BuildModelBatch(o, CurrentSpring, ctx.left, ctx.right, error);
    return built == 0 ? kBatchDone : built == 2 ? kBatchBadInput : kBatchNotWritten;
  }

  // Only the detail drawing's sheet names the material: the assembly spares the engine's call.
  const SpringMaterial material = r.kind == BatchKind::Detail ? EngineSpringMaterial(CurrentSpring) : SpringMaterial{};
  // The assembly is placed into a new drawing, in a view of the scale asked for whose origin puts the spring
  // at the centre of the drawing field; a field that cannot hold it at that scale is refused.
  if (r.kind == BatchKind::Assembly) {
    ctx.body.spring = CurrentSpring;
    const SheetField field = FieldOf(tvhost::kFormatA3, tvhost::kLandscape);
    const double gap = AssemblyGap(SizesOf(CurrentSpring), o.Orientation);
    double x = 0, y = 0;
    if (!AssemblyPlacement(CurrentSpring, o, ctx.left, ctx.right, ctx.flags, gap, o.ScaleFactor, field, x, y)) {
      std::string text = Translate("Пружина в масштабе") + " " + ScaleText(o.ScaleNumerator, o.ScaleDenominator) +
                         " " + Translate("не помещается на листе.");
      for (auto it = ListedScales().rbegin(); it != ListedScales().rend(); ++it)
        if (AssemblyPlacement(CurrentSpring, o, ctx.left, ctx.right, ctx.flags, gap, it->Factor(), field, x, y)) {
          text += " " + Translate("Наибольший масштаб, в котором она помещается:") + " " +
                  ScaleText(it->numerator, it->denominator) + ".";
          break;
        }
      error = text;
      return kBatchBadInput;
    }
    if (CreateDrawingDocument(ctx.state, "", "", false, false) == 0) {
      error = "Чертеж пружины не построен";
      return kBatchNotWritten;
    }
    tvhost::ViewRecord view{};
    view.State = tvhost::kViewPassive;
    view.X = x;
    view.Y = y;
    view.Scale = o.ScaleFactor;
    view.Colour = 10u | (20u << 8) | (10u << 16);
    const std::string name = HostText(Translate("Пружина кручения"));
    std::strncpy(view.Name, name.c_str(), sizeof view.Name - 1);
    const std::int32_t ref = CreateSheetView(&view, 0);
    std::int32_t active = tvhost::kViewActive;
    if (ref != 0) SetObjParam(ref, &active, sizeof active, tvhost::kObjectView);
    o.NewDocumentAssembly = 1;
  }
  // A sheet that cannot hold the spring at the scale asked for is refused before anything is built.
  if (r.kind == BatchKind::Detail) {
    ctx.body.spring = CurrentSpring;
    const std::string refusal = DetailScaleRefusal(ctx, CurrentSpring, material, o, o.ScaleFactor);
    if (!refusal.empty()) {
      error = ReplaceAll(refusal, "\r\n", " ");
      return kBatchBadInput;
    }
  }
  DrawFlags& flags = ctx.flags;
  flags.BuildRunning = flags.FinalBuild = flags.PreviewEnabled = true;
  DrawSpring(ctx, o, CurrentSpring, material);
  flags.BuildRunning = flags.FinalBuild = flags.PreviewEnabled = false;
  const std::int32_t macros = CreateIterator(tvhost::kObjectMacro, 0);
  if (tvGetCurrentDocument(tvhost::kDocumentDrawing) == 0 || MoveIterator(macros, 'F') == 0) {
    error = "Чертеж пружины не построен";
    return kBatchNotWritten;
  }
  return kBatchDone;
}

}  // namespace spr::drawing
