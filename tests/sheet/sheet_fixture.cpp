// The sheet tests' drawing, sample spring and read-back.
#include "sheet_fixture.h"

#include "DrawingContext.h"
#include "DrawingState.h"
#include "cp1251.h"
#include "library_state.h"

#include <QGuiApplication>

#include <array>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tvhost;

void SheetTest::SetUp() {
  control::Reset();
  control::SetInputSource(&input);
  doc = control::CreateDocument(DocumentKind::Drawing);
  spr::LibraryFolder = SPRING_LIBRARY_FOLDER;
  spr::SetMessageService(&messages);
  spr::drawing::LibraryDrawing().state = {};
}

void SheetTest::TearDown() {
  spr::SetMessageService(nullptr);
  spr::drawing::LibraryDrawing().state = {};
  control::SetInputSource(nullptr);
  control::Reset();
}

spr::SpringMaterial SheetTest::SampleMaterial() {
  spr::SpringMaterial m;
  m.standard = "ГОСТ 14959-79";
  m.condition = "закалка и отпуск после навивки";
  return m;
}

spr::SpringResult SheetTest::SampleSpring() {
  spr::SpringResult s{};
  s.ElasticModulus = 206000;
  s.EngineValue64 = 1043.2;
  s.EngineValue72 = 1099;
  s.SpringClass = 1;
  s.SpringGrade = 2;
  s.HookGap = 0.2;
  s.BodyLength = 10;
  s.WireDiameter = 2;
  s.OuterDiameter = 20;
  s.AssemblyLength = 21;
  s.TorqueM1 = 100;
  s.TorqueM2 = 300;
  s.TorqueM3 = 400;
  s.TwistAngle1 = 30;
  s.TwistAngle2 = 90;
  s.TwistAngle3 = 120;
  s.Turns = 8.25;
  s.TurnsFraction = 0.25;
  s.Mass = 0.01234;
  s.Length = 518.36;
  s.MaterialName.assign("60С2А");
  s.OtherMaterialName.assign("");
  return s;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
  }
  return out;
}

void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "sheet_tests";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

std::string Num(double x) {
  double r = std::round(x * 1e6) / 1e6;
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, r);
  return std::string(buf, res.ptr);
}

std::string Utf8(const std::string& bytes) { return spr::cp1251::toUtf8(bytes); }

namespace {

std::string Items(const std::vector<std::string>& items) {
  std::string s;
  for (const std::string& i : items) s += (s.empty() ? "" : "|") + Utf8(i);
  return s;
}

std::string Runs(const std::vector<TextRun>& runs) {
  std::string s;
  for (const TextRun& r : runs) s += (s.empty() ? "" : " ") + Utf8(r.text) + "/" + std::to_string(r.flags);
  return s;
}

}  // namespace

std::vector<std::string> SheetTest::Describe(std::int32_t type) const {
  std::vector<std::string> lines;
  for (Ref ref : doc->members()) {
    const Object* o = doc->Find(ref);
    if (!o || (type != 0 && o->type != type) || o->type == kObjectView) continue;
    std::ostringstream line;
    if (const auto* c = std::get_if<Curve>(&o->data)) {
      if (c->kind == Curve::Kind::Segment)
        line << "line " << Num(c->x1) << ' ' << Num(c->y1) << ' ' << Num(c->x2) << ' ' << Num(c->y2);
      else if (c->kind == Curve::Kind::Circle)
        line << "circle " << Num(c->xc) << ' ' << Num(c->yc) << " r" << Num(c->r);
      else
        line << "arc " << Num(c->xc) << ' ' << Num(c->yc) << " r" << Num(c->r);
      line << " style" << o->style;
    } else if (const auto* p = std::get_if<ParagraphData>(&o->data)) {
      line << "text " << Num(p->record.X) << ' ' << Num(p->record.Y) << ": " << Runs(p->runs);
    } else if (const auto* d = std::get_if<LinearDimensionData>(&o->data)) {
      const LinearDimensionRecord& r = d->record;
      line << "dim kind" << r.TextKind << " flags" << r.TextFlags << " arrows" << +r.Arrow1 << +r.Arrow2
           << " orient" << +r.Orientation << " (" << Num(r.X1) << ' ' << Num(r.Y1) << ")-(" << Num(r.X2) << ' '
           << Num(r.Y2) << ") at " << Num(r.Dx) << ' ' << Num(r.Dy) << ": " << Items(d->items);
    } else if (const auto* a = std::get_if<AngularDimensionData>(&o->data)) {
      const AngularDimensionRecord& r = a->record;
      line << "angle kind" << r.TextKind << " flags" << r.TextFlags << " arrows" << +r.Arrow1 << +r.Arrow2
           << " centre (" << Num(r.Xc) << ' ' << Num(r.Yc) << ") (" << Num(r.X1) << ' ' << Num(r.Y1) << ")-("
           << Num(r.X2) << ' ' << Num(r.Y2) << ") r" << Num(r.Radius) << " sense" << r.Sense << ": "
           << Items(a->items);
    } else if (const auto* t = std::get_if<TechnicalDemandData>(&o->data)) {
      line << "requirements";
      for (const RectangleItem& area : t->areas)
        line << " (" << Num(area.X1) << ' ' << Num(area.Y1) << ' ' << Num(area.X2) << ' ' << Num(area.Y2) << ')';
      for (const TextRun& run : t->lines) line << "\n  " << Utf8(run.text) << "/" << run.flags;
    } else {
      line << "object type" << o->type;
    }
    lines.push_back(line.str());
  }
  return lines;
}

void SheetTest::ExpectGolden(const std::vector<std::string>& lines, const std::string& name) const {
  std::string actual;
  for (const std::string& l : lines) actual += l + "\n";
  std::ifstream in(std::string(SPRING_TEST_DATA) + name, std::ios::binary);
  std::stringstream expected;
  expected << in.rdbuf();
  if (actual != expected.str()) {
    const std::string out = std::string(SHEET_ACTUAL_DIR) + name;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    std::ofstream(out, std::ios::binary) << actual;
    ADD_FAILURE() << name << " differs; actual output written to " << out << "\n" << actual;
  }
}

std::vector<std::string> SheetTest::MessageTexts() const {
  std::vector<std::string> texts;
  for (const spr::MessageRequest& m : messages.shown) texts.push_back(m.text);
  return texts;
}
