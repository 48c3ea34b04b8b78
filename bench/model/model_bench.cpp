// The spring's part model: build through the automation interface, shape check, volume and STEP export,
// for d 2, D 20, pitch 2.1 and legs of 20 mm. Targets: under 0.03 s at 5 turns, under 1.3 s at 300.
#include "DrawOptions.h"
#include "SpringModel.h"
#include "host_control.h"
#include "part_control.h"
#include "records.h"
#include "text_layout.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BuildCheckExport(benchmark::State& state) {
  using namespace spr::drawing;
  const double turns = static_cast<double>(state.range(0));
  spr::SpringResult spring{};
  spring.WireDiameter = 2;
  spring.OuterDiameter = 20;
  spring.Turns = turns;
  spring.AssemblyLength = 2.1 * turns;
  spring.BodyLength = 1.5 * 2.1;
  Options() = DrawOptions{};
  Options().Kind = 2;
  Options().HookShapeLeft = 1;
  Options().HookShapeRight = 2;
  HookParamsLeft().L = HookParamsRight().L = 20;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("model_bench_" + tvhost::text::IntegerText(::getpid()) + ".step")).string();
  for (auto _ : state) {
    tvhost::control::Reset();
    BuildSpringModel(Options(), spring);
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

}  // namespace

namespace {

// The pipeline's parts one by one, on one model of `turns` turns.
void Parts(benchmark::State& state) {
  using namespace spr::drawing;
  const double turns = static_cast<double>(state.range(0));
  spr::SpringResult spring{};
  spring.WireDiameter = 2;
  spring.OuterDiameter = 20;
  spring.Turns = turns;
  spring.AssemblyLength = 2.1 * turns;
  Options() = DrawOptions{};
  Options().HookShapeLeft = 1;
  Options().HookShapeRight = 2;
  HookParamsLeft().L = HookParamsRight().L = 20;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("model_bench_" + tvhost::text::IntegerText(::getpid()) + ".step")).string();
  for (auto _ : state) {
    tvhost::control::Reset();
    if (state.range(1) == 0) {
      BuildSpringModel(Options(), spring);
      continue;
    }
    state.PauseTiming();
    BuildSpringModel(Options(), spring);
    const tvhost::Ref doc = tvhost::control::CurrentDocument()->ref();
    state.ResumeTiming();
    std::string error;
    if (state.range(1) == 1) benchmark::DoNotOptimize(tvhost::part::Check(doc, false).volume);
    else tvhost::part::ExportPart(doc, path, error);
  }
  std::filesystem::remove(path);
  tvhost::control::Reset();
}
// Second argument: 0 build, 1 check and volume, 2 STEP export.
BENCHMARK(Parts)->Args({5, 0})->Args({5, 1})->Args({5, 2})->Args({300, 0})->Args({300, 1})->Args({300, 2})->Unit(benchmark::kMillisecond);

}  // namespace
