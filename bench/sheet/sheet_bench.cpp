// Speed of the sheet around the spring's side view in the final detail build: load diagram, hook scheme,
// title block and technical requirements drawn into the placement's temporary group, and the phantom that
// group makes painted on a screen-sized frame. Target for the whole final build until the phantom shows:
// under 30 ms.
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

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace tvhost;

namespace {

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
    spr::drawing::State() = {};
    state.ResumeTiming();
    spr::drawing::CreateDrawingDocument("", "", false, false);
    const std::int32_t group = NewGroup(1);
    spr::drawing::DrawHookScheme(spring, 20, spr::drawing::HookParams{}, 1);
    spr::drawing::FillStamp(spring, options);
    spr::drawing::WriteTechDemand(spr::drawing::kTechDemandTemplate, spring);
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

}  // namespace
