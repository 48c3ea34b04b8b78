// A stand-in engine for the tests of the engine interface: the five entries of the engine's calling
// interface, returning codes taken from the input and echoing what reached them, so tests see every argument.
#include "cp1251.h"
#include "engine_abi.h"
#include "records.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#define TEST_ENGINE_EXPORT extern "C" __attribute__((visibility("default")))

using spr::SpringInput;
using spr::SpringResult;

#ifndef TEST_ENGINE_HOLLOW

namespace {

// Counts the calls since this module was loaded: stays 1 when the library unloads it after every call.
int callsSinceLoad = 0;

bool AllZero(const SpringResult& record) {
  const SpringResult zero{};
  return std::memcmp(&record, &zero, sizeof zero) == 0;
}

// The echo every entry leaves in its output record.
void Echo(SpringResult& out, std::int32_t size, double argument, const SpringInput& input) {
  const bool wasZero = AllZero(out);
  out.EngineValue0 = size;
  out.AllowStress = argument;
  out.Mass = ++callsSinceLoad;
  out.Length = wasZero ? 1 : 0;
  out.TorqueM1 = input.TorqueM1;
  out.SpringClass = input.KindCode;  // the last field of the record arrived too
  out.Turns = input.WorkTurns;
}

// The engine's text data file, far enough for the tests: the kind line, the echo, the end mark.
bool WriteDataFile(const std::string& name, std::int32_t size, const SpringResult& spring, std::int32_t kind) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "typCalc %d\r\nsize %d\r\nTurns %.3f\r\ncalls %d\r\n#\r\n", kind, size, spring.Turns,
               ++callsSinceLoad);
  return std::fclose(file) == 0;
}

std::string OwnFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string name = info.dli_fname;
  return name.substr(0, name.rfind('/') + 1);
}

}  // namespace

TEST_ENGINE_EXPORT std::uint8_t ECCRSPROJEKT(std::int32_t size, SpringInput input, SpringResult* variants,
                                             std::int32_t capacity) {
  Echo(variants[0], size, capacity, input);
  const int count = static_cast<int>(input.EngineValue64);
  for (int i = 1; i < count && i < capacity; ++i) variants[i].Turns = i + 1;
  return static_cast<std::uint8_t>(input.EngineValue0);
}

TEST_ENGINE_EXPORT std::uint8_t ECCRSVERIFY(std::int32_t size, SpringInput input, SpringResult* result) {
  Echo(*result, size, 0, input);
  return static_cast<std::uint8_t>(input.EngineValue0);
}

TEST_ENGINE_EXPORT std::uint8_t ECCRSUSER(std::int32_t size, SpringInput input, std::int32_t tabIndex,
                                          SpringResult* current) {
  Echo(*current, size, tabIndex, input);
  return static_cast<std::uint8_t>(input.EngineValue0);
}

TEST_ENGINE_EXPORT std::uint8_t ECCRSPSAVETMP(std::int32_t size, SpringResult spring, std::int32_t calcKind) {
  if (!WriteDataFile(OwnFolder() + "spr_crs.tmp", size, spring, calcKind)) return 0;
  return static_cast<std::uint8_t>(spring.EngineValue0);
}

TEST_ENGINE_EXPORT std::uint8_t ECCRSPSAVEUSE(std::int32_t size, SpringResult spring, std::int32_t calcKind,
                                              const spr::ShortString* fileName) {
  return WriteDataFile(spr::cp1251::toUtf8(fileName->bytes()), size, spring, calcKind) ? 1 : 0;
}

#else

// A library under the engine's name that exports none of its entries.
TEST_ENGINE_EXPORT int TestEngineHollow() { return 0; }

#endif
