// The texts the library writes into a drawing, with the shipped English dictionary loaded: the document's
// comment, the title block, the technical requirements, the load diagram and the hook scheme.
#include "DrawingDocument.h"
#include "DrawingContext.h"
#include "HookScheme.h"
#include "LoadDiagram.h"
#include "sheet_fixture.h"

#include "host_records.h"
#include "translation.h"

#include <algorithm>


using namespace tvhost;

namespace {

bool HasCyrillic(const std::string& utf8) {
  // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3 in UTF-8.
  for (unsigned char c : utf8)
    if (c >= 0xD0 && c <= 0xD3) return true;
  return false;
}

class EnglishSheet : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    spr::LoadDictionary(std::string(SPRING_LIBRARY_FOLDER) + "Lang/spring.en.dic");
    ASSERT_TRUE(spr::DictionaryLoaded());
  }
  void TearDown() override {
    spr::UnloadDictionary();
    SheetTest::TearDown();
  }
};

TEST_F(EnglishSheet, EveryWrittenTextIsEnglish) {
  control::Reset();
  ASSERT_NE(spr::drawing::CreateDrawingDocument(Drawing().state, "", "", false, false), 0);
  doc = control::CurrentDocument();
  ASSERT_NE(doc, nullptr);
  const spr::SpringResult spring = SampleSpring();  // 60С2А, the list entry as written
  spr::drawing::FillStamp(spring, SampleMaterial(), spr::drawing::DrawOptions{});
  spr::drawing::WriteTechDemand(Drawing(), spr::drawing::kTechDemandTemplate, spring, SampleMaterial());
  spr::drawing::DrawLoadDiagram(spring, 2, 0);
  spr::drawing::DrawHookScheme(spring, 10, spr::drawing::HookParams{}, 1);

  std::vector<std::string> texts = Describe();
  texts.push_back(Utf8(FieldText(doc->sheet().Document.Comment)));
  for (const auto& [cell, runs] : doc->stamp())
    for (const TextRun& run : runs) texts.push_back(Utf8(run.text));
  bool requirements = false, comment = false;
  for (const std::string& text : texts) {
    EXPECT_FALSE(HasCyrillic(text)) << text;
    requirements = requirements || text.find("Number of active coils n = 8.25.") != std::string::npos;
    comment = comment || text == "LORANT. Torsion spring";
  }
  // The sign code stands for the diameter sign; the number has the point of the English dictionary.
  EXPECT_EQ(Utf8(doc->stamp().at(3).at(0).text), "Steel 60S2A &052 GOST 14959-79");
  EXPECT_EQ(Utf8(doc->stamp().at(5).at(0).text), "0.0123");
  const auto torque = std::find_if(texts.begin(), texts.end(),
                                   [](const std::string& t) { return t.find("=100.0/6") != std::string::npos; });
  EXPECT_NE(torque, texts.end()) << "no torque label with a decimal point";
  EXPECT_TRUE(requirements);
  EXPECT_TRUE(comment);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
