// Part documents in the host's document file and their STEP and STL exports, read back by independent
// readers: OpenCASCADE's STEP reader and, when installed, FreeCAD.
#include "document_file.h"
#include "export.h"
#include "host_control.h"
#include "part_builder.h"
#include "part_control.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tvhost;
namespace fs = std::filesystem;

namespace {

class PartFile : public ::testing::Test {
 protected:
  void SetUp() override {
    control::Reset();
    folder = fs::temp_directory_path() / ("tvpart_test_" + std::to_string(::getpid()));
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
  // By default the triangles follow the wire to a fiftieth of its diameter and 0.3 rad: the chords cut
  // a few per cent off the round section.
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
