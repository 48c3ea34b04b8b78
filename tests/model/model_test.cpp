// The spring's part model end to end through the host's automation interface: one valid closed solid whose
// volume is the wire's section times its centre line (helix plus both hook paths, computed here), for few
// and many turns, every pair of hook shapes and every quarter the coil can end on.
#include "DrawOptions.h"
#include "SpringModel.h"
#include "kept_options.h"
#include "host_control.h"
#include "message_service.h"
#include "part_control.h"
#include "records.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

using namespace spr::drawing;
using namespace tvhost;

namespace {

constexpr double kPi = std::numbers::pi;

struct Spring {
  double d = 2, D = 20, pitch = 2.1, turns = 5;
  spr::SpringResult Record() const {
    spr::SpringResult s{};
    s.WireDiameter = d;
    s.OuterDiameter = D;
    s.Turns = turns;
    s.AssemblyLength = pitch * turns + d;  // the body: n pitches and half a wire at either end
    s.BodyLength = 1.5 * pitch;
    return s;
  }
};

// The centre line of a hook path: its bend of radius R + r turns from the helix' tangent (helix angle
// `alpha`) back across the axis (shape 1) or along the axis (shape 2), then the leg.
double HookLength(int shape, const HookParams& h, double r, double alpha) {
  if (shape == 1) return (h.R + r) * (kPi - alpha) + h.L;
  return (h.R + r) * (kPi / 2 - alpha) + h.L;
}

// How far a hook's wire reaches along the axis beyond the coil's end: the half-turn bend and the side of
// the leg across the axis for shape 1; the quarter bend and the leg of shape 2 (its flat end adds nothing;
// the helix angle leaves half a millimetre of slack).
double AxialReach(int shape, const HookParams& h, double r) {
  return shape == 1 ? 2 * (h.R + r) + r : h.R + r + h.L;
}

class Model : public ::testing::Test {
 protected:
  void SetUp() override {
    control::Reset();
    spr::SetMessageService(&messages);
    Options() = DrawOptions{};
    Options().Kind = 2;
    HookParamsLeft() = HookParams{};
    HookParamsRight() = HookParams{};
    HookParamsLeft().L = HookParamsRight().L = 20;
  }
  void TearDown() override {
    spr::SetMessageService(nullptr);
    control::Reset();
  }
  spr::RecordingMessageService messages;
};

TEST_F(Model, OneSolidOfTheWiresVolumeForEveryHookPairAndLength) {
  struct Case {
    double turns;
    std::vector<std::pair<int, int>> shapes;
  };
  const std::vector<std::pair<int, int>> all = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  const Case cases[] = {{2, all}, {5, all}, {5.25, all}, {5.5, all}, {5.75, all}, {20, all}, {100, all}, {300, {{1, 2}}}};
  for (const Case& c : cases) {
    for (auto [left, right] : c.shapes) {
      SCOPED_TRACE(testing::Message() << "n " << c.turns << " hooks " << left << right);
      control::Reset();
      Spring spring;
      spring.turns = c.turns;
      Options().HookShapeLeft = static_cast<std::uint8_t>(left);
      Options().HookShapeRight = static_cast<std::uint8_t>(right);
      BuildSpringModel(Options(), spring.Record(), HookParamsLeft(), HookParamsRight());
      ASSERT_NE(control::CurrentDocument(), nullptr);
      part::SolidCheck check = part::Check(control::CurrentDocument()->ref());
      ASSERT_TRUE(check.hasSolid) << check.error;
      EXPECT_TRUE(check.valid);
      EXPECT_TRUE(check.closed);
      EXPECT_EQ(check.solids, 1);
      const double r = spring.d / 2, H = spring.pitch * spring.turns;
      const double helix = std::hypot(kPi * (spring.D - spring.d) * spring.turns, H);
      const double alpha = std::atan(spring.pitch / (kPi * (spring.D - spring.d)));
      const double length = helix + HookLength(left, HookParamsLeft(), r, alpha) +
                            HookLength(right, HookParamsRight(), r, alpha);
      EXPECT_NEAR(check.volume / (kPi * r * r * length), 1.0, 1e-6);
      // The coil fills its outer diameter about the axis (y); the hooks' legs may stand out further.
      EXPECT_LE(check.box[0], -spring.D / 2 + 1e-3);
      EXPECT_GE(check.box[3], spring.D / 2 - 1e-3);
      EXPECT_LE(check.box[2], -spring.D / 2 + 1e-3);
      EXPECT_GE(check.box[5], spring.D / 2 - 1e-3);
      // Along the axis the hooks reach as far as their bends (shape 1) or their legs (shape 2) go.
      EXPECT_NEAR(check.box[4], AxialReach(left, HookParamsLeft(), r), 0.5);
      EXPECT_NEAR(check.box[1], -H - AxialReach(right, HookParamsRight(), r), 0.5);
      EXPECT_TRUE(check.warnings.empty());
    }
  }
  messages.shown.clear();
}

// The STEP file of a spring read by two independent readers: OpenCASCADE's and FreeCAD's (when installed).
TEST_F(Model, StepOfTheSpringReadsBackWithTheSameVolume) {
  namespace fs = std::filesystem;
  Options().HookShapeLeft = 1;
  Options().HookShapeRight = 2;
  Spring spring;
  spring.turns = 20.5;
  BuildSpringModel(Options(), spring.Record(), HookParamsLeft(), HookParamsRight());
  const Ref doc = control::CurrentDocument()->ref();
  const double volume = part::Check(doc, false).volume;
  ASSERT_GT(volume, 0);
  const fs::path folder = fs::temp_directory_path() / ("model_step_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "spring.step").string();
  std::string error;
  ASSERT_TRUE(part::ExportPart(doc, path, error)) << error;

  STEPControl_Reader reader;
  ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  ASSERT_GT(reader.TransferRoots(), 0);
  TopoDS_Shape shape = reader.OneShape();
  int solids = 0;
  for (TopExp_Explorer x(shape, TopAbs_SOLID); x.More(); x.Next()) ++solids;
  EXPECT_EQ(solids, 1);
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-6, Standard_True);
  EXPECT_NEAR(props.Mass() / volume, 1.0, 1e-6);

  if (std::system("command -v freecadcmd > /dev/null 2>&1") == 0) {
    const fs::path script = folder / "volume.py", result = folder / "volume.txt";
    std::ofstream(script) << "import Part\n"
                          << "s = Part.read(r'" << path << "')\n"
                          << "open(r'" << result.string() << "', 'w').write('%r %d' % (s.Volume, len(s.Solids)))\n";
    ASSERT_EQ(std::system(("freecadcmd '" + script.string() + "' > /dev/null 2>&1").c_str()), 0);
    std::ifstream in(result);
    double freecadVolume = 0;
    int freecadSolids = 0;
    in >> freecadVolume >> freecadSolids;
    EXPECT_NEAR(freecadVolume / volume, 1.0, 1e-6);
    EXPECT_EQ(freecadSolids, 1);
  }
  fs::remove_all(folder);
}

// A spring the model cannot have is refused with its reason, and no solid is reported: no turns, a body no
// longer than the wire.
TEST_F(Model, ASpringThatCannotBeModelledSaysWhy) {
  struct Case {
    const char* name;
    double turns, length, R;
    const char* reason;
  };
  const Case cases[] = {
      {"no turns", 0, 12, 2.75, "Число витков должно быть больше нуля."},
      {"body of one wire", 5, 2, 2.75, "Длина тела пружины должна быть больше диаметра проволоки."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control::Reset();
    messages.shown.clear();
    Spring spring;
    spr::SpringResult record = spring.Record();
    record.Turns = c.turns;
    record.AssemblyLength = c.length;
    HookParamsLeft().R = c.R;
    Options().HookShapeLeft = 1;
    Options().HookShapeRight = 2;
    BuildSpringModel(Options(), record, HookParamsLeft(), HookParamsRight());
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].text;
    EXPECT_EQ(text.rfind("Внимание!\r\nНевозможно создать твердотельную модель пружины.\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    ASSERT_NE(control::CurrentDocument(), nullptr);
    EXPECT_FALSE(part::Check(control::CurrentDocument()->ref()).hasSolid);
  }
  // The batch names the same reason.
  control::Reset();
  Spring spring;
  spr::SpringResult record = spring.Record();
  record.Turns = 0;
  std::string error;
  EXPECT_EQ(BuildModelBatch(Options(), record, HookParamsLeft(), HookParamsRight(), error), 3);
  EXPECT_NE(error.find("Число витков должно быть больше нуля."), std::string::npos) << error;
  messages.shown.clear();
}

// The clearance check before any feature: a path from the coil's start back into the body runs through the
// next turns and is refused (nearer than the wire), one leaving it outwards along the axis, as every hook
// does, is not; the same at the coil's end. No hook of non-negative values reaches the check's refusal: each
// bends from the helix' tangent away from the body and stays beyond its end turn (the bend's centre line no
// tighter than r), and the coil lies on the other side; the values a user may type are never negative.
TEST_F(Model, TheHookClearanceCheckRefusesAPathThroughTheCoil) {
  const Spring spring;  // the next turn a pitch of 2.1 along the axis, d 2
  const spr::SpringResult record = spring.Record();
  Options().HookShapeLeft = 1;
  Options().HookShapeRight = 2;
  const double meanRadius = (spring.D - spring.d) / 2, H = record.AssemblyLength - spring.d;
  auto along = [&](double y0, double y1) {
    std::vector<ModelPoint> path;
    for (int k = 0; k <= 64; ++k) path.push_back({0, y0 + (y1 - y0) * k / 64, meanRadius});
    return path;
  };
  // Orientation 0 of a whole number of turns: the helix starts and ends at +z.
  const double d = spring.d;
  EXPECT_LT(HookCoilClearance(Options(), record, HookParamsLeft(), HookParamsRight(), along(0, -4 * d), true), 0.1 * d);
  EXPECT_GE(HookCoilClearance(Options(), record, HookParamsLeft(), HookParamsRight(), along(0, 4 * d), true), d);
  EXPECT_LT(HookCoilClearance(Options(), record, HookParamsLeft(), HookParamsRight(), along(-H, -H + 4 * d), false),
            0.1 * d);
  EXPECT_GE(HookCoilClearance(Options(), record, HookParamsLeft(), HookParamsRight(), along(-H, -H - 4 * d), false),
            d);
  // The extremes a user may type (no bend radius, no leg, no end) on the stoutest coil the engine gives
  // (D = 4 d) build, for both hands and every orientation of a coil ending on a quarter.
  spr::SpringResult stout = record;
  stout.OuterDiameter = 4 * spring.d;
  stout.Turns = 2.25;
  stout.AssemblyLength = (stout.Turns + 1) * spring.d;
  HookParams none;
  none.R = none.R1 = none.L = none.L1 = 0;
  for (CoilHand hand : {CoilHand::Right, CoilHand::Left})
    for (int o = 0; o < 4; ++o)
      for (auto [left, right] : {std::pair{1, 1}, {2, 2}}) {
        SCOPED_TRACE(testing::Message() << "orientation " << o << " hooks " << left << right);
        control::Reset();
        messages.shown.clear();
        Options().Hand = static_cast<std::uint8_t>(hand);
        Options().Orientation = static_cast<std::uint8_t>(o);
        Options().HookShapeLeft = static_cast<std::uint8_t>(left);
        Options().HookShapeRight = static_cast<std::uint8_t>(right);
        HookParams l = none, r = none;
        BuildSpringModel(Options(), stout, l, r);
        for (const auto& shown : messages.shown) ADD_FAILURE() << shown.text;
      }
}

// The hook orientation turns the whole spring about its axis (y) by quarter turns, as the sheet's side view
// shows the left hook at its bottom, back, top and front: the solid's extent across the axis turns with it.
TEST_F(Model, TheOrientationTurnsTheSpringAboutItsAxis) {
  Options().HookShapeLeft = 1;
  Options().HookShapeRight = 2;
  std::array<std::array<double, 6>, 4> boxes{};
  double volume = 0;
  for (int o = 0; o < 4; ++o) {
    control::Reset();
    Options().Orientation = static_cast<std::uint8_t>(o);
    BuildSpringModel(Options(), Spring{}.Record(), HookParamsLeft(), HookParamsRight());
    const part::SolidCheck check = part::Check(control::CurrentDocument()->ref());
    ASSERT_TRUE(check.hasSolid) << check.error;
    boxes[o] = check.box;
    if (o == 0) volume = check.volume;
    EXPECT_NEAR(check.volume / volume, 1.0, 1e-8);
  }
  // A quarter turn each, from the view's bottom (+z) to its back (-x), the view looking from +x with -z up:
  // (x, z) to (-z, x).
  for (int o = 1; o < 4; ++o) {
    SCOPED_TRACE(o);
    const auto& a = boxes[o - 1];
    const auto& b = boxes[o];
    EXPECT_NEAR(b[0], -a[5], 1e-3);
    EXPECT_NEAR(b[3], -a[2], 1e-3);
    EXPECT_NEAR(b[2], a[0], 1e-3);
    EXPECT_NEAR(b[5], a[3], 1e-3);
    EXPECT_NEAR(b[1], a[1], 1e-3);
    EXPECT_NEAR(b[4], a[4], 1e-3);
  }
}

TEST_F(Model, AShapeOneHookKeepsAnAngleOfNinetyAfterwards) {
  HookParamsLeft().A = 135;
  HookParamsRight().A = 120;
  Options().HookShapeLeft = 1;
  Options().HookShapeRight = 2;
  BuildSpringModel(Options(), Spring{}.Record(), HookParamsLeft(), HookParamsRight());
  EXPECT_EQ(HookParamsLeft().A, 90);
  EXPECT_EQ(HookParamsRight().A, 120);
}

TEST_F(Model, TheFeatureListCarriesTheNamesAndHiddenFlags) {
  Options().HookShapeLeft = 2;
  Options().HookShapeRight = 1;
  BuildSpringModel(Options(), Spring{}.Record(), HookParamsLeft(), HookParamsRight());
  Document* doc = control::CurrentDocument();
  ASSERT_NE(doc, nullptr);
  part::PartData data;
  std::string error;
  ASSERT_TRUE(part::GetPartData(doc->ref(), data, error));
  EXPECT_EQ(data.name, "Пружина кручения");
  EXPECT_EQ(data.comment, "ЛОРАНТ. Пружина кручения");
  EXPECT_EQ(data.documentParameter, 3);
  EXPECT_EQ(data.appearance.colour, 0xFF8057u);
  EXPECT_DOUBLE_EQ(data.appearance.emission, 0.55);
  std::vector<std::pair<std::string, bool>> named;
  for (std::int32_t id : data.order) {
    const part::Entity* e = data.Find(id);
    if (e->type != part::kEntityBasePlane && e->type != part::kEntitySketch && e->type != part::kEntitySweep)
      named.emplace_back(e->name, e->hidden);
  }
  const std::vector<std::pair<std::string, bool>> expected = {
      {"Плоскость расположения эскиза", true}, {"Ось по двум плоскостям", true},
      {"Плоскость под углом к другой плоскости", true}, {"Смещенная плоскость", true},
      {"Смещенная плоскость", true}, {"Спираль пружины", true}};
  EXPECT_EQ(named, expected);
  const part::Entity* sweep = data.Find(data.order.back());
  EXPECT_EQ(sweep->type, part::kEntitySweep);
  ASSERT_EQ(sweep->path.size(), 3u);
  EXPECT_EQ(data.Find(sweep->path[1])->name, "Спираль пружины");
  // The right hook of a whole number of turns lies on the plane offset from base plane 1, not reversed.
  const part::Entity* right = data.Find(sweep->path[2]);
  const part::Entity* plane = data.Find(right->Link(part::key::kSketchPlane));
  EXPECT_EQ(plane->Link(part::key::kOffsetBase), 1);
  EXPECT_EQ(plane->Value(part::key::kOffsetReverse), 0);
}

TEST_F(Model, TheCurrentDocumentMustBeAPart) {
  Options().HookShapeLeft = 1;
  Options().HookShapeRight = 1;
  Options().ModelDocument = 1;
  control::CreateDocument(DocumentKind::Drawing);
  BuildSpringModel(Options(), Spring{}.Record(), HookParamsLeft(), HookParamsRight());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Внимание!\r\nДокумент не активизирован или не является деталью.");
  EXPECT_EQ(messages.shown[0].icon, spr::MessageIcon::Exclamation);
  EXPECT_EQ(control::Documents().size(), 1u);
  // With a part document active the model goes into it.
  Document* part = control::CreateDocument(DocumentKind::Part);
  BuildSpringModel(Options(), Spring{}.Record(), HookParamsLeft(), HookParamsRight());
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(control::Documents().size(), 2u);
  EXPECT_TRUE(part::Check(part->ref()).hasSolid);
}

TEST_F(Model, AHookOfShapeZeroRefusesTheBuild) {
  Options().HookShapeLeft = 0;
  Options().HookShapeRight = 2;
  EXPECT_EQ(ModelHookMessage(Options()),
            "Внимание!\r\nНевозможно создать пружину c указанными зацепами.\r\nИзмените тип зацепа слева.");
  Options().HookShapeRight = 0;
  EXPECT_NE(ModelHookMessage(Options()).find("слева и справа."), std::string::npos);
  BuildSpringModel(Options(), Spring{}.Record(), HookParamsLeft(), HookParamsRight());
  EXPECT_TRUE(control::Documents().empty());
  Options().HookShapeLeft = 1;
  EXPECT_NE(ModelHookMessage(Options()).find("справа."), std::string::npos);
  Options().HookShapeRight = 1;
  EXPECT_TRUE(ModelHookMessage(Options()).empty());
}

}  // namespace
