// The dictionary: how its lines are read and split, and how texts are found in it.
#include "cp1251.h"
#include "temp_folder.h"
#include "translation.h"

#include <gtest/gtest.h>

#include <string>

namespace spr {
namespace {

// Lines in UTF-8, written as the Windows-1251 file the library ships.
std::string Dictionary(std::initializer_list<const char*> lines, const char* end = "\r\n") {
  std::string text;
  for (const char* line : lines) text += std::string(line) + end;
  return cp1251::fromUtf8(text);
}

class TranslationTest : public ::testing::Test {
 protected:
  void TearDown() override { UnloadDictionary(); }
  void Load(const std::string& bytes) { LoadDictionary(folder.write(kDictionaryFile, bytes)); }
  testing::TempFolder folder;
};

struct Case {
  const char* name;
  const char* text;
  const char* expected;
};

TEST_F(TranslationTest, FindsTextsAsTheFormatAndTheReaderExpect) {
  Load(Dictionary({
      R"("Далее"="Next")",
      R"("ЁЖИК"="hedgehog")",
      R"("Первая строка||Вторая"="Line one||Line two")",
      R"("Дубль"="first")",
      R"("дубль"="second")",
      R"("Tab"="a"="b")",
      R"(a line without the separator)",
      R"("Empty target"="")",
      R"("""="quoted")",
  }));
  ASSERT_TRUE(DictionaryLoaded());
  const Case cases[] = {
      {"exact", "Далее", "Next"},
      {"capitals", "ДАЛЕЕ", "Next"},
      {"mixed case", "дАлЕе", "Next"},
      {"Ё folds to ё", "ёжик", "hedgehog"},
      {"line break looked up as ||, || shown as a line break", "Первая строка\r\nВторая",
       "Line one\r\nLine two"},
      {"first entry wins", "ДУБЛЬ", "first"},
      {"target runs from the first separator", "tab", "a\"=\"b"},
      {"empty target", "Empty target", ""},
      {"a quote as the source", "\"", "quoted"},
      {"unknown text stays, line breaks too", "Нет\r\nв словаре", "Нет\r\nв словаре"},
      {"an empty text is never a source, whatever malformed lines hold", "", ""},
      {"no partial match", "Далее!", "Далее!"},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.text), c.expected) << c.name;
}

// Characters Windows-1251 lacks (the sheet's σ₃ ≤ [σ]) stand in the file as numeric character references.
TEST_F(TranslationTest, CharacterReferencesStandForCharactersWithoutACode) {
  Load(Dictionary({
      R"("Напряжение &#963;&#8323;"="Stress &#x3C3;&#X2083;")",
      R"("Угол &#945;"="Angle alpha")",
      R"("Broken"="&#; &#x; &#0; &#xD800; &#1114112; &#65 &amp; &#963;")",
  }));
  const Case cases[] = {
      {"decimal in the source, hexadecimal in the target", "Напряжение σ₃", "Stress σ₃"},
      {"the text with the reference itself is not the source", "Угол &#945;", "Угол &#945;"},
      {"a reference in the source matches the character", "угол α", "Angle alpha"},
      {"references naming no character stay as written", "broken", "&#; &#x; &#0; &#xD800; &#1114112; &#65 &amp; σ"},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.text), c.expected) << c.name;
}

TEST_F(TranslationTest, LineFeedsAloneDoNotEndLines) {
  Load(Dictionary({R"("a"="b")", R"("c"="d")"}, "\n"));
  // One line: the source is "a", the target everything up to the last quote.
  EXPECT_EQ(Translate("a"), R"(b""c"="d)");
  EXPECT_EQ(Translate("c"), "c");
  // Line feeds inside a line are dropped; a last line needs no end.
  Load(cp1251::fromUtf8("\"Да\n\nлее\"=\"Ne\nxt\"\r\"Назад\"=\"Back\""));
  EXPECT_EQ(Translate("Далее"), "Next");
  EXPECT_EQ(Translate("Назад"), "Back");
}

TEST_F(TranslationTest, WithoutADictionaryTextsStayAsWritten) {
  Load(Dictionary({R"("Далее"="Next")"}));
  LoadDictionary(folder.path() + "missing.dic");  // a new load replaces the old dictionary even when it fails
  EXPECT_FALSE(DictionaryLoaded());
  EXPECT_EQ(Translate("Далее"), "Далее");
  EXPECT_EQ(Translate("a||b"), "a\r\nb");  // "||" of a library text is a line break all the same
  LoadDictionary(folder.path());           // a folder is no dictionary
  EXPECT_FALSE(DictionaryLoaded());
}

// A library that builds many springs loads the same file for each: a file changed in between (the same
// size, the same second) is read again, and entries set from memory are never taken for the file's.
TEST_F(TranslationTest, ALoadAfterAChangeReadsTheFileAgain) {
  Load(Dictionary({R"("Далее"="Next")"}));
  Load(Dictionary({R"("Далее"="Nekt")"}));
  EXPECT_EQ(Translate("Далее"), "Nekt");
  Load(Dictionary({R"("Далее"="Nekt")"}));
  EXPECT_EQ(Translate("Далее"), "Nekt");
  LoadDictionaryBytes(Dictionary({R"("Далее"="Other")"}));
  Load(Dictionary({R"("Далее"="Nekt")"}));
  EXPECT_EQ(Translate("Далее"), "Nekt");
  UnloadDictionary();
  Load(Dictionary({R"("Далее"="Nekt")"}));
  EXPECT_TRUE(DictionaryLoaded());
  EXPECT_EQ(Translate("Далее"), "Nekt");
}

TEST_F(TranslationTest, SurvivesBrokenFiles) {
  // Lines of one or two characters, a megabyte line, undefined code 0x98, NUL bytes.
  std::string bytes = "\"\r\"=\r\"\"\r\"=\"\r";
  bytes += "\"" + std::string(1 << 20, '\x98') + "\"=\"x\"\r";
  bytes += std::string("\"a\0b\"=\"nul\"\r", 12);
  Load(bytes);
  EXPECT_TRUE(DictionaryLoaded());
  EXPECT_EQ(Translate(std::string("a\0b", 3)), "nul");
  EXPECT_EQ(Translate("x"), "x");
}

}  // namespace
}  // namespace spr
