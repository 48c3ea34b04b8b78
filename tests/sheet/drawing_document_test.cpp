// The drawing document, its title block and its technical requirements read back from the host.
#include "DrawingDocument.h"
#include "DrawingContext.h"
#include "DrawingState.h"
#include "sheet_fixture.h"

#include "../core/temp_folder.h"
#include "cp1251.h"
#include "data_writer.h"
#include "host_records.h"
#include "text_layout.h"
#include "library_state.h"
#include "tvAPI2D5.h"

using namespace tvhost;
using spr::drawing::DrawOptions;

namespace {

// What the engine writes of the spring's material, read as the drawing reads it.
spr::SpringMaterial EngineMaterial(const spr::SpringResult& spring) {
  return spr::SpringMaterialOfData(spr::engine::FormatSpringData(spring, spr::kCalcDesign));
}

// A title block cell as it is shown, sign codes as their signs.
std::string Cell(const Document& d, std::int32_t cell) {
  auto it = d.stamp().find(cell);
  if (it == d.stamp().end()) return "<none>";
  std::string text;
  for (const text::RunLine& line : text::SplitLines(it->second, 0))
    for (const auto& part : line.parts) text += part.text;
  return text;
}

TEST_F(SheetTest, NewDrawingDocumentIsAnA3SheetWithTitleBlock) {
  control::Reset();
  const std::int32_t ref = spr::drawing::CreateDrawingDocument(Drawing().state, "ignored.tvd", "Иванов", false, true);
  ASSERT_NE(ref, 0);
  EXPECT_EQ(Drawing().state.Document, ref);
  Document* d = control::CurrentDocument();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ref(), ref);
  const NewDocumentRecord& rec = d->sheet().Document;
  EXPECT_EQ(Utf8(FieldText(rec.Comment)), "ЛОРАНТ. Пружина кручения");
  EXPECT_EQ(FieldText(rec.FileName), "");
  EXPECT_EQ(Utf8(FieldText(rec.Author)), "Иванов");
  EXPECT_EQ(+rec.Format, kFormatA3);
  EXPECT_EQ(+rec.Orientation, kLandscape);
  EXPECT_TRUE(d->HasFrame());
  EXPECT_FALSE(d->zoom.valid);  // shown whole
}

TEST_F(SheetTest, TitleBlockCellsNameMaterialMassScale) {
  struct Case {
    const char* material;
    const char* other;
    const char* id;  // the catalogue identity the engine wrote
    double wire;
    const char* designation;
  };
  // A material of the lists with the wire's diameter as its standard designates it (a ГОСТ 9389 wire its
  // diameter before the group), the standard as the engine wrote it; a catalogue material by its identity
  // with its own designation and standard, whatever name it was typed under; any other by its name.
  const Case cases[] = {
      {"60С2А", "", "", 2, "Сталь 60С2А ⌀2 ГОСТ 14959-79"},
      {"65Г", "", "", 1.6, "Сталь 65Г ⌀1,6 ГОСТ 14959-79"},
      {"Проволока Б-1", "", "", 2, "Проволока 2-Б-1 ГОСТ 9389-75"},
      {"Проволока Б-2А-П", "", "", 2.5, "Проволока 2,5-Б-2А-П ГОСТ 9389-75"},
      {"51ХФА-Ш", "", "", 4, "Сталь 51ХФА-Ш ⌀4 ГОСТ 1071-81"},
      {"Другой материал", "EN 10270-1 SM", "V5F20DFB699A7BFE370F335C3FC521EA9", 2, "SM EN 10270-1:2011"},
      {"Другой материал", "бронза", "V3957B4987072D986234BAD90C2CB4BED", 2, "БрБ2 ГОСТ 18175-78"},
      {"Другой материал", "Сталь 20 по ТУ завода", "", 2, "Сталь 20 по ТУ завода"},
      {"Другой материал", "EN 10270-1 SM", "VNOSUCHMATERIAL", 2, "EN 10270-1 SM"},
      {"БрБ2", "", "", 2, "БрБ2"},  // a list name the engine has no data of
  };
  DrawOptions options;
  options.ScaleIndex = 14;
  options.ScaleNumerator = 2.5;
  options.ScaleDenominator = 1;
  for (const Case& c : cases) {
    spr::SpringResult spring = SampleSpring();
    spring.MaterialName.assign(c.material);
    spring.OtherMaterialName.assign(c.other);
    spring.WireDiameter = c.wire;
    spr::SpringMaterial material = EngineMaterial(spring);
    material.materialId = c.id;
    spr::drawing::FillStamp(spring, material, options);
    EXPECT_EQ(Cell(*doc, 3), c.designation) << c.material << " " << c.other;
  }
  EXPECT_EQ(Cell(*doc, 1), "Пружина кручения");
  EXPECT_EQ(Cell(*doc, 5), "0,0123");  // three significant digits, the decimal comma of the interface
  EXPECT_EQ(Cell(*doc, 6), "2,5:1");
  EXPECT_EQ(Cell(*doc, 8), "1");       // "Листов"
  EXPECT_EQ(doc->stamp().at(6).size(), 1u);  // each cell replaced, not added to
  options.ScaleIndex = 25;  // the current scale of a view: no scale of the sheet
  spr::drawing::FillStamp(SampleSpring(), SampleMaterial(), options);
  EXPECT_EQ(Cell(*doc, 6), " ");
  EXPECT_TRUE(messages.shown.empty());
}

// Only a steel hardened after coiling gets the hardness line; patented and cold-drawn wire never does, and
// a material the program does not know is not said to be hardened.
TEST_F(SheetTest, HardnessOnlyForHardenedSteels) {
  const std::pair<const char*, bool> cases[] = {
      {"60С2А", true},          {"51ХФА-Ш", true}, {"65Г", true}, {"Проволока Б-2", false},
      {"Проволока Б-2А-П", false}, {"Другой материал", false}, {"БрБ2", false}};
  for (const auto& [material, hardened] : cases) {
    spr::SpringResult spring = SampleSpring();
    spring.MaterialName.assign(material);
    spr::drawing::TechDemandValues values =
        spr::drawing::TechDemandValuesOf(Drawing(), spring, EngineMaterial(spring));
    EXPECT_EQ(values.hardened, hardened) << material;
    std::string text;
    EXPECT_EQ(spr::drawing::TechDemandLine("Твердость $HRC$ HRC.", spring, values, text), hardened) << material;
  }
}

// The arbor of the requirements is the one the engine wrote; a spring without one gets no arbor line.
TEST_F(SheetTest, ArborAsTheEngineWroteIt) {
  spr::SpringResult spring = SampleSpring();
  spring.ResultValue488 = 14.64;  // the inner diameter wound up to the largest angle
  const spr::SpringMaterial material = EngineMaterial(spring);
  EXPECT_DOUBLE_EQ(material.arbor, 13.176);
  std::string text;
  const auto values = spr::drawing::TechDemandValuesOf(Drawing(), spring, material);
  ASSERT_TRUE(spr::drawing::TechDemandLine("Оправка $DA$ мм.", spring, values, text));
  EXPECT_EQ(text, "Оправка 13,18 мм.");
  spring.ResultValue488 = 0;
  const auto none = spr::drawing::TechDemandValuesOf(Drawing(), spring, EngineMaterial(spring));
  EXPECT_FALSE(spr::drawing::TechDemandLine("Оправка $DA$ мм.", spring, none, text));
}

TEST_F(SheetTest, TitleBlockOfASheetWithoutFrameIsSkippedSilently) {
  doc->sheet().Document.Frame = 0;
  spr::drawing::FillStamp(SampleSpring(), SampleMaterial(), DrawOptions{});
  EXPECT_TRUE(doc->stamp().empty());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SheetTest, ScaleListItemsParsed) {
  struct Case {
    const char* text;
    bool ok;
    double numerator, denominator;
  };
  const Case cases[] = {
      {"1:100", true, 1, 100},   {"2.5:1", true, 2.5, 1},  {"2,5:1", true, 2.5, 1},
      {" 10 : 1 ", true, 10, 1}, {"1:1:", true, 1, 1},     {"В текущий масштаб", false, 7, 7},
      {"1:0", false, 7, 7},      {":", false, 7, 7},       {"", false, 7, 7},
  };
  for (const Case& c : cases) {
    double n = 7, d = 7;
    EXPECT_EQ(spr::drawing::ParseScale(c.text, n, d), c.ok) << c.text;
    EXPECT_EQ(n, c.numerator) << c.text;
    EXPECT_EQ(d, c.denominator) << c.text;
  }
}

TEST_F(SheetTest, InstalledRequirementsOfTheSampleSpring) {
  spr::drawing::WriteTechDemand(Drawing(), spr::drawing::kTechDemandTemplate, SampleSpring(), SampleMaterial());
  ExpectGolden(Describe(kObjectTechnicalDemand), "requirements_installed.txt");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SheetTest, RequirementsTemplateMarkersAndRepeatedLines) {
  spr::testing::TempFolder folder;
  const std::string lines[] = {
      "",
      "Пояснение без маркера",
      "Строка$?;$ без значений$?;$",
      "E = $E$ МПа, снова $E$",
      "Твердость $HRC$ HRC",
      "Напряжение $G3$ МПа",
      "Витков $n$",
      "Допускаемое $Z$ МПа",
      "Длина $L$ мм",
      "Класс $K$",
      "Разряд $R$",
      "Неизвестный $X$ маркер",
      "Знак $ в конце $",
      "Витков $n$",
      "Витков $n$",
  };
  std::string bytes;
  for (const std::string& l : lines) bytes += spr::cp1251::fromUtf8(l) + "\r\n";
  folder.write("Base/test.ttt", bytes);
  spr::LibraryFolder = folder.path();
  spr::drawing::WriteTechDemand(Drawing(), "Base\\test.ttt", SampleSpring(), SampleMaterial());
  ExpectGolden(Describe(kObjectTechnicalDemand), "requirements_markers.txt");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SheetTest, RequirementsReplacedAndKeptInsideTheSheet) {
  spr::drawing::WriteTechDemand(Drawing(), spr::drawing::kTechDemandTemplate, SampleSpring(), SampleMaterial());
  spr::drawing::WriteTechDemand(Drawing(), spr::drawing::kTechDemandTemplate, SampleSpring(), SampleMaterial());
  ASSERT_EQ(Describe(kObjectTechnicalDemand).size(), 1u);
  // An A4 portrait sheet is 210 wide: its area ends at the frame instead of 70 mm beyond the sheet.
  SheetRecord sheet{};
  GetObjParam(doc->ref(), &sheet, sizeof sheet, kParamSheet);
  sheet.Document.Format = kFormatA4;
  sheet.Document.Orientation = kPortrait;
  ASSERT_EQ(SetObjParam(doc->ref(), &sheet, sizeof sheet, kParamSheet), static_cast<std::int32_t>(sizeof sheet));
  spr::drawing::WriteTechDemand(Drawing(), spr::drawing::kTechDemandTemplate, SampleSpring(), SampleMaterial());
  const std::vector<std::string> described = Describe(kObjectTechnicalDemand);
  ASSERT_EQ(described.size(), 1u);
  EXPECT_EQ(described[0].substr(0, described[0].find('\n')), "requirements (90 65 205 210)");
}

TEST_F(SheetTest, MissingRequirementsTemplateWritesAndShowsNothing) {
  spr::drawing::WriteTechDemand(Drawing(), "Base/none.ttt", SampleSpring(), SampleMaterial());
  EXPECT_TRUE(Describe(kObjectTechnicalDemand).empty());
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
