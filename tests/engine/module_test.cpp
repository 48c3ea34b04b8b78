// The built spr_crs.so as the library uses it: loaded by path, entries looked up by name, called, unloaded.
#include "data_file.h"
#include "diameter_base.h"
#include "engine_abi.h"
#include "engine_fixture.h"
#include "engine_version.h"
#include "spring_calc.h"

#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace spr {
namespace {

using spr::testing::AllDoublesFinite;
using spr::testing::DesignInput;
using spr::testing::VerifyInput;

const std::string kFolder = SPRING_LIBRARY_FOLDER;
const std::string kModule = kFolder + engine_abi::kEngineFile;

class Module {
 public:
  explicit Module(const std::string& path = kModule) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Module() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  template <typename Fn>
  Fn entry(const char* name) const {
    return handle_ == nullptr ? nullptr : reinterpret_cast<Fn>(dlsym(handle_, name));
  }
  bool loaded() const { return handle_ != nullptr; }

 private:
  void* handle_;
};

TEST(EngineModule, ExportsExactlyTheSixEntries) {
  std::FILE* pipe = popen(("nm -D --defined-only '" + kModule + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    text.erase(text.find_last_not_of("\r\n") + 1);
    names.insert(text.substr(text.rfind(' ') + 1));
  }
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(names, (std::set<std::string>{"ECCRSPROJEKT", "ECCRSVERIFY", "ECCRSUSER", "ECCRSPSAVETMP",
                                          "ECCRSPSAVEUSE", "ECCRSPSPRINGDATA"}));
}

TEST(EngineModule, DesignFillsTheVariantsFromElementZeroAndClearsTheRest) {
  Module module;
  ASSERT_TRUE(module.loaded()) << dlerror();
  const auto projekt = module.entry<engine_abi::ProjektFn>(engine_abi::kProjekt);
  ASSERT_NE(projekt, nullptr);
  SpringResult variants[21];
  std::memset(variants, 0xAB, sizeof variants);  // what a previous run may have left
  ASSERT_EQ(projekt(sizeof(SpringInput), DesignInput(), variants, 20), 0);
  int count = 0;
  while (count < 20 && variants[count].WireDiameter > 0.0001) ++count;
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) EXPECT_TRUE(AllDoublesFinite(variants[i])) << i;
  const SpringResult zero{};
  for (int i = count; i < 20; ++i) EXPECT_EQ(std::memcmp(&variants[i], &zero, sizeof zero), 0) << i;
  // The capacity is honoured: the slot of the user variant is not the engine's.
  unsigned char untouched[sizeof(SpringResult)];
  std::memset(untouched, 0xAB, sizeof untouched);
  EXPECT_EQ(std::memcmp(&variants[20], untouched, sizeof untouched), 0);
  // The same springs as the calculation in process over the shipped diameter table.
  EXPECT_EQ(variants[0].WireDiameter,
            engine::Design(DesignInput(), *ReadAllStandardDiameters(kFolder), 20).springs.front().d);
}

// A design the material's range alone makes impossible comes back with the range in element 0 and no spring.
TEST(EngineModule, DesignThatTheRangeExcludesNamesTheRange) {
  Module module;
  ASSERT_TRUE(module.loaded()) << dlerror();
  const auto projekt = module.entry<engine_abi::ProjektFn>(engine_abi::kProjekt);
  ASSERT_NE(projekt, nullptr);
  SpringInput in = DesignInput();
  in.MaterialName.assign("Проволока Б-1");
  in.SpringGrade = 1;
  in.OuterDiameter = 150;
  SpringResult variants[4];
  std::memset(variants, 0xAB, sizeof variants);
  ASSERT_EQ(projekt(sizeof(SpringInput), in, variants, 4), 1);
  double low = 0, high = 0;
  std::memcpy(&low, reinterpret_cast<const char*>(&variants[0]) + 232, sizeof low);
  std::memcpy(&high, reinterpret_cast<const char*>(&variants[0]) + 240, sizeof high);
  EXPECT_DOUBLE_EQ(low, 0.14);
  EXPECT_DOUBLE_EQ(high, 4.0);
  EXPECT_EQ(variants[0].WireDiameter, 0);
  const SpringResult zero{};
  for (int i = 1; i < 4; ++i) EXPECT_EQ(std::memcmp(&variants[i], &zero, sizeof zero), 0) << i;
}

TEST(EngineModule, BadRecordsGiveCodesNotGarbage) {
  Module module;
  ASSERT_TRUE(module.loaded());
  const auto projekt = module.entry<engine_abi::ProjektFn>(engine_abi::kProjekt);
  const auto verify = module.entry<engine_abi::VerifyFn>(engine_abi::kVerify);
  const auto user = module.entry<engine_abi::UserFn>(engine_abi::kUser);
  const auto saveTmp = module.entry<engine_abi::SaveTmpFn>(engine_abi::kSaveTmp);
  const auto saveUse = module.entry<engine_abi::SaveUseFn>(engine_abi::kSaveUse);
  ASSERT_TRUE(projekt && verify && user && saveTmp && saveUse);

  SpringResult variants[20];
  SpringResult result{};
  EXPECT_EQ(projekt(1479, DesignInput(), variants, 20), 2);
  EXPECT_EQ(verify(1104, VerifyInput(), &result), 2);
  EXPECT_EQ(user(1481, DesignInput(), 0, &result), 2);
  EXPECT_EQ(projekt(sizeof(SpringInput), DesignInput(), nullptr, 20), 2);

  SpringInput foreign = DesignInput();
  foreign.KindCode = 'e';
  EXPECT_EQ(projekt(sizeof(SpringInput), foreign, variants, 20), 3);
  foreign = VerifyInput();
  foreign.KindCode = 0;
  EXPECT_EQ(verify(sizeof(SpringInput), foreign, &result), 3);

  // A record of random bytes: some code, and never a value that is not a number.
  SpringInput noise;
  unsigned seed = 12345;
  for (int round = 0; round < 200; ++round) {
    auto* bytes = reinterpret_cast<unsigned char*>(&noise);
    for (std::size_t i = 0; i < sizeof noise; ++i) bytes[i] = static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 16);
    noise.KindCode = kTorsionKindCode;
    noise.CalcKindCopy = round % 2 == 0 ? kCalcDesign : kCalcVerify;
    projekt(sizeof(SpringInput), noise, variants, 20);
    for (const SpringResult& v : variants) ASSERT_TRUE(AllDoublesFinite(v));
    result = SpringResult{};
    verify(sizeof(SpringInput), noise, &result);
    ASSERT_TRUE(AllDoublesFinite(result));
    SpringResult current{};
    user(sizeof(SpringInput), noise, round % 3, &current);
    ASSERT_TRUE(AllDoublesFinite(current));
  }

  EXPECT_EQ(saveTmp(1103, SpringResult{}, kCalcDesign), 0);
  EXPECT_EQ(saveTmp(sizeof(SpringResult), SpringResult{}, kCalcDesign), 0) << "no spring in the record";
  EXPECT_EQ(saveUse(sizeof(SpringResult), SpringResult{}, kCalcDesign, nullptr), 0);
}

TEST(EngineModule, VerificationAndUserVariantThroughTheModule) {
  Module module;
  ASSERT_TRUE(module.loaded());
  const auto verify = module.entry<engine_abi::VerifyFn>(engine_abi::kVerify);
  const auto user = module.entry<engine_abi::UserFn>(engine_abi::kUser);
  SpringResult result{};
  SpringInput in = VerifyInput();
  in.OuterDiameter = 40;  // D > 11 d
  EXPECT_EQ(verify(sizeof(SpringInput), in, &result), 4);
  in = VerifyInput();  // class 1, wire of class 2: overstressed at M3
  EXPECT_EQ(verify(sizeof(SpringInput), in, &result), 8);
  EXPECT_GT(result.TwistAngle3, 0);
  EXPECT_EQ(result.Turns, 6);
  double turnsNeeded = 0;  // read by the shell for its advice
  std::memcpy(&turnsNeeded, reinterpret_cast<const char*>(&result) + 1056, sizeof turnsNeeded);
  EXPECT_GT(turnsNeeded, 6);
  EXPECT_EQ(4 * turnsNeeded, std::floor(4 * turnsNeeded)) << "quarter turns";
  in.TorqueM1 = 700;  // overstressed by M1 alone: no turns advice
  EXPECT_EQ(verify(sizeof(SpringInput), in, &result), 7);
  EXPECT_EQ(result.Turns, 0) << "the record holds no figures for code 7";

  SpringResult current{};
  current.Mass = 42;
  SpringInput variant = DesignInput();
  variant.WireDiameter = 0.5;  // too thin for D = 20
  variant.WorkTurns = 10;
  EXPECT_EQ(user(sizeof(SpringInput), variant, 0, &current), 1);
  EXPECT_EQ(current.Mass, 42) << "a failed variant leaves CurrentSpring alone";
  variant.WireDiameter = 2.2;
  variant.WorkTurns = 22;
  ASSERT_EQ(user(sizeof(SpringInput), variant, 0, &current), 0);
  EXPECT_EQ(current.WireDiameter, 2.2);
  EXPECT_EQ(current.Turns, 22);
}

TEST(EngineModule, SaveEntriesWriteTheDataFiles) {
  Module module;
  ASSERT_TRUE(module.loaded());
  const auto projekt = module.entry<engine_abi::ProjektFn>(engine_abi::kProjekt);
  const auto saveTmp = module.entry<engine_abi::SaveTmpFn>(engine_abi::kSaveTmp);
  const auto saveUse = module.entry<engine_abi::SaveUseFn>(engine_abi::kSaveUse);
  SpringResult variants[20];
  const SpringInput in = DesignInput();
  ASSERT_EQ(projekt(sizeof(SpringInput), in, variants, 20), 0);

  const std::string tmp = kFolder + "spr_crs.tmp";
  std::filesystem::remove(tmp);
  ASSERT_EQ(saveTmp(sizeof(SpringResult), variants[1], kCalcDesign), 1);
  EXPECT_EQ(ReadCalcKind(tmp), kCalcDesign);
  EXPECT_EQ(ReadKey(tmp, "d"), std::to_string(variants[1].WireDiameter).substr(0, 4) + "0");
  for (const auto& item : std::filesystem::directory_iterator(kFolder))
    EXPECT_EQ(item.path().filename().string().rfind("spr_crs.tmp.", 0), std::string::npos) << item.path();

  const std::string user = (std::filesystem::temp_directory_path() / ("engine-module-test-" + std::to_string(getpid()) + ".dat_crs")).string();
  ShortString name{};
  name.assign(user);
  std::filesystem::remove(user);
  EXPECT_EQ(saveUse(sizeof(SpringResult), variants[0], kCalcDesign, &name), 1);
  SpringInput back{};
  ASSERT_TRUE(fnNamPathR(user, DataFileMode::File, back));
  EXPECT_EQ(back.TorqueM1, in.TorqueM1);
  EXPECT_EQ(back.TorqueM2, in.TorqueM2);
  EXPECT_EQ(back.OuterDiameter, in.OuterDiameter);
  EXPECT_EQ(back.MaterialName.text(), "Проволока Б-2");
  std::filesystem::remove(user);
}

// The spring's text handed back is the exchange file's, byte for byte; a buffer too small for it gets its
// length and nothing else, a record of no spring nothing at all.
TEST(EngineModule, SpringDataIsTheExchangeFilesText) {
  Module module;
  ASSERT_TRUE(module.loaded());
  const auto projekt = module.entry<engine_abi::ProjektFn>(engine_abi::kProjekt);
  const auto saveTmp = module.entry<engine_abi::SaveTmpFn>(engine_abi::kSaveTmp);
  const auto springData = module.entry<engine_abi::SpringDataFn>(engine_abi::kSpringData);
  ASSERT_NE(springData, nullptr);
  SpringResult variants[20];
  ASSERT_EQ(projekt(sizeof(SpringInput), DesignInput(), variants, 20), 0);
  ASSERT_EQ(saveTmp(sizeof(SpringResult), variants[0], kCalcDesign), 1);
  std::ifstream file(kFolder + "spr_crs.tmp", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

  std::string buffer(4096, '#');
  const std::int32_t length = springData(sizeof(SpringResult), variants[0], kCalcDesign, buffer.data(), 4096);
  ASSERT_GT(length, 0);
  EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(length)), written);
  std::string small(16, '#');
  EXPECT_EQ(springData(sizeof(SpringResult), variants[0], kCalcDesign, small.data(), 16), length);
  EXPECT_EQ(small, std::string(16, '#'));
  EXPECT_EQ(springData(sizeof(SpringResult), SpringResult{}, kCalcDesign, buffer.data(), 4096), 0);
  EXPECT_EQ(springData(sizeof(SpringResult) - 1, variants[0], kCalcDesign, buffer.data(), 4096), 0);
}

// The engine reads its table and writes "spr_crs.tmp" in the folder it was loaded from, wherever that is.
TEST(EngineModule, WorksInItsOwnFolder) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("engine-own-folder-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(kModule, folder / engine_abi::kEngineFile);
  SpringResult variants[20];
  {
    Module module((folder / engine_abi::kEngineFile).string());
    ASSERT_TRUE(module.loaded());
    const auto projekt = module.entry<engine_abi::ProjektFn>(engine_abi::kProjekt);
    // No diameter table beside it: a broken installation, reported as such.
    EXPECT_EQ(projekt(sizeof(SpringInput), DesignInput(), variants, 20), 3);
    fs::copy_file(kFolder + kDiameterBaseFile, folder / kDiameterBaseFile);
    ASSERT_EQ(projekt(sizeof(SpringInput), DesignInput(), variants, 20), 0);
    const auto saveTmp = module.entry<engine_abi::SaveTmpFn>(engine_abi::kSaveTmp);
    ASSERT_EQ(saveTmp(sizeof(SpringResult), variants[0], kCalcDesign), 1);
    EXPECT_EQ(ReadCalcKind((folder / "spr_crs.tmp").string()), kCalcDesign);
  }
  fs::remove_all(folder);
}

TEST(EngineModule, VersionRecordIsReadWithoutLoading) {
  EngineVersion version;
  ASSERT_TRUE(ReadEngineVersion(kModule, version));
  EXPECT_EQ(version.text(), SPR_CRS_EXPECTED_VERSION);

  const std::string fake = (std::filesystem::temp_directory_path() / ("engine-version-test-" + std::to_string(getpid()) + ".bin")).string();
  {
    std::ofstream out(fake, std::ios::binary);
    out << "no record here";
    out.write(kEngineVersionMarker, sizeof kEngineVersionMarker);
    out << "\x01\x00\x02\x00\x03\x00\x04\x00" << "XXXX";  // marker with a wrong check word
  }
  EXPECT_FALSE(ReadEngineVersion(fake, version));
  EXPECT_FALSE(ReadEngineVersion(fake + ".missing", version));
  std::filesystem::remove(fake);
}

}  // namespace
}  // namespace spr
