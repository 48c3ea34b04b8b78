// tvhost --spring FILE.dat_crs --model OUT builds the model without a window through the same library
// code: STEP, STL or the host's document written; a hook of shape 0 refused with the hook message and
// exit code 2. The data file is the engine's own, of a design from the default inputs.
#include "data_file.h"
#include "engine_interface.h"
#include "host_control.h"
#include "library_state.h"
#include "part_control.h"
#include "records.h"
#include "step_measure.h"
#include "tvAPI2D5.h"
#include "host_run.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ModelBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("model_batch_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    data = (folder / "torsion spring.dat_crs").string();
    // A design from the default inputs with the engine, saved by the engine as the user's file.
    spr::ResetLibraryState();
    spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
    spr::SetTorsionKind();
    ASSERT_TRUE(spr::fnNamPathR(spr::LibraryFolder + spr::kDefaultsFile, spr::DataFileMode::Defaults));
    spr::Input.OuterDiameter = 20;
    spr::Input.TorqueM1 = 300;
    spr::Input.TorqueM2 = 900;
    spr::CalcKind = spr::kCalcDesign;
    spr::Input.CalcKindCopy = spr::kCalcDesign;
    ASSERT_EQ(spr::fnCalcProjekt(), 0);
    ASSERT_GT(spr::DesignVariants[0].WireDiameter, 0);
    ASSERT_TRUE(spr::fnSaveUse(spr::DesignVariants[0], spr::kCalcDesign, data));
  }
  void TearDown() override {
    spr::ResetLibraryState();
    fs::remove_all(folder);
  }
  int Run(const QStringList& arguments, std::string& err) {
    const spring_test::HostRun r = spring_test::RunHost(arguments);
    EXPECT_TRUE(r.finished);
    err = r.err;
    return r.code;
  }
  fs::path folder;
  std::string data;
};

TEST_F(ModelBatch, WritesStepStlAndTheDocumentAndRefusesAShapeZeroHook) {
  const QString input = QString::fromStdString(data);
  for (const char* name : {"spring.step", "spring.stl", "spring.tvd"}) {
    const fs::path out = folder / name;
    std::string err;
    EXPECT_EQ(Run({"--spring", input, "--model", QString::fromStdString(out.string()), "--hook-left", "1",
                   "--hook-right", "2"}, err), 0)
        << name << ": " << err;
    ASSERT_TRUE(fs::exists(out)) << name;
    EXPECT_GT(fs::file_size(out), 1000u) << name;
  }
  // The document holds the features: opened again, its solid is computed and checks whole.
  std::string error;
  tvhost::Document* doc = tvhost::control::OpenDocument((folder / "spring.tvd").string(), error);
  ASSERT_NE(doc, nullptr) << error;
  tvhost::part::SolidCheck check = tvhost::part::Check(doc->ref(), false);
  EXPECT_TRUE(check.hasSolid && check.valid && check.solids == 1) << check.error;
  tvhost::control::Reset();
  // tvhost --export of the part document writes its STEP too.
  std::string exportErr;
  EXPECT_EQ(Run({"--export", QString::fromStdString((folder / "spring.tvd").string()),
                 QString::fromStdString((folder / "again.step").string())}, exportErr), 0)
      << exportErr;
  EXPECT_GT(fs::file_size(folder / "again.step"), 1000u);

  const fs::path refused = folder / "refused.step";
  std::string err;
  EXPECT_EQ(Run({"--spring", input, "--model", QString::fromStdString(refused.string()), "--hook-right", "1"}, err), 2);
  EXPECT_NE(err.find("Невозможно создать пружину c указанными зацепами."), std::string::npos) << err;
  EXPECT_NE(err.find("Измените тип зацепа слева."), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(refused));
  EXPECT_EQ(Run({"--spring", input, "--model", QString::fromStdString((folder / "x.dxf").string())}, err), 2);
  EXPECT_FALSE(fs::exists(folder / "x.dxf"));
}

// A dimension's number as the sheet writes it: with the Russian drawing's decimal comma.
double Value(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  double v = std::nan("");
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// The linear dimensions of a drawing in the order they were made, each as its text items.
void Dimensions(const tvhost::Document& doc, tvhost::Ref ref, std::vector<std::vector<std::string>>& out) {
  const tvhost::Object* o = doc.Find(ref);
  if (!o) return;
  if (const auto* dim = std::get_if<tvhost::LinearDimensionData>(&o->data)) out.push_back(dim->items);
  if (const auto* members = doc.MembersOf(ref))
    for (tvhost::Ref m : *members) Dimensions(doc, m, out);
}

// One spring from the engine, its detail drawing and its model: the outer and wire diameters and the body
// length L0 as the engine gives them, as the drawing dimensions them and as the STEP measures.
TEST_F(ModelBatch, TheEngineTheDrawingAndTheModelAgree) {
  const spr::SpringResult& engine = spr::DesignVariants[0];
  const double d = engine.WireDiameter, D = engine.OuterDiameter, L0 = engine.AssemblyLength, n = engine.Turns;
  const QString input = QString::fromStdString(data);
  const fs::path drawing = folder / "drawing.tvd", model = folder / "model.step";
  std::string err;
  ASSERT_EQ(Run({"--spring", input, "--detail", QString::fromStdString(drawing.string()), "--hook-left", "1",
                 "--hook-right", "2"}, err), 0) << err;
  ASSERT_EQ(Run({"--spring", input, "--model", QString::fromStdString(model.string()), "--hook-left", "1",
                 "--hook-right", "2"}, err), 0) << err;

  std::string error;
  tvhost::Document* doc = tvhost::control::OpenDocument(drawing.string(), error);
  ASSERT_NE(doc, nullptr) << error;
  std::vector<std::vector<std::string>> dims;
  for (tvhost::Ref m : doc->members()) Dimensions(*doc, m, dims);
  tvhost::control::Reset();
  // The spring's own come first (the load diagram's after them): the body end group, the outer diameter,
  // the wire and the assembly length, each with its value as the first item.
  ASSERT_GE(dims.size(), 4u);
  EXPECT_NEAR(Value(dims[1][0]), D, 1e-9);
  EXPECT_NEAR(Value(dims[2][0]), d, 1e-9);
  EXPECT_NEAR(Value(dims[3][0]), L0, 1e-9);

  // The model: a ray from the axis in the middle of the body, moved along it over one pitch, meets the
  // wire furthest out (D / 2) and over the longest chord (d) where it passes through the wire's centre.
  const double meanRadius = (D - d) / 2;
  const steptest::StepPart part = steptest::ReadStep(model.string(), meanRadius, false);
  ASSERT_EQ(part.solids, 1);
  ASSERT_GT(part.pitch, 0);
  double outer = 0, chord = 0;
  for (int k = 0; k <= 60; ++k) {
    const std::vector<double> hits =
        steptest::Across(part.shape, -L0 / 2 + part.pitch * k / 60, 3 * std::numbers::pi / 4);
    std::vector<double> out;
    for (double h : hits)
      if (h > 0) out.push_back(h);
    if (out.size() != 2) continue;
    outer = std::max(outer, out[1]);
    chord = std::max(chord, out[1] - out[0]);
  }
  EXPECT_NEAR(2 * outer, D, 1e-3);
  EXPECT_NEAR(chord, d, 1e-3);
  // The body: n turns of the engine's pitch and the wire's width along the axis (close wound, the wire's
  // diameter less a micrometre of air), L0 to the hundredth.
  EXPECT_NEAR(part.pitch, (L0 - d) / n, 1e-5);
  EXPECT_NEAR(n * part.pitch + part.width, L0, 0.01);
}

// The legs of one spring as the engine places them, as its detail drawing dimensions them and as its model
// has them: the free angle between the legs (360° times the fraction of the engine's turns; the hook
// scheme's angle dimension; in the STEP the angle about the axis between the planes the hooks lie in, the
// axes of their first bends), and the leg lengths asked for (the drawing's leg dimensions; the STEP's
// straight legs).
TEST_F(ModelBatch, TheLegAngleAndTheLegLengthsAgree) {
  // A design ending on a quarter turn.
  spr::Input.FigurePosition = 2;
  ASSERT_EQ(spr::fnCalcProjekt(), 0);
  const spr::SpringResult engine = spr::DesignVariants[0];
  const double fraction = engine.Turns - std::floor(engine.Turns);
  ASSERT_NEAR(fraction, 0.25, 1e-9);
  const double engineAngle = 360 * std::min(fraction, 1 - fraction);
  const QString input = QString::fromStdString((folder / "quarter.dat_crs").string());
  ASSERT_TRUE(spr::fnSaveUse(engine, spr::kCalcDesign, input.toStdString()));
  const double legLeft = 7, legRight = 9;
  const QStringList hooks = {"--hook-left", "2", "--hook-right", "1", "--orientation", "1",
                             "--leg-left", "7", "--leg-right", "9", "--no-diagram"};
  const fs::path drawing = folder / "legs.tvd", model = folder / "legs.step";
  std::string err;
  ASSERT_EQ(Run(QStringList{"--spring", input, "--detail", QString::fromStdString(drawing.string())} + hooks, err), 0)
      << err;
  ASSERT_EQ(Run(QStringList{"--spring", input, "--model", QString::fromStdString(model.string())} + hooks, err), 0)
      << err;

  // The drawing: the scheme's angle and, after the spring's own four, the legs' plain dimensions in the
  // order of the hooks (the radii are radius dimensions).
  std::string error;
  tvhost::Document* doc = tvhost::control::OpenDocument(drawing.string(), error);
  ASSERT_NE(doc, nullptr) << error;
  std::vector<double> angles, legs;
  std::vector<std::vector<std::string>> dims;
  std::function<void(tvhost::Ref)> read = [&](tvhost::Ref ref) {
    const tvhost::Object* o = doc->Find(ref);
    if (!o) return;
    if (const auto* a = std::get_if<tvhost::AngularDimensionData>(&o->data); a && a->items.size() > 1)
      angles.push_back(Value(a->items[1]));
    if (const auto* l = std::get_if<tvhost::LinearDimensionData>(&o->data)) {
      dims.push_back(l->items);
      if (dims.size() > 4 && l->record.TextKind == tvhost::kDimKindPlain) legs.push_back(Value(l->items[0]));
    }
    if (const auto* members = doc->MembersOf(ref))
      for (tvhost::Ref m : *members) read(m);
  };
  for (tvhost::Ref m : doc->members()) read(m);
  tvhost::control::Reset();
  ASSERT_EQ(angles.size(), 1u);
  EXPECT_NEAR(angles[0], engineAngle, 1e-9);
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_NEAR(legs[0], legLeft, 1e-9);
  EXPECT_NEAR(legs[1], legRight, 1e-9);

  // The model: each hook's leg is its straight piece nearest the body, its plane the one its first bend
  // turns in (the left hook stands beyond y = 0, the right one beyond the body's other end).
  const double d = engine.WireDiameter, r = d / 2;
  const steptest::StepPart part = steptest::ReadStep(model.string(), (engine.OuterDiameter - d) / 2, false);
  ASSERT_EQ(part.solids, 1);
  const std::vector<steptest::StraightPiece> pieces = steptest::StraightPieces(part.shape, r);
  const std::vector<steptest::Bend> bends = steptest::Bends(part.shape, r);
  const double middle = -(engine.AssemblyLength - d) / 2;
  auto out = [&](double y, bool left) { return left ? y - middle : middle - y; };
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left hook" : "right hook");
    const steptest::StraightPiece* leg = nullptr;
    for (const steptest::StraightPiece& p : pieces)
      if (out(p.a[1], left) > 0 && (!leg || out(p.a[1] + p.b[1], left) < out(leg->a[1] + leg->b[1], left))) leg = &p;
    ASSERT_NE(leg, nullptr);
    EXPECT_NEAR(leg->Length(), left ? legLeft : legRight, 1e-6);
  }
  double normal[2][2] = {};
  for (bool left : {true, false}) {
    const steptest::Bend* first = nullptr;
    for (const steptest::Bend& b : bends)
      if (out(b.centre[1], left) > 0 && (!first || out(b.centre[1], left) < out(first->centre[1], left))) first = &b;
    ASSERT_NE(first, nullptr);
    // The plane touches the coil: its normal, seen along the axis, points from the axis to the bend.
    const double sign = first->axis[0] * first->centre[0] + first->axis[2] * first->centre[2] > 0 ? 1 : -1;
    normal[left][0] = sign * first->axis[0];
    normal[left][1] = sign * first->axis[2];
    EXPECT_NEAR(std::hypot(normal[left][0], normal[left][1]), 1, 1e-6) << "a bend out of the plane touching the coil";
  }
  const double modelAngle =
      std::acos(std::clamp(normal[0][0] * normal[1][0] + normal[0][1] * normal[1][1], -1.0, 1.0)) * 180 / std::numbers::pi;
  EXPECT_NEAR(modelAngle, engineAngle, 1e-6);
}

// The README's model example, as written there, works on the example file the package installs.
TEST_F(ModelBatch, TheReadmesModelExampleBuildsTheInstalledExample) {
  QFile readme(QStringLiteral(SPRING_SOURCE_DIR "README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll()).replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QRegularExpression example(QStringLiteral("`tvhost (--spring \\S+examples/torsion_spring\\.dat_crs --model [^`]+)`"));
  const QRegularExpressionMatch found = example.match(text);
  ASSERT_TRUE(found.hasMatch()) << "no --model example of the installed file in the README";
  QStringList arguments = found.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  arguments[1] = QStringLiteral(SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs");
  const int output = static_cast<int>(arguments.indexOf(QStringLiteral("--model"))) + 1;
  const fs::path out = folder / arguments[output].toStdString();
  arguments[output] = QString::fromStdString(out.string());
  std::string err;
  EXPECT_EQ(Run(arguments, err), 0) << arguments.join(' ').toStdString() << ": " << err;
  ASSERT_TRUE(fs::exists(out));
  // What a user opens: one solid the boolean check accepts as read back (the example's coil ends once sat
  // a hair outside the file's tolerance).
  const steptest::StepPart part = steptest::ReadStep(out.string(), 9, true);
  EXPECT_EQ(part.solids, 1);
  EXPECT_TRUE(part.valid);
  EXPECT_TRUE(part.bopClean);
}

}  // namespace
