// The batch build of a spring from its input file.
#include "BatchBuild.h"

#include "DrawFlags.h"
#include "DrawOptions.h"
#include "DrawSpring.h"
#include "DrawingDocument.h"
#include "DrawingState.h"
#include "HookTables.h"
#include "Report.h"
#include "SpringModel.h"
#include "ReportPrinting.h"
#include "TfrCreate.h"
#include "data_file.h"
#include "engine_interface.h"
#include "host_records.h"
#include "library_state.h"
#include "text_functions.h"
#include "translation.h"
#include "tvAPI2D5.h"

#include <charconv>
#include <cstring>
#include <filesystem>

namespace spr::drawing {

namespace {

bool ReadInt(const std::string& text, int low, int high, int& out) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

bool ReadFlag(const std::string& text, bool& out) {
  if (text == "1") out = true;
  else if (text == "0") out = false;
  else return false;
  return true;
}

}  // namespace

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
    else ok = false;
    if (!ok) {
      error = "недопустимое значение: " + key + (value.empty() ? "" : " " + value);
      return false;
    }
  }
  if (r.input.empty()) {
    error = "не указан файл исходных данных";
    return false;
  }
  return true;
}

BatchResult RunBatch(const BatchRequest& r, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(r.input, ec)) {
    error = "Файл не найден: " + r.input;
    return kBatchBadInput;
  }
  const int calcKind = spr::wizard::ReadDataFileKind(r.input);
  if (calcKind != kCalcDesign && calcKind != kCalcVerify) {
    error = "Файл не является файлом исходных данных расчета пружины: " + r.input;
    return kBatchBadInput;
  }
  SetTorsionKind();
  ClearInput();
  if (!fnNamPathR(r.input, DataFileMode::File)) {
    error = "Файл исходных данных не прочитан: " + r.input;
    return kBatchBadInput;
  }
  Input.CalcKindCopy = calcKind;
  CalcKind = calcKind;
  spr::wizard::StampSpringKind();

  const std::uint8_t code = calcKind == kCalcDesign ? fnCalcProjekt() : fnCalcVerify();
  if (code != 0) {
    const std::string reason = EngineFailureText(code);
    error = reason.empty() ? "Расчет пружины не выполнен (код " + IntText(code, 0) + "): " + r.input : reason;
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

  if (r.kind == BatchKind::Report) {
    if (!fnSaveTmp(CurrentSpring, calcKind)) {
      error = "Расчет пружины не передан отчету: " + r.input;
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
  DrawOptions& o = Options();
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
  o.HookShapeLeft = static_cast<std::uint8_t>(r.hookLeft);
  o.HookShapeRight = static_cast<std::uint8_t>(r.hookRight);
  DrawFlags& flags = Flags();
  const double f = CurrentSpring.TurnsFraction;
  flags.HookSideLeft = HookSideLeftOf(f, r.orientation, flags.HookSideLeft);
  flags.HookSideRight = HookSideRightOf(f, r.orientation, flags.HookSideRight);
  flags.HookPictureLeft = HookPictureLeftOf(f, r.orientation);
  flags.HookPictureRight = HookPictureRightOf(f, r.orientation);
  o.HookTypeLeft = HookTypeOf(r.hookLeft, flags.HookPictureLeft);
  o.HookTypeRight = HookTypeOf(r.hookRight, flags.HookPictureRight);

  if (r.kind == BatchKind::Model) {
    o.Kind = static_cast<std::uint8_t>(DrawKind::Model);
    const int built = BuildModelBatch(o, CurrentSpring, error);
    return built == 0 ? kBatchDone : built == 2 ? kBatchBadInput : kBatchNotWritten;
  }

  // The assembly is placed into a drawing that exists: one is made for it.
  if (r.kind == BatchKind::Assembly) {
    if (tvGetCurrentDocument(tvhost::kDocumentDrawing) == 0) CreateDrawingDocument("", "", false, false);
    o.NewDocumentAssembly = 1;
  }
  flags.BuildRunning = flags.FinalBuild = flags.PreviewEnabled = true;
  DrawSpring(o, CurrentSpring);
  flags.BuildRunning = flags.FinalBuild = flags.PreviewEnabled = false;
  const std::int32_t macros = CreateIterator(tvhost::kObjectMacro, 0);
  if (tvGetCurrentDocument(tvhost::kDocumentDrawing) == 0 || MoveIterator(macros, 'F') == 0) {
    error = "Чертеж пружины не построен";
    return kBatchNotWritten;
  }
  return kBatchDone;
}

}  // namespace spr::drawing
