// The calls into the engine library, against the stand-in engine built with the tests.
#include "data_file.h"
#include "engine_interface.h"
#include "exchange_file.h"
#include "library_state.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace spr {
namespace {

bool AllZero(const SpringResult& record) {
  const SpringResult zero{};
  return std::memcmp(&record, &zero, sizeof zero) == 0;
}

SpringResult Filled(unsigned char byte) {
  SpringResult record;
  std::memset(&record, byte, sizeof record);
  return record;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibraryState();
    LibraryFolder = TEST_ENGINE_FOLDER;
    SetTorsionKind();
    Input.TorqueM1 = 240;
    Input.WorkTurns = 6.5;
    std::filesystem::remove(LibraryFolder + kExchangeFile);
  }
  void TearDown() override { ResetLibraryState(); }
};

TEST_F(EngineTest, DesignCallHandsOverInputAndClearsFirstVariant) {
  Input.EngineValue0 = 7;   // the stand-in returns this code
  Input.EngineValue64 = 3;  // and fills this many variants
  VerifyResult = Filled(0x11);
  DesignVariants[0] = Filled(0x22);
  ASSERT_EQ(fnCalcProjekt(), 7);
  EXPECT_TRUE(AllZero(VerifyResult));
  const SpringResult& first = DesignVariants[0];
  EXPECT_EQ(first.Length, 1);  // cleared before the call
  EXPECT_EQ(first.EngineValue0, 1480);
  EXPECT_EQ(first.AllowStress, 20);  // capacity
  EXPECT_EQ(first.TorqueM1, 240);
  EXPECT_EQ(first.SpringClass, kTorsionKindCode);
  EXPECT_EQ(DesignVariants[2].Turns, 3);
  // The engine is loaded anew for every call: its own state starts over.
  EXPECT_EQ(first.Mass, 1);
  Input.EngineValue0 = 0;
  ASSERT_EQ(fnCalcProjekt(), 0);
  EXPECT_EQ(DesignVariants[0].Mass, 1);
}

TEST_F(EngineTest, VerificationResultBecomesTheCurrentSpring) {
  Input.EngineValue0 = 4;
  VerifyResult = Filled(0x33);
  ASSERT_EQ(fnCalcVerify(), 4);
  EXPECT_EQ(VerifyResult.Length, 1);  // cleared before the call
  EXPECT_EQ(VerifyResult.Turns, 6.5);
  EXPECT_EQ(std::memcmp(&CurrentSpring, &VerifyResult, sizeof CurrentSpring), 0);
}

TEST_F(EngineTest, UserVariantGoesToTheCurrentSpringAsItStands) {
  CurrentSpring = Filled(0x44);
  ASSERT_EQ(fnCalcUser(2), 0);
  EXPECT_EQ(CurrentSpring.Length, 0);  // not cleared
  EXPECT_EQ(CurrentSpring.AllowStress, 2);  // the tab index
  EXPECT_EQ(CurrentSpring.EngineValue0, 1480);
}

TEST_F(EngineTest, EngineWritesTheExchangeFileAndUserFiles) {
  SpringResult spring{};
  spring.Turns = 7.25;
  spring.EngineValue0 = 1;  // the stand-in answers this
  ASSERT_TRUE(fnSaveTmp(spring, kCalcVerify));
  const std::string tmp = LibraryFolder + kExchangeFile;
  EXPECT_EQ(ReadCalcKind(tmp), kCalcVerify);
  EXPECT_EQ(ReadKey(tmp, "size"), "1104");
  EXPECT_EQ(ReadKey(tmp, "Turns"), "7.250");
  spring.EngineValue0 = 0;
  EXPECT_FALSE(fnSaveTmp(spring, kCalcVerify));

  CurrentSpring = spring;
  CalcKind = kCalcDesign;
  std::filesystem::remove(tmp);
  prSaveData();
  EXPECT_EQ(ReadCalcKind(tmp), kCalcDesign);

  const testing::TempFolder folder;
  const std::string user = folder.path() + "Пружина №1.dat_crs";  // № is a Windows-1251 character
  EXPECT_TRUE(fnSaveUse(spring, kCalcVerify, user));
  EXPECT_EQ(ReadKey(user, "Turns"), "7.250");
}

// The report and the edit path answer from the copy of the exchange file this run had written: another run
// that rewrites the file afterwards changes nothing here, a failed write leaves no spring of an earlier
// call, and temporaries that killed runs left beside the file are cleared.
TEST_F(EngineTest, TheExchangeIsKeptAsThisRunHadItWritten) {
  const std::string tmp = LibraryFolder + kExchangeFile;
  auto put = [](const std::string& path, const char* text) { std::ofstream(path, std::ios::binary) << text; };
  const std::string left = tmp + ".4242-Ab3xYz", older = tmp + ".Ab3xYz";  // temporaries of killed runs
  const std::string other = tmp + ".keep";  // not one of the engine's temporaries
  put(left, "typCalc 1001\r\n");
  put(older, "typCalc 1001\r\n");
  put(other, "mine");
  SpringResult spring{};
  spring.Turns = 7.25;
  spring.EngineValue0 = 1;
  ASSERT_TRUE(fnSaveTmp(spring, kCalcVerify));
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_FALSE(std::filesystem::exists(older));
  EXPECT_TRUE(std::filesystem::exists(other));
  std::filesystem::remove(other);

  put(tmp, "typCalc 1001\r\nTurns 1.000\r\n# #\r\n");  // another run's spring
  EXPECT_EQ(CalcKindOfBytes(ExchangeBytes()), kCalcVerify);
  EXPECT_NE(ExchangeBytes().find("Turns 7.250"), std::string::npos) << ExchangeBytes();

  spring.EngineValue0 = 0;  // the stand-in refuses
  EXPECT_FALSE(fnSaveTmp(spring, kCalcVerify));
  EXPECT_TRUE(ExchangeBytes().empty());

  // The edit path's file goes the same way.
  CurrentSpring = spring;
  CalcKind = kCalcDesign;
  EXPECT_TRUE(prSaveData());
  EXPECT_EQ(CalcKindOfBytes(ExchangeBytes()), kCalcDesign);

  // A FIFO under the name is no exchange file: refused at once instead of waiting for a writer.
  std::filesystem::remove(tmp);
  ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_FALSE(LoadExchangeFile());
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
  EXPECT_TRUE(ExchangeBytes().empty());
  std::filesystem::remove(tmp);
}

// While another run holds the exchange lock (between its engine call and its read-back) this run waits, and
// then writes and reads its own spring.
TEST_F(EngineTest, TheExchangeWaitsForTheRunHoldingItsLock) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    const ExchangeLock lock(LibraryFolder);
    const char held = lock.held() ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::usleep(300000);
    ::_exit(0);
  }
  ASSERT_GT(other, 0);
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  SpringResult spring{};
  spring.Turns = 3.5;
  spring.EngineValue0 = 1;
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_TRUE(fnSaveTmp(spring, kCalcDesign));
  EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(200));
  EXPECT_NE(ExchangeBytes().find("Turns 3.500"), std::string::npos) << ExchangeBytes();
  ::waitpid(other, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(EngineTest, FileNamesThatNoShortStringHoldsAreNotWritten) {
  const testing::TempFolder folder;
  struct Case {
    const char* name;
    std::string file;
    bool written;
  };
  const std::string base = folder.path() + "s";
  const std::size_t fill = 255 - base.size() - 8;
  const Case cases[] = {
      {"255 characters", base + std::string(fill, 'x') + ".dat_crs", true},
      {"256 characters", base + std::string(fill + 1, 'x') + ".dat_crs", false},
      {"a character Windows-1251 lacks", folder.path() + "弹簧.dat_crs", false},
      {"not UTF-8", folder.path() + "\xff.dat_crs", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fnSaveUse(CurrentSpring, kCalcDesign, c.file), c.written) << c.name;
    EXPECT_EQ(std::filesystem::exists(c.file), c.written) << c.name;
  }
}

TEST_F(EngineTest, CallsThatCannotBeMade) {
  struct Case {
    const char* name;
    std::string folder;
    char kind;
    std::uint8_t code;
  };
  const Case cases[] = {
      {"no engine in the folder", std::string(TEST_ENGINE_FOLDER) + "nowhere/", kTorsionKind, kEngineNotLoaded},
      {"engine without the entries", TEST_HOLLOW_ENGINE_FOLDER, kTorsionKind, kEntryNotFound},
      {"no spring kind", TEST_ENGINE_FOLDER, 0, kKindNotTorsion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryFolder = c.folder;
    SpringKind = c.kind;
    Input.EngineValue0 = 0;  // what the engine would answer: success
    VerifyResult = Filled(0x11);
    DesignVariants[0] = Filled(0x22);
    CurrentSpring = Filled(0x44);
    EXPECT_EQ(fnCalcProjekt(), c.code);
    EXPECT_EQ(DesignVariants[0].Turns, Filled(0x22).Turns);  // cleared only once the entry is found
    EXPECT_EQ(AllZero(VerifyResult), c.kind == kTorsionKind);
    EXPECT_EQ(fnCalcVerify(), c.code);
    EXPECT_EQ(fnCalcUser(0), c.code);
    EXPECT_EQ(CurrentSpring.Turns, Filled(0x44).Turns);  // no call: the current spring stays
    EXPECT_FALSE(fnSaveTmp(CurrentSpring, kCalcDesign));
    EXPECT_FALSE(fnSaveUse(CurrentSpring, kCalcDesign, std::string(TEST_ENGINE_FOLDER) + kExchangeFile));
    EXPECT_FALSE(std::filesystem::exists(std::string(TEST_ENGINE_FOLDER) + kExchangeFile));
    EXPECT_FALSE(EngineFailureText(c.code).empty());
  }
  for (std::uint8_t code = 0; code < 10; ++code) EXPECT_EQ(EngineFailureText(code), "");
  EXPECT_EQ(EngineFailureText(kEngineNotLoaded),
            "Внимание!\r\nМодуль расчета spr_crs.so не доступен.\r\nОбратитесь к разработчикам.");
}

}  // namespace
}  // namespace spr
