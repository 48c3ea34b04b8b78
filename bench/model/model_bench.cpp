// The spring's part model: build through the automation interface, shape check, volume and STEP export,
// for d 2, D 20, pitch 2.1 and legs of 20 mm, beside FreeCAD's working route for the same coil (skipped
// without freecadcmd); the 3D view's pictures; the STL export and its size.
#include "DrawOptions.h"
#include "DrawingContext.h"
#include "SpringModel.h"
#include "host_control.h"
#include "part_control.h"
#include "records.h"
#include "text_layout.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using spr::drawing::LibraryDrawing;

// The coil of d 2, D 20 and pitch 2.1 with `turns` turns; the drawing's options left as they start but for
// hooks of shapes 1 and 2 with legs of 20 mm.
spr::SpringResult Coil(double turns, double pitch = 2.1) {
  spr::SpringResult spring{};
  spring.WireDiameter = 2;
  spring.OuterDiameter = 20;
  spring.Turns = turns;
  spring.AssemblyLength = pitch * turns + 2;
  LibraryDrawing().options = spr::drawing::DrawOptions{};
  LibraryDrawing().options.HookShapeLeft = 1;
  LibraryDrawing().options.HookShapeRight = 2;
  LibraryDrawing().left.L = LibraryDrawing().right.L = 20;
  return spring;
}

// A file of this process's own in the temporary folder.
std::string TempFile(const std::string& name, const std::string& extension) {
  return (std::filesystem::temp_directory_path() / (name + "_" + tvhost::text::IntegerText(::getpid()) + extension))
      .string();
}

void BuildCheckExport(benchmark::State& state) {
  using namespace spr::drawing;
  spr::SpringResult spring = Coil(static_cast<double>(state.range(0)));
  spring.BodyLength = 1.5 * 2.1;
  LibraryDrawing().options.Kind = 2;
  const std::string path = TempFile("model_bench", ".step");
  for (auto _ : state) {
    tvhost::control::Reset();
    BuildSpringModel(LibraryDrawing().options, spring, LibraryDrawing().left, LibraryDrawing().right);
    const tvhost::Ref doc = tvhost::control::CurrentDocument()->ref();
    tvhost::part::SolidCheck check = tvhost::part::Check(doc, false);
    std::string error;
    if (!check.valid || !tvhost::part::ExportPart(doc, path, error)) state.SkipWithError("model not built");
    benchmark::DoNotOptimize(check.volume);
  }
  std::filesystem::remove(path);
  tvhost::control::Reset();
}
BENCHMARK(BuildCheckExport)->Arg(5)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The pipeline's parts one by one, on one model of `turns` turns.
void PartsOf(benchmark::State& state, double pitch) {
  using namespace spr::drawing;
  const spr::SpringResult spring = Coil(static_cast<double>(state.range(0)), pitch);
  const std::string path = TempFile("model_bench", ".step");
  const std::string stl = TempFile("model_bench", ".stl");
  for (auto _ : state) {
    tvhost::control::Reset();
    if (state.range(1) == 0) {
      BuildSpringModel(LibraryDrawing().options, spring, LibraryDrawing().left, LibraryDrawing().right);
      continue;
    }
    state.PauseTiming();
    BuildSpringModel(LibraryDrawing().options, spring, LibraryDrawing().left, LibraryDrawing().right);
    const tvhost::Ref doc = tvhost::control::CurrentDocument()->ref();
    state.ResumeTiming();
    std::string error;
    if (state.range(1) == 1) {
      benchmark::DoNotOptimize(tvhost::part::Check(doc, false).volume);
    } else if (state.range(1) == 2) {
      tvhost::part::ExportPart(doc, path, error);
    } else if (state.range(1) == 6) {
      tvhost::part::ExportOptions translator;
      translator.stepTranslator = true;
      tvhost::part::ExportPart(doc, path, error, translator);
    } else if (state.range(1) == 5) {
      tvhost::part::ExportPart(doc, stl, error);
      state.counters["MB"] = static_cast<double>(std::filesystem::file_size(stl)) / 1e6;
    } else {
      // What the 3D view does before its first (3) and its fine (4) picture.
      tvhost::part::Mesh mesh;
      tvhost::part::MeshWork work = tvhost::part::PrepareMesh(doc, state.range(1) == 3 ? -1.0 / 3 : -0.1, state.range(1) == 3 ? 1.2 : 0.4, error);
      if (!work || !work(mesh, error)) state.SkipWithError("no picture");
      state.counters["triangles"] = static_cast<double>(mesh.triangles.size() / 3);
    }
  }
  std::filesystem::remove(path);
  std::filesystem::remove(stl);
  tvhost::control::Reset();
}
void Parts(benchmark::State& state) { PartsOf(state, 2.1); }
// The same close wound (pitch d): the section in the plane through the axis, turning into the circle in
// the hooks' first bends.
void CloseWoundParts(benchmark::State& state) { PartsOf(state, 2); }
// Second argument: 0 build, 1 check and volume, 2 STEP export, 3 the view's coarse picture, 4 its fine one,
// 5 the STL export (default tolerance: d / 50, 0.3 rad), 6 the STEP export through OpenCASCADE's translator
// (what 2 was before the host wrote STEP itself).
BENCHMARK(CloseWoundParts)->Args({5, 0})->Args({300, 0})->Args({300, 1})->Args({300, 2})->Args({300, 5})->Args({300, 6})->Unit(benchmark::kMillisecond);
BENCHMARK(Parts)
    ->Args({5, 0})->Args({5, 1})->Args({5, 2})->Args({5, 3})->Args({5, 4})->Args({5, 6})
    ->Args({300, 0})->Args({300, 1})->Args({300, 2})->Args({300, 3})->Args({300, 4})->Args({300, 5})->Args({300, 6})
    ->Unit(benchmark::kMillisecond);

// Build, check, volume and STEP of the model against FreeCAD's route (makeLongHelix, pipe shell, isValid,
// Volume, exportStep) for the same coil, FreeCAD's own start-up left out: the counter `ratio` is ours over
// FreeCAD's, in one run.
void AgainstFreeCad(benchmark::State& state) {
  using namespace spr::drawing;
  if (std::system("command -v freecadcmd > /dev/null 2>&1") != 0) {
    state.SkipWithError("freecadcmd not installed");
    return;
  }
  LibraryDrawing().left = LibraryDrawing().right = HookParams{};
  const spr::SpringResult spring = Coil(static_cast<double>(state.range(0)));
  const std::string ours = TempFile("model_bench", ".step");
  const std::string theirs = TempFile("freecad_route", ".step");
  const std::string result = TempFile("freecad_route", ".txt");
  double freecad = 0, model = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tvhost::control::Reset();
    BuildSpringModel(LibraryDrawing().options, spring, LibraryDrawing().left, LibraryDrawing().right);
    const tvhost::Ref doc = tvhost::control::CurrentDocument()->ref();
    std::string error;
    const tvhost::part::SolidCheck check = tvhost::part::Check(doc, false);
    if (!check.valid || !tvhost::part::ExportPart(doc, ours, error)) state.SkipWithError("model not built");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    model += seconds;
    state.PauseTiming();
    const std::string command = "SPRING_TURNS=" + tvhost::text::IntegerText(state.range(0)) + " SPRING_OUT='" +
                                theirs + "' SPRING_RESULT='" + result + "' freecadcmd '" SPRING_FREECAD_ROUTE
                                "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) state.SkipWithError("freecadcmd failed");
    std::ifstream in(result);
    double route = 0;
    int valid = 0;
    in >> route >> valid;
    if (!valid) state.SkipWithError("FreeCAD's solid not valid");
    freecad += route;
    state.ResumeTiming();
  }
  state.counters["freecad_ms"] = benchmark::Counter(freecad * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = freecad > 0 ? model / freecad : 0;
  for (const std::string& f : {ours, theirs, result}) std::filesystem::remove(f);
  tvhost::control::Reset();
}
BENCHMARK(AgainstFreeCad)->Arg(5)->Arg(20)->Arg(100)->Arg(300)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
