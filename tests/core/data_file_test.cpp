// Reading the engine's text data files into the input record, the calculation kind and single keys.
#include "cp1251.h"
#include "damaged_data_files.h"
#include "data_file.h"
#include "library_state.h"
#include "message_service.h"
#include "temp_folder.h"
#include "translation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace spr {
namespace {

// Values of the 40 entries of a complete file, in the order of the positional layout.
const std::vector<std::string> kValues = {
    "1,5", "912", "913", "4", "684", "6", "8000", "78500", "206000", "0,3",              // 1..10
    "2", "3", "13", "0,05", "15", "1.6", "20", "90", "19", "300000",                     // 11..20
    "21", "2", "23", "240", "800", "26", "27", "28", "29", "30",                         // 21..30
    "6,5", "0,25", "33", "34", "35", "36", "60С2А  ГОСТ 14959", "Сталь X", "1", "3"};  // 31..40

// A file in UTF-8 lines, stored as Windows-1251 with the given line end.
std::string FileBytes(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return cp1251::fromUtf8(text);
}

// Lines "vN value" for the entries, with the two extra lines of an engine-written file in file mode.
std::vector<std::string> EntryLines(DataFileMode mode, std::size_t count = 40) {
  std::vector<std::string> lines;
  if (mode == DataFileMode::File) lines.push_back("typCalc 1001");
  for (std::size_t i = 0; i < count; ++i) {
    lines.push_back("  v" + std::to_string(i + 1) + "   " + kValues[i] + "  ");
    if (mode == DataFileMode::File && i + 1 == 29) lines.push_back("SkipMe 999");
  }
  return lines;
}

void ExpectCompleteInput(const SpringInput& in) {
  EXPECT_EQ(in.EngineValue0, 1.5);
  EXPECT_EQ(in.AllowStress, 912);
  EXPECT_EQ(in.OtherAllowStress, 913);
  EXPECT_EQ(in.EngineValue64, 4);
  EXPECT_EQ(in.AllowStress2, 684);
  EXPECT_EQ(in.EngineValue72, 6);
  EXPECT_EQ(in.Density, 8000);
  EXPECT_EQ(in.ShearModulus, 78500);
  EXPECT_EQ(in.ElasticModulus, 206000);
  EXPECT_EQ(in.PoissonRatio, 0.3);
  EXPECT_EQ(in.SpringClass, 2);
  EXPECT_EQ(in.SpringGrade, 3);
  EXPECT_EQ(in.EngineValue852, 13);
  EXPECT_EQ(in.Clearance, 0.05);
  EXPECT_EQ(in.EngineValue936, 15);
  EXPECT_EQ(in.WireDiameter, 1.6);
  EXPECT_EQ(in.OuterDiameter, 20);
  EXPECT_EQ(in.WorkAngle, 90);
  EXPECT_EQ(in.EngineValue1424, 19);
  EXPECT_EQ(in.Endurance, 300000);
  EXPECT_EQ(in.EngineValue912, 21);
  EXPECT_EQ(in.AngleIndex, 2);
  EXPECT_EQ(in.EngineValue960, 23);
  EXPECT_EQ(in.TorqueM1, 240);
  EXPECT_EQ(in.TorqueM2, 800);
  EXPECT_EQ(in.EngineValue984, 26);
  EXPECT_EQ(in.EngineValue992, 27);
  EXPECT_EQ(in.EngineValue1000, 28);
  EXPECT_EQ(in.EngineValue1008, 29);
  EXPECT_EQ(in.EngineValue1016, 30);
  EXPECT_EQ(in.WorkTurns, 6.5);
  EXPECT_EQ(in.AddTurns, 0.25);
  EXPECT_EQ(in.EngineValue1408, 33);
  EXPECT_EQ(in.EngineValue1088, 34);
  EXPECT_EQ(in.EngineValue1096, 35);
  EXPECT_EQ(in.EngineValue1104, 36);
  EXPECT_EQ(in.MaterialName.text(), "60С2А  ГОСТ 14959");  // inner blanks kept
  EXPECT_EQ(in.OtherMaterialName.text(), "Сталь X");
  EXPECT_EQ(in.OtherMaterial, 1);
  EXPECT_EQ(in.FigurePosition, 3);
}

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibraryState();
    SetMessageService(&messages);
  }
  void TearDown() override {
    SetMessageService(nullptr);
    UnloadDictionary();
  }
  testing::TempFolder folder;
  RecordingMessageService messages;
};

TEST_F(DataFileTest, ReadsEveryEntryInBothModesWhateverTheLineEnds) {
  for (const DataFileMode mode : {DataFileMode::Defaults, DataFileMode::File})
    for (const char* end : {"\r\n", "\n", "\r"}) {
      SCOPED_TRACE(::testing::Message() << (mode == DataFileMode::File ? "file mode" : "defaults mode")
                                      << ", line end " << ::testing::PrintToString(std::string(end)));
      SpringInput in{};
      ASSERT_TRUE(fnNamPathR(folder.write("spring.dat", FileBytes(EntryLines(mode), end)), mode, in));
      ExpectCompleteInput(in);
    }
}

TEST_F(DataFileTest, ValueConversions) {
  struct Case {
    const char* name;
    std::string line11;  // SpringClass, an integer entry
    std::string line14;  // Clearance, a number entry
    std::int32_t springClass;
    double clearance;
  };
  const Case cases[] = {
      {"decimal comma reads like a point", "k 2", "k 0,07", 2, 0.07},
      {"a half goes to the even integer (up)", "k 3,5", "k 0.07", 4, 0.07},
      {"a half goes to the even integer (down)", "k 2.5", "k 1e-2", 2, 0.01},
      {"negative half", "k -2.5", "k -3", -2, -3},
      {"above a half rounds up", "k 2.51", "k +4", 3, 4},
      {"a number without a key is taken as the key", "7", "0,5", 0, 0},
      {"a key without a value reads as 0", "k", "k   ", 0, 0},
      {"a blank line reads as 0", "", "   ", 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = EntryLines(DataFileMode::Defaults);
    lines[10] = c.line11;
    lines[13] = c.line14;
    SpringInput in{};
    EXPECT_TRUE(fnNamPathR(folder.write("case.dat", FileBytes(lines)), DataFileMode::Defaults, in)) << c.name;
    EXPECT_EQ(in.SpringClass, c.springClass) << c.name;
    EXPECT_DOUBLE_EQ(in.Clearance, c.clearance) << c.name;
  }
}

TEST_F(DataFileTest, AFileThatEndsEarlyReadsTheRestAsEmpty) {
  SpringInput in{};
  ASSERT_TRUE(fnNamPathR(folder.write("full.dat", FileBytes(EntryLines(DataFileMode::Defaults))),
                         DataFileMode::Defaults, in));
  // The same record read again from a file that ends after entry 36: the earlier values do not survive.
  ASSERT_TRUE(fnNamPathR(folder.write("short.dat", FileBytes(EntryLines(DataFileMode::Defaults, 36))),
                         DataFileMode::Defaults, in));
  EXPECT_EQ(in.EngineValue1104, 36);
  EXPECT_EQ(in.MaterialName.length, 0);
  EXPECT_EQ(in.OtherMaterialName.length, 0);
  EXPECT_EQ(in.OtherMaterial, 0);
  EXPECT_EQ(in.FigurePosition, 0);
  // An empty file reads as all zero, too.
  ASSERT_TRUE(fnNamPathR(folder.write("empty.dat", ""), DataFileMode::File, in));
  EXPECT_EQ(in.AllowStress, 0);
  EXPECT_EQ(in.SpringClass, 0);
}

TEST_F(DataFileTest, SameFileTwiceGivesTheSameInput) {
  const std::string name = folder.write("user.dat_crs", FileBytes(EntryLines(DataFileMode::File)));
  SpringInput first{};
  std::memset(&first, 0x5A, sizeof first);
  SpringInput second = first;
  std::memset(&second, 0xC3, offsetof(SpringInput, Reserved336));
  ASSERT_TRUE(fnNamPathR(name, DataFileMode::File, first));
  ASSERT_TRUE(fnNamPathR(name, DataFileMode::File, second));
  EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
}

TEST_F(DataFileTest, TextsAreCutToAShortString) {
  std::vector<std::string> lines = EntryLines(DataFileMode::Defaults);
  std::string longName;
  for (int i = 0; i < 300; ++i) longName += "Ж";
  lines[36] = "Mat " + longName;
  SpringInput in{};
  ASSERT_TRUE(fnNamPathR(folder.write("long.dat", FileBytes(lines)), DataFileMode::Defaults, in));
  EXPECT_EQ(in.MaterialName.length, 255);
  EXPECT_EQ(static_cast<unsigned char>(in.MaterialName.chars[254]), 0xC6);  // Ж in Windows-1251
}

TEST_F(DataFileTest, FailuresReturnFalseAndKeepWhatWasRead) {
  SpringInput in{};
  in.AllowStress = 42;
  EXPECT_FALSE(fnNamPathR(folder.path() + "missing.dat", DataFileMode::Defaults, in));
  EXPECT_FALSE(fnNamPathR(folder.path(), DataFileMode::Defaults, in));  // a folder is no file
  EXPECT_EQ(in.AllowStress, 42);

  // An integer entry beyond int32 does not convert: the entries before it stand, the rest is not read.
  std::vector<std::string> lines = EntryLines(DataFileMode::Defaults);
  lines[11] = "grade 1e12";
  in.TorqueM1 = 7;
  EXPECT_FALSE(fnNamPathR(folder.write("bad.dat", FileBytes(lines)), DataFileMode::Defaults, in));
  EXPECT_EQ(in.SpringClass, 2);
  EXPECT_EQ(in.SpringGrade, 0);
  EXPECT_EQ(in.TorqueM1, 7);
  lines = EntryLines(DataFileMode::Defaults);
  lines[38] = "other 256";  // a byte entry
  EXPECT_FALSE(fnNamPathR(folder.write("bad.dat", FileBytes(lines)), DataFileMode::Defaults, in));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DataFileTest, GarbageNeverBreaksTheReader) {
  std::string bytes(3 << 20, 'x');  // a line of three megabytes
  bytes += "\r\n";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += std::string("\0\0\r\r\n\n", 6);
  SpringInput in{};
  ReadDataFileBytes(bytes, DataFileMode::File, in);
  ReadDataFileBytes(bytes, DataFileMode::Defaults, in);
  EXPECT_EQ(CalcKindOfBytes(bytes), std::nullopt);
  EXPECT_TRUE(fnNamPathR(folder.write("junk.dat", bytes), DataFileMode::Defaults, in));
}

// The catalogue identity of an engine-written file, read from the file and from its bytes in memory (the
// exchange file of a placed spring as this process had it written): the same answer for every case.
TEST_F(DataFileTest, MaterialIdentityReadsAlikeFromTheFileAndFromItsBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint8_t otherMaterial;
    std::string expected;
  };
  const Case cases[] = {
      {"catalogue material", "typCalc 1001\r\nMaterialId V5F20DFB\r\n", 1, "V5F20DFB"},
      {"list material", "typCalc 1001\r\nMaterialId V5F20DFB\r\n", 0, ""},
      {"no identity", "typCalc 1001\r\n", 1, ""},
      {"not an identifier", "typCalc 1001\r\nMaterialId V5-F2 0\r\n", 1, ""},
      {"after the end mark", "typCalc 1001\r\n#\r\nMaterialId V5F20DFB\r\n", 1, ""},
  };
  for (const Case& c : cases) {
    SpringInput fromFile{}, fromBytes{};
    fromFile.OtherMaterial = fromBytes.OtherMaterial = c.otherMaterial;
    fromFile.MaterialId.assign("left over");
    fromBytes.MaterialId.assign("left over");
    ReadMaterialIdentity(folder.write("identity.tmp", c.bytes), fromFile);
    ReadMaterialIdentityOfBytes(c.bytes, fromBytes);
    EXPECT_EQ(fromFile.MaterialId.text(), c.expected) << c.name;
    EXPECT_EQ(fromBytes.MaterialId.text(), c.expected) << c.name;
  }
}

TEST_F(DataFileTest, DefaultsComeFromTheLibraryFolder) {
  folder.write(kDefaultsFile, FileBytes(EntryLines(DataFileMode::Defaults)));
  EXPECT_TRUE(fnNamPath(folder.path()));
  ExpectCompleteInput(Input);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DataFileTest, MissingDefaultsAreReportedInTranslation) {
  EXPECT_FALSE(fnNamPath(folder.path() + "nowhere/"));
  LoadDictionaryBytes(cp1251::fromUtf8("\"TORVAL-SPRING\"=\"Пружины\"\r\"Внимание!\"=\"Attention!\"\r"));
  EXPECT_FALSE(fnNamPath(folder.path() + "nowhere/"));
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].caption, "TORVAL-SPRING");
  EXPECT_EQ(messages.shown[0].text, "Внимание!\r\nПараметры по умолчанию не доступны.");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(messages.shown[1].caption, "Пружины");
  EXPECT_EQ(messages.shown[1].text, "Attention!\r\nПараметры по умолчанию не доступны.");
}

TEST_F(DataFileTest, CalculationKind) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::optional<int> kind;
  };
  std::vector<std::string> late(48, "x 1");
  late.push_back("typCalc 1002");  // line 49 still counts
  std::vector<std::string> tooLate(49, "x 1");
  tooLate.push_back("typCalc 1002");
  const Case cases[] = {
      {"design", {"typCalc 1001", "a 1"}, 1001},
      {"blanks around", {"   typCalc     1002   "}, 1002},
      {"four tenths above design", {"typCalc 1001,4"}, 1001},
      {"six tenths above verification", {"typCalc 1002.6"}, 1003},
      {"a half goes to the even kind", {"typCalc 1001.5"}, 1002},
      {"kind on a later line", {"a 1", "b 2", "typCalc 1002"}, 1002},
      {"a later typCalc wins", {"typCalc 1001", "typCalc 1002"}, 1002},
      {"# before typCalc", {"a 1", "b 2", "#", "c 3", "typCalc 1001"}, std::nullopt},
      {"# as a value", {"a 1", "b #", "typCalc 1001"}, std::nullopt},
      {"# after typCalc", {"typCalc 1002", "#", "typCalc 1001"}, 1002},
      {"line 49", late, 1002},
      {"line 50", tooLate, std::nullopt},
      {"zero", {"typCalc 0"}, std::nullopt},
      {"negative", {"typCalc -1001"}, std::nullopt},
      {"key case matters", {"TYPCALC 1001"}, std::nullopt},
      {"a value that does not convert ends the reading", {"typCalc 1001", "typCalc 1e30", "typCalc 1002"},
       1001},
      {"empty file", {}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadCalcKind(folder.write("kind.dat_crs", FileBytes(c.lines))), c.kind) << c.name;
  EXPECT_EQ(ReadCalcKind(folder.path() + "missing.dat_crs"), std::nullopt);
}

TEST_F(DataFileTest, KeysAndLines) {
  const std::string name = folder.write(
      "spr_crs.tmp", FileBytes({"typCalc 1001", "Mat_Spring   60С2А  А", "D 12 . 5", "#", "After 1"}));
  EXPECT_EQ(ReadKey(name, "Mat_Spring"), "60С2А  А");
  EXPECT_EQ(ReadKey(name, "D"), "12 . 5");
  EXPECT_EQ(ReadKey(name, "After"), std::nullopt);
  EXPECT_EQ(ReadKey(name, "mat_spring"), std::nullopt);
  EXPECT_EQ(ReadKey(folder.path() + "missing", "D"), std::nullopt);

  const auto lines = ReadDataLines(name, 3);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 3u);
  EXPECT_EQ((*lines)[1].key, "Mat_Spring");
  EXPECT_EQ((*lines)[2].value, "12 . 5");
  EXPECT_EQ(ReadDataLines(name, 100)->size(), 5u);
  EXPECT_EQ(ReadDataLines(folder.path() + "missing", 3), std::nullopt);
}

}  // namespace
}  // namespace spr

namespace spr {
namespace {

// The 42 lines of a file as the engine writes it (keys of docs/engine.md), in UTF-8.
std::vector<std::string> EngineFileLines() {
  const char* keys[] = {"typCalc",   "Rm",           "AllowStress",  "OtherAllowStress", "Sigma3",
                        "AllowStress2", "SigmaZul",  "Density",      "ShearModulus",     "ElasticModulus",
                        "PoissonRatio", "SpringClass", "SpringGrade", "SafetyFatigue",   "Clearance",
                        "Pitch",     "WireDiameter", "OuterDiameter", "WorkAngle",       "WireLength",
                        "Endurance", "q",            "AngleIndex",   "TorqueM1Copy",     "TorqueM1",
                        "TorqueM2",  "TorqueMax",    "Rate",         "d",                "n",
                        "M3",        "AngleMax",     "WorkTurns",    "AddTurns",         "TurnsChange",
                        "M2",        "Alpha1",       "Alpha2",       "Mat_Spring",       "InpMat_Spring",
                        "OtherMaterial", "FigurePosition"};
  std::vector<std::string> lines;
  for (int n = 1; n <= 42; ++n) {
    const int entry = n == 1 || n == 31 ? -1 : (n <= 30 ? n - 1 : n - 2);
    std::string value = n == 1 ? "1001" : n == 31 ? "0" : kValues[static_cast<std::size_t>(entry - 1)];
    if (value.find(',') != std::string::npos) value[value.find(',')] = '.';  // the engine writes points
    lines.push_back(std::string(keys[n - 1]) + " " + value);
  }
  lines.push_back("# #");
  return lines;
}

// A damaged user file is refused as a whole: the first faulty line is named and the input stays as it was.
TEST_F(DataFileTest, DamagedUserFileIsRefusedWithItsLineAndChangesNothing) {
  const std::vector<std::string> example = testing::ExampleDataLines();
  ASSERT_EQ(example.size(), 65u);
  const std::string file = folder.write("damaged.dat_crs", "");
  for (const testing::DamagedFile& c : testing::DamagedFiles()) {
    SCOPED_TRACE(c.what);
    folder.write("damaged.dat_crs", c.make(example));
    SpringInput in{};
    in.TorqueM1 = 123;
    in.MaterialName.assign("Проволока Б-1");
    const SpringInput before = in;
    const UserDataFile loaded = LoadUserDataFile(file, in);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.line, c.line) << loaded.reason << " " << loaded.detail;
    EXPECT_FALSE(loaded.reason.empty());
    EXPECT_EQ(std::memcmp(&in, &before, sizeof in), 0);
    const std::string message = UserDataFileFault(file, loaded);
    EXPECT_EQ(message.rfind(file + (c.line > 0 ? ": строка " + std::to_string(c.line) + ": " : ": "), 0), 0u)
        << message;
  }
  // The example itself loads, so each damage above is what makes its file fail.
  folder.write("damaged.dat_crs", testing::DataFileBytes(example));
  SpringInput in{};
  EXPECT_TRUE(LoadUserDataFile(file, in).ok);
  EXPECT_FALSE(LoadUserDataFile(file + ".none", in).ok);
}

// A list material is stored by its untranslated name: a file written under the English dictionary names
// "65Г" as "65G" and is read back as 65Г while that dictionary is loaded; without it "65G" is no material.
// The catalogue identity is taken for a material from the input only, and an older file without the key
// clears the identity an earlier spring left.
TEST_F(DataFileTest, ListMaterialNamesAndTheCatalogueIdentity) {
  std::vector<std::string> lines = testing::ExampleDataLines();
  lines[38] = "Mat_Spring 65G";
  lines[11] = "SpringClass 2";
  lines[12] = "SpringGrade 3";
  const std::string file = folder.write("english.dat_crs", testing::DataFileBytes(lines));
  SpringInput in{};
  UnloadDictionary();
  const UserDataFile refused = LoadUserDataFile(file, in);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.line, 39);
  EXPECT_EQ(refused.detail, "65G");
  LoadDictionaryBytes(cp1251::fromUtf8("\"65Г\"=\"65G\"\r\n"));
  ASSERT_TRUE(LoadUserDataFile(file, in).ok);
  EXPECT_EQ(in.MaterialName.text(), "65Г");
  UnloadDictionary();

  struct Case {
    const char* what;
    const char* otherMaterial;
    const char* idLine;  // line 64
    const char* id;      // the identity read
  };
  const Case cases[] = {
      {"catalogue material", "1", "MaterialId V5F20DFB699A7BFE370F335C3FC521EA9", "V5F20DFB699A7BFE370F335C3FC521EA9"},
      {"typed material of an older file", "1", "Alpha9 0", ""},
      {"list material: no identity", "0", "MaterialId V5F20DFB699A7BFE370F335C3FC521EA9", ""},
  };
  for (const Case& c : cases) {
    lines = testing::ExampleDataLines();
    lines[40] = std::string("OtherMaterial ") + c.otherMaterial;
    lines[63] = c.idLine;
    folder.write("identity.dat_crs", testing::DataFileBytes(lines));
    SpringInput read{};
    read.MaterialId.assign("VSTALEIDENTITY");
    const UserDataFile loaded = LoadUserDataFile(folder.path() + "identity.dat_crs", read);
    ASSERT_TRUE(loaded.ok) << c.what << ": " << loaded.line << " " << loaded.reason;
    EXPECT_EQ(read.MaterialId.text(), c.id) << c.what;
  }
}

// A placed spring opened for editing comes back through the engine's exchange file: its identity with it.
TEST_F(DataFileTest, ExchangeFileGivesTheIdentityOfAMaterialFromTheInput) {
  std::vector<std::string> lines = testing::ExampleDataLines();
  lines[63] = "MaterialId V5F20DFB699A7BFE370F335C3FC521EA9";
  const std::string file = folder.write("spr_crs.tmp", testing::DataFileBytes(lines));
  SpringInput in{};
  in.OtherMaterial = 1;
  ReadMaterialIdentity(file, in);
  EXPECT_EQ(in.MaterialId.text(), "V5F20DFB699A7BFE370F335C3FC521EA9");
  // The edit path reads this run's copy of the exchange file, in memory, the same way.
  SpringInput fromCopy{};
  fromCopy.OtherMaterial = 1;
  ReadMaterialIdentityOfBytes(testing::DataFileBytes(lines), fromCopy);
  EXPECT_EQ(fromCopy.MaterialId.text(), "V5F20DFB699A7BFE370F335C3FC521EA9");
  in.OtherMaterial = 0;  // a list material has none
  ReadMaterialIdentity(file, in);
  EXPECT_TRUE(in.MaterialId.text().empty());
  lines[63] = "MaterialId x'1";
  folder.write("spr_crs.tmp", testing::DataFileBytes(lines));
  in.OtherMaterial = 1;
  in.MaterialId.assign("VSTALE");
  ReadMaterialIdentity(file, in);
  EXPECT_TRUE(in.MaterialId.text().empty());
}

// The same file in Windows-1251, in UTF-8 and in UTF-8 with a byte-order mark reads the same input.
TEST_F(DataFileTest, UserFileInUtf8ReadsAsUtf8) {
  std::string utf8;
  for (const std::string& line : EngineFileLines()) utf8 += line + "\r\n";
  const std::string file = folder.write("input.dat_crs", "");
  for (const std::string& bytes : {cp1251::fromUtf8(utf8), utf8, "\xEF\xBB\xBF" + utf8}) {
    folder.write("input.dat_crs", bytes);
    SpringInput in{};
    const UserDataFile loaded = LoadUserDataFile(file, in);
    ASSERT_TRUE(loaded.ok) << loaded.line << " " << loaded.reason << " " << loaded.detail;
    EXPECT_EQ(loaded.kind, kCalcDesign);
    ExpectCompleteInput(in);
  }
}

// The example data file shipped with the package is one the library loads.
TEST_F(DataFileTest, TheShippedExampleLoads) {
  SpringInput in{};
  const UserDataFile loaded = LoadUserDataFile(SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs", in);
  ASSERT_TRUE(loaded.ok) << loaded.line << " " << loaded.reason << " " << loaded.detail;
  EXPECT_EQ(loaded.kind, kCalcDesign);
  EXPECT_EQ(in.OuterDiameter, 20);
  EXPECT_EQ(in.MaterialName.text(), "Проволока Б-2");
}

}  // namespace
}  // namespace spr
