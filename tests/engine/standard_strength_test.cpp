// No wire is rated above its standard: for every material of the class page's lists and of the shipped
// catalogue, at diameters on, between and beyond the standards' rows, the permissible stress the engine's
// verification uses stays at or below 0.70 of the standard's lower bound of Rm at that very diameter, and a
// wire outside the material's range is refused (verification code 9, never proposed by the design). The
// expected figures are written here from the sources named beside them, not taken from the engine's tables.
#include "catalogue_strength.h"
#include "engine_fixture.h"
#include "spring_calc.h"
#include "text_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace spr::engine {
namespace {

using spr::testing::DesignInput;
using spr::testing::StandardDiameters;

struct Point {
  const char* material;  // a list material by its name, a catalogue material by its catalogue name
  double d;              // mm
  double rm;             // the standard's lower bound of Rm at d, MPa; 0: d lies outside the material's range
  const char* source;
};

constexpr const char* kGost9389 = "ГОСТ 9389-75, механические свойства, нижняя граница (image.belsteel.com)";
constexpr const char* kGost14959 = "ГОСТ 14959-79, термически обработанные образцы: одно значение для всех диаметров";
constexpr const char* kShigley = "Shigley, табл. 10-4, ASTM A231: 2005/d^0.168";
constexpr const char* kSm = "EN 10270-1 SM, нижняя граница (mollificiomodenese.it)";
constexpr const char* kShLow = "EN 10270-1 SH/DH: не ниже SM (строки SH от 0,50 мм не найдены)";
constexpr const char* kNs = "EN 10270-3 X10CrNi18-8 NS, a < d <= b: значение b (stahlbecker.de)";
constexpr const char* kFdc = "EN 10270-2 FDC 0,50...0,70 мм (metalleschmidt.de)";

// ГОСТ 9389-75, временное сопротивление разрыву, lower bounds (MPa) of class 1 and of classes 2, 2А by
// nominal diameter, as the supplier's copy of the standard's table prints them (image.belsteel.com); 0: none.
struct Gost9389Row {
  double d, class1, class2;
};
constexpr Gost9389Row kGost9389Rows[] = {
    {1.00, 2450, 2060}, {1.10, 2400, 2010}, {1.20, 2350, 1960}, {1.30, 2300, 1960}, {1.40, 2260, 1960},
    {1.50, 2210, 1860}, {1.60, 2160, 1860}, {1.70, 2060, 1770}, {1.80, 2060, 1770}, {1.90, 2010, 1770},
    {2.00, 2010, 1770}, {2.10, 1960, 1720}, {2.20, 1910, 1670}, {2.30, 1910, 1670}, {2.50, 1810, 1620},
    {2.80, 1770, 1620}, {3.00, 1720, 1620}, {3.20, 1720, 1520}, {3.50, 1670, 1520}, {3.60, 1670, 1520},
    {4.00, 1620, 0},
};

const std::vector<Point>& Points() {
  static const std::vector<Point> points = [] {
    std::vector<Point> all = {
      // Carbon spring wire: rows of the standard, wires between rows, thinner than the first row.
      {"Проволока Б-1", 1.00, 2450, kGost9389},
      {"Проволока Б-1", 1.05, 2400, kGost9389},   // between 1.00 and 1.10: the band of 1.10
      {"Проволока Б-1", 2.40, 1810, kGost9389},   // between 2.30 (1910) and 2.50 (1810)
      {"Проволока Б-1", 4.00, 1620, kGost9389},
      {"Проволока Б-1", 4.50, 0, kGost9389},      // class 1 is rated up to 4.00 mm
      {"Проволока Б-1", 0.50, 2450, kGost9389},   // thinner wire is stronger: the 1.00 mm value is below its own
      {"Проволока Б-2", 2.00, 1770, kGost9389},
      {"Проволока Б-2", 3.10, 1520, kGost9389},
      {"Проволока Б-2", 3.60, 1520, kGost9389},
      {"Проволока Б-2", 4.00, 0, kGost9389},
      {"Проволока Б-2А-П", 2.80, 1620, kGost9389},
      {"Проволока Б-2А-П", 3.80, 0, kGost9389},
      // Hardened and tempered steels.
      {"65Г", 0.50, 980, kGost14959},
      {"65Г", 30.0, 980, kGost14959},
      {"65Г", 60.0, 0, kGost14959},
      {"60С2А", 8.0, 1570, kGost14959},
      {"70С3А", 8.0, 1670, kGost14959},
      {"65С2ВА", 8.0, 1860, kGost14959},
      {"60C2ХА", 8.0, 1470, kGost14959},
      // The list's values of three steels that no stored copy of the standard confirms.
      {"51ХФА", 8.0, 1325, "ГОСТ 14959-79, значение списка; не подтверждено источником"},
      {"60C2ХФА", 8.0, 1860, "ГОСТ 14959-79, значение списка; не подтверждено источником"},
      {"60С2", 8.0, 1270, "ГОСТ 14959-79, значение списка; не подтверждено источником"},
      {"51ХФА-Ш", 0.80, 2005 / std::pow(0.80, 0.168), kShigley},
      {"51ХФА-Ш", 2.00, 2005 / std::pow(2.00, 0.168), kShigley},
      {"51ХФА-Ш", 6.50, 2005 / std::pow(6.50, 0.168), kShigley},
      {"51ХФА-Ш", 11.1, 2005 / std::pow(11.1, 0.168), kShigley},
      {"51ХФА-Ш", 12.0, 0, kShigley},
      // The catalogue.
      {"EN 10270-1 SM", 2.00, 1760, kSm},
      {"EN 10270-1 SM", 4.00, 1530, kSm},
      {"EN 10270-1 SM", 8.00, 1310, kSm},
      {"EN 10270-1 SM", 15.0, 1160, kSm},
      {"EN 10270-1 SM", 20.0, 1020, kSm},
      {"EN 10270-1 SM", 21.0, 0, kSm},
      {"EN 10270-1 DM", 6.30, 1380, kSm},         // between 6.0 (1400) and 6.5 (1380)
      {"EN 10270-1 SH", 0.40, 2560, "EN 10270-1 SH, нижняя граница (durofer.ch)"},
      {"EN 10270-1 SH", 4.00, 1530, kShLow},
      {"EN 10270-1 SH", 6.30, 1380, kShLow},
      {"EN 10270-1 SH", 8.00, 1310, kShLow},
      {"EN 10270-1 SH", 20.0, 1020, kShLow},
      {"EN 10270-1 SH", 21.0, 0, kShLow},
      {"EN 10270-1 DH", 10.0, 1240, kShLow},
      {"EN 10270-3 1.4310", 0.20, 2200, kNs},
      {"EN 10270-3 1.4310", 1.10, 1850, kNs},
      {"EN 10270-3 1.4310", 2.00, 1700, kNs},
      {"EN 10270-3 1.4310", 4.00, 1500, kNs},
      {"EN 10270-3 1.4310", 10.0, 1250, kNs},
      {"EN 10270-3 1.4310", 10.5, 0, kNs},
      {"EN 10270-2 FDC", 0.60, 1900, kFdc},
      {"EN 10270-2 FDC", 2.00, 0, kFdc},
      {"65Г", 0.40, 0, kGost14959},
    };
    for (const Gost9389Row& row : kGost9389Rows) {
      all.push_back({"Проволока Б-1", row.d, row.class1, kGost9389});
      if (row.class2 > 0) {
        all.push_back({"Проволока Б-2", row.d, row.class2, kGost9389});
        all.push_back({"Проволока Б-2А-П", row.d, row.class2, kGost9389});
      }
    }
    return all;
  }();
  return points;
}

// The shipped catalogue's identifiers by name: its EN wires, and the twins of the list materials.
std::string CatalogueId(const std::string& name) {
  static const std::vector<std::pair<std::string, std::string>> ids = {
      {"EN 10270-1 SM", "V5F20DFB699A7BFE370F335C3FC521EA9"}, {"EN 10270-1 DM", "VF13BBD55DF1E19C9C572786FABF045DC"},
      {"EN 10270-1 SH", "V949AB4CAE76E6298C00129F1247E4B19"}, {"EN 10270-1 DH", "VD3D67BB226AFFED4C9C0FE2E4A484A64"},
      {"EN 10270-3 1.4310", "V88B89FF77830E5799FFD89B704318457"}, {"EN 10270-2 FDC", "V409EDD9125E60796B6CCFA358F908E07"},
      {"65Г", "V5F2C122701A63A54283CA63A0B334698"}, {"60С2А", "V84289C129536F54F18B9BB5A385559A2"},
      {"65С2ВА", "V7B74D8DDC02F72BC75DFA766253DAAFC"}, {"70С3А", "V4051371B92E57362DD140049F18FB196"},
      {"51ХФА", "V2C0F355A3EFC1DCBBC92A1EBCD202169"}, {"60C2ХА", "V8EE8A7CCE5E049191991D753CEACC2ED"},
      {"60C2ХФА", "V166A197DC419497BDF5B60CF44209036"}, {"60С2", "V66B8EAE00A68D65EBFC2F13BA42EBBA0"},
      {"Проволока Б-1", "VC408B645DB631B8C6349B608C3500131"}, {"Проволока Б-2", "VE99853F272159BFFD6048BD4D857B992"},
      {"Проволока Б-2А-П", "VA4BB1671DE78B0055776BE9800DE6F93"}, {"51ХФА-Ш", "V84960CFA854A2AA7ADBF6ABFC2170639"},
  };
  for (const auto& [n, id] : ids)
    if (n == name) return id;
  return {};
}

std::string CatalogueFile() { return std::string(SPRING_LIBRARY_FOLDER) + kCatalogueFile; }

// A verification of class 2 (0.70 Rm) of a spring with the wire d, D = 8 d, loaded lightly: the material
// from the list by its name, or from the catalogue by its identity.
SpringInput VerificationAt(const std::string& material, double d, bool fromCatalogue) {
  SpringInput in = DesignInput();
  in.CalcKindCopy = kCalcVerify;
  in.SpringClass = 2;
  const std::string id = fromCatalogue ? CatalogueId(material) : std::string();
  in.OtherMaterial = id.empty() ? 0 : 1;
  in.MaterialName.assign(id.empty() ? material : "Другой материал");
  in.OtherMaterialName.assign(material);
  in.MaterialId.assign(id);
  in.WireDiameter = d;
  in.OuterDiameter = 8 * d;
  in.WorkTurns = 10;
  in.TorqueM1 = 0;
  in.EngineValue960 = 0;
  in.WorkAngle = 1;
  return in;
}

TEST(StandardStrength, NoWireIsRatedAboveItsStandardAndNoneOutsideItsRange) {
  int rated = 0;
  for (const Point& p : Points())
    for (const bool fromCatalogue : {false, true}) {
    const bool listed = FindMaterial(p.material) != nullptr;
    if ((fromCatalogue && CatalogueId(p.material).empty()) || (!fromCatalogue && !listed)) continue;
    SCOPED_TRACE(std::string(p.material) + (fromCatalogue ? " (catalogue)" : " (list)") + " d " +
                 spr::GeneralText(p.d, '.') + " — " + p.source);
    const SpringInput in = VerificationAt(p.material, p.d, fromCatalogue);
    const std::string id = fromCatalogue ? CatalogueId(p.material) : std::string();
    const std::vector<StrengthPoint> rows = id.empty() ? std::vector<StrengthPoint>{} : ReadCatalogueStrength(CatalogueFile(), id);
    if (!id.empty()) {
      ASSERT_FALSE(rows.empty()) << "the shipped catalogue has no rows";
    }
    ++rated;
    const CheckOutcome out = Verify(in, rows);
    if (p.rm == 0) {
      EXPECT_EQ(out.code, kVerifyWireRange);
      EXPECT_GT(out.spring.wireMax, 0);
      continue;
    }
    ASSERT_TRUE(out.code == kVerifyOk || out.code == kVerifyTurns) << int(out.code);
    EXPECT_LE(out.spring.sigmaZul, 0.70 * p.rm + 1e-9);
    EXPECT_DOUBLE_EQ(out.spring.sigmaZul, 0.70 * out.spring.rm);
    // Not needlessly low either: at a row of the standard the row itself is the figure.
    EXPECT_GE(out.spring.rm, 0.9 * p.rm);
  }
  EXPECT_GT(rated, static_cast<int>(Points().size()));  // the catalogue's twins ran as well
}

// The design proposes no wire outside the material's range, and rates each proposal at its own wire.
TEST(StandardStrength, DesignKeepsToTheRangeAndRatesEachWireAtItsDiameter) {
  struct Case {
    const char* material;
    double outer, torque;
    double low, high;  // the material's range
  };
  for (const Case& c : {Case{"EN 10270-1 SH", 150, 100000, 0.30, 20.0}, Case{"EN 10270-3 1.4310", 60, 20000, 0.20, 10.0},
                        Case{"Проволока Б-1", 30, 3000, 0.14, 4.0}}) {
    SCOPED_TRACE(c.material);
    SpringInput in = VerificationAt(c.material, 1, true);
    in.CalcKindCopy = kCalcDesign;
    in.OuterDiameter = c.outer;
    in.TorqueM1 = 100;
    in.TorqueM2 = c.torque;
    in.WorkAngle = 90;
    const std::string id = CatalogueId(c.material);
    const std::vector<StrengthPoint> rows = id.empty() ? std::vector<StrengthPoint>{} : ReadCatalogueStrength(CatalogueFile(), id);
    const DesignOutcome out = Design(in, StandardDiameters(), kMaxCapacity, rows);
    ASSERT_EQ(out.code, kDesignOk);
    for (const SpringFigures& f : out.springs) {
      EXPECT_GE(f.d, c.low - 1e-9);
      EXPECT_LE(f.d, c.high + 1e-9);
      EXPECT_LE(f.sigma3, f.sigmaZul);
      if (!rows.empty()) {
        EXPECT_DOUBLE_EQ(f.rm, InterpolatedStrength(rows, f.d));
      }
    }
  }
}

}  // namespace
}  // namespace spr::engine

namespace spr::engine {
namespace {

// EN 13906-3 covers w >= 4: over a sweep of outer diameters, loads and materials no proposal is stockier,
// and the bound is what limits the thick wires (proposals come close to it). The verification of a
// stockier spring still answers: its w is the engineer's.
TEST(DesignIndex, NoProposalBelowIndexFour) {
  int proposals = 0;
  double smallest = 100;
  for (const char* material : {"Проволока Б-2", "65Г", "51ХФА-Ш"})
    for (const double outer : {6.0, 12.0, 20.0, 35.0, 60.0})
      for (const double m2 : {100.0, 1000.0, 10000.0, 100000.0}) {
        SpringInput in = DesignInput();
        in.MaterialName.assign(material);
        in.OuterDiameter = outer;
        in.TorqueM1 = m2 / 10;
        in.TorqueM2 = m2;
        for (const SpringFigures& f : Design(in, StandardDiameters(), kMaxCapacity).springs) {
          ++proposals;
          smallest = std::min(smallest, f.w);
          EXPECT_GE(f.w, kMinDesignIndex - 1e-12) << material << " D " << outer << " d " << f.d;
        }
      }
  EXPECT_GT(proposals, 100);
  EXPECT_LT(smallest, 4.5);

  SpringInput stocky = spr::testing::VerifyInput();
  stocky.OuterDiameter = 9;  // d 2: w = 3.5
  stocky.TorqueM1 = 50;
  stocky.EngineValue960 = 50;
  stocky.WorkAngle = 10;
  const CheckOutcome checked = Verify(stocky);
  EXPECT_EQ(checked.code, kVerifyOk);
  EXPECT_DOUBLE_EQ(checked.spring.w, 3.5);
}

// The design says when the material's range is what leaves no wire: Б-1 (0.14 .. 4 mm) for D 150 allows no
// wire of 4·d <= D <= 11·d and w >= 4; loads no wire carries are another matter and give no range.
TEST(DesignIndex, RangeThatExcludesEveryWireIsReported) {
  SpringInput in = DesignInput();
  in.MaterialName.assign("Проволока Б-1");
  in.SpringGrade = 1;
  in.OuterDiameter = 150;
  DesignOutcome out = Design(in, StandardDiameters(), kMaxCapacity);
  EXPECT_EQ(out.code, kDesignImpossible);
  EXPECT_DOUBLE_EQ(out.excludedByRangeMin, 0.14);
  EXPECT_DOUBLE_EQ(out.excludedByRangeMax, 4.0);

  in.OuterDiameter = 20;
  in.TorqueM2 = 1e7;
  in.TorqueM1 = 1e6;
  out = Design(in, StandardDiameters(), kMaxCapacity);
  EXPECT_EQ(out.code, kDesignImpossible);
  EXPECT_EQ(out.excludedByRangeMax, 0);
}

}  // namespace
}  // namespace spr::engine

namespace spr::engine {
namespace {

// A list material the table does not know is not rated with the record's permissible stress (912 by the
// class page's default): the design and the verification refuse it, whatever AllowStress says.
TEST(UnknownListMaterial, IsRefusedNotRatedWithTheRecordsDefault) {
  for (const char* name : {"65G", "65г", "65 Г", "Сталь 45", ""}) {
    SCOPED_TRACE(name);
    SpringInput design = DesignInput();
    design.MaterialName.assign(name);
    design.AllowStress = 912;
    EXPECT_EQ(Design(design, StandardDiameters(), kMaxCapacity).code, kDesignImpossible);
    SpringInput check = spr::testing::VerifyInput();
    check.MaterialName.assign(name);
    check.AllowStress = 912;
    EXPECT_EQ(Verify(check).code, kVerifyImpossible);
    design.WireDiameter = 2;
    design.WorkTurns = 8;
    EXPECT_EQ(UserVariant(design, 0).code, kUserFailed);
  }
  // The same user variant of a list material is a spring: the name is what the refusals above are about.
  SpringInput variant = DesignInput();
  variant.WireDiameter = 2;
  variant.WorkTurns = 8;
  EXPECT_EQ(UserVariant(variant, 0).code, kUserOk);
  SpringInput known = DesignInput();
  known.MaterialName.assign(" 65Г ");  // blanks around a list name are no other name
  known.SpringClass = 2;
  known.SpringGrade = 3;
  EXPECT_EQ(Design(known, StandardDiameters(), kMaxCapacity).code, kDesignOk);
}

}  // namespace
}  // namespace spr::engine
