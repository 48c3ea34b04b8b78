// Solids of the automation interface against closed-form results: a wire swept along a helix has the
// volume of its section times the helix's length, over few and many turns.
#include "host_control.h"
#include "part_builder.h"
#include "part_control.h"
#include "part_store.h"
#include "text_layout.h"

#include <BRepAlgoAPI_Check.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <numbers>
#include <thread>

using namespace tvhost;

namespace {

class Solid : public ::testing::Test {
 protected:
  void SetUp() override { control::Reset(); }
  void TearDown() override { control::Reset(); }
};

Ref CurrentPart() { return control::CurrentDocument()->ref(); }

TEST_F(Solid, HelixSweepHasTheAnalyticVolumeFromFewToManyTurns) {
  for (double turns : {2.0, 5.25, 20.5, 100.75, 300.0}) {
    SCOPED_TRACE(turns);
    test5::PartDocument p = test5::NewPartDocument();
    test5::HelixSpec spec;
    spec.turns = turns;
    spec.height = turns * 2.1;
    tv5::Object sweep = test5::SweepAlongHelix(p.part, spec);
    ASSERT_TRUE(sweep);
    part::SolidCheck c = part::Check(CurrentPart());
    ASSERT_TRUE(c.hasSolid) << c.error;
    EXPECT_TRUE(c.valid);
    EXPECT_TRUE(c.closed);
    EXPECT_EQ(c.solids, 1);
    const double length = std::hypot(std::numbers::pi * spec.meanDiameter * turns, spec.height);
    const double expected = std::numbers::pi * spec.wireDiameter * spec.wireDiameter / 4 * length;
    EXPECT_NEAR(c.volume / expected, 1.0, 1e-6);
    // The coil's envelope: outer diameter across the axis (y), its height along it.
    const double outer = spec.meanDiameter / 2 + spec.wireDiameter / 2;
    EXPECT_NEAR(c.box[0], -outer, 1e-3);
    EXPECT_NEAR(c.box[5], outer, 1e-3);
    EXPECT_NEAR(c.box[1], -spec.height - 1.0, 0.1);
    EXPECT_NEAR(c.box[4], 1.0, 0.1);
    EXPECT_TRUE(c.warnings.empty());
    control::Reset();
  }
}

// A helix the automation was given too few or too many turns for is not created, and nothing is swept along
// it: with a few billionths of a turn the sweep had no edge to start from and ended the host.
TEST_F(Solid, AHelixOutsideTheTurnLimitsBuildsNothing) {
  for (double turns : {5e-10, 0.005, 1000.5}) {
    SCOPED_TRACE(turns);
    test5::PartDocument p = test5::NewPartDocument();
    test5::HelixSpec spec;
    spec.turns = turns;
    spec.height = 10;
    test5::SweepAlongHelix(p.part, spec);
    part::SolidCheck c = part::Check(CurrentPart());
    EXPECT_FALSE(c.hasSolid);
    EXPECT_EQ(c.error, "в детали нет тела");
    control::Reset();
  }
}

TEST_F(Solid, CoilsThatRunIntoEachOtherAreReported) {
  // Pitch equal to the wire diameter: the helix angle makes the neighbouring turns overlap.
  test5::PartDocument p = test5::NewPartDocument();
  test5::HelixSpec spec;
  spec.turns = 5;
  spec.height = 5 * 2.0;
  test5::SweepAlongHelix(p.part, spec);
  part::SolidCheck c = part::Check(CurrentPart());
  ASSERT_TRUE(c.hasSolid) << c.error;
  ASSERT_EQ(c.warnings.size(), 1u);
  EXPECT_NE(c.warnings[0].find("Витки пересекаются"), std::string::npos) << c.warnings[0];
}

// Close wound with the section in the plane through the axis: the turns stack by the section's width along
// the axis (the pitch less the clearance asked for), never into each other, and the solid is the ellipse
// of the wire's radius by that half width carried round its centroid (Pappus), whatever the turns.
TEST_F(Solid, AnAxialSectionStacksCloseWoundTurnsByItsWidth) {
  for (double turns : {1.5, 5.25, 60.0}) {
    SCOPED_TRACE(turns);
    test5::PartDocument p = test5::NewPartDocument();
    test5::HelixSpec spec;
    spec.turns = turns;
    spec.height = turns * spec.wireDiameter;
    spec.axialSection = true;
    spec.clearance = 0.001;
    ASSERT_TRUE(test5::SweepAlongHelix(p.part, spec));
    part::SolidCheck c = part::Check(CurrentPart());
    ASSERT_TRUE(c.hasSolid) << c.error;
    EXPECT_TRUE(c.valid);
    EXPECT_TRUE(c.closed);
    EXPECT_TRUE(c.warnings.empty());
    const double r = spec.wireDiameter / 2, halfWidth = (spec.wireDiameter - spec.clearance) / 2;
    const double expected = std::numbers::pi * r * halfWidth * std::numbers::pi * spec.meanDiameter * turns;
    EXPECT_NEAR(c.volume / expected, 1.0, 1e-6);
    // Along the axis (y) the body is the height and the section's width, exactly; across it D.
    EXPECT_NEAR(c.box[1], -spec.height - halfWidth, 1e-6);
    EXPECT_NEAR(c.box[4], halfWidth, 1e-6);
    EXPECT_NEAR(c.box[5], spec.meanDiameter / 2 + r, 1e-6);
    if (turns < 10) {
      // The boolean-operation check (curves on their surfaces, no face into another) on the STEP read back.
      const std::string path =
          (std::filesystem::temp_directory_path() / ("axial_" + text::IntegerText(::getpid()) + ".step")).string();
      std::string error;
      ASSERT_TRUE(part::ExportPart(CurrentPart(), path, error)) << error;
      STEPControl_Reader reader;
      ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
      ASSERT_GT(reader.TransferRoots(), 0);
      std::filesystem::remove(path);
      BRepAlgoAPI_Check check(reader.OneShape(), Standard_True, Standard_True);
      EXPECT_TRUE(check.IsValid());
    }
    control::Reset();
  }
  // A clearance that leaves the section no width builds nothing.
  test5::PartDocument p = test5::NewPartDocument();
  test5::HelixSpec spec;
  spec.axialSection = true;
  spec.clearance = 12.0 / 5;
  test5::SweepAlongHelix(p.part, spec);
  EXPECT_FALSE(part::Check(CurrentPart()).hasSolid);
}

TEST_F(Solid, ALongBuildReportsItsProgressAndRefusesCallsMeanwhile) {
  std::vector<std::pair<double, bool>> calls;
  bool refusedMeanwhile = true;
  part::SetProgressHook([&](double seconds, bool done) {
    calls.emplace_back(seconds, done);
    if (!done) refusedMeanwhile = refusedMeanwhile && !tv5::Object::Application().Get(2) && part::Busy();
  });
  test5::PartDocument p = test5::NewPartDocument();
  test5::HelixSpec spec;
  spec.turns = 100;
  spec.height = 210;
  test5::SweepAlongHelix(p.part, spec);
  // The sweep of 100 turns is built on the worker and ends with its finishing call.
  ASSERT_FALSE(calls.empty());
  EXPECT_TRUE(calls.back().second);
  EXPECT_FALSE(part::Busy());
  EXPECT_TRUE(part::Check(CurrentPart()).hasSolid);
  // It takes less than one 50 ms step now; work that takes longer gets calls while it runs.
  calls.clear();
  part::RunLong([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
  part::SetProgressHook(nullptr);
  const auto running = std::count_if(calls.begin(), calls.end(), [](const auto& c) { return !c.second; });
  EXPECT_GE(running, 1);
  ASSERT_FALSE(calls.empty());
  EXPECT_TRUE(calls.back().second);
  EXPECT_TRUE(refusedMeanwhile);
}

}  // namespace
