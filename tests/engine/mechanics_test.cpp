// The torsion spring formulas against a worked example and against the beam theory they come from.
#include "materials.h"
#include "strength.h"
#include "torsion_mechanics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace spr::engine {
namespace {

// d = 2 mm, Dm = 20 mm, n = 6, E = 206000 MPa, M = 800 N*mm, worked with the equations of EN 13906-3
// (Clause 9): rate 7.49 N*mm per degree, 106.8 degrees, q = 1.0886, sigma = 1109 MPa, inner diameter
// 17.06 mm when wound up by that angle.
TEST(TorsionMechanics, WorkedExample) {
  const double d = 2, Dm = 20, n = 6, E = 206000, M = 800;
  const double w = SpringIndex(Dm, d);
  EXPECT_DOUBLE_EQ(w, 10.0);
  const double q = StressCorrection(w);
  EXPECT_NEAR(q, 1.0886, 5e-5);
  EXPECT_NEAR(BendingStress(M, d, q), 1109, 0.5);
  const double rate = Rate(E, d, Dm, n);
  EXPECT_NEAR(rate, 7.49, 0.005);
  const double alpha = TwistAngle(M, E, d, Dm, n);
  EXPECT_NEAR(alpha, 106.8, 0.05);
  EXPECT_NEAR(M / rate, alpha, 1e-9);
  EXPECT_NEAR(TurnsForRate(rate, E, d, Dm), n, 1e-12);
  EXPECT_NEAR(WoundMeanDiameter(Dm, n, alpha) - d, 17.06, 0.005);
}

// 3667 is 64 * 180 / pi: the coil is a curved beam of length pi Dm n bent by M, theta = M L / (E I).
TEST(TorsionMechanics, AngleConstantIsBeamTheory) {
  const double d = 3.2, Dm = 27, n = 9.25, E = 196000, M = 4100;
  const double inertia = std::numbers::pi * std::pow(d, 4) / 64.0;
  const double radians = M * std::numbers::pi * Dm * n / (E * inertia);
  EXPECT_NEAR(TwistAngle(M, E, d, Dm, n), radians * 180.0 / std::numbers::pi, 2e-5 * radians * 180.0);
}

// EN's q against the inner-fibre factor of the curved beam that Shigley uses for torsion springs,
// Ki = (4C^2 - C - 1) / (4C (C - 1)): within 2 %, q on the safe side, over the index range of EN 13906-3.
TEST(TorsionMechanics, CorrectionAgreesWithTheCurvedBeamFactor) {
  for (double w = 4; w <= 20; w += 0.5) {
    const double ki = (4 * w * w - w - 1) / (4 * w * (w - 1));
    EXPECT_GE(StressCorrection(w), ki) << w;
    EXPECT_LT(StressCorrection(w) / ki - 1, 0.02) << w;
  }
}

// Tensile strengths and diameter ranges against the rows of the standards' tables they come from: a slip in
// copying a row, an interpolation that leaves the band's lower bound or a range that lets a wire outside its
// standard in would show here.
TEST(MaterialTable, StrengthAndRangeFromTheStandards) {
  struct Case {
    const char* name;
    double d, rm;
  };
  const Case cases[] = {
      {"Проволока Б-1", 1.10, 2400},   // ГОСТ 9389-75, class 1, listed row
      {"Проволока Б-1", 2.00, 2010},
      {"Проволока Б-1", 1.05, 2400},   // between 1.00 (2450) and 1.10 (2400): the thicker wire's band
      {"Проволока Б-1", 0.30, 2450},   // below the first listed row: that row's value
      {"Проволока Б-1", 4.00, 1620},
      {"Проволока Б-2", 2.00, 1770},   // classes 2 and 2А share one column
      {"Проволока Б-2А-П", 2.00, 1770},
      {"Проволока Б-2", 3.60, 1520},
      {"Проволока Б-2", 3.10, 1520},   // between 3.00 (1620) and 3.20 (1520): never above either row
      {"Проволока Б-2", 2.40, 1620},   // between 2.30 (1670) and 2.50 (1620)
      {"70С3А", 5.0, 1670},            // ГОСТ 14959-79 steels: one value for every diameter
      {"60C2ХА", 5.0, 1470},
      {"65Г", 5.0, 980},
  };
  for (const Case& c : cases) {
    const Material* material = FindMaterial(c.name);
    ASSERT_NE(material, nullptr) << c.name;
    EXPECT_NEAR(TensileStrength(*material, c.d), c.rm, 1e-9) << c.name << " at " << c.d;
  }
  struct Range {
    const char* name;
    double low, high;
  };
  for (const Range r : {Range{"Проволока Б-1", 0.14, 4.0}, Range{"Проволока Б-2", 0.14, 3.6},
                        Range{"51ХФА-Ш", 0.8, 11.1}, Range{"65Г", 0.5, 50}}) {
    const Material* material = FindMaterial(r.name);
    ASSERT_NE(material, nullptr) << r.name;
    EXPECT_TRUE(DiameterInRange(*material, r.low)) << r.name;
    EXPECT_TRUE(DiameterInRange(*material, r.high)) << r.name;
    EXPECT_FALSE(DiameterInRange(*material, r.low * 0.99)) << r.name;
    EXPECT_FALSE(DiameterInRange(*material, r.high * 1.01)) << r.name;
  }
  EXPECT_EQ(FindMaterial("Другой материал"), nullptr);
  EXPECT_NE(FindMaterial(" 60С2А "), nullptr);
}

TEST(TorsionMechanics, LegsAddTheirShareOfTurns) {
  // Two legs of 3 pi Dm / 2 each add exactly one turn.
  const double Dm = 18;
  const double leg = 1.5 * std::numbers::pi * Dm;
  EXPECT_DOUBLE_EQ(EffectiveTurns(5.5, Dm, leg, leg), 6.5);
  EXPECT_DOUBLE_EQ(EffectiveTurns(5.5, Dm, 0, 0), 5.5);
}

TEST(TorsionMechanics, BodyWireAndMass) {
  // Close wound: (n + 1) d; with a gap a every coil takes d + a.
  EXPECT_DOUBLE_EQ(BodyLength(10, 2, 0), 22);
  EXPECT_DOUBLE_EQ(BodyLength(10, 2, 0.25), 24.5);
  // One turn of a helix is the hypotenuse of its circumference and its pitch.
  EXPECT_NEAR(CoilWireLength(1, 20, 2), std::hypot(std::numbers::pi * 20, 2), 1e-12);
  // 1 m of 2 mm wire at 7850 kg/m3: 24.66 g.
  EXPECT_NEAR(WireMass(1000, 2, 7850), 0.024662, 1e-6);
}

TEST(EngineStrength, FatigueShareFollowsTheTable) {
  EXPECT_DOUBLE_EQ(RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 1e5), 0.53);
  EXPECT_DOUBLE_EQ(RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 1e6), 0.50);
  EXPECT_DOUBLE_EQ(RepeatedBendingShare(FatigueRow::AlloyHardened, 1e5), 0.55);
  EXPECT_DOUBLE_EQ(RepeatedBendingShare(FatigueRow::AlloyHardened, 1e6), 0.53);
  // Beyond 1e7 cycles the endurance limit holds; below 1e4 nothing more is granted.
  EXPECT_DOUBLE_EQ(RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 1e9),
                   RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 1e7));
  EXPECT_DOUBLE_EQ(RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 10),
                   RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 1e4));
  EXPECT_GT(RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 3e5), 0.50);
  EXPECT_LT(RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 3e5), 0.53);
}

TEST(EngineStrength, GoodmanMeetsTheRepeatedStrengthAndFallsWithPreload) {
  const double rm = 1800, sr = 0.5 * rm;
  // A cycle from zero up to the repeated strength is exactly at the limit.
  EXPECT_NEAR(GoodmanSafety(0, sr, sr, rm), 1.0, 1e-12);
  EXPECT_NEAR(GoodmanSafety(0, sr / 2, sr, rm), 2.0, 1e-12);
  // The same range on a preload is worse than from zero; the same largest stress on a preload is better.
  EXPECT_LT(GoodmanSafety(300, 300 + sr / 2, sr, rm), 2.0);
  EXPECT_GT(GoodmanSafety(300, sr, sr, rm), 1.0);
  // The fatigue check binds for class 1 too: a carbon wire loaded from zero up to the class 1 static limit
  // (sigma2 = 0.525 Rm (1 - delta), delta 0.05) does not last 1e7 cycles.
  const double sr7 = RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 1e7) * rm;
  const double safety = GoodmanSafety(0, StaticFactor(1) * rm * 0.95, sr7, rm);
  EXPECT_LT(safety, 1.0);
  EXPECT_NEAR(safety, 0.47 / (0.525 * 0.95), 1e-9);
}

}  // namespace
}  // namespace spr::engine
