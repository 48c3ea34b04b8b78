// Short strings at the record boundary and the lifetime of the library-wide records.
#include "library_state.h"
#include "records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace spr {
namespace {

TEST(ShortString, KeepsCyrillicAsWindows1251) {
  ShortString s{};
  s.assign("60С2А");
  ASSERT_EQ(s.length, 5);
  EXPECT_EQ(static_cast<unsigned char>(s.chars[2]), 0xD1);  // С
  EXPECT_EQ(s.text(), "60С2А");
}

TEST(ShortString, CutsToTwoHundredFiftyFiveCharacters) {
  ShortString s{};
  s.assign(std::string(255, 'x'));
  EXPECT_EQ(s.length, 255);
  std::string cyr;
  for (int i = 0; i < 300; ++i) cyr += "ж";  // two UTF-8 bytes, one character
  s.assign(cyr);
  EXPECT_EQ(s.length, 255);
  EXPECT_EQ(s.text().size(), 510u);
}

TEST(LibraryState, ClearInputKeepsTheSpringOfThePreviousRun) {
  ResetLibraryState();
  CurrentSpring.Turns = 6.5;
  Input.TorqueM2 = 800;
  ClearInput();
  const SpringInput zero{};
  EXPECT_EQ(std::memcmp(&Input, &zero, sizeof zero), 0);
  EXPECT_EQ(CurrentSpring.Turns, 6.5);
  SetTorsionKind();
  EXPECT_EQ(Input.KindCode, 105);
  EXPECT_EQ(SpringKind, 'i');
}

}  // namespace
}  // namespace spr
