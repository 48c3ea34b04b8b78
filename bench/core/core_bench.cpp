// Speed of the core's readers: a data file into Input (target under 50 us), a dictionary of 2000 entries
// (under 5 ms), one translation (under 2 us).
#include "cp1251.h"
#include "data_file.h"
#include "engine_interface.h"
#include "exchange_file.h"
#include "library_state.h"
#include "translation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// An engine-written file: the kind line, 40 entries and the extra line after entry 29 (42 lines).
std::string EngineFile() {
  std::string text = "typCalc 1001\r\n";
  for (int i = 1; i <= 40; ++i) {
    if (i == 37) text += "Mat_Spring 60С2А\r\n";
    else if (i == 38) text += "InpMat_Spring Другой материал\r\n";
    else text += "Value" + std::to_string(i) + "   " + std::to_string(i * 37.25) + "\r\n";
    if (i == 29) text += "Separator 0\r\n";
  }
  return spr::cp1251::fromUtf8(text);
}

void ReadEngineFile(benchmark::State& state) {
  const std::string path = WriteTemp("spring-bench.dat_crs", EngineFile());
  for (auto _ : state) benchmark::DoNotOptimize(spr::fnNamPathR(path, spr::DataFileMode::File));
  std::filesystem::remove(path);
}
BENCHMARK(ReadEngineFile)->Unit(benchmark::kMicrosecond);

void ReadShippedDefaults(benchmark::State& state) {
  const std::string folder = std::string(SPRING_SOURCE_DIR) + "install/";
  for (auto _ : state) benchmark::DoNotOptimize(spr::fnNamPathR(folder + spr::kDefaultsFile,
                                                                spr::DataFileMode::Defaults));
}
BENCHMARK(ReadShippedDefaults)->Unit(benchmark::kMicrosecond);

std::string DictionaryOf(int entries) {
  std::string text;
  for (int i = 0; i < entries; ++i)
    text += "\"Текст сообщения номер " + std::to_string(i) + "||вторая строка\"=\"Message text number " +
            std::to_string(i) + "||second line\"\r\n";
  return spr::cp1251::fromUtf8(text);
}

void LoadDictionary2000(benchmark::State& state) {
  const std::string path = WriteTemp("spring-bench.dic", DictionaryOf(2000));
  for (auto _ : state) spr::LoadDictionary(path);
  std::filesystem::remove(path);
  spr::UnloadDictionary();
}
BENCHMARK(LoadDictionary2000)->Unit(benchmark::kMillisecond);

void TranslateFound(benchmark::State& state) {
  spr::LoadDictionaryBytes(DictionaryOf(2000));
  const std::string text = "ТЕКСТ СООБЩЕНИЯ НОМЕР 1234\r\nвторая строка";
  for (auto _ : state) benchmark::DoNotOptimize(spr::Translate(text));
  spr::UnloadDictionary();
}
BENCHMARK(TranslateFound)->Unit(benchmark::kNanosecond);

void TranslateMissing(benchmark::State& state) {
  spr::LoadDictionaryBytes(DictionaryOf(2000));
  const std::string text = "Параметры по умолчанию не доступны.";
  for (auto _ : state) benchmark::DoNotOptimize(spr::Translate(text));
  spr::UnloadDictionary();
}
BENCHMARK(TranslateMissing)->Unit(benchmark::kNanosecond);



// The exchange with the real engine of the build's installation: load, call, unload, the file written and read
// back under its lock into memory (fnSaveTmp), and the lock and read-back alone (LoadExchangeFile).
bool DesignedSpring() {
  spr::ResetLibraryState();
  spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
  spr::SetTorsionKind();
  if (!spr::fnNamPathR(spr::LibraryFolder + spr::kDefaultsFile, spr::DataFileMode::Defaults)) return false;
  spr::Input.OuterDiameter = 20;
  spr::Input.TorqueM1 = 300;
  spr::Input.TorqueM2 = 900;
  spr::CalcKind = spr::Input.CalcKindCopy = spr::kCalcDesign;
  return spr::fnCalcProjekt() == 0;
}

void SaveExchangeUnderLock(benchmark::State& state) {
  if (!DesignedSpring()) {
    state.SkipWithError("no designed spring (is the installation built?)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(spr::fnSaveTmp(spr::DesignVariants[0], spr::kCalcDesign));
}
BENCHMARK(SaveExchangeUnderLock)->Unit(benchmark::kMicrosecond);

void ReadExchangeUnderLock(benchmark::State& state) {
  if (!DesignedSpring() || !spr::fnSaveTmp(spr::DesignVariants[0], spr::kCalcDesign)) {
    state.SkipWithError("no exchange file written");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(spr::LoadExchangeFile());
}
BENCHMARK(ReadExchangeUnderLock)->Unit(benchmark::kMicrosecond);

}  // namespace
