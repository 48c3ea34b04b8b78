// Shared pieces of the drawing tests.
#include "drawing_fixture.h"

#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawOptions.h"
#include "DrawingState.h"
#include "SpringBody.h"
#include "host_control.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace drawing_test {

namespace {

std::string Num(double v) {
  double rounded = std::round(v * 1e4) / 1e4;
  if (rounded == 0) rounded = 0;  // no "-0"
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 4);
  return std::string(buf, res.ptr);
}

std::string CurveText(const tvhost::Curve& c) {
  using K = tvhost::Curve::Kind;
  if (c.kind == K::Segment) {
    std::pair<double, double> a{std::round(c.x1 * 1e4), std::round(c.y1 * 1e4)};
    std::pair<double, double> b{std::round(c.x2 * 1e4), std::round(c.y2 * 1e4)};
    if (b < a) return "seg " + Num(c.x2) + " " + Num(c.y2) + " " + Num(c.x1) + " " + Num(c.y1);
    return "seg " + Num(c.x1) + " " + Num(c.y1) + " " + Num(c.x2) + " " + Num(c.y2);
  }
  if (c.kind == K::Circle) return "circle " + Num(c.xc) + " " + Num(c.yc) + " r " + Num(c.r);
  double start = 0, sweep = 0;
  c.CcwSweep(start, sweep);
  start = std::fmod(start, 360.0);
  if (start < 0) start += 360;
  return "arc " + Num(c.xc) + " " + Num(c.yc) + " r " + Num(c.r) + " from " + Num(start) + " sweep " + Num(sweep);
}

void Collect(const tvhost::Document& doc, tvhost::Ref ref, std::vector<Piece>& out) {
  const tvhost::Object* o = doc.Find(ref);
  if (!o) return;
  if (const auto* c = std::get_if<tvhost::Curve>(&o->data)) out.push_back({*c, o->style});
  if (const auto* h = std::get_if<tvhost::HatchData>(&o->data))
    for (const auto& c : h->boundary) out.push_back({c, 0});
  if (const auto* members = doc.MembersOf(ref))
    for (tvhost::Ref m : *members) Collect(doc, m, out);
}

void Lines(const tvhost::Document& doc, tvhost::Ref ref, std::vector<std::string>& out) {
  const tvhost::Object* o = doc.Find(ref);
  if (!o) return;
  const std::string style = " style " + std::to_string(o->style);
  if (const auto* c = std::get_if<tvhost::Curve>(&o->data)) out.push_back(CurveText(*c) + style);
  if (const auto* h = std::get_if<tvhost::HatchData>(&o->data)) {
    std::string text = "hatch " + Num(h->angle) + " step " + Num(h->step) + " at " + Num(h->x0) + " " + Num(h->y0);
    for (const auto& c : h->boundary) text += " | " + CurveText(c);
    out.push_back(text);
  }
  if (const auto* dim = std::get_if<tvhost::LinearDimensionData>(&o->data)) {
    const auto& r = dim->record;
    std::string text = "lindim kind " + std::to_string(r.TextKind) + " flags " + std::to_string(r.TextFlags) +
                       " arrows " + std::to_string(r.Arrow1) + std::to_string(r.Arrow2) + " orient " +
                       std::to_string(r.Orientation) + " " + Num(r.X1) + " " + Num(r.Y1) + " " + Num(r.X2) +
                       " " + Num(r.Y2) + " at " + Num(r.Dx) + " " + Num(r.Dy) + " items";
    for (const auto& item : dim->items) text += " [" + item + "]";
    out.push_back(text);
  }
  if (const auto* members = doc.MembersOf(ref))
    for (tvhost::Ref m : *members) Lines(doc, m, out);
}

}  // namespace

spr::SpringResult Spring(double D, double d, double Lb, double hookGap, double assemblyLength) {
  spr::SpringResult s{};
  s.OuterDiameter = D;
  s.WireDiameter = d;
  s.BodyLength = Lb;
  s.HookGap = hookGap;
  s.AssemblyLength = assemblyLength;
  return s;
}

tvhost::Document& FreshDrawing() {
  tvhost::control::Reset();
  spr::drawing::LibraryDrawing().options = {};
  spr::drawing::LibraryDrawing().flags = {};
  spr::drawing::LibraryDrawing().state = {};
  spr::drawing::LibraryDrawing().left = {};
  spr::drawing::LibraryDrawing().right = {};
  spr::drawing::LibraryDrawing().body = {};
  return *tvhost::control::CreateDocument(tvhost::DocumentKind::Drawing);
}

std::vector<Piece> CurvesOf(const tvhost::Document& doc, tvhost::Ref ref) {
  std::vector<Piece> out;
  Collect(doc, ref, out);
  return out;
}

std::vector<Piece> AllCurves(const tvhost::Document& doc) {
  std::vector<Piece> out;
  for (tvhost::Ref m : doc.members()) Collect(doc, m, out);
  return out;
}

std::vector<std::string> Normalised(const tvhost::Document& doc) {
  std::vector<std::string> out;
  for (tvhost::Ref m : doc.members()) {
    const tvhost::Object* o = doc.Find(m);
    if (o && o->type == tvhost::kObjectView) continue;
    Lines(doc, m, out);
  }
  // Objects drawn into views are members of the document's top level through their groups; views
  // themselves hold nothing here.
  std::sort(out.begin(), out.end());
  return out;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& text) {
  const std::filesystem::path golden = std::filesystem::path(SPRING_TEST_DATA).parent_path().parent_path() /
                                       "golden" / name;
  if (const char* update = std::getenv("SPRING_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << text;
    return ::testing::AssertionSuccess();
  }
  std::ifstream in(golden, std::ios::binary);
  std::stringstream expected;
  expected << in.rdbuf();
  if (in && expected.str() == text) return ::testing::AssertionSuccess();
  const std::filesystem::path actual = std::filesystem::current_path() / (name + ".actual");
  std::ofstream(actual, std::ios::binary) << text;
  return ::testing::AssertionFailure() << "geometry differs from " << golden << "; actual text in " << actual
                                       << " (diff them; SPRING_UPDATE_GOLDEN=1 rewrites the golden file)";
}

}  // namespace drawing_test
