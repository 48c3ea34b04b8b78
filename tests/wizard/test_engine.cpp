// A stand-in calculation engine for the wizard tests whose answers the test sets through the environment:
//   SPR_TEST_CODE      result of ECCRSPROJEKT and ECCRSVERIFY (default 0)
//   SPR_TEST_VARIANTS  number of design variants returned with code 0 (default 3)
//   SPR_TEST_M3, SPR_TEST_TURNS, SPR_TEST_TWIST3  TorqueM3, Turns and TwistAngle3 of a verification
//   SPR_TEST_TURNS_NEEDED  the double at offset 1056 of a verification (default 0; "nan" gives NaN)
//   SPR_TEST_SAVETMP   "0" makes ECCRSPSAVETMP fail
//   SPR_TEST_WIRE_MAX, SPR_TEST_WIRE_MIN  a design's code other than 0 comes with this diameter range in
//                      element 0 (offsets 232, 240), as the engine gives it when the range excluded every wire
// The data files it writes have the engine's line layout: "typCalc", entries 1..29, one more line, 30..40.
#include <dlfcn.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cp1251.h"
#include "engine_abi.h"
#include "records.h"

#define ENGINE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

double EnvNumber(const char* name, double fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  // from_chars: the host process may run under a locale with a decimal comma.
  double number = 0;
  const char* first = value + (*value == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(first, value + std::strlen(value), number);
  return ec == std::errc() ? number : 0;
}

// The real engine writes its numbers with a point whatever the locale; so does this one.
std::string Fixed(double value, int decimals) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string OwnFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  return path.substr(0, path.rfind('/') + 1);
}

void WriteDataFile(const std::string& name, const spr::SpringResult& spring, std::int32_t kind) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return;
  std::fprintf(file, "typCalc %d\r\n", kind);
  for (int entry = 1; entry <= 40; ++entry) {
    double value = 0;
    std::string text;
    switch (entry) {
      case 2: value = spring.AllowStress; break;
      case 7: value = spring.Density; break;
      case 8: value = spring.ShearModulus; break;
      case 9: value = spring.ElasticModulus; break;
      case 11: value = spring.SpringClass; break;
      case 12: value = spring.SpringGrade; break;
      case 14: value = 0.1; break;
      case 16: value = spring.WireDiameter; break;
      case 17: value = spring.OuterDiameter; break;
      case 18: value = 90; break;
      case 24: value = spring.TorqueM1; break;
      case 25: value = spring.TorqueM2; break;
      case 31: value = spring.Turns; break;
      case 37: text = std::string(spring.MaterialName.bytes()); break;
      case 38: text = std::string(spring.OtherMaterialName.bytes()); break;
      case 40: value = 2; break;
      default: break;
    }
    if (entry >= 37 && entry <= 38)
      std::fprintf(file, "e%d %s\r\n", entry, text.c_str());
    else
      std::fprintf(file, "e%d %s\r\n", entry, Fixed(value, 6).c_str());
    if (entry == 29) std::fprintf(file, "skipped 0\r\n");
  }
  std::fprintf(file, "# #\r\n");
  std::fclose(file);
}

}  // namespace

ENGINE_EXPORT std::uint8_t ECCRSPROJEKT(std::int32_t size, spr::SpringInput input, spr::SpringResult* variants,
                                        std::int32_t capacity) {
  if (size != 1480) return 2;
  const auto code = static_cast<std::uint8_t>(EnvNumber("SPR_TEST_CODE", 0));
  if (code != 0) {
    const double low = EnvNumber("SPR_TEST_WIRE_MIN", 0), high = EnvNumber("SPR_TEST_WIRE_MAX", 0);
    std::memset(&variants[0], 0, sizeof variants[0]);
    std::memcpy(reinterpret_cast<char*>(&variants[0]) + 232, &low, sizeof low);
    std::memcpy(reinterpret_cast<char*>(&variants[0]) + 240, &high, sizeof high);
    return code;
  }
  const int count = static_cast<int>(EnvNumber("SPR_TEST_VARIANTS", 3));
  for (int i = 0; i < count && i < capacity; ++i) {
    spr::SpringResult& v = variants[i];
    std::memset(&v, 0, sizeof v);
    v.SpringClass = input.SpringClass;
    v.SpringGrade = input.SpringGrade;
    v.Density = input.Density;
    v.ShearModulus = input.ShearModulus;
    v.OuterDiameter = input.OuterDiameter;
    v.WireDiameter = 1.0 + 0.2 * i;
    v.Turns = 5 + i;
    v.TorqueM1 = input.TorqueM1;
    v.TorqueM2 = input.TorqueM2;
    v.TorqueM3 = input.TorqueM2 * 1.2;
    v.TwistAngle2 = input.WorkAngle;
    v.TwistAngle3 = input.WorkAngle * 1.2;
    v.AssemblyLength = 10 + i;
    v.MaterialName = input.MaterialName;
  }
  return 0;
}

ENGINE_EXPORT std::uint8_t ECCRSVERIFY(std::int32_t size, spr::SpringInput input, spr::SpringResult* result) {
  if (size != 1480) return 2;
  spr::SpringResult& r = *result;
  r.OuterDiameter = input.OuterDiameter;
  r.WireDiameter = input.WireDiameter;
  r.SpringClass = input.SpringClass;
  r.SpringGrade = input.SpringGrade;
  r.TorqueM1 = input.TorqueM1;
  r.TorqueM3 = EnvNumber("SPR_TEST_M3", 1234.5678);
  r.Turns = EnvNumber("SPR_TEST_TURNS", input.WorkTurns);
  r.TwistAngle3 = EnvNumber("SPR_TEST_TWIST3", 200);
  // The working turns that would carry the loads, where the engine keeps them for its code 8.
  const double needed = EnvNumber("SPR_TEST_TURNS_NEEDED", 0);
  std::memcpy(r.Engine1056, &needed, sizeof needed);
  r.MaterialName = input.MaterialName;
  return static_cast<std::uint8_t>(EnvNumber("SPR_TEST_CODE", 0));
}

ENGINE_EXPORT std::uint8_t ECCRSUSER(std::int32_t, spr::SpringInput, std::int32_t, spr::SpringResult*) { return 1; }

ENGINE_EXPORT std::uint8_t ECCRSPSAVETMP(std::int32_t size, spr::SpringResult spring, std::int32_t calcKind) {
  if (size != 1104) return 0;
  const char* fail = std::getenv("SPR_TEST_SAVETMP");
  if (fail && std::string(fail) == "0") return 0;
  WriteDataFile(OwnFolder() + "spr_crs.tmp", spring, calcKind);
  return 1;
}

ENGINE_EXPORT std::uint8_t ECCRSPSAVEUSE(std::int32_t size, spr::SpringResult spring, std::int32_t calcKind,
                                         const spr::ShortString* fileName) {
  if (size != 1104 || !fileName) return 0;
  WriteDataFile(std::string(fileName->bytes()), spring, calcKind);
  return 1;
}
