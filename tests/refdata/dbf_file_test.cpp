// The dBase reader on small tables made here: field layout, names, numbers, record walking, and damaged
// files that must fail to open or read as empty, never outside a buffer.
#include "dbf_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "dbf_fixture.h"

namespace spr {
namespace {

using test::FieldSpec;
using test::MakeDbf;
using test::Put16;
using test::Put32;

// Two fields: NAME (C, 10) in Windows-1251 and DPR (N, 8).
std::string MaterialTable() {
  // Each string holds 18 field bytes, 10 for NAME and 8 for DPR; MakeDbf puts the deletion flag in
  // front, which makes records of 19 bytes. Record 2 is marked deleted and uses a decimal comma,
  // and record 3 has a blank number.
  return MakeDbf({{"NAME", 'C', 10}, {"DPR", 'N', 8}},
                 {"\xD1\xF2\xE0\xEB\xFC" /* Сталь */ "     "
                  "   1.200",
                  "B-2       "
                  "     1,5",
                  "Last      "
                  "        "},
                 {false, true, false});
}

// The diameter field as the callers use it: a double.
double Number(const DbfFile& base) { return static_cast<double>(base.fieldNumber("DPR")); }

// TestFolder empties the folder on each call, so a second Write in one test removes the file of
// the first, even under another name. A test that needs two files at once must call TestFolder
// once and use WriteFile.
std::string Write(const std::string& bytes, const std::string& name = "t.dbf") {
  const std::string path = test::TestFolder() + name;
  test::WriteFile(path, bytes);
  return path;
}

TEST(DbfFile, ReadsFieldsOfEveryRecordInOrder) {
  DbfFile base;
  ASSERT_TRUE(base.open(Write(MaterialTable())));
  EXPECT_EQ(base.recordCount(), 3);
  EXPECT_EQ(base.fieldCount(), 2);
  EXPECT_EQ(base.currentRecord(), 1) << "open loads record 1";

  // The index counts fields from 1, so 0 is never a valid result and shows that the call did not
  // set it.
  int index = 0;
  EXPECT_EQ(base.fieldText("NAME", &index), "Сталь     ") << "decoded, blanks kept";
  EXPECT_EQ(index, 1);
  EXPECT_EQ(base.fieldText("DPR", &index), "   1.200");
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Number(base), 1.2);

  EXPECT_TRUE(base.goTo(2));
  EXPECT_EQ(base.fieldText("NAME"), "B-2       ") << "a record marked deleted is read like the others";
  EXPECT_EQ(Number(base), 1.5) << "decimal comma";
  EXPECT_TRUE(base.goTo(3));
  EXPECT_EQ(Number(base), 0.0) << "blank field";

  // Back and forth: steps back, jumps and seeks must read the same bytes as a walk that reads on.
  const char* names[] = {"Сталь     ", "B-2       ", "Last      "};
  // Starting from record 3, the sequence covers single steps both ways, jumps between 1 and 3, and
  // a repeated goTo to the current record.
  for (const std::int32_t n : {2, 1, 2, 3, 1, 3, 2, 2, 1}) {
    EXPECT_TRUE(base.goTo(n));
    EXPECT_EQ(base.currentRecord(), n);
    EXPECT_EQ(base.fieldText("NAME"), names[n - 1]) << "record " << n;
  }
}

TEST(DbfFile, OutOfRangeRecordsChangeNothing) {
  DbfFile base;
  ASSERT_TRUE(base.open(Write(MaterialTable())));
  // Record 2 is neither the first nor the last, so a position clamped to either end would be
  // noticed. The value 4 below is the first one past the table.
  ASSERT_TRUE(base.goTo(2));
  for (const std::int32_t n :
       {0, -1, 4, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_FALSE(base.goTo(n)) << n;
    EXPECT_EQ(base.currentRecord(), 2);
    EXPECT_EQ(base.fieldText("NAME"), "B-2       ");
  }
}

TEST(DbfFile, NamesMatchExactlyAndCaseSensitively) {
  // The explicit length 5 keeps the bytes after the NUL in the second name. The record splits into
  // 12.5, xx, yy and zz.
  const std::string bytes =
      MakeDbf({{"DPR", 'N', 4}, {std::string("AB\0CD", 5), 'C', 2}, {"ABCDEFGHIJK", 'C', 2}, {"D-X", 'C', 2}},
              {"12.5xxyyzz"});
  DbfFile base;
  ASSERT_TRUE(base.open(Write(bytes)));
  int index = 0;
  EXPECT_EQ(base.fieldText("dpr", &index), "");
  EXPECT_EQ(index, 5) << "not found gives field count + 1";
  EXPECT_EQ(base.fieldText("DP"), "");
  EXPECT_EQ(base.fieldText("AB", &index), "xx") << "the name ends at the first byte that is no name byte";
  EXPECT_EQ(index, 2);
  EXPECT_EQ(base.fieldText("ABCDEFGHIJK"), "") << "a name that fills all 11 bytes is never found";
  EXPECT_EQ(base.fieldText("ABCDEFGHIJ"), "");
  // The hyphen ends the stored name D-X, so it is found as D.
  EXPECT_EQ(base.fieldText("D", &index), "zz");
  EXPECT_EQ(index, 4);
  EXPECT_EQ(base.fieldText(""), "");
}

// Other characters are dropped and the rest is joined before conversion: 1e3 loses its e and
// becomes 13. A comma counts as a point, and a second point ends the number, so 1.2.3 gives 1.2.
TEST(DbfFile, NumbersKeepOnlySignsPointsAndDigits) {
  const struct {
    const char* field;
    double value;
  } cases[] = {
      {"  1,2   ", 1.2}, {"        ", 0.0},  {" 1.5 mm ", 1.5}, {"-0.25   ", -0.25},
      {"1.2.3   ", 1.2}, {"1e3     ", 13.0}, {"abc     ", 0.0}, {"+4      ", 4.0},
  };
  std::vector<std::string> records;
  for (const auto& c : cases) records.emplace_back(c.field);
  DbfFile base;
  ASSERT_TRUE(base.open(Write(MakeDbf({{"DPR", 'N', 8}}, records))));
  for (std::int32_t n = 1; n <= base.recordCount(); ++n) {
    ASSERT_TRUE(base.goTo(n));
    EXPECT_EQ(Number(base), cases[n - 1].value) << '"' << cases[n - 1].field << '"';
  }
}

TEST(DbfFile, DescriptorCountComesFromTheHeaderLength) {
  std::string bytes = MakeDbf({{"A", 'C', 1}, {"B", 'C', 1}, {"C", 'C', 1}}, {"abc"});
  DbfFile base;
  // 32 + 32*k + 1 gives k descriptors; a header length that drops the terminator gives the same.
  for (const auto& [headerLength, fields] : std::vector<std::pair<std::uint16_t, int>>{{129, 3}, {128, 3}}) {
    // Offset 8 holds the header length. Both values give three whole descriptors: 129 - 32 = 97
    // and 128 - 32 = 96, each divided by 32 and rounded down.
    Put16(bytes, 8, headerLength);
    ASSERT_TRUE(base.open(Write(bytes)));
    EXPECT_EQ(base.fieldCount(), fields);
  }
  // A header length of two descriptors: the third is not a field, and records start one byte early.
  Put16(bytes, 8, 97);
  // 97 - 32 = 65 leaves room for two descriptors. Byte 97 now lies inside the third one, so no
  // record contents are checked here.
  ASSERT_TRUE(base.open(Write(bytes)));
  EXPECT_EQ(base.fieldCount(), 2);
  EXPECT_EQ(base.fieldText("C"), "");
}

TEST(DbfFile, OfMoreThanFiftyFieldsTheFirstFiftyAreRead) {
  std::vector<FieldSpec> fields;
  std::string record;
  for (int i = 0; i < 60; ++i) {
    fields.push_back({"F" + std::to_string(i), 'C', 2});
    // Field Fi holds the two digits of 10 + i, so F49, the fiftieth field, must read 59.
    record += std::to_string(10 + i);
  }
  DbfFile base;
  ASSERT_TRUE(base.open(Write(MakeDbf(fields, {record}))));
  EXPECT_EQ(base.fieldCount(), DbfFile::kMaxFields);
  EXPECT_EQ(base.fieldText("F0"), "10");
  EXPECT_EQ(base.fieldText("F49"), "59");
  int index = 0;
  EXPECT_EQ(base.fieldText("F50", &index), "");
  // Not found gives the number of fields kept plus one, 50 + 1, not 60 + 1.
  EXPECT_EQ(index, 51);
}

// Stopping at the first greater value relies on ascending records: an equal value behind a greater
// one would not be reached. The last argument asks for the old position back when nothing is
// found.
TEST(DbfFile, LocateStopsAtTheFirstEqualOrGreaterValue) {
  DbfFile base;
  ASSERT_TRUE(base.open(Write(MakeDbf({{"DPR", 'N', 8}}, {"   1.000", "   1.500", "   2.000"}))));
  EXPECT_TRUE(base.locate("DPR", 1.5, false));
  EXPECT_EQ(base.currentRecord(), 2);
  EXPECT_FALSE(base.locate("DPR", 1.7, false));
  EXPECT_EQ(base.currentRecord(), 3) << "left on the first greater value";
  EXPECT_FALSE(base.locate("DPR", 9.0, false));
  EXPECT_EQ(base.currentRecord(), 3) << "left on the last record";
  // Moving to record 1 makes the restore visible, since a search for 1.2 would otherwise end on
  // record 2.
  ASSERT_TRUE(base.goTo(1));
  EXPECT_FALSE(base.locate("DPR", 1.2, true));
  EXPECT_EQ(base.currentRecord(), 1) << "restored";
  EXPECT_TRUE(base.locate("DPR", 2.0, true));
  EXPECT_EQ(base.currentRecord(), 3) << "a find is not restored";
}

TEST(DbfFile, MissingOrUnreadableFilesDoNotOpen) {
  DbfFile base;
  const std::string folder = test::TestFolder();
  EXPECT_FALSE(base.open(folder + "absent.dbf"));
  EXPECT_FALSE(base.isOpen());
  // Some platforms let a folder be opened like a file and fail only on reading, so this differs
  // from an absent path.
  EXPECT_FALSE(base.open(folder)) << "a folder";
  // With nothing open, each call must still return its empty result: no text, false or zero.
  EXPECT_EQ(base.fieldText("DPR"), "");
  EXPECT_FALSE(base.goTo(1));
  EXPECT_EQ(base.fieldNumber("DPR"), 0.0L);
  EXPECT_FALSE(base.locate("DPR", 1.0, true));
}

// Damaged headers: every case either fails to open or opens with what the bytes really hold.
TEST(DbfFile, DamagedFilesFailOrReadAsEmpty) {
  // The intact file has 93 bytes: a header of 65, three records of 9 and the end mark. The cases
  // below cut or patch it.
  const std::string good = MakeDbf({{"DPR", 'N', 8}}, {"   1.000", "   1.500", "   2.000"});
  struct Case {
    const char* what;
    std::string bytes;
    bool opens;
    std::int32_t records;
  };
  // Patches a copy, so each case carries a single defect. Offset 8 is the header length and 10 the
  // record length; the record count is the 32-bit value at 4.
  auto with16 = [&](std::size_t at, std::uint16_t v) {
    std::string b = good;
    Put16(b, at, v);
    return b;
  };
  auto with32 = [&](std::size_t at, std::uint32_t v) {
    std::string b = good;
    Put32(b, at, v);
    return b;
  };
  // The expected count is the smaller of the header's count and the whole records present. A count
  // of 5 still gives 3, as 93 - 65 = 28 holds three records of 9; with 4 bytes cut, 24 hold two. A
  // negative count gives 0.
  const std::vector<Case> cases = {
      {"empty file", "", false, 0},
      {"header cut short", good.substr(0, 31), false, 0},
      {"descriptors cut short", good.substr(0, 40), false, 0},
      {"header length 0", with16(8, 0), false, 0},
      {"header length 31", with16(8, 31), false, 0},
      {"header length 32: no fields", with16(8, 32), true, 3},
      {"header length beyond the file", with16(8, 0xFFFF), false, 0},
      {"record length 0", with16(10, 0), true, 0},
      {"record length beyond the file", with16(10, 0xFFFF), true, 0},
      {"negative record count", with32(4, 0xFFFFFFFF), true, 0},
      {"most negative record count", with32(4, 0x80000000), true, 0},
      {"huge record count", with32(4, 0x7FFFFFFF), true, 3},
      {"record count larger than the records", with32(4, 5), true, 3},
      {"last record cut short", good.substr(0, good.size() - 4), true, 2},
      {"no records, no file end", good.substr(0, 65), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DbfFile base;
    EXPECT_EQ(base.open(Write(c.bytes)), c.opens);
    EXPECT_EQ(base.recordCount(), c.records);
    // Whatever opened must be walkable to its end and beyond without harm.
    for (std::int32_t n = 0; n <= c.records + 1; ++n) {
      // Results are ignored on purpose: records 0 and one past the end are refused, and the field
      // reads that follow must cope with that.
      base.goTo(n);
      (void)base.fieldText("DPR");
      (void)base.fieldNumber("DPR");
    }
    base.locate("DPR", 1.5, true);
    if (c.opens && c.records == 0) {
      EXPECT_EQ(base.fieldText("DPR"), "") << "no current record";
    }
  }
}

TEST(DbfFile, FieldsThatRunPastTheRecordReadAsEmpty) {
  // Descriptor lengths 8 and 200 in a record declared 10 bytes long; the second cannot fit.
  std::string bytes = MakeDbf({{"DPR", 'N', 8}, {"WIDE", 'C', 200}}, {"   1.000"});
  // The real record is 1 + 8 + 200 = 209 bytes long and all of it is in the file. WIDE is
  // therefore empty because of the declared length, not because the file ends.
  Put16(bytes, 10, 10);
  DbfFile base;
  ASSERT_TRUE(base.open(Write(bytes)));
  EXPECT_EQ(base.fieldText("DPR"), "   1.000");
  EXPECT_EQ(base.fieldText("WIDE"), "");

  // A record declared one byte short of its last field: that field ends just past the record.
  std::string shortRecord = MakeDbf({{"DPR", 'N', 8}, {"F", 'C', 1}}, {"   1.000x", "   2.000y"});
  // F sits at offset 9, which equals the declared length. The byte x is there in the file, so a
  // bound that is off by one would return it.
  Put16(shortRecord, 10, 9);
  DbfFile shortBase;
  ASSERT_TRUE(shortBase.open(Write(shortRecord, "short.dbf")));
  EXPECT_EQ(shortBase.fieldText("DPR"), "   1.000");
  EXPECT_EQ(shortBase.fieldText("F"), "");
}

TEST(DbfFile, ReopeningReplacesTheTable) {
  const std::string folder = test::TestFolder();
  test::WriteFile(folder + "a.dbf", MakeDbf({{"A", 'C', 1}}, {"x", "y"}));
  test::WriteFile(folder + "b.dbf", MakeDbf({{"B", 'C', 1}}, {"z"}));
  DbfFile base;
  ASSERT_TRUE(base.open(folder + "a.dbf"));
  // Leaves the reader on a record that the second table does not have, so the checks below show
  // that the position starts again at 1.
  ASSERT_TRUE(base.goTo(2));
  ASSERT_TRUE(base.open(folder + "b.dbf"));
  EXPECT_EQ(base.recordCount(), 1);
  EXPECT_EQ(base.currentRecord(), 1);
  EXPECT_EQ(base.fieldText("A"), "");
  EXPECT_EQ(base.fieldText("B"), "z");
  // This follows a successful open, so fields of the earlier table must not remain readable.
  EXPECT_FALSE(base.open(folder + "none.dbf"));
  EXPECT_EQ(base.fieldText("B"), "") << "a failed open leaves nothing open";
}

}  // namespace
}  // namespace spr
