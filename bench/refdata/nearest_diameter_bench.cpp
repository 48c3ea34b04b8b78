// The nearest standard diameter opens, walks and closes the shipped table on every call, as the class page
// does on every keystroke in the wire diameter edit; the target is a median below 20 µs per call.
#include <benchmark/benchmark.h>

#include <string>

#include "standard_diameters.h"
#include "text_functions.h"

namespace {

const std::string kFolder = SPRING_LIBRARY_FOLDER;

// x: a thin wire (found early), a mid-table value between two sizes, and one beyond the last record
// (the walk reads every record).
void BM_NearestStandardDiameter(benchmark::State& state) {
  const double x = static_cast<double>(state.range(0)) / 100.0;
  for (auto _ : state) benchmark::DoNotOptimize(spr::NearestStandardDiameter(kFolder, x));
}
BENCHMARK(BM_NearestStandardDiameter)
    ->Arg(25)
    ->Arg(437)
    ->Arg(9000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_ListStandardDiameters(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(spr::ListStandardDiameters(kFolder, 100.0));
}
BENCHMARK(BM_ListStandardDiameters)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The grid and report texts: formatting and reading one number.
void BM_FixedTextAndReadNumber(benchmark::State& state) {
  double x = 0.8;
  for (auto _ : state) {
    const std::string text = spr::FixedTextComma(6, 3, x);
    x = spr::ReadNumber(text) + 0.001;
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_FixedTextAndReadNumber);

}  // namespace
