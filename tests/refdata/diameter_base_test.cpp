// The standard diameter base: nearest standard diameter, the listing for the drop-down grids, the
// messages for a missing table, and the table shipped in the installation folder.
#include "standard_diameters.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "dbf_fixture.h"
#include "message_service.h"
#include "translation.h"

namespace spr {
namespace {

// A folder holding "spces000.DBF" with the given "DPR" texts (width 8).
std::string BaseFolder(const std::vector<std::string>& dpr, const std::vector<bool>& deleted = {}) {
  const std::string folder = test::TestFolder();
  test::WriteFile(folder + kDiameterBaseFile, test::MakeDbf({{"DPR", 'N', 8}}, dpr, deleted));
  return folder;
}

class DiameterBase : public ::testing::Test {
 protected:
  void SetUp() override { SetMessageService(&messages_); }
  void TearDown() override {
    SetMessageService(nullptr);
    UnloadDictionary();
  }
  RecordingMessageService messages_;
};

TEST_F(DiameterBase, NearestTakesTheCloserNeighbourAndTheSmallerOnATie) {
  const std::string folder = BaseFolder({"   1.000", "   1.500", "   2.000"});
  const struct {
    double x;
    double nearest;
  } cases[] = {
      {1.25, 1.0}, {1.3, 1.5},  {0.5, 1.0},  {3.0, 2.0},  {1.5, 1.5}, {1.0, 1.0},
      {2.0, 2.0},  {1.75, 1.5}, {1.76, 2.0}, {-4.0, 1.0}, {0.0, 1.0},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestStandardDiameter(folder, c.x), c.nearest) << c.x;
  // The same without the trailing slash of the folder.
  EXPECT_EQ(NearestStandardDiameter(folder.substr(0, folder.size() - 1), 1.3), 1.5);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DiameterBase, ListingStopsBeforeTheFirstTooThickWire) {
  // Deleted records are listed, a comma reads as a point, and the table order is kept.
  const std::string folder =
      BaseFolder({"   1.000", "     1,2", "   2.000", "   4.000", "   4.500", "   1.000"}, {false, true});
  const struct {
    double outer;
    std::vector<double> listed;
  } cases[] = {
      {10.0, {1.0, 1.2, 2.0, 4.0}},  // 2.5 * 4 = 10 is not greater than D: 4 is still offered
      {9.99, {1.0, 1.2, 2.0}},
      {2.5, {1.0}},
      {2.4, {}},
      {0.0, {}},
      {100.0, {1.0, 1.2, 2.0, 4.0, 4.5, 1.0}},
  };
  for (const auto& c : cases) {
    const auto listed = ListStandardDiameters(folder, c.outer);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(*listed, c.listed) << "D = " << c.outer;
  }
  EXPECT_EQ(ReadAllStandardDiameters(folder).value(), (std::vector<double>{1.0, 1.2, 2.0, 4.0, 4.5, 1.0}));
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DiameterBase, MissingTableIsReportedByEachServiceAsItsCallersNeed) {
  const std::string folder = test::TestFolder();
  EXPECT_EQ(NearestStandardDiameter(folder, 1.37), 1.37) << "the value stands";
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "База SPCES000.DBF не доступна");
  EXPECT_EQ(messages_.shown[0].caption, "TORVAL-SPRING");

  EXPECT_FALSE(ListStandardDiameters(folder, 20.0).has_value());
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[1].text, "База SPCES000.DBF не доступна");
  EXPECT_EQ(messages_.shown[1].icon, MessageIcon::Exclamation);

  EXPECT_FALSE(ReadAllStandardDiameters(folder).has_value());
  EXPECT_EQ(messages_.shown.size(), 2u) << "the full read reports nothing";
}

TEST_F(DiameterBase, TranslatedTemplateIsFilledNotFormatted) {
  // A dictionary text with printf directives must come out as written, with only "%s" filled.
  LoadDictionaryBytes(
      "\"\xC1\xE0\xE7\xE0 %s \xED\xE5 \xE4\xEE\xF1\xF2\xF3\xEF\xED\xE0\"=\"%n%d: no base %s (%s)\"\r\n");
  EXPECT_EQ(NearestStandardDiameter(test::TestFolder(), 2.0), 2.0);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "%n%d: no base SPCES000.DBF (SPCES000.DBF)");
}

TEST_F(DiameterBase, TablesWithoutUsableRecords) {
  // No records: nothing to snap to, so the value stands; a blank diameter reads as 0.
  const std::string empty = BaseFolder({});
  EXPECT_EQ(NearestStandardDiameter(empty, 1.3), 1.3);
  EXPECT_EQ(ListStandardDiameters(empty, 10.0).value(), std::vector<double>{});
  const std::string blank = BaseFolder({"        ", "   2.000"});
  EXPECT_EQ(NearestStandardDiameter(blank, 0.9), 0.0);
  EXPECT_EQ(NearestStandardDiameter(blank, 1.1), 2.0);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(DiameterBase, ShippedTableIsAscendingAndCoversWireAndBar) {
  const std::string folder = SPRING_LIBRARY_FOLDER;
  const auto all = ReadAllStandardDiameters(folder);
  ASSERT_TRUE(all.has_value()) << "spces000.DBF missing in " << folder;
  ASSERT_GE(all->size(), 50u);
  EXPECT_LE(all->front(), 0.2);
  EXPECT_GE(all->back(), 40.0);
  for (std::size_t i = 1; i < all->size(); ++i) EXPECT_LT((*all)[i - 1], (*all)[i]) << "record " << i + 1;
  // Every standard diameter is its own nearest; a value between two goes to the closer one.
  for (const double d : *all) EXPECT_EQ(NearestStandardDiameter(folder, d), d);
  EXPECT_EQ(NearestStandardDiameter(folder, 1.01), 1.0);
  EXPECT_EQ(NearestStandardDiameter(folder, 1000.0), all->back());
  EXPECT_EQ(NearestStandardDiameter(folder, 0.01), all->front());
  // The grid of a 20 mm spring offers wire up to 8 mm.
  const auto listed = ListStandardDiameters(folder, 20.0).value();
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.back(), 8.0);
  EXPECT_TRUE(messages_.shown.empty());
}

// The whole series is kept between calls while the file stays as it was; every kind of change is seen at
// the next call: a table rewritten where it lies with its size and modification time as before, one put in
// place by a rename, one written twice within the file system's clock tick, a removed one.
TEST_F(DiameterBase, TheKeptSeriesFollowsEveryChangeOfTheFile) {
  const std::string folder = test::TestFolder();
  const std::string path = folder + kDiameterBaseFile;
  // A modification time well in the past, as an installed table has; the same for every version written.
  const std::time_t past = std::time(nullptr) - 3600;
  const auto age = [&](const std::string& file) {
    const timespec old[2] = {{past, 0}, {past, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
  };
  const auto table = [](const std::vector<std::string>& dpr) { return test::MakeDbf({{"DPR", 'N', 8}}, dpr); };
  test::WriteFile(path, table({"   1.000", "   2.000"}));
  age(path);
  // A reading is kept only once the file has stood still for two seconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(ReadAllStandardDiameters(folder).value(), (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(ReadAllStandardDiameters(folder).value(), (std::vector<double>{1.0, 2.0}));

  test::WriteFile(path, table({"   1.000", "   4.000"}));
  age(path);
  EXPECT_EQ(ReadAllStandardDiameters(folder).value(), (std::vector<double>{1.0, 4.0})) << "rewritten in place";

  test::WriteFile(path + ".new", table({"   1.000", "   3.000"}));
  age(path + ".new");
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  EXPECT_EQ(ReadAllStandardDiameters(folder).value(), (std::vector<double>{1.0, 3.0})) << "replaced by a rename";

  const std::string fresh = folder + "fresh/";
  ASSERT_EQ(::mkdir(fresh.c_str(), 0755), 0);
  test::WriteFile(fresh + kDiameterBaseFile, table({"   1.000", "   5.000"}));
  EXPECT_EQ(ReadAllStandardDiameters(fresh).value(), (std::vector<double>{1.0, 5.0}));
  test::WriteFile(fresh + kDiameterBaseFile, table({"   1.000", "   6.000"}));
  EXPECT_EQ(ReadAllStandardDiameters(fresh).value(), (std::vector<double>{1.0, 6.0})) << "written twice at once";

  ASSERT_EQ(std::remove(path.c_str()), 0);
  EXPECT_FALSE(ReadAllStandardDiameters(folder).has_value()) << "removed";
}

}  // namespace
}  // namespace spr
