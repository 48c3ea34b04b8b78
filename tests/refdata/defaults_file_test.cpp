// The shipped default inputs "Base/spring.dat_brs": read by the positional reader, they give the material
// defaults, class, grade and material that a fresh design starts from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data_file.h"
#include "records.h"

namespace spr {
namespace {

TEST(ShippedDefaults, GiveTheMaterialDefaultsAndAFirstListEntry) {
  SpringInput input;
  std::memset(&input, 0, sizeof input);
  ASSERT_TRUE(fnNamPathR(std::string(SPRING_LIBRARY_FOLDER) + kDefaultsFile, DataFileMode::Defaults, input));
  EXPECT_EQ(input.AllowStress, 912);
  EXPECT_EQ(input.AllowStress2, 684);
  EXPECT_EQ(input.Density, 8000);
  EXPECT_EQ(input.ShearModulus, 78500);
  EXPECT_EQ(input.ElasticModulus, 206000);
  EXPECT_DOUBLE_EQ(input.PoissonRatio, 206000.0 / (2 * 78500.0) - 1);
  EXPECT_EQ(input.SpringClass, 1);
  EXPECT_EQ(input.SpringGrade, 2);
  EXPECT_EQ(input.Clearance, 0.05);
  EXPECT_EQ(input.FigurePosition, 1);
  EXPECT_EQ(input.OtherMaterial, 0);
  EXPECT_EQ(input.MaterialName.text(), "Проволока Б-2") << "first entry of the class 1, grade 2 list";
  EXPECT_EQ(input.OtherMaterialName.text(), "Другой материал");
  // The example spring is consistent: a standard wire, a spring index of 10, M2 above M1, an angle of the
  // list.
  EXPECT_EQ(input.WireDiameter, 2.0);
  EXPECT_EQ(input.OuterDiameter, 20.0);
  EXPECT_GT(input.TorqueM2, input.TorqueM1);
  EXPECT_EQ(input.WorkAngle, 90.0);
  EXPECT_EQ(input.AngleIndex, 1);
}

}  // namespace
}  // namespace spr
