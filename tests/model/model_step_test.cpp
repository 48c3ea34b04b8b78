// The spring model as a CAD user receives it: the STEP file read back by OpenCASCADE's XDE reader and
// measured without the builder's help. One valid solid that passes the boolean-operation check (curves on
// their surfaces, no face running into another), the hand of its coil and its pitch read from where lines
// along the axis cross the wire, the body L0 long, the wire's volume, the colour and the part's name.
#include "DrawOptions.h"
#include "SpringModel.h"
#include "kept_options.h"
#include "host_control.h"
#include "message_service.h"
#include "part_control.h"
#include "records.h"
#include "step_measure.h"
#include "text_functions.h"

#include <Quantity_Color.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using namespace spr::drawing;
using namespace tvhost;
using namespace steptest;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = std::numbers::pi;

// The length of a hook's centre line: its bend of radius R + r turns from the helix' tangent (helix angle
// `alpha`) into the leg (back across the axis for shape 1, along it for shape 2).
double HookLength(int shape, const HookParams& h, double r, double alpha) {
  if (shape == 1) return (h.R + r) * (kPi - alpha) + h.L;
  return (h.R + r) * (kPi / 2 - alpha) + h.L;
}

// The wire's volume in a hook of a close-wound coil, whose section lies in the plane through the axis with
// the half width b along it: over the first half of the first bend (of radius R + r and angle `bend`) the
// section turns into the wire's circle, its plane by the helix angle and its width from b to r as
// s = 3t² − 2t³ of the way t, each section an ellipse of r by the width at (1 − s)·alpha to the bend's normal
// plane: π·r·(R + r)·∫ width·cos((1 − s)·alpha) over the half bend; the rest is the circle times its length.
double HookVolume(int shape, const HookParams& h, double r, double alpha, double b) {
  const double bend = shape == 1 ? kPi - alpha : kPi / 2 - alpha, half = bend / 2, rb = h.R + r;
  constexpr int kSteps = 2000;  // Simpson's rule, far within the test's 1e-6
  double sum = 0;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps, smooth = t * t * (3 - 2 * t);
    const double f = (b + (r - b) * smooth) * std::cos((1 - smooth) * alpha);
    sum += f * (i == 0 || i == kSteps ? 1 : i % 2 ? 4 : 2);
  }
  const double turning = kPi * r * rb * half * sum / (3 * kSteps);
  return turning + kPi * r * r * (HookLength(shape, h, r, alpha) - rb * half);
}

int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape all;
  TopExp::MapShapes(shape, kind, all);
  return all.Extent();
}

class ModelStep : public ::testing::Test {
 public:
  void SetUp() override {
    control::Reset();
    spr::SetMessageService(&messages);
    Options() = DrawOptions{};
    Options().Kind = 2;
    folder = fs::temp_directory_path() / ("model_step_" + spr::IntText(::getpid(), 0));
    fs::create_directories(folder);
  }
  void TearDown() override {
    spr::SetMessageService(nullptr);
    control::Reset();
    fs::remove_all(folder);
  }
  // Builds the model of a close-wound spring (the engine's L0 = (n + 1)·d) and writes its STEP.
  std::string Build(double d, double D, double n, int left, int right, CoilHand hand, double gap = 0,
                    const std::string& file = "spring.step", int orientation = 0) {
    control::Reset();
    spring = spr::SpringResult{};
    spring.WireDiameter = d;
    spring.OuterDiameter = D;
    spring.Turns = n;
    spring.HookGap = gap;
    spring.AssemblyLength = n * (d + gap) + d;
    HookParamsLeft() = HookParamsRight() = DefaultHookParams(d);
    Options().HookShapeLeft = static_cast<std::uint8_t>(left);
    Options().HookShapeRight = static_cast<std::uint8_t>(right);
    Options().Hand = static_cast<std::uint8_t>(hand);
    Options().Orientation = static_cast<std::uint8_t>(orientation);
    BuildSpringModel(Options(), spring, HookParamsLeft(), HookParamsRight());
    if (!control::CurrentDocument()) return {};
    const std::string path = (folder / file).string();
    std::string error;
    EXPECT_TRUE(part::ExportPart(control::CurrentDocument()->ref(), path, error)) << error;
    return path;
  }
  spr::RecordingMessageService messages;
  spr::SpringResult spring{};
  fs::path folder;
};

// FreeCAD's reading of the files: one solid, valid, passing its boolean-operation check, and its volume;
// "-" for a file it could not read. Empty when FreeCAD is not installed.
std::vector<std::string> FreeCadReadings(const fs::path& folder, const std::vector<std::string>& files) {
  if (std::system("command -v freecadcmd > /dev/null 2>&1") != 0) return {};
  const fs::path script = folder / "check.py", result = folder / "check.txt";
  std::ofstream py(script);
  py << "import Part\nout = open(r'" << result.string() << "', 'w')\n";
  for (const std::string& f : files)
    py << "try:\n    s = Part.read(r'" << f << "')\n"
       << "    why = ''\n"
       << "    try:\n        s.check(True)\n        bop = 1\n"
       << "    except Exception as e:\n        bop = 0\n        why = str(e).replace('\\n', ' ')\n"
       << "    out.write('%d %d %d %r %s\\n' % (len(s.Solids), s.isValid(), bop, s.Volume, why))\n"
       << "except Exception:\n    out.write('-\\n')\n";
  py << "out.close()\n";
  py.close();
  if (std::system(("freecadcmd '" + script.string() + "' > /dev/null 2>&1").c_str()) != 0) return {};
  std::ifstream in(result);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Case {
  double d, n;
  int left, right;
  CoilHand hand;
  int orientation = 0;
};

// Every case: the STEP read by OpenCASCADE (solid, validity, the boolean check below `bopTurns` turns,
// hand, pitch, body length, volume, colour, name), then the files of those below `bopTurns` by FreeCAD in
// one run.
void CheckCases(ModelStep& t, const std::vector<Case>& cases, double bopTurns);

TEST_F(ModelStep, ValidRightHandedSolidsOfTheBodyLengthAndTheWiresVolume) {
  // Wires 2 to 6 mm, whole and broken turn counts, every hook pair, both hands, every orientation; the slow
  // boolean check on the short coils (the whole table below runs it up to 20 turns).
  CheckCases(*this,
             {{2, 5.25, 1, 1, CoilHand::Right, 0}, {3, 5.1, 1, 2, CoilHand::Right, 1}, {4, 3, 2, 1, CoilHand::Right, 2},
              {6, 5.4, 2, 2, CoilHand::Right, 3}, {3, 20.125, 1, 1, CoilHand::Left, 1}, {2, 5.75, 2, 1, CoilHand::Left, 2}},
             10);
}

// The whole table, by hand (SPRING_MODEL_TABLE=1): wires 2, 3, 4, 6; 3 to 300 turns; every hook pair, the
// orientations in turn.
TEST_F(ModelStep, WholeTable) {
  if (!std::getenv("SPRING_MODEL_TABLE")) GTEST_SKIP() << "SPRING_MODEL_TABLE not set";
  std::vector<Case> cases;
  for (double d : {2.0, 3.0, 4.0, 6.0})
    for (double n : {3.0, 5.1, 5.25, 20.0, 300.0})
      for (auto [left, right] : {std::pair{1, 1}, {1, 2}, {2, 1}, {2, 2}})
        cases.push_back({d, n, left, right, CoilHand::Right, static_cast<int>(cases.size() % 4)});
  CheckCases(*this, cases, 100);
}

void CheckCases(ModelStep& t, const std::vector<Case>& cases, double bopTurns) {
  std::vector<std::string> files;
  std::vector<double> volumes;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " n " << c.n << " hooks " << c.left << c.right
                                    << (c.hand == CoilHand::Left ? " left" : " right") << " orientation "
                                    << c.orientation);
    const double D = 10 * c.d, meanRadius = (D - c.d) / 2, r = c.d / 2;
    const std::string path =
        t.Build(c.d, D, c.n, c.left, c.right, c.hand, 0, "spring" + spr::IntText(&c - cases.data(), 0) + ".step",
                c.orientation);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(t.messages.shown.empty()) << t.messages.shown.front().text;
    const StepPart s = ReadStep(path, meanRadius, c.n < bopTurns);
    EXPECT_EQ(s.solids, 1);
    EXPECT_TRUE(s.valid);
    ASSERT_GT(s.pitch, 0) << "no two lines along the axis met the coil alone";
    if (c.n < bopTurns) {
      EXPECT_TRUE(s.bopClean);
    }
    // A right-hand coil turned a quarter about +y (from +z towards +x) rises a quarter turn along +y.
    EXPECT_NEAR(s.phase, c.hand == CoilHand::Right ? 0.25 : 0.75, 0.02);
    // The body: close wound, n turns of the wire's diameter, the wire's width along the axis less a
    // micrometre of air between the turns; L0 within 0.01 mm whatever the turns.
    EXPECT_NEAR(s.pitch, c.d, 1e-5);
    EXPECT_NEAR(s.width, c.d - 0.001, 1e-5);
    EXPECT_NEAR(c.n * s.pitch + s.width, t.spring.AssemblyLength, 0.01);
    // The coil by Pappus: its section (an ellipse of r by b in the plane through the axis) round its
    // centroid at the mean radius, n times; the hooks as they turn into the circle.
    const double b = (c.d - 0.001) / 2, alpha = std::atan(c.d / (2 * kPi * meanRadius));
    const double volume = kPi * r * b * 2 * kPi * meanRadius * c.n + HookVolume(c.left, HookParamsLeft(), r, alpha, b) +
                          HookVolume(c.right, HookParamsRight(), r, alpha, b);
    EXPECT_NEAR(s.volume / volume, 1.0, 1e-6);
    EXPECT_TRUE(s.coloured);
    double red = 0, green = 0, blue = 0;
    s.colour.Values(red, green, blue, Quantity_TOC_sRGB);
    EXPECT_NEAR(red * 255, 87, 0.5);
    EXPECT_NEAR(green * 255, 128, 0.5);
    EXPECT_NEAR(blue * 255, 255, 0.5);
    EXPECT_EQ(s.name, "Пружина кручения");
    // FreeCAD's full check of a long coil takes seconds: the same cases as OpenCASCADE's.
    if (c.n < bopTurns) {
      files.push_back(path);
      volumes.push_back(s.volume);
    }
    t.messages.shown.clear();
  }
  const std::vector<std::string> readings = FreeCadReadings(t.folder, files);
  if (readings.empty()) return;  // FreeCAD not installed
  ASSERT_EQ(readings.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    std::istringstream in(readings[i]);
    in.imbue(std::locale::classic());
    int solids = 0, valid = 0, bop = 0;
    double volume = 0;
    in >> solids >> valid >> bop >> volume;
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(bop, 1) << readings[i];
    EXPECT_NEAR(volume / volumes[i], 1.0, 1e-6);
  }
}

// The host's own STEP writer and OpenCASCADE's translator give the same part: read back, the same faces and
// edges, the volume to 1e-9, the coil's pitch and hand, the same colour and name, and the writer's file clean
// for the boolean check. Coils whose inner turns are one face and its located copies, both hands, with air.
TEST_F(ModelStep, TheOwnWriterAndTheTranslatorGiveTheSamePart) {
  struct Spring {
    double d, n;
    int left, right;
    CoilHand hand;
    double gap;
  };
  for (const Spring& c : {Spring{2, 5.25, 1, 2, CoilHand::Right, 0}, Spring{3, 4.5, 2, 1, CoilHand::Left, 0},
                          Spring{4, 3, 2, 2, CoilHand::Right, 0.5}}) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " n " << c.n);
    const std::string own = Build(c.d, 10 * c.d, c.n, c.left, c.right, c.hand, c.gap, "own.step");
    ASSERT_FALSE(own.empty());
    const std::string translated = (folder / "translated.step").string();
    std::string error;
    part::ExportOptions options;
    options.stepTranslator = true;
    ASSERT_TRUE(part::ExportPart(control::CurrentDocument()->ref(), translated, error, options)) << error;
    // The export took the writer's way, not the translator's.
    std::ifstream in(own);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("ISO-10303-21;\nHEADER;", 0), 0u);
    EXPECT_NE(text.find("'tvhost STEP writer'"), std::string::npos);
    const double meanRadius = (10 * c.d - c.d) / 2;
    const StepPart a = ReadStep(own, meanRadius, true), b = ReadStep(translated, meanRadius, false);
    EXPECT_EQ(a.solids, 1);
    EXPECT_EQ(b.solids, 1);
    EXPECT_TRUE(a.valid);
    EXPECT_TRUE(a.bopClean);
    EXPECT_EQ(Count(a.shape, TopAbs_FACE), Count(b.shape, TopAbs_FACE));
    EXPECT_EQ(Count(a.shape, TopAbs_EDGE), Count(b.shape, TopAbs_EDGE));
    EXPECT_EQ(Count(a.shape, TopAbs_VERTEX), Count(b.shape, TopAbs_VERTEX));
    EXPECT_NEAR(a.volume / b.volume, 1.0, 1e-9);
    EXPECT_NEAR(a.pitch, b.pitch, 1e-9);
    EXPECT_NEAR(a.phase, b.phase, 1e-9);
    ASSERT_TRUE(a.coloured);
    ASSERT_TRUE(b.coloured);
    EXPECT_TRUE(a.colour.IsEqual(b.colour)) << a.colour.Red() << " " << b.colour.Red();
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.name, "Пружина кручения");
  }
}

// A coil with air between its turns keeps the engine's pitch exactly: L0 to the hundredth.
TEST_F(ModelStep, ACoilWithAGapHasTheEnginesPitch) {
  const std::string path = Build(2, 20, 20, 2, 2, CoilHand::Right, 0.5);
  ASSERT_FALSE(path.empty());
  const StepPart s = ReadStep(path, 9, false);
  EXPECT_NEAR(s.pitch, 2.5, 1e-4);
  EXPECT_NEAR(20 * s.pitch + 2, spring.AssemblyLength, 0.01);
}

}  // namespace
