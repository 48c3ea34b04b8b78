// Unit conversions and the steel test of the Material page.
#include "TfrMaterial.h"

#include "translation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(MaterialUnits, DensityBecomesKilogramsPerCubicMetre) {
  const struct {
    double value;
    const char* unit;
    double kgPerM3;
  } cases[] = {{7850, "кг/куб.м", 7850}, {7.85, "кг/куб.дм", 7850}, {7.85, "г/куб.см", 7850},
               {0.00785, "кг/куб.cм", 7850} /* Latin c */};
  for (const auto& c : cases) {
    const auto v = spr::DensityInKgPerM3(c.value, c.unit);
    ASSERT_TRUE(v) << c.unit;
    EXPECT_NEAR(*v, c.kgPerM3, 1e-9) << c.unit;
  }
  for (const char* unknown : {"", "кг/м3", "г/куб.cм", "т/куб.м", "КГ/КУБ.М"}) EXPECT_FALSE(spr::DensityInKgPerM3(1, unknown)) << unknown;
}

TEST(MaterialUnits, ModuliAndStressesBecomeMegapascals) {
  EXPECT_DOUBLE_EQ(*spr::StressInMPa(206000000000.0, "Па"), 206000);
  EXPECT_DOUBLE_EQ(*spr::StressInMPa(912, "МПа"), 912);
  for (const char* unknown : {"", "ГПа", "кгс/мм2", "N/mm2"}) EXPECT_FALSE(spr::StressInMPa(1, unknown)) << unknown;
}

TEST(MaterialUnits, UnitTextsCountWrittenAndTranslated) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("spring.dic").toStdString();
  // Windows-1251: "МПа"="MPa"
  std::ofstream(file, std::ios::binary) << "\"\xCC\xCF\xE0\"=\"MPa\"\r";
  spr::LoadDictionary(file);
  EXPECT_TRUE(spr::StressInMPa(1, "MPa"));
  // The catalogue answers in its own words whatever the interface speaks: its unit still counts.
  EXPECT_TRUE(spr::StressInMPa(1, "МПа"));
  EXPECT_FALSE(spr::StressInMPa(1, "Mpa"));
  spr::UnloadDictionary();
}

TEST(SteelTest, NamesWithСтальOrСтAreSteels) {
  EXPECT_TRUE(spr::IsSteelName("Сталь рессорно-пружинная"));
  EXPECT_TRUE(spr::IsSteelName("Стали"));
  EXPECT_TRUE(spr::IsSteelName("Ст3сп"));
  EXPECT_FALSE(spr::IsSteelName("БрБ2"));
  EXPECT_FALSE(spr::IsSteelName("ГОСТ 18175"));   // "СТ" in capitals is not "Ст"
  EXPECT_FALSE(spr::IsSteelName("стальная"));     // letter case counts
  EXPECT_FALSE(spr::IsSteelName(""));
}

}  // namespace
