// The hooks of the solid model are the hooks of the side view: for every orientation, hook shape and side,
// each hook's leg L read from the model's STEP (the straight piece of wire nearest the coil, a cylinder of
// the wire's radius) and seen in the side view's direction lies where the drawing draws that leg's centre
// line, or, pointing out of the drawing, where the drawing shows the leg end-on.
//
// The side view and the model share their frame: the view's x runs along the model's -y (the left hook at
// the helix' start, y = 0, the body along -y), its y along the model's -z, so the drawing is seen from +x.
#include "DrawFlags.h"
#include "DrawOptions.h"
#include "DrawingContext.h"
#include "DrawingState.h"
#include "HookScheme.h"
#include "HookTables.h"
#include "SpringBody.h"
#include "SpringModel.h"
#include "document.h"
#include "host_control.h"
#include "message_service.h"
#include "part_control.h"
#include "records.h"
#include "step_measure.h"
#include "tvAPI2D5.h"
#include "text_functions.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace spr::drawing;
using namespace tvhost;
namespace fs = std::filesystem;

namespace {

struct P3 {
  double x = 0, y = 0, z = 0;
};

// A straight piece of the model's wire: the ends of its centre line.
struct StraightPiece {
  P3 a, b;
  double Length() const { return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z); }
};

std::vector<StraightPiece> StraightPieces(const TopoDS_Shape& shape, double r) {
  std::vector<StraightPiece> out;
  for (const steptest::StraightPiece& p : steptest::StraightPieces(shape, r))
    out.push_back({{p.a[0], p.a[1], p.a[2]}, {p.b[0], p.b[1], p.b[2]}});
  return out;
}

struct ViewPoint {
  double x = 0, y = 0;
};

// The quarter point of the scheme (0 bottom, 1 left, 2 top, 3 right) nearest a direction.
int QuarterOf(double x, double y) {
  if (std::abs(x) > std::abs(y)) return x < 0 ? 1 : 3;
  return y < 0 ? 0 : 2;
}

struct Case {
  double n;
  int orientation, left, right;
  CoilHand hand;
};

class HooksAsDrawn : public ::testing::Test {
 protected:
  void SetUp() override {
    spr::SetMessageService(&messages);
    folder = fs::temp_directory_path() / ("hooks_as_drawn_" + spr::IntText(::getpid(), 0));
    fs::create_directories(folder);
  }
  void TearDown() override {
    spr::SetMessageService(nullptr);
    control::Reset();
    fs::remove_all(folder);
  }
  spr::RecordingMessageService messages;
  fs::path folder;
};

// The spring both are made of: a close-wound d 2.5, D 20 of the engine's kind (end groups of 1.5 d).
spr::SpringResult SpringOf(double n) {
  spr::SpringResult s{};
  s.WireDiameter = 2.5;
  s.OuterDiameter = 20;
  s.Turns = n;
  s.TurnsFraction = n - std::floor(n);
  s.AssemblyLength = (n + 1) * s.WireDiameter;
  s.BodyLength = 1.5 * s.WireDiameter;
  return s;
}

// The options, sides and pictures as the dialog and the batch set them for these hooks and orientation.
void ChooseHooks(const spr::SpringResult& spring, const Case& c) {
  DrawOptions& o = LibraryDrawing().options;
  o = DrawOptions{};
  o.HookShapeLeft = static_cast<std::uint8_t>(c.left);
  o.HookShapeRight = static_cast<std::uint8_t>(c.right);
  o.Orientation = static_cast<std::uint8_t>(c.orientation);
  o.Hand = static_cast<std::uint8_t>(c.hand);
  DrawFlags& flags = LibraryDrawing().flags;
  flags = DrawFlags{};
  flags.PreviewEnabled = true;
  const double f = spring.TurnsFraction;
  flags.HookSideLeft = HookSideLeftOf(f, c.orientation, 0);
  flags.HookSideRight = HookSideRightOf(f, c.orientation, 0);
  flags.HookPictureLeft = HookPictureLeftOf(f, c.orientation);
  flags.HookPictureRight = HookPictureRightOf(f, c.orientation);
  o.HookTypeLeft = HookTypeOf(c.left, flags.HookPictureLeft);
  o.HookTypeRight = HookTypeOf(c.right, flags.HookPictureRight);
  LibraryDrawing().left = LibraryDrawing().right = DefaultHookParams(spring.WireDiameter);
}

// Whether the drawing shows a leg from `a` to `b` (the model's, in view coordinates): its centre line along
// it, or, for a leg pointing out of the drawing, its section of the wire's radius. Across the axis the two
// agree within `tol`; along it the drawing may stand up to `slack` away (family A draws the coil's last
// half turn beyond its end group, its end-on leg a bend's width nearer).
bool DrawnThere(const std::vector<Curve>& curves, const ViewPoint& a, const ViewPoint& b, double r, double tol,
                double slack) {
  const double along = std::hypot(b.x - a.x, b.y - a.y);
  for (double shift = -slack; shift <= slack + 1e-9; shift += tol / 4) {
    const ViewPoint p{a.x + shift, a.y}, q{b.x + shift, b.y};
    for (const Curve& c : curves) {
      if (along < r) {
        if (c.kind != Curve::Kind::Segment && std::abs(c.r - r) < 1e-6 &&
            std::hypot(c.xc - (p.x + q.x) / 2, c.yc - (p.y + q.y) / 2) < tol)
          return true;
        continue;
      }
      if (c.kind != Curve::Kind::Segment) continue;
      const double ux = (q.x - p.x) / along, uy = (q.y - p.y) / along;
      auto off = [&](double x, double y) { return std::abs((x - p.x) * uy - (y - p.y) * ux); };
      if (off(c.x1, c.y1) > tol || off(c.x2, c.y2) > tol) continue;
      const double t1 = (c.x1 - p.x) * ux + (c.y1 - p.y) * uy, t2 = (c.x2 - p.x) * ux + (c.y2 - p.y) * uy;
      if (std::min(t1, t2) <= tol && std::max(t1, t2) >= along - tol) return true;
    }
  }
  return false;
}

TEST_F(HooksAsDrawn, EveryLegLiesWhereTheSideViewDrawsIt) {
  // Coils ending on every quarter, every orientation; hooks 12 and 21 give each side both shapes (a hook's
  // place does not depend on the other's shape); a left-hand coil, whole and ending on a quarter.
  std::vector<Case> cases;
  for (double n : {5.0, 5.25, 5.5, 5.75})
    for (int o = 0; o < 4; ++o)
      for (auto [left, right] : {std::pair{1, 2}, {2, 1}}) cases.push_back({n, o, left, right, CoilHand::Right});
  for (double n : {5.0, 5.25})
    for (int o = 0; o < 4; ++o) cases.push_back({n, o, 2, 1, CoilHand::Left});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.hand == CoilHand::Left ? "left-hand" : "right-hand") << " n " << c.n
                                    << " orientation " << c.orientation << " hooks " << c.left << c.right);
    const spr::SpringResult spring = SpringOf(c.n);
    const double d = spring.WireDiameter, r = d / 2;

    // The side view.
    control::Reset();
    Document* drawing = control::CreateDocument(DocumentKind::Drawing);
    ASSERT_NE(drawing, nullptr);
    LibraryDrawing().state = {};
    LibraryDrawing().body = {};
    LibraryDrawing().body.spring = spring;
    ChooseHooks(spring, c);
    const BodyLayout layout = LayoutOfBody(spring);
    // As the drawing makes its spring group: a left-hand one mirrored across the axis.
    const std::int32_t group = NewGroup(0);
    DrawSpringBody(LibraryDrawing().Context(), layout.gap);
    EndGroup();
    if (c.hand == CoilHand::Left) MirrorObj(group, LibraryDrawing().body.y0);
    // The hook scheme, far to the right: its first hook end (the left hook) solid, the second dashed.
    constexpr double kSchemeX = 1000;
    SchemePlacement scheme;
    scheme.x = kSchemeX;
    DrawHookScheme(spring, c.orientation, scheme, c.hand);
    int schemeQuarter[2] = {-1, -1};
    for (const auto& [ref, object] : drawing->objects())
      if (const auto* circle = std::get_if<Curve>(&object.data);
          circle && circle->kind == Curve::Kind::Circle && std::abs(circle->r - r) < 1e-9 && circle->xc > kSchemeX / 2)
        schemeQuarter[object.style == kStyleMain ? 0 : 1] = QuarterOf(circle->xc - kSchemeX, circle->yc);
    // The outer sides of the two end groups: where the hooks leave the body.
    const double leftEnd = LibraryDrawing().body.x0 - layout.lb - d, rightEnd = LibraryDrawing().body.x0 + layout.gap + layout.lb + d;
    // The hooks' centre lines, sections and bends: what is drawn beyond the body's ends.
    std::vector<Curve> curves;
    for (const auto& [ref, object] : drawing->objects()) {
      const auto* curve = std::get_if<Curve>(&object.data);
      if (!curve) continue;
      const bool segment = curve->kind == Curve::Kind::Segment;
      const double from = segment ? std::min(curve->x1, curve->x2) : curve->xc;
      const double to = segment ? std::max(curve->x1, curve->x2) : curve->xc;
      if ((to < leftEnd || from > rightEnd) && (!segment || object.style == kStyleAxial)) curves.push_back(*curve);
    }

    // The model of the same spring and hooks.
    control::Reset();
    LibraryDrawing().options.Kind = 2;
    HookParams left = LibraryDrawing().left, right = LibraryDrawing().right;
    BuildSpringModel(LibraryDrawing().options, spring, left, right);
    ASSERT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    ASSERT_NE(control::CurrentDocument(), nullptr);
    const std::string path = (folder / "spring.step").string();
    std::string error;
    ASSERT_TRUE(part::ExportPart(control::CurrentDocument()->ref(), path, error)) << error;
    const steptest::StepPart part = steptest::ReadStep(path, (spring.OuterDiameter - d) / 2, false);
    ASSERT_EQ(part.solids, 1);
    const std::vector<StraightPiece> pieces = StraightPieces(part.shape, r);
    // The body's ends along the model's axis: the wire's edge at the helix' start and end.
    double bottom = 0;
    for (const StraightPiece& p : pieces) bottom = std::min({bottom, p.a.y, p.b.y});

    for (bool leftHook : {true, false}) {
      SCOPED_TRACE(leftHook ? "left hook" : "right hook");
      // The leg: of this hook's straight pieces, the one nearest the body along the axis.
      const StraightPiece* leg = nullptr;
      auto beyond = [&](const StraightPiece& p) {
        const double mid = (p.a.y + p.b.y) / 2;
        return leftHook ? mid : -mid;
      };
      for (const StraightPiece& p : pieces)
        if ((leftHook ? (p.a.y + p.b.y) / 2 > 0 : (p.a.y + p.b.y) / 2 < bottom / 2) &&
            (!leg || beyond(p) < beyond(*leg)))
          leg = &p;
      ASSERT_NE(leg, nullptr);
      const HookParams& h = leftHook ? left : right;
      EXPECT_NEAR(leg->Length(), h.L, 1e-6);
      // Seen from +x with -z up; the axial distance from the body's end kept, as the drawing keeps L0.
      const double modelEnd = leftHook ? r : -(spring.AssemblyLength - d) - r;
      auto view = [&](const P3& p) {
        return ViewPoint{leftHook ? leftEnd - (p.y - modelEnd) : rightEnd + (modelEnd - p.y), -p.z};
      };
      // In the scheme, the end view from the left (first-angle, right of the side view): its right is the
      // side view's front (+x), its top the side view's top (-z). The leg's point nearest the axis says
      // where the hook leaves the coil.
      const double ex = leg->b.x - leg->a.x, ez = leg->b.z - leg->a.z;
      const double t = ex * ex + ez * ez > 0 ? std::clamp(-(leg->a.x * ex + leg->a.z * ez) / (ex * ex + ez * ez), 0.0, 1.0) : 0;
      EXPECT_EQ(schemeQuarter[leftHook ? 0 : 1], QuarterOf(leg->a.x + ex * t, -(leg->a.z + ez * t)))
          << "the scheme's hook end against the model's";
      EXPECT_TRUE(DrawnThere(curves, view(leg->a), view(leg->b), r, 0.25 * d, layout.lb + d))
          << "the model's leg from (" << view(leg->a).x << ", " << view(leg->a).y << ") to ("
          << view(leg->b).x << ", " << view(leg->b).y << ") in the view, depth " << leg->a.x << " .. " << leg->b.x
          << "; sides " << int(LibraryDrawing().flags.HookSideLeft) << int(LibraryDrawing().flags.HookSideRight) << " types "
          << int(LibraryDrawing().options.HookTypeLeft) << int(LibraryDrawing().options.HookTypeRight);
    }
  }
}

}  // namespace
