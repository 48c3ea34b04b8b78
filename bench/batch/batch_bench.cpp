// A product line in one batch: 500 detail sheets as PDF and as DXF and 100 STEP models of different springs
// (the example design with its torques changed) through "tvhost --spring-list", with one worker and with one
// per processor; the figure is springs per second (goal: 150 detail sheets a second on one core, and
// at least 0.7 x the workers with all of them). After each run a sample of the files is compared with what
// the single command makes of the same line, the moments of making (PDF creation date, STEP time stamp)
// aside; a difference ends the benchmark with an error. Beside them the case of 40 detail sheets: 40 single
// commands against one list with one worker and with four.
#include "text_functions.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kHost = SPRING_HOST_FOLDER "tvhost";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the host with `arguments`, its output thrown away; the exit code, or -1.
int RunHost(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(kHost.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, kHost.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// The bytes that differ between two runs of the same line: a PDF's creation date, a STEP file's time stamp.
std::string WithoutTimes(std::string bytes) {
  for (std::size_t at = 0; (at = bytes.find("/CreationDate (D:", at)) != std::string::npos; at += 17)
    bytes.replace(at + 17, std::min<std::size_t>(14, bytes.size() - at - 17), 14, '0');
  if (const std::size_t at = bytes.find("FILE_NAME("); at != std::string::npos)
    if (const std::size_t time = bytes.find("','", at); time != std::string::npos && time + 22 <= bytes.size())
      bytes.replace(time + 3, 19, 19, '0');
  return bytes;
}

// The springs: the example design with its torques changed, so that every drawing is a different one.
class ProductLine {
 public:
  static ProductLine& Get() {
    static ProductLine line;
    return line;
  }
  const fs::path& folder() const { return folder_; }
  fs::path Input(int i) const { return folder_ / ("spring" + spr::IntText(i, 0) + ".dat_crs"); }
  bool ok() const { return ok_; }

 private:
  ProductLine() {
    folder_ = fs::temp_directory_path() / ("spring_batch_bench_" + spr::IntText(::getpid(), 0));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::string example = ReadAll(SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs");
    ok_ = example.find("\nTorqueM1 300\r") != std::string::npos && example.find("\nTorqueM2 900\r") != std::string::npos;
    for (int i = 0; ok_ && i < 500; ++i) {
      std::string text = example;
      text.replace(text.find("\nTorqueM1 300\r"), 14, "\nTorqueM1 " + spr::IntText(150 + (i % 25) * 8, 0) + "\r");
      text.replace(text.find("\nTorqueM2 900\r"), 14, "\nTorqueM2 " + spr::IntText(700 + (i / 25) * 20, 0) + "\r");
      std::ofstream(Input(i), std::ios::binary) << text;
    }
  }
  ~ProductLine() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  fs::path folder_;
  bool ok_ = false;
};

struct Kind {
  const char* name;       // the list's KIND
  const char* suffix;
  std::vector<std::string> options;
};

// Builds `count` springs of `kind` with `jobs` workers per iteration; compares every `sample`-th file.
void RunList(benchmark::State& state, const Kind& kind, int count, int sample) {
  ProductLine& line = ProductLine::Get();
  if (!line.ok()) {
    state.SkipWithError("the example input was not found as expected");
    return;
  }
  const int jobs = state.range(0) == 0 ? Processors() : static_cast<int>(state.range(0));
  const fs::path out = line.folder() / (std::string(kind.name) + "_" + kind.suffix + "_" + spr::IntText(jobs, 0));
  fs::create_directories(out);
  auto listed = [&](int i) { return out / ("list" + spr::IntText(i, 0) + "." + kind.suffix); };
  const fs::path list = out / "list.txt";
  {
    std::ofstream text(list);
    for (int i = 0; i < count; ++i) {
      text << '"' << line.Input(i).string() << "\" " << kind.name << " \"" << listed(i).string() << '"';
      for (const std::string& o : kind.options) text << ' ' << o;
      text << '\n';
    }
  }
  for (auto _ : state) {
    const int code = RunHost({"--spring-list", list.string(), "--jobs", spr::IntText(jobs, 0)});
    if (code != 0) {
      state.SkipWithError("the list run failed");
      return;
    }
  }
  state.counters["jobs"] = jobs;
  state.counters["springs_per_s"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
  int compared = 0;
  for (int i = 0; i < count; i += sample) {
    const fs::path single = out / ("single" + spr::IntText(i, 0) + "." + kind.suffix);
    std::vector<std::string> arguments{"--spring", line.Input(i).string(), std::string("--") + kind.name, single.string()};
    arguments.insert(arguments.end(), kind.options.begin(), kind.options.end());
    if (RunHost(arguments) != 0 || WithoutTimes(ReadAll(single)) != WithoutTimes(ReadAll(listed(i)))) {
      state.SkipWithError(("line " + spr::IntText(i + 1, 0) + " differs from the single command's file").c_str());
      return;
    }
    ++compared;
  }
  state.counters["compared"] = compared;
}

const Kind kDetailPdf{"detail", "pdf", {}};
const Kind kDetailDxf{"detail", "dxf", {}};
const Kind kModelStep{"model", "step", {"--hook-left", "1", "--hook-right", "1"}};

// Arg 0: one worker per processor; 4 workers as well for the sheets, a count a shared machine can give.
void BM_DetailSheetsPdf(benchmark::State& state) { RunList(state, kDetailPdf, 500, 50); }
BENCHMARK(BM_DetailSheetsPdf)->Arg(1)->Arg(4)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DetailSheetsDxf(benchmark::State& state) { RunList(state, kDetailDxf, 500, 50); }
BENCHMARK(BM_DetailSheetsDxf)->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ModelsStep(benchmark::State& state) { RunList(state, kModelStep, 100, 20); }
BENCHMARK(BM_ModelsStep)->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// 40 detail sheets, one single command each (goal: the list with one worker at most a quarter of this).
void BM_FortySingleCommands(benchmark::State& state) {
  ProductLine& line = ProductLine::Get();
  const fs::path out = line.folder() / "forty_single";
  fs::create_directories(out);
  for (auto _ : state)
    for (int i = 0; i < 40; ++i)
      if (RunHost({"--spring", line.Input(i).string(), "--detail", (out / (spr::IntText(i, 0) + ".pdf")).string()}) != 0) {
        state.SkipWithError("a single command failed");
        return;
      }
}
BENCHMARK(BM_FortySingleCommands)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same 40 sheets as one list with 1 and with 4 workers (goal for 4: at most 0.45 of one worker's time).
void BM_FortyInAList(benchmark::State& state) { RunList(state, kDetailPdf, 40, 10); }
BENCHMARK(BM_FortyInAList)->Arg(1)->Arg(4)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
