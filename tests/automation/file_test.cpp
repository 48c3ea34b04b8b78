// Part documents in the host's document file and their STEP and STL exports, read back by independent
// readers: OpenCASCADE's STEP reader and, when installed, FreeCAD.
#include "document_file.h"
#include "export.h"
#include "host_control.h"
#include "part_builder.h"
#include "part_control.h"

#include <QString>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace tvhost;
namespace fs = std::filesystem;

namespace {

class PartFile : public ::testing::Test {
 protected:
  void SetUp() override {
    control::Reset();
    folder = fs::temp_directory_path() / ("tvpart_test_" + QString::number(::getpid()).toStdString());
    fs::create_directories(folder);
    p = test5::NewPartDocument();
    test5::HelixSpec spec;
    spec.turns = 5.25;
    spec.height = 5.25 * 2.1;
    sweep = test5::SweepAlongHelix(p.part, spec);
    sweep.Put(2, "Спираль");
    sweep.Put(1, true);
    p.part.Put(1, "Деталь");
    doc = control::CurrentDocument()->ref();
    check = part::Check(doc);
    ASSERT_TRUE(check.hasSolid) << check.error;
  }
  void TearDown() override {
    control::Reset();
    fs::remove_all(folder);
  }
  fs::path folder;
  test5::PartDocument p;
  tv5::Object sweep;
  Ref doc = 0;
  part::SolidCheck check;
};

TEST_F(PartFile, OpeningRebuildsTheSolidFromTheFeatures) {
  const std::string path = (folder / "spring.tvd").string();
  std::string error;
  ASSERT_TRUE(control::SaveDocument(doc, path, error)) << error;
  std::vector<part::FeatureInfo> before;
  ASSERT_TRUE(part::Features(doc, before, error));
  control::Reset();
  Document* opened = control::OpenDocument(path, error);
  ASSERT_NE(opened, nullptr) << error;
  EXPECT_EQ(opened->kind(), DocumentKind::Part);
  std::vector<part::FeatureInfo> after;
  ASSERT_TRUE(part::Features(opened->ref(), after, error)) << error;
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_EQ(after[i].hidden, before[i].hidden);
    EXPECT_EQ(after[i].type, before[i].type);
  }
  EXPECT_EQ(after.back().name, "Спираль");
  EXPECT_TRUE(after.back().hidden);
  part::SolidCheck c = part::Check(opened->ref());
  ASSERT_TRUE(c.hasSolid) << c.error;
  EXPECT_NEAR(c.volume / check.volume, 1.0, 1e-12);
}

TEST_F(PartFile, ADamagedPartSectionIsRefusedWholly) {
  part::PartData data;
  std::string error;
  ASSERT_TRUE(part::GetPartData(doc, data, error));
  const std::vector<std::uint8_t> bytes = part::Serialize(data);
  part::PartData out;
  ASSERT_TRUE(part::Deserialize(bytes, out, error)) << error;
  EXPECT_EQ(part::Serialize(out), bytes);
  // Every shortened copy, and a path link past the entities, is refused and leaves the target untouched.
  part::PartData untouched;
  const std::vector<std::uint8_t> empty = part::Serialize(untouched);
  for (std::size_t n = 0; n < bytes.size(); n += 7) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(part::Deserialize(cut, untouched, error)) << n;
  }
  std::vector<std::uint8_t> extra = bytes;
  extra.push_back(0);
  EXPECT_FALSE(part::Deserialize(extra, untouched, error));
  EXPECT_EQ(part::Serialize(untouched), empty);
}

// A part document whose helix no geometry is built for (a valid file otherwise) is refused when opened,
// with a message and in no time: far too few turns left the sweep without an edge and ended the host, far
// too many took minutes and gigabytes. The command line's export says so with exit code 2.
TEST_F(PartFile, AHelixOutsideTheTurnLimitsIsRefusedOnOpening) {
  part::PartData data;
  std::string error;
  ASSERT_TRUE(part::GetPartData(doc, data, error)) << error;
  part::Entity* helix = nullptr;
  for (part::Entity& e : data.entities)
    if (e.type == part::kEntityHelix) helix = &e;
  ASSERT_NE(helix, nullptr);
  struct Case {
    const char* what;
    int mode;
    double turns, pitch, height;
  };
  const Case cases[] = {
      {"a few billionths of a turn", 2, 5e-10, 0, 1},
      {"ten thousand turns", 2, 10000, 0, 21000},
      {"pitch and height giving 1e300 turns", 1, 0, 1e-300, 1},
  };
  const std::string host = SPRING_HOST_FOLDER "tvhost";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    helix->values[part::key::kHelixMode] = c.mode;
    helix->values[part::key::kHelixTurns] = c.turns;
    helix->values[part::key::kHelixPitch] = c.pitch;
    helix->values[part::key::kHelixHeight] = c.height;
    const std::vector<std::uint8_t> section = part::Serialize(data);
    part::PartData read;
    EXPECT_FALSE(part::Deserialize(section, read, error));
    // The file as a damaged writer would leave it: the host's own save refuses to write it.
    auto damaged = control::CreateDocument(DocumentKind::Part);
    damaged->sections()[part::kSectionName] = section;
    const std::string path = (folder / "damaged.tvd").string();
    fs::remove(path);
    EXPECT_FALSE(control::SaveDocument(damaged->ref(), path, error));
    EXPECT_FALSE(fs::exists(path));
    const std::vector<std::uint8_t> bytes = file::Write(*damaged);
    ASSERT_TRUE(file::WriteAtomically(path, bytes.data(), bytes.size(), error)) << error;
    control::CloseDocument(damaged->ref());

    const std::size_t open = control::Documents().size();
    EXPECT_EQ(control::OpenDocument(path, error), nullptr);
    EXPECT_NE(error.find("число витков спирали"), std::string::npos) << error;
    EXPECT_EQ(control::Documents().size(), open);

    const std::string out = (folder / "damaged.step").string();
    const std::string command = "'" + host + "' --export '" + path + "' '" + out + "' 2> '" + (folder / "err").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_FALSE(fs::exists(out));
    std::ifstream err(folder / "err");
    const std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("число витков спирали"), std::string::npos) << message;
  }
}

// The automation refuses a turn or a mirror whose coordinates overflow, instead of storing a sketch that
// would be saved and never read back; the sketch stays as it was.
TEST_F(PartFile, TurnsAndMirrorsThatOverflowChangeNothing) {
  tv5::Object sketch = p.part.Get(17, {5});
  tv5::Object def = sketch.Get(5);
  def.Call(3, {p.part.Get(16, {1}).AsArgument()});
  sketch.Call(9);
  tv5::Object editor = def.Get(9);
  editor.Call(2, {1e308, 1e308, -1e308, 1e308, 1});
  part::PartData before;
  std::string error;
  ASSERT_TRUE(part::GetPartData(doc, before, error)) << error;
  EXPECT_FALSE(editor.Call(38, {-1e308, 0.0, 45.0}).IsTrue());
  EXPECT_FALSE(editor.Call(40, {0.0, 0.0, 1.0, 1.0, "0"}).IsTrue());
  def.Call(2);
  part::PartData after;
  ASSERT_TRUE(part::GetPartData(doc, after, error)) << error;
  EXPECT_EQ(part::Serialize(after), part::Serialize(before));
  const std::string path = (folder / "sketch.tvd").string();
  ASSERT_TRUE(control::SaveDocument(doc, path, error)) << error;
  control::Reset();
  EXPECT_NE(control::OpenDocument(path, error), nullptr) << error;
}

TEST_F(PartFile, StepReadBackHasTheSameVolume) {
  const std::string path = (folder / "spring.step").string();
  std::string error;
  ASSERT_TRUE(exporting::ExportDocument(*control::FindDocument(doc), path, error)) << error;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("AUTOMOTIVE_DESIGN"), std::string::npos);  // the AP214 schema
  STEPControl_Reader reader;
  ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  ASSERT_GT(reader.TransferRoots(), 0);
  TopoDS_Shape shape = reader.OneShape();
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-6, Standard_True);
  EXPECT_NEAR(props.Mass() / check.volume, 1.0, 1e-6);
  // No temporary file stays beside it.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

// The mesh's volume by the divergence theorem, from a binary STL file; negative when the file is not one.
double StlVolume(const std::string& path, std::uint32_t& count) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  count = 0;
  if (bytes.size() < 84u) return -1;
  std::memcpy(&count, bytes.data() + 80, 4);
  if (bytes.size() != 84u + 50u * count) return -1;
  double volume = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    float v[9];
    std::memcpy(v, bytes.data() + 84 + 50 * i + 12, sizeof v);
    volume += (v[0] * (v[4] * v[8] - v[5] * v[7]) - v[1] * (v[3] * v[8] - v[5] * v[6]) +
               v[2] * (v[3] * v[7] - v[4] * v[6])) / 6.0;
  }
  return volume;
}

TEST_F(PartFile, StlIsBinaryWithTrianglesEnclosingTheVolume) {
  const std::string path = (folder / "spring.stl").string();
  std::string error;
  // By default the triangles follow the wire to a fiftieth of its diameter and 0.3 rad: within a few
  // per cent of the round section.
  ASSERT_TRUE(exporting::ExportDocument(*control::FindDocument(doc), path, error)) << error;
  std::uint32_t coarse = 0;
  const double volume = StlVolume(path, coarse);
  ASSERT_GT(volume, 0);
  EXPECT_NEAR(volume / check.volume, 1.0, 3e-2);
  // Asked for finer, the mesh closes in on the solid, with more triangles.
  part::ExportOptions fine;
  fine.stlDeflection = 0.002;
  fine.stlAngle = 0.1;
  ASSERT_TRUE(part::ExportPart(doc, path, error, fine)) << error;
  std::uint32_t count = 0;
  EXPECT_NEAR(StlVolume(path, count) / check.volume, 1.0, 5e-3);
  EXPECT_GT(count, 2 * coarse);
}

// How many triangle edges of a binary STL file are not shared by exactly two triangles, the corners taken
// as the file writes them.
std::size_t OpenStlEdges(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::array<std::array<float, 3>, 3> v;
    std::memcpy(v.data(), bytes.data() + 84 + 50 * i + 12, sizeof v);
    for (int k = 0; k < 3; ++k) ++edges[std::minmax(v[k], v[(k + 1) % 3])];
  }
  return static_cast<std::size_t>(std::count_if(edges.begin(), edges.end(), [](const auto& e) { return e.second != 2; }));
}

// 300 turns at the default tolerance: a closed mesh of a few tens of megabytes, its volume the solid's to
// the chords' cut (the mesher's own points on the coil's faces gave 100 MB).
TEST(PartStl, ALongCoilIsAClosedMeshOfTheSolidsVolumeUnderFiftyMegabytes) {
  control::Reset();
  test5::PartDocument p = test5::NewPartDocument();
  test5::HelixSpec spec;
  spec.turns = 300;
  spec.height = 300 * 2.1;
  test5::SweepAlongHelix(p.part, spec);
  const Ref doc = control::CurrentDocument()->ref();
  const part::SolidCheck check = part::Check(doc, false);
  ASSERT_TRUE(check.valid);
  const fs::path path = fs::temp_directory_path() / ("tvpart_stl_" + QString::number(::getpid()).toStdString() + ".stl");
  std::string error;
  ASSERT_TRUE(part::ExportPart(doc, path.string(), error)) << error;
  EXPECT_LT(fs::file_size(path), 50'000'000u);
  std::uint32_t count = 0;
  EXPECT_NEAR(StlVolume(path.string(), count) / check.volume, 1.0, 1e-2);
  EXPECT_EQ(OpenStlEdges(path.string()), 0u);
  fs::remove(path);
  control::Reset();
}

TEST_F(PartFile, DrawingFormatsAreRefusedForAPart) {
  std::string error;
  EXPECT_FALSE(exporting::ExportDocument(*control::FindDocument(doc), (folder / "x.dxf").string(), error));
  EXPECT_NE(error.find(".step"), std::string::npos);
}

TEST_F(PartFile, FreeCadImportsTheStepWithTheSameVolume) {
  if (std::system("command -v freecadcmd > /dev/null 2>&1") != 0) GTEST_SKIP() << "freecadcmd not installed";
  const std::string path = (folder / "spring.step").string();
  std::string error;
  ASSERT_TRUE(exporting::ExportDocument(*control::FindDocument(doc), path, error)) << error;
  const fs::path script = folder / "volume.py";
  const fs::path result = folder / "volume.txt";
  std::ofstream(script) << "import Part\n"
                        << "s = Part.read(r'" << path << "')\n"
                        << "open(r'" << result.string() << "', 'w').write('%r %d %r' % (s.Volume, len(s.Solids), s.isValid()))\n";
  const std::string command = "freecadcmd '" + script.string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(result);
  double volume = 0;
  int solids = 0;
  std::string valid;
  in >> volume >> solids >> valid;
  EXPECT_NEAR(volume / check.volume, 1.0, 1e-6);
  EXPECT_EQ(solids, 1);
  EXPECT_EQ(valid, "True");
}

}  // namespace
