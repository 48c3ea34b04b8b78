// Speed of the drawing builds in the host: a preview rebuild after one option change of the dialog (collect
// the options, delete the last preview, draw the spring with both hooks, the host's canvas frame painted;
// target under 5 ms), and the final detail build until the phantom is first shown on the canvas (the
// dimensions, hook scheme, title block, requirements and load diagram drawn into the phantom, where the
// sheet's layout puts them; target under 20 ms).
#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawOptions.h"
#include "DrawSpring.h"
#include "DrawingState.h"
#include "TfrDialogDraw.h"
#include "canvas.h"
#include "host_control.h"
#include "library_state.h"
#include "translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

// What the engine writes of a hardened steel's material (60С2А), as the sheet takes it.
const spr::SpringMaterial kSampleMaterial{"ГОСТ 14959-79", "закалка и отпуск после навивки", "", 0};

namespace sd = spr::drawing;
using Clock = std::chrono::steady_clock;

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "drawing_bench";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(argc, argv);
  }
}

// A designed spring of D 20, d 2, 8.25 turns, as the engine leaves it for the drawing.
void ChosenSpring() {
  spr::SpringKind = spr::kTorsionKind;
  spr::SpringResult& s = spr::CurrentSpring;
  s = {};
  s.OuterDiameter = 20;
  s.WireDiameter = 2;
  s.BodyLength = 10;
  s.HookGap = 3;
  s.AssemblyLength = 40;
  s.Turns = 8.25;
  s.TurnsFraction = 0.25;
  s.TorqueM1 = 300;
  s.TorqueM2 = 900;
  s.TorqueM3 = 950;
  s.TwistAngle1 = 45;
  s.TwistAngle2 = 136;
  s.TwistAngle3 = 143;
  spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
  spr::LoadDictionary(spr::LibraryFolder + spr::kDictionaryFile);
}

constexpr int kFrameWidth = 1600, kFrameHeight = 1000;

// The host as it starts, with one empty drawing current.
tvhost::Document* FreshDrawing() {
  tvhost::control::Reset();
  return tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
}

// The canvas of the frame size showing the whole drawing.
void ShowWhole(tvhost::app::Canvas& canvas) {
  canvas.resize(kFrameWidth, kFrameHeight);
  canvas.ShowAll();
}

void BM_PreviewAfterOneOptionChange(benchmark::State& state) {
  EnsureApplication();
  ChosenSpring();
  tvhost::Document* doc = FreshDrawing();
  tvhost::app::Canvas canvas(doc->ref());
  ShowWhole(canvas);
  QImage frame(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
  sd::TfrDialogDraw dialog;
  dialog.cbxPredDrawSpr->setChecked(true);
  int shape = 1;
  for (auto _ : state) {
    shape = shape == 1 ? 2 : 1;
    dialog.sbrLeft->setValue(shape);  // runs the preview
    canvas.render(&frame);
    benchmark::DoNotOptimize(frame.bits());
  }
  state.counters["curves"] = static_cast<double>(doc->objects().size());
}
BENCHMARK(BM_PreviewAfterOneOptionChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of the above on their own: the preview build, and the frame after it.
void BM_PreviewBuildOnly(benchmark::State& state) {
  EnsureApplication();
  ChosenSpring();
  FreshDrawing();
  sd::TfrDialogDraw dialog;
  dialog.cbxPredDrawSpr->setChecked(true);
  int shape = 1;
  for (auto _ : state) {
    shape = shape == 1 ? 2 : 1;
    dialog.sbrLeft->setValue(shape);
  }
}
BENCHMARK(BM_PreviewBuildOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shows the phantom on the canvas when asked for the point, then cancels: the time to the first phantom.
class FirstPhantom : public tvhost::InputSource {
 public:
  explicit FirstPhantom(tvhost::app::Canvas& canvas) : canvas_(canvas), frame_(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied) {}
  Answer GetPoint(const Request& request) override {
    canvas_.BeginInput(request);
    canvas_.MovePointer(QPointF(600, 400));
    canvas_.render(&frame_);
    shown = Clock::now();
    canvas_.EndInput();
    return {};  // cancelled
  }
  Clock::time_point shown;

 private:
  tvhost::app::Canvas& canvas_;
  QImage frame_;
};

// The final detail build of the current spring into a new document, timed until the phantom shows; `adjust`
// changes the dialog's options before.
void TimeFinalDetailBuild(benchmark::State& state, const std::function<void(sd::DrawOptions&)>& adjust = {}) {
  tvhost::Document* doc = FreshDrawing();
  tvhost::app::Canvas canvas(doc->ref());
  ShowWhole(canvas);
  FirstPhantom input(canvas);
  tvhost::control::SetInputSource(&input);
  sd::DrawOptions& o = sd::LibraryDrawing().options;
  o = {};
  o.NewDocument2D = 1;
  o.DrawStamp = o.DrawTechDemand = o.DrawDiagram = 1;
  o.HookTypeLeft = 3;
  o.HookTypeRight = 5;
  if (adjust) adjust(o);
  sd::LibraryDrawing().flags.HookSideLeft = 1;
  for (auto _ : state) {
    const auto start = Clock::now();
    sd::LibraryDrawing().flags.BuildRunning = sd::LibraryDrawing().flags.FinalBuild = sd::LibraryDrawing().flags.PreviewEnabled = true;
    sd::DrawSpring(sd::LibraryDrawing().Context(), o, spr::CurrentSpring, kSampleMaterial);
    sd::LibraryDrawing().flags.BuildRunning = sd::LibraryDrawing().flags.FinalBuild = false;
    state.SetIterationTime(std::chrono::duration<double>(input.shown - start).count());
  }
  tvhost::control::SetInputSource(nullptr);
}

void BM_FinalDetailBuildUntilThePhantomShows(benchmark::State& state) {
  EnsureApplication();
  ChosenSpring();
  TimeFinalDetailBuild(state);
}
BENCHMARK(BM_FinalDetailBuildUntilThePhantomShows)->Unit(benchmark::kMillisecond)->UseManualTime();

// A spring of 300 turns (d 0.5, D 3, L0 150.5) at 5:1: the sheet's layout tries every place and every
// scale of its own for the scheme before it gives up, the most work it ever does; then the same build
// until the phantom shows (target under 30 ms), and the check that refuses the scale before a build.
void LongSpring() {
  ChosenSpring();
  spr::SpringResult& s = spr::CurrentSpring;
  s.OuterDiameter = 3;
  s.WireDiameter = 0.5;
  s.HookGap = 0;
  s.BodyLength = 0.75;
  s.Turns = 300;
  s.TurnsFraction = 0;
  s.AssemblyLength = 300 * 0.5 + 0.5;
}

void BM_FinalDetailBuild300TurnsAt5To1(benchmark::State& state) {
  EnsureApplication();
  LongSpring();
  TimeFinalDetailBuild(state, [](sd::DrawOptions& o) {
    o.ScaleNumerator = 5;
    o.ScaleDenominator = 1;
    o.ScaleFactor = 5;
    o.ScaleIndex = 16;
  });
}
BENCHMARK(BM_FinalDetailBuild300TurnsAt5To1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ScaleCheckBeforeTheBuild(benchmark::State& state) {
  EnsureApplication();
  LongSpring();
  FreshDrawing();
  sd::DrawOptions o;
  o.DrawStamp = o.DrawTechDemand = o.DrawDiagram = 1;
  for (auto _ : state) benchmark::DoNotOptimize(sd::DetailScaleRefusal(sd::LibraryDrawing().Context(), spr::CurrentSpring, kSampleMaterial, o, 5.0));
}
BENCHMARK(BM_ScaleCheckBeforeTheBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
