// Speed of the design calculation: over the whole standard diameter table in process (target under 50 us), with
// the table as the entry reads it and the entry itself (under 8 us),
// of a failing verification with its search for the curing number of turns (same target), and the library's
// cycle of load, look up, call and unload of spr_crs.so (target under 1 ms).
#include "diameter_base.h"
#include "engine_abi.h"
#include "records.h"
#include "spring_calc.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string kFolder = SPRING_LIBRARY_FOLDER;

spr::SpringInput DesignInput() {
  spr::SpringInput in{};
  in.AllowStress = 912;
  in.AllowStress2 = 684;
  in.ShearModulus = 78500;
  in.Density = 8000;
  in.ElasticModulus = 206000;
  in.MaterialName.assign("Проволока Б-2");
  in.OtherMaterialName.assign("Другой материал");
  in.CalcKindCopy = spr::kCalcDesign;
  in.SpringClass = 1;
  in.SpringGrade = 1;
  in.Endurance = 300000;
  in.FigurePosition = 2;
  in.Clearance = 0.05;
  in.OuterDiameter = 20;
  in.WorkAngle = 90;
  in.TorqueM1 = 200;
  in.TorqueM2 = 500;
  in.KindCode = spr::kTorsionKindCode;
  return in;
}

// The calculation alone over every diameter of the table.
void BM_DesignOverTheTable(benchmark::State& state) {
  const std::vector<double> diameters = spr::ReadAllStandardDiameters(kFolder).value_or(std::vector<double>{});
  if (diameters.empty()) state.SkipWithError("spces000.DBF missing");
  const spr::SpringInput in = DesignInput();
  for (auto _ : state) {
    auto out = spr::engine::Design(in, diameters, 20);
    benchmark::DoNotOptimize(out);
  }
  state.counters["diameters"] = static_cast<double>(diameters.size());
}
BENCHMARK(BM_DesignOverTheTable)->Unit(benchmark::kMicrosecond);

// What the entry does in process: read the table (kept while the file is unchanged), design, fill the 20
// records.
void BM_DesignWithTableRead(benchmark::State& state) {
  const spr::SpringInput in = DesignInput();
  std::vector<spr::SpringResult> variants(20);
  for (auto _ : state) {
    const auto diameters = spr::ReadAllStandardDiameters(kFolder);
    auto out = spr::engine::Design(in, diameters.value_or(std::vector<double>{}), 20);
    for (std::size_t i = 0; i < variants.size(); ++i)
      variants[i] = i < out.springs.size() ? spr::engine::MakeResult(out.springs[i], in, spr::kCalcDesign, 0, 0)
                                           : spr::SpringResult{};
    benchmark::DoNotOptimize(variants.data());
  }
}
BENCHMARK(BM_DesignWithTableRead)->Unit(benchmark::kMicrosecond);

// A verification that fails: code 8 searches the smallest number of turns that cures the spring (here 25.5
// of the 2..300 tried from below), code 7 gives up after one evaluation at the turn limit.
void BM_VerifyTurnsSearch(benchmark::State& state) {
  spr::SpringInput in = DesignInput();
  in.CalcKindCopy = spr::kCalcVerify;
  in.SpringGrade = 2;
  in.Endurance = 0;
  in.FigurePosition = 3;
  in.OuterDiameter = 22;
  in.WireDiameter = 2;
  in.WorkTurns = 7;
  in.WorkAngle = 200;
  if (state.range(0) == 7) in.TorqueM1 = 700;  // overstressed by M1 alone
  for (auto _ : state) {
    const auto out = spr::engine::Verify(in);
    benchmark::DoNotOptimize(out);
  }
  const auto out = spr::engine::Verify(in);
  state.counters["code"] = out.code;
  state.counters["turns_needed"] = out.spring.turnsNeeded;
}
BENCHMARK(BM_VerifyTurnsSearch)->Arg(8)->Arg(7)->Unit(benchmark::kMicrosecond);

// The verification of one spring that carries its loads (code 0): the input checks, the material found once,
// the figures of the spring and its checks.
void BM_VerifyOneSpring(benchmark::State& state) {
  spr::SpringInput in = DesignInput();
  in.CalcKindCopy = spr::kCalcVerify;
  in.SpringGrade = static_cast<std::int32_t>(state.range(0));
  in.OuterDiameter = 22;
  in.WireDiameter = 2;
  in.WorkTurns = 12;
  in.WorkAngle = 60;
  for (auto _ : state) {
    const auto out = spr::engine::Verify(in);
    benchmark::DoNotOptimize(out);
  }
  state.counters["code"] = spr::engine::Verify(in).code;
}
BENCHMARK(BM_VerifyOneSpring)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// The inner verification: the spring of the verification above evaluated for its number of turns, with the
// material, its strength at the wire and its fatigue row found once for the chain (target under 20 ns).
void BM_InnerVerification(benchmark::State& state) {
  spr::SpringInput in = DesignInput();
  in.CalcKindCopy = spr::kCalcVerify;
  in.SpringGrade = static_cast<std::int32_t>(state.range(0));
  in.OuterDiameter = 22;
  in.WireDiameter = 2;
  in.WorkAngle = 60;
  const spr::engine::VerificationChain chain(in);
  double turns = 12;
  for (auto _ : state) {
    benchmark::DoNotOptimize(turns);
    benchmark::DoNotOptimize(chain.Carries(turns));
  }
  state.counters["carries"] = chain.Carries(12) ? 1 : 0;
}
BENCHMARK(BM_InnerVerification)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// The same step with every figure of the spring made (what the verification returns once).
void BM_InnerVerificationFigures(benchmark::State& state) {
  spr::SpringInput in = DesignInput();
  in.CalcKindCopy = spr::kCalcVerify;
  in.OuterDiameter = 22;
  in.WireDiameter = 2;
  in.WorkAngle = 60;
  const spr::engine::VerificationChain chain(in);
  double turns = 12;
  for (auto _ : state) {
    benchmark::DoNotOptimize(turns);
    const spr::engine::SpringFigures f = chain.Figures(turns);
    benchmark::DoNotOptimize(f.Carries());
  }
}
BENCHMARK(BM_InnerVerificationFigures)->Unit(benchmark::kNanosecond);

// The entry "ECCRSPROJEKT" itself in an engine that stays loaded: its diameter table (kept from the call
// before while the file is unchanged), the design and the 20 records (target under 8 us).
void BM_ProjektEntry(benchmark::State& state) {
  const std::string path = kFolder + spr::engine_abi::kEngineFile;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    state.SkipWithError("spr_crs.so cannot be loaded");
    return;
  }
  auto projekt = reinterpret_cast<spr::engine_abi::ProjektFn>(dlsym(handle, spr::engine_abi::kProjekt));
  const spr::SpringInput in = DesignInput();
  static spr::SpringResult variants[21];
  std::uint8_t code = 0;
  for (auto _ : state) {
    code = projekt(sizeof(spr::SpringInput), in, variants, 20);
    benchmark::DoNotOptimize(code);
    benchmark::DoNotOptimize(variants);
  }
  state.counters["code"] = code;
  dlclose(handle);
}
BENCHMARK(BM_ProjektEntry)->Unit(benchmark::kMicrosecond);

// The caller's cycle for every calculation: dlopen by path, dlsym, call, dlclose.
void BM_LoadLookupCallUnload(benchmark::State& state) {
  const std::string path = kFolder + spr::engine_abi::kEngineFile;
  const spr::SpringInput in = DesignInput();
  static spr::SpringResult variants[21];
  for (auto _ : state) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      state.SkipWithError("spr_crs.so cannot be loaded");
      break;
    }
    auto projekt = reinterpret_cast<spr::engine_abi::ProjektFn>(dlsym(handle, spr::engine_abi::kProjekt));
    const std::uint8_t code = projekt(sizeof(spr::SpringInput), in, variants, 20);
    benchmark::DoNotOptimize(code);
    dlclose(handle);
  }
}
BENCHMARK(BM_LoadLookupCallUnload)->Unit(benchmark::kMicrosecond);

}  // namespace
