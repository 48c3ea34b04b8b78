// The host under hostile input: nesting of any depth, values at the ends of the double range, damaged
// numbers inside records of a file, and saving through links, with kept permissions and no stale leftovers.
#include "document_file.h"
#include "dxf_writer.h"
#include "host_control.h"
#include "host_records.h"
#include "scene.h"
#include "tvAPI2D5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <set>
#include <limits>
#include <algorithm>
#include <iterator>
#include <unistd.h>

using namespace tvhost;
namespace fs = std::filesystem;

namespace {

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    control::Reset();
    dir = fs::temp_directory_path() / ("tvhost_hostile_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    doc = control::CreateDocument(DocumentKind::Drawing);
  }
  void TearDown() override {
    control::Reset();
    fs::remove_all(dir);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  std::string Save(const std::string& name) {
    std::string error;
    EXPECT_TRUE(control::SaveDocument(doc->ref(), Path(name), error)) << error;
    return error;
  }
  // Saves and opens again; the reopened document or null with the reader's message.
  Document* Reopen(std::string& error) {
    if (!control::SaveDocument(doc->ref(), Path("again.tvd"), error)) return nullptr;
    return control::OpenDocument(Path("again.tvd"), error);
  }
  static SegmentRecord SegmentOf(std::int32_t ref) {
    SegmentRecord s{};
    GetObjParam(ref, &s, sizeof s, kObjectSegment);
    return s;
  }
  fs::path dir;
  Document* doc = nullptr;
};

TEST_F(Hostile, DeepNestingIsWalkedEverywhereWithoutExhaustingTheStack) {
  // Far deeper than any thread stack allows a recursive walk, in the interface, the file, scene and DXF.
  constexpr int kDepth = 100000;
  std::int32_t outer = 0;
  for (int i = 0; i < kDepth; ++i) {
    std::int32_t r = (i % 2 == 0) ? NewGroup(0) : Macro(0);
    ASSERT_NE(r, 0);
    if (i == 0) outer = r;
  }
  std::int32_t seg = LineSeg(0, 0, 10, 0, kStyleMain);
  for (int i = kDepth - 1; i >= 0; --i) ASSERT_NE(i % 2 == 0 ? EndGroup() : EndObj(), 0) << i;

  EXPECT_EQ(MoveObj(outer, 5, 1), 1);
  EXPECT_EQ(RotateObj(outer, 0, 0, 90), 1);
  SegmentRecord s = SegmentOf(seg);
  EXPECT_NEAR(s.X1, -1, 1e-9);
  EXPECT_NEAR(s.Y1, 5, 1e-9);
  EXPECT_NEAR(s.Y2, 15, 1e-9);
  Box b = doc->Bounds(outer);
  EXPECT_TRUE(b.valid);
  EXPECT_NEAR(b.y2, 15 + 0, 1e-9);

  scene::Options options;
  std::vector<scene::Item> items = scene::Build(*doc, options);
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const scene::Item& it) { return it.owner == outer; }));
  std::string dxf = dxf::Write(*doc);
  EXPECT_NE(dxf.find("MACRO_"), std::string::npos);

  std::string error;
  Document* back = Reopen(error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->objects().size(), doc->objects().size());
  EXPECT_EQ(DeleteObj(outer), 1);
  EXPECT_EQ(doc->Find(seg), nullptr);
}

TEST_F(Hostile, TheActiveSheetViewCannotBeMadePassive) {
  Ref sheet = doc->SheetView();
  for (std::int32_t state : {0, 1, 123, -1}) {
    EXPECT_EQ(SetObjParam(sheet, &state, 4, kObjectView), 0) << state;
    EXPECT_EQ(doc->ActiveView(), sheet) << state;
  }
  std::int32_t seg = LineSeg(0, 0, 1, 1, kStyleMain);
  EXPECT_EQ(doc->Find(seg)->view, sheet);
  // Another view made passive hands the activity back to the sheet view.
  ViewRecord v{};
  v.Scale = 2;
  std::int32_t view = CreateSheetView(&v, 0);
  std::int32_t passive = kViewPassive;
  EXPECT_EQ(SetObjParam(view, &passive, 4, kObjectView), 4);
  EXPECT_EQ(doc->ActiveView(), sheet);
  std::string error;
  EXPECT_NE(Reopen(error), nullptr) << error;
}

// A view is passive or active: any other state, alone or in the whole record, is refused and leaves the view
// as it was (stored as given, it made a second save differ from the first).
TEST_F(Hostile, AViewStateIsPassiveOrActive) {
  ViewRecord v{};
  v.Scale = 2;
  const std::int32_t view = CreateSheetView(&v, 0);
  ASSERT_NE(view, 0);
  const std::string first = Save("first.tvd");
  for (std::int32_t state : {1, 2, 4, -1, 65536 + 3}) {
    EXPECT_EQ(SetObjParam(view, &state, 4, kObjectView), 0) << state;
    ViewRecord whole{};
    whole.Scale = 1;
    whole.State = static_cast<std::int16_t>(state);  // the record's field has 16 bits: 65539 is 3 there
    if (whole.State != kViewActive) {
      EXPECT_EQ(SetObjParam(view, &whole, sizeof whole, kObjectView), 0) << state;
    }
  }
  EXPECT_EQ(doc->ActiveView(), view);
  Save("second.tvd");
  std::ifstream a(Path("first.tvd"), std::ios::binary), b(Path("second.tvd"), std::ios::binary);
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}));
}

// After a view numbered INT_MAX the next view takes the smallest free number instead of overflowing.
TEST_F(Hostile, ViewNumbersNeverOverflow) {
  ViewRecord v{};
  v.Scale = 1;
  ASSERT_NE(CreateSheetView(&v, std::numeric_limits<std::int32_t>::max()), 0);
  ASSERT_NE(CreateSheetView(&v, 1), 0);
  std::set<std::int32_t> numbers;
  for (int i = 0; i < 3; ++i) {
    const std::int32_t view = CreateSheetView(&v, 0);
    ASSERT_NE(view, 0);
    numbers.insert(std::get<ViewData>(doc->Find(view)->data).number);
  }
  EXPECT_EQ(numbers, (std::set<std::int32_t>{2, 3, 4}));
  std::string error;
  EXPECT_NE(Reopen(error), nullptr) << error;
}

TEST_F(Hostile, ASaveTheReaderWouldRefuseFailsAndWritesNothing) {
  LineSeg(0, 0, 1, 1, kStyleMain);
  doc->SetActiveView(0);  // a state no call leads to any more
  std::string error;
  EXPECT_FALSE(control::SaveDocument(doc->ref(), Path("lost.tvd"), error));
  EXPECT_NE(error.find("lost.tvd"), std::string::npos) << error;
  EXPECT_NE(error.find("нет активного вида"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(Path("lost.tvd")));
  EXPECT_TRUE(fs::is_empty(dir));
}

// What the reader refuses in a file is refused when a record is changed, too.
TEST_F(Hostile, ChangedRecordsAreCheckedLikeNewOnes) {
  ParagraphRecord p{};
  std::int32_t paragraph = Paragraph(&p, sizeof p);
  TextLine(kTextNewLine, 0, 0, "x");
  EndObj();
  p.Height = -2;
  EXPECT_EQ(SetObjParam(paragraph, &p, sizeof p, kObjectParagraph), 0);
  LinearDimensionRecord d{};
  d.X2 = 10;
  std::int32_t dimension = LinDimension(&d, sizeof d);
  ASSERT_NE(dimension, 0);
  d.Orientation = 2;
  EXPECT_EQ(SetObjParam(dimension, &d, sizeof d, kObjectLinearDimension), 0);
  std::string error;
  EXPECT_NE(Reopen(error), nullptr) << error;
}

TEST_F(Hostile, HugeAnglesTurnByTheirRemainderAndOverflowChangesNothing) {
  std::int32_t seg = LineSeg(10, 0, 20, 0, kStyleMain);
  std::int32_t group = NewGroup(0);
  std::int32_t near = LineSeg(0, 0, 1, 0, kStyleMain);
  std::int32_t far = LineSeg(1e308, 0, 1e308, 1, kStyleMain);
  EndGroup();
  for (double angle : {1e308, -1e308, 7.2e15 + 90}) {
    SegmentRecord before = SegmentOf(seg);
    ASSERT_EQ(RotateObj(seg, 0, 0, angle), 1) << angle;
    SegmentRecord after = SegmentOf(seg);
    double a = std::fmod(angle, 360.0) * M_PI / 180;
    EXPECT_NEAR(after.X1, before.X1 * std::cos(a) - before.Y1 * std::sin(a), 1e-9) << angle;
    EXPECT_NEAR(after.Y1, before.X1 * std::sin(a) + before.Y1 * std::cos(a), 1e-9) << angle;
  }
  // Moving the group by 1e308 overflows one member: the call is refused and no member moves.
  EXPECT_EQ(MoveObj(group, 1e308, 0), 0);
  EXPECT_EQ(+SegmentOf(near).X2, 1);
  EXPECT_EQ(+SegmentOf(far).X1, 1e308);
  EXPECT_EQ(RotateObj(group, -1e308, 0, 90), 0);
  EXPECT_EQ(+SegmentOf(near).X2, 1);
  std::string error;
  EXPECT_NE(Reopen(error), nullptr) << error;
}

TEST_F(Hostile, HugeAnglesOfArcsTextsHatchesAndViewsDrawFinitely) {
  ViewRecord v{};
  v.Scale = 1;
  v.Angle = -1e308;
  ASSERT_NE(CreateSheetView(&v, 0), 0);
  ASSERT_NE(ArcByAngle(0, 0, 5, 1e308, -1e308, 1, kStyleMain), 0);
  ParagraphRecord p{};
  p.Angle = 1e308;
  ASSERT_NE(Paragraph(&p, sizeof p), 0);
  TextLine(kTextNewLine, 0, 0, "x");
  EndObj();
  ASSERT_NE(Hatch(0, 1e308, 1, 0, 0, 0), 0);
  Circle(0, 0, 3, kStyleMain);
  ASSERT_NE(EndObj(), 0);
  std::vector<scene::Item> items = scene::Build(*doc, scene::Options{});
  ASSERT_FALSE(items.empty());
  for (const scene::Item& it : items)
    for (double value : {it.a.x, it.a.y, it.b.x, it.b.y, it.c.x, it.c.y, it.start, it.sweep, it.angle})
      ASSERT_TRUE(std::isfinite(value)) << static_cast<int>(it.kind);
  std::string dxf = dxf::Write(*doc);
  EXPECT_EQ(dxf.find("nan"), std::string::npos);
  EXPECT_EQ(dxf.find("inf"), std::string::npos);
}

TEST_F(Hostile, AnEmptyMacroBlockSavesAndOpens) {
  std::int32_t macro = Macro(0);
  ASSERT_EQ(EndObj(), macro);
  std::string error;
  Document* back = Reopen(error);
  ASSERT_NE(back, nullptr) << error;
  int macros = 0;
  for (const auto& [r, o] : back->objects())
    if (const auto* m = std::get_if<MacroData>(&o.data)) {
      ++macros;
      EXPECT_TRUE(m->block.empty());
    }
  EXPECT_EQ(macros, 1);
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST_F(Hostile, NonFiniteNumbersInsideRecordsAreRefused) {
  // Each record gets a marker value; the file is then damaged there and its checksum made right again.
  LinearDimensionRecord lin{};
  lin.X1 = 11.0625;
  lin.X2 = 30;
  lin.Dy = 5;
  ASSERT_NE(LinDimension(&lin, sizeof lin), 0);
  AngularDimensionRecord ang{};
  ang.X1 = 10;
  ang.Y2 = 10;
  ang.Radius = 12.0625;
  ASSERT_NE(AngDimension(&ang, sizeof ang), 0);
  ParagraphRecord par{};
  par.X = 13.0625;
  par.Height = 14.0625;
  ASSERT_NE(Paragraph(&par, sizeof par), 0);
  TextLine(kTextNewLine, 0, 0, "x");
  EndObj();
  std::int32_t areas = CreateArray(kArrayRectangles);
  RectangleItem rect{230, 65, 410, 15.0625};
  AddArrayItem(areas, &rect, sizeof rect);
  ASSERT_NE(OpenTechnicalDemand(areas, 0), 0);
  TextLine(kTextNewLine, 0, 0, "1. A");
  CloseTechnicalDemand();
  const std::vector<std::uint8_t> good = file::Write(*doc);

  struct Case {
    const char* what;
    double marker, damage;
  } cases[] = {
      {"linear dimension point", 11.0625, NAN},  {"angular dimension radius", 12.0625, INFINITY},
      {"paragraph position", 13.0625, -INFINITY}, {"paragraph height", 14.0625, NAN},
      {"requirement area", 15.0625, INFINITY},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    std::uint8_t marker[8], damage[8];
    std::memcpy(marker, &c.marker, 8);
    std::memcpy(damage, &c.damage, 8);
    auto at = std::search(bytes.begin() + 32, bytes.end(), marker, marker + 8);
    ASSERT_NE(at, bytes.end()) << c.what;
    std::copy(damage, damage + 8, at);
    std::uint32_t crc = Crc32(bytes.data() + 32, bytes.size() - 32);
    for (int i = 0; i < 4; ++i) bytes[24 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    Ref next = 1;
    std::string error;
    EXPECT_EQ(file::Read(bytes.data(), bytes.size(), [&] { return next++; }, error), nullptr) << c.what;
    EXPECT_NE(error.find("число"), std::string::npos) << c.what << ": " << error;
  }
  Ref next = 1;
  std::string error;
  EXPECT_NE(file::Read(good.data(), good.size(), [&] { return next++; }, error), nullptr) << error;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Hostile, SavingWritesThroughLinksAndKeepsThePermissions) {
  Save("real.tvd");
  fs::create_directories(dir / "sub");
  fs::create_symlink("../real.tvd", dir / "sub" / "link.tvd");
  LineSeg(0, 0, 5, 5, kStyleMain);
  Save("sub/link.tvd");
  EXPECT_TRUE(fs::is_symlink(dir / "sub" / "link.tvd"));
  std::string error;
  EXPECT_EQ(Contents(Path("real.tvd")), Contents(Path("sub/link.tvd")));
  Document* back = control::OpenDocument(Path("real.tvd"), error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->objects().size(), doc->objects().size());

  ASSERT_EQ(::chmod(Path("real.tvd").c_str(), 0600), 0);
  Save("sub/link.tvd");
  struct stat st {};
  ASSERT_EQ(::stat(Path("real.tvd").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // Only our temporaries' own names are short: a name at the file system's limit saves.
  std::string longest(255 - 4, 'n');
  Save(longest + ".tvd");
  EXPECT_TRUE(fs::exists(Path(longest + ".tvd")));
  for (const auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(Hostile, ATemporaryLeftByAKilledSaveIsRemovedOnTheNextSave) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process that no longer runs
  const std::string stale = ".tvhost-" + std::to_string(child) + "-k1.tmp";
  const std::string alive = ".tvhost-1-k2.tmp";  // the init process runs: its save may be in progress
  const std::string foreign = ".tvhost-notours.tmp";
  for (const std::string& name : {stale, alive, foreign}) std::ofstream(Path(name)) << "partial";
  Save("doc.tvd");
  EXPECT_FALSE(fs::exists(Path(stale)));
  EXPECT_TRUE(fs::exists(Path(alive)));
  EXPECT_TRUE(fs::exists(Path(foreign)));
  EXPECT_TRUE(fs::exists(Path("doc.tvd")));
}

}  // namespace
