// Design, verification and user variants in process: the springs proposed carry their loads, the codes
// follow the inputs that cause them, and no record ever holds a value that is not a number.
#include "catalogue_strength.h"
#include "engine_fixture.h"
#include "materials.h"
#include "result_layout.h"
#include "spring_calc.h"
#include "strength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace spr::engine {
namespace {

using spr::testing::AllDoublesFinite;
using spr::testing::DesignInput;
using spr::testing::StandardDiameters;
using spr::testing::VerifyInput;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The verification input that describes a proposed spring: its D, d, n and its working angle.
SpringInput AsVerification(const SpringInput& design, const SpringFigures& f) {
  SpringInput in = design;
  in.CalcKindCopy = kCalcVerify;
  in.WireDiameter = f.d;
  in.WorkTurns = f.n;
  in.WorkAngle = f.alpha2 - f.alpha1;
  return in;
}

TEST(EngineDesign, EveryCandidateCarriesTheLoadsAndPassesItsOwnVerification) {
  SpringInput in = DesignInput();
  in.FigurePosition = 3;  // half a turn
  const DesignOutcome out = Design(in, StandardDiameters(), 20);
  ASSERT_EQ(out.code, kDesignOk);
  ASSERT_GE(out.springs.size(), 3u);
  for (std::size_t i = 0; i < out.springs.size(); ++i) {
    const SpringFigures& f = out.springs[i];
    SCOPED_TRACE(f.d);
    EXPECT_DOUBLE_EQ(f.n - std::floor(f.n), 0.5);
    EXPECT_GE(f.D, 4 * f.d);
    EXPECT_LE(f.D, 11 * f.d);
    EXPECT_DOUBLE_EQ(f.m3, 500 / 0.95);
    EXPECT_LE(f.sigma3, f.sigmaZul);
    EXPECT_GT(f.di3, 0);
    // The rounded turns keep the rate within half a turn of the required (M2 - M1) / phi.
    const double required = (500.0 - 200.0) / 90.0;
    EXPECT_NEAR(f.rate, required, required * 0.5 / (f.n - 0.5));
    EXPECT_NEAR(f.m2 - f.m1, f.rate * (f.alpha2 - f.alpha1), 1e-9);
    if (i > 0) {
      EXPECT_LE(out.springs[i - 1].mass, f.mass);
    }
    const CheckOutcome check = Verify(AsVerification(in, f));
    EXPECT_EQ(check.code, kVerifyOk);
    EXPECT_NEAR(check.spring.sigma3, f.sigma3, 1e-6 * f.sigma3);
  }
}

// Over many inputs of the pages' ranges: every proposed spring is finite, within its limits, ranked, and
// what the verification of the same spring says too.
TEST(EngineDesign, InvariantsOverRandomInputs) {
  const std::vector<double> diameters = StandardDiameters();
  const char* materials[] = {"Проволока Б-1", "Проволока Б-2", "Проволока Б-2А-П", "51ХФА-Ш", "60С2А",
                             "65С2ВА",        "70С3А",         "51ХФА",            "65Г",     "Другой материал"};
  std::mt19937 random(20261222);
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  int proposed = 0;
  for (int round = 0; round < 400; ++round) {
    SpringInput in = DesignInput();
    in.OuterDiameter = uniform(4, 80);
    in.TorqueM1 = round % 3 == 0 ? 0 : uniform(0, 3000);
    in.TorqueM2 = in.TorqueM1 + uniform(1, 5000);
    in.WorkAngle = 45.0 * static_cast<int>(uniform(1, 9));
    in.Clearance = uniform(0.05, 0.25);
    in.SpringClass = 1 + round % 2;
    in.SpringGrade = 1 + (round / 2) % 3;
    in.Endurance = in.SpringGrade == 2 ? 0 : 300000;
    in.FigurePosition = 1 + (round / 6) % 4;
    const char* material = materials[round % 10];
    in.MaterialName.assign(material);
    in.OtherMaterial = std::string(material) == "Другой материал" ? 1 : 0;
    const DesignOutcome out = Design(in, diameters, 20);
    ASSERT_TRUE(out.code == kDesignOk || out.code == kDesignImpossible) << round;
    EXPECT_EQ(out.code == kDesignOk, !out.springs.empty());
    EXPECT_LE(out.springs.size(), 20u);
    for (std::size_t i = 0; i < out.springs.size(); ++i) {
      const SpringFigures& f = out.springs[i];
      ++proposed;
      ASSERT_TRUE(f.Carries()) << round;
      EXPECT_TRUE(AllDoublesFinite(MakeResult(f, in, kCalcDesign, 0, 0)));
      EXPECT_DOUBLE_EQ(f.n - std::floor(f.n), 0.25 * (in.FigurePosition - 1));
      EXPECT_GE(f.n, kMinTurns);
      EXPECT_LE(f.n, kMaxTurns);
      // The turns are those of the figure's fraction whose working angle comes nearest the one asked: the
      // angle grows with n, so a whole turn more or less would miss it at least as far.
      const double reached = f.alpha2 - f.alpha1;
      for (const double other : {f.n - 1.0, f.n + 1.0})
        EXPECT_LE(std::fabs(reached - in.WorkAngle), std::fabs(reached * other / f.n - in.WorkAngle) + 1e-9)
            << round << " d " << f.d << " n " << f.n;
      if (i > 0) {
        EXPECT_LE(out.springs[i - 1].mass, f.mass);
      }
      EXPECT_EQ(Verify(AsVerification(in, f)).code, kVerifyOk) << round << " d " << f.d;
    }
  }
  EXPECT_GT(proposed, 400);
}

TEST(EngineDesign, CapacityAndRanking) {
  const SpringInput in = DesignInput();
  const DesignOutcome all = Design(in, StandardDiameters(), 20);
  const DesignOutcome two = Design(in, StandardDiameters(), 2);
  ASSERT_EQ(two.springs.size(), 2u);
  EXPECT_EQ(two.springs[0].d, all.springs[0].d);
  EXPECT_EQ(two.springs[1].d, all.springs[1].d);
  EXPECT_EQ(Design(in, StandardDiameters(), 0).code, kDesignImpossible);
}

TEST(EngineDesign, EnduranceRemovesSpringsThatWouldTire) {
  // Class 2: its static limit (0.70 Rm) lies above the repeated-stress strength, so the endurance decides.
  SpringInput in = DesignInput();
  in.SpringClass = 2;
  in.SpringGrade = 3;
  in.MaterialName.assign("60С2А");
  in.TorqueM1 = 0;
  in.TorqueM2 = 600;
  const std::size_t statically = Design(in, StandardDiameters(), 20).springs.size();
  in.Endurance = 300000;
  const DesignOutcome out = Design(in, StandardDiameters(), 20);
  ASSERT_EQ(out.code, kDesignOk);
  EXPECT_LT(out.springs.size(), statically);
  for (const SpringFigures& f : out.springs) {
    EXPECT_TRUE(f.fatigueChecked);
    EXPECT_GE(f.safetyFatigue, 1.0);
    EXPECT_NEAR(f.fatigueStrength, RepeatedBendingShare(FatigueRow::AlloyHardened, 3e5) * 1570, 1e-9);
  }
}

TEST(EngineDesign, MaterialDataFromTheTableOrFromTheInput) {
  SpringInput in = DesignInput();
  in.ElasticModulus = 190000;
  in.Density = 8000;
  const SpringFigures table = Design(in, StandardDiameters(), 20).springs.front();
  EXPECT_EQ(table.E, kSteelElasticModulus);
  EXPECT_EQ(table.density, kSteelDensity);
  EXPECT_NEAR(table.rm, TensileStrength(*FindMaterial("Проволока Б-2"), table.d), 1e-9);

  in.OtherMaterial = 1;
  in.MaterialName.assign("Другой материал");
  in.OtherMaterialName.assign("Бронза БрБ2");
  const DesignOutcome other = Design(in, StandardDiameters(), 20);
  ASSERT_EQ(other.code, kDesignOk);
  EXPECT_EQ(other.springs.front().E, 190000);

  in.AllowStress = 0;
  in.OtherAllowStress = 0;
  EXPECT_EQ(Design(in, StandardDiameters(), 20).code, kDesignNoAllowStress);
}

// For "Другой материал" the stress the engineer typed (AllowStress) is the static permissible bending stress,
// class 1 takes 0.75 of it; neither the hidden default AllowStress2 nor a stale OtherAllowStress counts,
// and the record carries no tensile strength the engineer never gave.
TEST(EngineDesign, UserMaterialTakesTheTypedPermissibleStress) {
  SpringInput in = DesignInput();
  in.OtherMaterial = 1;
  in.MaterialName.assign("Другой материал");
  in.OtherMaterialName.assign("EN 10270-1 DM");
  in.AllowStress = 1100;       // typed on the Material page
  in.OtherAllowStress = 700;   // copied when the entry was chosen, before the engineer typed
  in.AllowStress2 = 684;       // the class page's hidden default
  for (const int springClass : {1, 2}) {
    SCOPED_TRACE(springClass);
    in.SpringClass = springClass;
    const double zul = springClass == 1 ? 0.75 * 1100 : 1100;
    const DesignOutcome design = Design(in, StandardDiameters(), 20);
    ASSERT_EQ(design.code, kDesignOk);
    for (const SpringFigures& f : design.springs) EXPECT_DOUBLE_EQ(f.sigmaZul, zul);
    const SpringFigures& f = design.springs.front();
    const EngineResult record = ToEngine(MakeResult(f, in, kCalcDesign, 0, 0));
    EXPECT_EQ(record.TensileStrength, 0);
    EXPECT_DOUBLE_EQ(record.PermissibleStress, zul);

    SpringInput check = AsVerification(in, f);
    const CheckOutcome verified = Verify(check);
    EXPECT_EQ(verified.code, kVerifyOk);
    EXPECT_DOUBLE_EQ(verified.spring.sigmaZul, zul);
    EXPECT_EQ(ToEngine(MakeResult(verified.spring, check, kCalcVerify, 0, 0)).TensileStrength, 0);
  }
  // The fatigue check keeps its estimate Rm = AllowStress / 0.70 inside the calculation.
  in.SpringGrade = 1;
  in.Endurance = 300000;
  const DesignOutcome tired = Design(in, StandardDiameters(), 20);
  ASSERT_EQ(tired.code, kDesignOk);
  EXPECT_DOUBLE_EQ(tired.springs.front().rm, 1100 / 0.70);
  EXPECT_DOUBLE_EQ(tired.springs.front().fatigueStrength,
                   RepeatedBendingShare(FatigueRow::ColdDrawnCarbon, 3e5) * 1100 / 0.70);
  // A table material keeps its Rm in the record.
  in.OtherMaterial = 0;
  in.MaterialName.assign("60С2А");
  const DesignOutcome table = Design(in, StandardDiameters(), 20);
  ASSERT_EQ(table.code, kDesignOk);
  EXPECT_EQ(ToEngine(MakeResult(table.springs.front(), in, kCalcDesign, 0, 0)).TensileStrength, 1570);
}

// The design tries only the diameters inside the material's range (the strength is rated only there), and a
// verification of a wire outside it is refused with code 9, the range in the record for the shell's message.
TEST(EngineMaterialRange, DesignStaysInsideAndVerificationRefusesOutside) {
  struct Case {
    const char* material;
    double D, m1, m2, low, high;
  };
  for (const Case c : {Case{"Проволока Б-1", 60, 2000, 20000, 0.14, 4.0}, Case{"65Г", 3, 0.5, 2, 0.5, 50},
                       Case{"51ХФА-Ш", 200, 1e5, 1e6, 0.8, 11.1}}) {
    SCOPED_TRACE(c.material);
    SpringInput in = DesignInput();
    in.MaterialName.assign(c.material);
    in.OuterDiameter = c.D;
    in.TorqueM1 = c.m1;
    in.TorqueM2 = c.m2;
    const DesignOutcome out = Design(in, StandardDiameters(), 256);
    // Every diameter of the table in D/11 .. D/4 that the range allows is tried; none outside it.
    bool someOutside = false;
    for (const double d : StandardDiameters())
      someOutside |= d >= c.D / 11 && d <= c.D / 4 && (d < c.low || d > c.high);
    EXPECT_TRUE(someOutside) << "the case must offer diameters outside the range";
    for (const SpringFigures& f : out.springs) {
      EXPECT_GE(f.d, c.low);
      EXPECT_LE(f.d, c.high);
    }
  }
  SpringInput in = VerifyInput();
  in.MaterialName.assign("Проволока Б-2");
  in.WireDiameter = 5;
  in.OuterDiameter = 40;
  const CheckOutcome out = Verify(in);
  ASSERT_EQ(out.code, kVerifyWireRange);
  const SpringResult record = MakeRangeResult(out.spring, kCalcVerify, out.code);
  double low = 0, high = 0;
  std::memcpy(&low, reinterpret_cast<const char*>(&record) + 232, sizeof low);
  std::memcpy(&high, reinterpret_cast<const char*>(&record) + 240, sizeof high);
  EXPECT_EQ(low, 0.14);
  EXPECT_EQ(high, 3.6);
  // A material from the input has no range of ours.
  in.OtherMaterial = 1;
  in.MaterialName.assign("Другой материал");
  EXPECT_NE(Verify(in).code, kVerifyWireRange);
}

// A typed-in material: Poisson's ratio is the one the engineer typed, G follows from E and that ratio unless
// the G at hand (from the catalogue) agrees with them; a G that is not a number never reaches the record.
TEST(EngineDesign, TypedMaterialKeepsItsPoissonRatioAndEveryFigureFinite) {
  struct Case {
    const char* what;
    double E, G, nu;
    double poisson, shear;
  };
  const Case cases[] = {
      {"class page default G", 193000, 78500, 0.312, 0.312, 193000 / (2 * 1.312)},
      {"catalogue G, ratio rounded to 3 decimals", 206000, 81500, 0.264, 0.264, 81500},
      {"no ratio: from G", 206000, 80000, 0, 206000 / 160000.0 - 1, 80000},
      {"G not a number", 193000, kNaN, 0.3, 0.3, 193000 / 2.6},
      {"neither", 193000, kNaN, kNaN, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpringInput in = DesignInput();
    in.OtherMaterial = 1;
    in.MaterialName.assign("Другой материал");
    in.ElasticModulus = c.E;
    in.ShearModulus = c.G;
    in.PoissonRatio = c.nu;
    const DesignOutcome out = Design(in, StandardDiameters(), 20);
    ASSERT_EQ(out.code, kDesignOk);
    const SpringResult record = MakeResult(out.springs.front(), in, kCalcDesign, 0, 0);
    EXPECT_TRUE(AllDoublesFinite(record));
    EXPECT_NEAR(ToEngine(record).PoissonRatio, c.poisson, 1e-12);
    EXPECT_NEAR(ToEngine(record).ShearModulus, c.shear, 1e-9);
  }
}

// A catalogue material: the engine reads its strength by diameter from the shipped catalogue and rates every
// candidate wire at its own diameter, inside the table's rows. With the one permissible stress taken at 2 mm
// (the catalogue's 0.7 Rm(2 mm) typed into the record) the thick wires would be rated far too high.
TEST(EngineCatalogueMaterial, EveryCandidateIsRatedAtItsOwnDiameter) {
  const std::string catalogue = std::string(SPRING_LIBRARY_FOLDER) + kCatalogueFile;
  const std::string sm = "V5F20DFB699A7BFE370F335C3FC521EA9";  // EN 10270-1 SM
  const std::vector<StrengthPoint> points = ReadCatalogueStrength(catalogue, sm);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front().diameter, 0.3);
  EXPECT_EQ(points.back().diameter, 20);
  EXPECT_DOUBLE_EQ(InterpolatedStrength(points, 6.0), 1400);
  EXPECT_DOUBLE_EQ(InterpolatedStrength(points, 2.0), 1760);
  EXPECT_TRUE(ReadCatalogueStrength(catalogue, "VNOSUCHMATERIAL").empty());
  EXPECT_TRUE(ReadCatalogueStrength(catalogue, "x' OR '1'='1").empty());
  EXPECT_TRUE(ReadCatalogueStrength(catalogue + ".missing", sm).empty());

  SpringInput in = DesignInput();
  in.OtherMaterial = 1;
  in.MaterialName.assign("EN 10270-1 SM");
  in.MaterialId.assign(sm);
  in.SpringClass = 2;
  in.AllowStress = 1232;  // 0.7 Rm at 2 mm, as the Material page takes it from the catalogue
  in.OuterDiameter = 50;
  in.TorqueM1 = 5000;
  in.TorqueM2 = 40000;
  // Without its rows (the catalogue gone) the one value of 2 mm would rate every wire: no stress at all.
  EXPECT_EQ(Design(in, StandardDiameters(), 256).code, kDesignNoAllowStress);
  SpringInput typed = in;
  typed.MaterialId = ShortString{};  // the engineer's own value: used as typed
  bool overrated = false;
  for (const SpringFigures& f : Design(typed, StandardDiameters(), 256).springs)
    overrated |= f.sigma3 > 0.7 * InterpolatedStrength(points, f.d);
  EXPECT_TRUE(overrated) << "the case must show the fault of one stress for every wire";

  const DesignOutcome rated = Design(in, StandardDiameters(), 256, points);
  ASSERT_EQ(rated.code, kDesignOk);
  for (const SpringFigures& f : rated.springs) {
    SCOPED_TRACE(f.d);
    EXPECT_DOUBLE_EQ(f.rm, InterpolatedStrength(points, f.d));
    EXPECT_DOUBLE_EQ(f.sigmaZul, 0.7 * f.rm);
    EXPECT_LE(f.sigma3, f.sigmaZul);
    EXPECT_EQ(ToEngine(MakeResult(f, in, kCalcDesign, 0, 0)).TensileStrength, f.rm);
  }
  // Outside the rows the wire is refused, and the range goes back with code 9.
  SpringInput check = AsVerification(in, rated.springs.front());
  check.WireDiameter = 0.25;
  check.OuterDiameter = 2;
  const CheckOutcome outside = Verify(check, points);
  EXPECT_EQ(outside.code, kVerifyWireRange);
  EXPECT_EQ(outside.spring.wireMin, 0.3);
  EXPECT_EQ(outside.spring.wireMax, 20);
}

// The verification's inner step answers exactly as the figures it does not make: over materials, grades,
// loads and every quarter turn from 1 to 300, including the edges where the verdict changes.
TEST(EngineVerificationChain, VerdictWithoutFiguresIsTheFiguresVerdict) {
  int changes = 0;
  for (const char* material : {"Проволока Б-2", "65Г", "Другой материал"})
    for (const int grade : {1, 2})
      for (const double torque : {0.0, 200.0, 650.0}) {
        SpringInput in = VerifyInput();
        in.MaterialName.assign(material);
        in.OtherMaterial = std::string(material) == "Другой материал" ? 1 : 0;
        in.SpringGrade = grade;
        in.Endurance = grade == 1 ? 1e6 : 0;
        in.TorqueM1 = torque;
        in.WorkAngle = 150;
        const VerificationChain chain(in);
        bool last = false;
        for (double n = 1; n <= 300; n += 0.25) {
          const bool carries = chain.Figures(n).Carries();
          ASSERT_EQ(chain.Carries(n), carries) << material << " grade " << grade << " M1 " << torque << " n " << n;
          changes += carries != last;
          last = carries;
        }
      }
  EXPECT_GT(changes, 5) << "the cases must cross the verdict's edge";
}

TEST(EngineDesign, Codes) {
  struct Case {
    const char* what;
    void (*change)(SpringInput&);
    std::uint8_t code;
  };
  const Case cases[] = {
      {"valid", [](SpringInput&) {}, kDesignOk},
      {"not a torsion spring", [](SpringInput& in) { in.KindCode = 'e'; }, kDesignStructure},
      {"a verification input", [](SpringInput& in) { in.CalcKindCopy = kCalcVerify; }, kDesignStructure},
      {"M2 not above M1", [](SpringInput& in) { in.TorqueM2 = in.TorqueM1; }, kDesignImpossible},
      {"negative M1", [](SpringInput& in) { in.TorqueM1 = -1; }, kDesignImpossible},
      {"zero angle", [](SpringInput& in) { in.WorkAngle = 0; }, kDesignImpossible},
      {"NaN diameter", [](SpringInput& in) { in.OuterDiameter = kNaN; }, kDesignImpossible},
      {"infinite torque", [](SpringInput& in) { in.TorqueM2 = kInf; }, kDesignImpossible},
      {"huge torque", [](SpringInput& in) { in.TorqueM2 = 1e300; }, kDesignImpossible},
      {"clearance 1", [](SpringInput& in) { in.Clearance = 1; }, kDesignImpossible},
      {"class 3", [](SpringInput& in) { in.SpringClass = 3; }, kDesignImpossible},
      {"huge diameter", [](SpringInput& in) { in.OuterDiameter = 1e12; }, kDesignImpossible},
      {"tiny diameter", [](SpringInput& in) { in.OuterDiameter = 0.3; }, kDesignImpossible},
  };
  for (const Case& c : cases) {
    SpringInput in = DesignInput();
    c.change(in);
    EXPECT_EQ(Design(in, StandardDiameters(), 20).code, c.code) << c.what;
  }
  EXPECT_EQ(Design(DesignInput(), {}, 20).code, kDesignImpossible) << "no diameter base";
}

TEST(EngineVerify, WorkedExampleSpring) {
  // The example spring with M1 = 200 N*mm and 60 degrees of work: alpha1 = 200 / 7.49.
  SpringInput in = VerifyInput();
  in.SpringClass = 2;
  in.MaterialName.assign("Проволока Б-1");
  const CheckOutcome out = Verify(in);
  ASSERT_EQ(out.code, kVerifyOk);
  const SpringFigures& f = out.spring;
  EXPECT_NEAR(f.rate, 7.4902, 1e-4);
  EXPECT_NEAR(f.alpha1, 200 / f.rate, 1e-9);
  EXPECT_NEAR(f.alpha2, f.alpha1 + 60, 1e-9);
  EXPECT_NEAR(f.m3, f.rate * f.alpha2 / 0.95, 1e-9);
  EXPECT_NEAR(f.q, 1.0886, 5e-5);
  EXPECT_NEAR(f.rm, 2010, 1e-9);  // ГОСТ 9389-75, class 1 at 2.00 mm
  EXPECT_NEAR(f.sigmaZul, 0.7 * f.rm, 1e-9);
  EXPECT_NEAR(f.l0, (6 + 1) * 2.0, 1e-12);  // close wound: the relative clearance is no coil gap
  EXPECT_EQ(f.a, 0);
  EXPECT_EQ(f.t, 2);
}

TEST(EngineVerify, Codes) {
  struct Case {
    const char* what;
    void (*change)(SpringInput&);
    std::uint8_t code;
  };
  const Case cases[] = {
      {"carries its loads", [](SpringInput& in) { in.SpringClass = 2; in.MaterialName.assign("Проволока Б-1"); },
       kVerifyOk},
      {"design input", [](SpringInput& in) { in.CalcKindCopy = kCalcDesign; }, kVerifyStructure},
      {"kind code", [](SpringInput& in) { in.KindCode = 0; }, kVerifyStructure},
      {"D more than 11 d", [](SpringInput& in) { in.OuterDiameter = 40; }, kVerifySlender},
      {"D less than 4 d", [](SpringInput& in) { in.OuterDiameter = 7.9; }, kVerifyStocky},
      {"d at least D", [](SpringInput& in) { in.WireDiameter = 30; }, kVerifyStocky},
      {"no permissible stress",
       [](SpringInput& in) {
         in.OtherMaterial = 1;
         in.AllowStress = in.OtherAllowStress = 0;
       },
       kVerifyNoAllowStress},
      {"zero wire", [](SpringInput& in) { in.WireDiameter = 0; }, kVerifyImpossible},
      {"negative turns", [](SpringInput& in) { in.EngineValue1408 = -7; }, kVerifyImpossible},
      {"NaN angle", [](SpringInput& in) { in.WorkAngle = kNaN; }, kVerifyImpossible},
      {"NaN clearance", [](SpringInput& in) { in.Clearance = kNaN; }, kVerifyImpossible},
      {"huge torque", [](SpringInput& in) { in.TorqueM1 = 1e306; }, kVerifyImpossible},
      {"overstressed at M3", [](SpringInput& in) { in.WorkAngle = 120; }, kVerifyTurns},
      {"overstressed at M3 by a wide angle", [](SpringInput& in) { in.WorkAngle = 180; }, kVerifyTurns},
      // sigma at M1 alone lies above the limit: no number of turns cures that, so no turns advice either.
      {"overstressed by M1 alone", [](SpringInput& in) { in.TorqueM1 = 700; }, kVerifyImpossible},
      // Curable only beyond the turn limit: M1 puts sigma3 just below the limit for very many turns.
      {"cured only beyond 300 turns", [](SpringInput& in) { in.TorqueM1 = 636.6; in.WorkAngle = 40; },
       kVerifyImpossible},
      {"absurd torque", [](SpringInput& in) { in.TorqueM1 = 1e20; }, kVerifyImpossible},
      {"absurd turns", [](SpringInput& in) { in.WorkTurns = 1e9; }, kVerifyImpossible},
      {"fewer than two turns", [](SpringInput& in) { in.WorkTurns = 1.5; in.WorkAngle = 10; in.TorqueM1 = 0; },
       kVerifyTurns},
      {"tires before its endurance",
       [](SpringInput& in) {
         in.SpringClass = 2;
         in.SpringGrade = 1;
         in.MaterialName.assign("Проволока Б-1");
         in.Endurance = 1e7;
         in.WorkAngle = 90;
       },
       kVerifyTurns},
  };
  for (const Case& c : cases) {
    SpringInput in = VerifyInput();
    c.change(in);
    const CheckOutcome out = Verify(in);
    EXPECT_EQ(out.code, c.code) << c.what;
    if (out.hasSpring) {
      EXPECT_TRUE(AllDoublesFinite(MakeResult(out.spring, in, kCalcVerify, out.code, 0))) << c.what;
    }
  }
}

// Code 8 comes with the smallest number of working turns in quarter turns that cures the spring, at offset
// 1056 of the record where the shell reads it for its advice: with that many turns the spring passes, with a
// quarter turn less not.
TEST(EngineVerify, MoreTurnsCureCode8) {
  struct Case {
    const char* what;
    void (*change)(SpringInput&);
  };
  const Case cases[] = {
      {"overstressed at M3", [](SpringInput& in) { in.WorkAngle = 120; }},
      {"overstressed, half-turn end figure, turns changed on the page",
       [](SpringInput& in) {
         in.WorkAngle = 200;
         in.FigurePosition = 3;
         in.EngineValue1408 = 1;
       }},
      {"fewer than two turns",
       [](SpringInput& in) {
         in.WorkTurns = 1.5;
         in.WorkAngle = 10;
         in.TorqueM1 = 0;
       }},
      {"tires before its endurance",
       [](SpringInput& in) {
         in.SpringClass = 2;
         in.SpringGrade = 1;
         in.MaterialName.assign("Проволока Б-1");
         in.Endurance = 1e7;
         in.WorkAngle = 90;
       }},
      {"user material, class 1",
       [](SpringInput& in) {
         in.OtherMaterial = 1;
         in.MaterialName.assign("Другой материал");
         in.AllowStress = 900;
         in.WorkAngle = 150;
       }},
      {"65Г, D 20, 90 degrees: cured below 31 turns",
       [](SpringInput& in) {
         in.MaterialName.assign("65Г");
         in.OuterDiameter = 20;
         in.WorkAngle = 90;
       }},
  };
  for (const Case& c : cases) {
    SpringInput in = VerifyInput();
    c.change(in);
    const CheckOutcome out = Verify(in);
    ASSERT_EQ(out.code, kVerifyTurns) << c.what;
    double needed = 0;
    const SpringResult record = MakeResult(out.spring, in, kCalcVerify, out.code, 0);
    std::memcpy(&needed, reinterpret_cast<const char*>(&record) + 1056, sizeof needed);
    EXPECT_EQ(needed, out.spring.turnsNeeded) << c.what;
    EXPECT_GT(needed, in.WorkTurns + in.EngineValue1408) << c.what;
    EXPECT_LE(needed, kMaxTurns) << c.what;
    EXPECT_DOUBLE_EQ(4 * needed, std::round(4 * needed)) << c.what << ": quarter turns";

    in.WorkTurns = needed;
    in.EngineValue1408 = 0;
    EXPECT_EQ(Verify(in).code, kVerifyOk) << c.what << ", " << needed << " turns";
    in.WorkTurns = needed - 0.25;
    EXPECT_NE(Verify(in).code, kVerifyOk) << c.what << ", " << needed - 0.25 << " turns";
  }
  // Every other record leaves the field zero.
  SpringInput ok = VerifyInput();
  ok.SpringClass = 2;
  ok.MaterialName.assign("Проволока Б-1");
  const CheckOutcome passed = Verify(ok);
  ASSERT_EQ(passed.code, kVerifyOk);
  EXPECT_EQ(ToEngine(MakeResult(passed.spring, ok, kCalcVerify, 0, 0)).TurnsNeeded, 0);
  const SpringFigures designed = Design(DesignInput(), StandardDiameters(), 20).springs.front();
  EXPECT_EQ(ToEngine(MakeResult(designed, DesignInput(), kCalcDesign, 0, 0)).TurnsNeeded, 0);
}

TEST(EngineUserVariant, TheThreeVariants) {
  const SpringInput design = DesignInput();
  const SpringFigures chosen = Design(design, StandardDiameters(), 20).springs.front();

  // I: d and n of the chosen spring give the same spring back.
  SpringInput in = design;
  in.WireDiameter = chosen.d;
  in.WorkTurns = chosen.n;
  CheckOutcome out = UserVariant(in, 0);
  ASSERT_EQ(out.code, kUserOk);
  EXPECT_DOUBLE_EQ(out.spring.rate, chosen.rate);
  EXPECT_DOUBLE_EQ(out.spring.alpha3, chosen.alpha3);

  // II: the pitch d of the close-wound design gives it back; a wider pitch opens the coil gap.
  EXPECT_EQ(chosen.a, 0);
  in.EngineValue936 = chosen.d;
  out = UserVariant(in, 1);
  ASSERT_EQ(out.code, kUserOk);
  EXPECT_NEAR(out.spring.l0, chosen.l0, 1e-12);
  in.EngineValue936 = chosen.d + 1.0;
  out = UserVariant(in, 1);
  ASSERT_EQ(out.code, kUserOk);
  EXPECT_NEAR(out.spring.a, 1.0, 1e-12);
  EXPECT_NEAR(out.spring.l0, chosen.n * (chosen.d + 1.0) + chosen.d, 1e-9);
  in.EngineValue936 = chosen.d / 2;  // a pitch below the wire diameter is no spring
  EXPECT_EQ(UserVariant(in, 1).code, kUserFailed);

  // III: the chosen spring's M3 and alpha3 give its turns again.
  in.EngineValue984 = chosen.m3;
  in.EngineValue1016 = chosen.alpha3;
  out = UserVariant(in, 2);
  ASSERT_EQ(out.code, kUserOk);
  EXPECT_DOUBLE_EQ(out.spring.n, chosen.n);
  in.EngineValue984 = 100;  // below M2
  EXPECT_EQ(UserVariant(in, 2).code, kUserFailed);

  in.WireDiameter = 0.5;  // D more than 11 d
  EXPECT_EQ(UserVariant(in, 0).code, kUserFailed);
  EXPECT_EQ(UserVariant(design, 3).code, kUserStructure);
}

TEST(EngineResultRecord, RecordCarriesFiguresAndTheInputItRestores) {
  SpringInput in = DesignInput();
  in.AllowStress = kNaN;  // the table material ignores it; the record must not carry a NaN
  const DesignOutcome out = Design(in, StandardDiameters(), 20);
  ASSERT_EQ(out.code, kDesignOk);
  const SpringFigures& f = out.springs.front();
  const SpringResult record = MakeResult(f, in, kCalcDesign, out.code, 0);
  EXPECT_TRUE(AllDoublesFinite(record));
  EXPECT_EQ(record.AllowStress, 0);
  EXPECT_EQ(record.WireDiameter, f.d);
  EXPECT_EQ(record.Turns, f.n);
  EXPECT_EQ(record.TorqueM3, f.m3);
  EXPECT_EQ(record.TwistAngle3, f.alpha3);
  EXPECT_EQ(record.AssemblyLength, f.l0);
  EXPECT_EQ(record.HookGap, 0);  // close wound
  EXPECT_DOUBLE_EQ(record.BodyLength, 1.5 * f.d);
  EXPECT_EQ(record.EngineValue64, f.sigma3);
  EXPECT_EQ(record.EngineValue72, f.sigmaZul);
  EXPECT_EQ(record.MaterialName.text(), "Проволока Б-2");
  const EngineResult view = ToEngine(record);
  EXPECT_EQ(view.Block.magic, kEngineMagic);
  EXPECT_EQ(view.Block.outerDiameter, 20);
  EXPECT_EQ(view.Block.torqueM2, 500);
  EXPECT_EQ(view.Block.angleIndex, 1);
}

}  // namespace
}  // namespace spr::engine
