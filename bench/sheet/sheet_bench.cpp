// Speed of the final detail build: the sheet around the spring's side view (load diagram, hook scheme, title
// block, technical requirements) on its own, and the whole build from the new document until the phantom
// shows on a screen-sized frame (target: under 30 ms).
#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawSpring.h"
#include "DrawingDocument.h"
#include "DrawingState.h"
#include "HookScheme.h"
#include "LoadDiagram.h"
#include "host_control.h"
#include "library_state.h"
#include "painter.h"
#include "scene.h"
#include "tvAPI2D5.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace tvhost;

namespace {

// What the engine writes of a hardened steel's material (60С2А), as the sheet takes it.
const spr::SpringMaterial kSampleMaterial{"ГОСТ 14959-79", "закалка и отпуск после навивки", "", 0};

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "sheet_bench";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(argc, argv);
  }
}

spr::SpringResult Spring() {
  spr::SpringResult s{};
  s.ElasticModulus = 206000;
  s.EngineValue64 = 1043.2;
  s.EngineValue72 = 1099;
  s.SpringClass = 1;
  s.SpringGrade = 2;
  s.BodyLength = 10;
  s.WireDiameter = 2;
  s.OuterDiameter = 20;
  s.TorqueM1 = 100;
  s.TorqueM2 = 300;
  s.TorqueM3 = 400;
  s.TwistAngle1 = 30;
  s.TwistAngle2 = 90;
  s.TwistAngle3 = 120;
  s.Turns = 8.25;
  s.TurnsFraction = 0.25;
  s.Mass = 0.01234;
  s.Length = 518.36;
  s.MaterialName.assign("60С2А");
  return s;
}

// One pass of the sheet as the placement loop makes it, then the phantom painted as the canvas shows it.
void BM_SheetOfTheDetailBuild(benchmark::State& state) {
  EnsureApplication();
  spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
  const spr::SpringResult spring = Spring();
  const spr::drawing::DrawOptions options;
  QImage frame(1600, 1000, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    control::Reset();
    spr::drawing::LibraryDrawing().state = {};
    state.ResumeTiming();
    spr::drawing::CreateDrawingDocument(spr::drawing::LibraryDrawing().state, "", "", false, false);
    const std::int32_t group = NewGroup(1);
    spr::drawing::DrawHookScheme(spring, 20, spr::drawing::HookParams{}, 1);
    spr::drawing::FillStamp(spring, kSampleMaterial, options);
    spr::drawing::WriteTechDemand(spr::drawing::LibraryDrawing().Context(), spr::drawing::kTechDemandTemplate, spring, kSampleMaterial);
    spr::drawing::DrawLoadDiagram(spring, 2, 0);
    EndGroup();
    const Document* doc = control::CurrentDocument();
    scene::Phantom phantom{group, 100, 100, 0};
    scene::Options sceneOptions;
    sceneOptions.phantom = &phantom;
    frame.fill(Qt::white);
    QTransform toFrame;
    toFrame.translate(0, frame.height());
    toFrame.scale(frame.width() / 420.0, -frame.width() / 420.0);
    paint::PaintImage(frame, scene::Build(*doc, sceneOptions), toFrame, paint::Style{});
    benchmark::DoNotOptimize(frame.bits());
  }
}
BENCHMARK(BM_SheetOfTheDetailBuild)->Unit(benchmark::kMillisecond);

// The first point the final build asks for: the sheet is painted as the canvas paints it, the phantom on top
// at the pointer; then the user cancels, so every iteration builds the same drawing from an empty host.
class PhantomFrame : public InputSource {
 public:
  Answer GetPoint(const Request& request) override {
    const Document* doc = control::FindDocument(request.document);
    frame.fill(Qt::white);
    QTransform toFrame;
    toFrame.translate(0, frame.height());
    toFrame.scale(frame.width() / 420.0, -frame.width() / 420.0);
    scene::Options options;
    options.skip = request.phantom.Group;
    paint::PaintImage(frame, scene::Build(*doc, options), toFrame, paint::Style{});
    scene::Phantom phantom{request.phantom.Group, 120, 90, 0};
    std::vector<scene::Item> items;
    scene::EmitObject(*doc, phantom.group, items, phantom.group, &phantom);
    QPainter painter(&frame);
    paint::Paint(painter, items, toFrame, paint::Style{});
    shown = !items.empty();
    return {};  // cancelled
  }
  QImage frame{1600, 1000, QImage::Format_ARGB32_Premultiplied};
  bool shown = false;
};

void BM_FinalDetailBuildUntilThePhantomShows(benchmark::State& state) {
  EnsureApplication();
  spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
  const spr::SpringResult spring = Spring();
  spr::drawing::DrawOptions options;
  options.DrawStamp = options.DrawTechDemand = options.DrawDiagram = 1;
  options.GeometryAccuracy = 2;
  options.Orientation = 1;
  PhantomFrame input;
  for (auto _ : state) {
    state.PauseTiming();
    control::Reset();
    control::SetInputSource(&input);
    control::CreateDocument(DocumentKind::Drawing);
    spr::drawing::LibraryDrawing().state = {};
    spr::drawing::LibraryDrawing().flags = {};
    spr::drawing::LibraryDrawing().flags.PreviewEnabled = spr::drawing::LibraryDrawing().flags.BuildRunning = true;
    spr::drawing::LibraryDrawing().flags.FinalBuild = true;
    input.shown = false;
    state.ResumeTiming();
    spr::drawing::DrawSpring(spr::drawing::LibraryDrawing().Context(), options, spring, kSampleMaterial);
    if (!input.shown) state.SkipWithError("the build showed no phantom");
  }
  control::SetInputSource(nullptr);
}
BENCHMARK(BM_FinalDetailBuildUntilThePhantomShows)->Unit(benchmark::kMillisecond);

}  // namespace
