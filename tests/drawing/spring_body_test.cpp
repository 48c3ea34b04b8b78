// The side view of the spring as the host receives it: golden geometry of every hook type and family,
// the sizes the drawing must show, and the invariants that tie the two hooks and the passes together.
#include "drawing_fixture.h"

#include "DrawFlags.h"
#include "DrawingContext.h"
#include "DrawOptions.h"
#include "Hooks.h"
#include "SpringBody.h"
#include "host_control.h"
#include "tvAPI2D5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace drawing_test;
namespace sd = spr::drawing;

namespace {

enum Family { S, A };

// Draws the whole spring with both hooks of one family and type (the sides that choose that family).
tvhost::Document& DrawBody(const spr::SpringResult& spring, Family family, int type,
                           const sd::HookParams& params = {}, double gap = 20) {
  tvhost::Document& doc = FreshDrawing();
  sd::LibraryDrawing().body.spring = spring;
  sd::LibraryDrawing().flags.PreviewEnabled = true;
  sd::LibraryDrawing().flags.HookSideLeft = family == S ? 0 : 1;
  sd::LibraryDrawing().flags.HookSideRight = family == S ? 1 : 0;
  sd::LibraryDrawing().options.HookTypeLeft = sd::LibraryDrawing().options.HookTypeRight = static_cast<std::uint8_t>(type);
  sd::LibraryDrawing().left = sd::LibraryDrawing().right = params;
  NewGroup(0);
  sd::DrawSpringBody(sd::LibraryDrawing().Context(), gap);
  EndGroup();
  return doc;
}

std::string Section(const std::string& title, const tvhost::Document& doc) {
  std::string text = "# " + title + "\n";
  for (const std::string& line : Normalised(doc)) text += line + "\n";
  return text;
}

struct GoldenSpring {
  const char* name;
  double D, d, Lb;
};
const GoldenSpring kGoldenSprings[] = {{"d20", 20, 2, 10}, {"d30", 30, 3, 24}};

}  // namespace

TEST(SpringBodyGolden, EveryHookTypeOfBothFamilies) {
  for (const GoldenSpring& g : kGoldenSprings) {
    for (Family family : {S, A}) {
      std::string text;
      for (int type = 0; type < 6; ++type)
        text += Section("type " + std::to_string(type), DrawBody(Spring(g.D, g.d, g.Lb), family, type));
      const std::string name = std::string(g.name) + (family == S ? "_family_s.txt" : "_family_a.txt");
      EXPECT_TRUE(MatchesGolden(name, text)) << name;
    }
  }
}

TEST(SpringBodyGolden, EndLoopAngles) {
  std::string text;
  for (Family family : {S, A}) {
    for (int type : {0, 1}) {
      for (double angle : {0.0, 45.0, 90.0, 120.0, 180.0}) {
        sd::HookParams p;
        p.A = angle;
        std::ostringstream title;
        title << (family == S ? "S" : "A") << " type " << type << " A " << angle;
        text += Section(title.str(), DrawBody(Spring(20, 2, 10), family, type, p));
      }
    }
  }
  EXPECT_TRUE(MatchesGolden("d20_loop_angles.txt", text));
}

// D 20, d 2, Lb 10: meanRadius 9; the left group spans x from -12 to 0, the right one starts at 20, and the axial
// lines run from -15 to 35 at the heights -9, 0 and 9.
TEST(SpringBody, SizesOfTheDetailView) {
  tvhost::Document& doc = DrawBody(Spring(20, 2, 10), S, 4);
  double minLeft = 1e9, maxLeft = -1e9, minRight = 1e9;
  int axial = 0;
  for (const Piece& p : AllCurves(doc)) {
    const tvhost::Curve& c = p.curve;
    if (c.kind == tvhost::Curve::Kind::Segment && p.style == tvhost::kStyleAxial && c.y1 == c.y2 &&
        c.x2 - c.x1 > 40) {
      EXPECT_DOUBLE_EQ(c.x1, -15);
      EXPECT_DOUBLE_EQ(c.x2, 35);
      EXPECT_TRUE(c.y1 == -9 || c.y1 == 0 || c.y1 == 9) << c.y1;
      ++axial;
    }
  }
  EXPECT_EQ(axial, 3);
  // The end groups alone, without the hooks.
  FreshDrawing();
  sd::LibraryDrawing().body.spring = Spring(20, 2, 10);
  sd::LibraryDrawing().body.x1 = 20;
  sd::DrawLeftEndGroup(sd::LibraryDrawing().body);
  sd::DrawRightEndGroup(sd::LibraryDrawing().body);
  for (const Piece& p : AllCurves(*tvhost::control::CurrentDocument())) {
    const tvhost::Curve& c = p.curve;
    double lo = 0, hi = 0;
    if (c.kind == tvhost::Curve::Kind::Segment) {
      lo = std::min(c.x1, c.x2);
      hi = std::max(c.x1, c.x2);
    } else {
      lo = c.xc - c.r;
      hi = c.xc + c.r;
    }
    if (hi <= 0.5) {
      minLeft = std::min(minLeft, lo);
      maxLeft = std::max(maxLeft, hi);
    } else {
      minRight = std::min(minRight, lo);
    }
  }
  EXPECT_NEAR(minLeft, -12, 1e-12);
  EXPECT_NEAR(maxLeft, 0, 1e-12);
  EXPECT_NEAR(minRight, 20, 1e-12);
}

TEST(SpringBody, PreviewSwitchedOffDrawsNothing) {
  tvhost::Document& doc = FreshDrawing();
  sd::LibraryDrawing().body.spring = Spring(20, 2, 10);
  sd::LibraryDrawing().flags.PreviewEnabled = false;
  const tvhost::Ref group = NewGroup(0);
  EXPECT_TRUE(sd::DrawSpringBody(sd::LibraryDrawing().Context(), 20));
  EndGroup();
  EXPECT_TRUE(CurvesOf(doc, group).empty());
  // The region-clearing group has served and is gone: only the spring's group is left.
  EXPECT_EQ(doc.members().size(), 2u);  // the sheet view and the group
}

// ---- invariants ------------------------------------------------------------------------------------

namespace {

bool Near(double a, double b, double tol = 1e-6) { return std::fabs(a - b) <= tol; }

bool SameCurve(const tvhost::Curve& a, const tvhost::Curve& b) {
  using K = tvhost::Curve::Kind;
  if (a.kind != b.kind) return false;
  if (a.kind == K::Segment)
    return (Near(a.x1, b.x1) && Near(a.y1, b.y1) && Near(a.x2, b.x2) && Near(a.y2, b.y2)) ||
           (Near(a.x1, b.x2) && Near(a.y1, b.y2) && Near(a.x2, b.x1) && Near(a.y2, b.y1));
  if (!Near(a.xc, b.xc) || !Near(a.yc, b.yc) || !Near(a.r, b.r)) return false;
  if (a.kind == K::Circle) return true;
  double s1 = 0, w1 = 0, s2 = 0, w2 = 0;
  a.CcwSweep(s1, w1);
  b.CcwSweep(s2, w2);
  const double ds = std::fmod(std::fmod(s1 - s2, 360.0) + 360.0, 360.0);
  return Near(w1, w2) && (Near(ds, 0) || Near(ds, 360));
}

tvhost::Curve Reflected(tvhost::Curve c, double cx, double cy) {
  c.x1 = cx - c.x1;
  c.y1 = cy - c.y1;
  c.x2 = cx - c.x2;
  c.y2 = cy - c.y2;
  c.xc = cx - c.xc;
  c.yc = cy - c.yc;
  c.a1 += 180;
  c.a2 += 180;
  return c;
}

double Dist(tvhost::Point a, tvhost::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether p lies on the curve (within tol).
bool OnCurve(const tvhost::Curve& c, tvhost::Point p, double tol = 1e-6) {
  using K = tvhost::Curve::Kind;
  if (c.kind == K::Segment) {
    const double dx = c.x2 - c.x1, dy = c.y2 - c.y1, len2 = dx * dx + dy * dy;
    if (len2 == 0) return Dist(p, {c.x1, c.y1}) <= tol;
    const double t = std::clamp(((p.x - c.x1) * dx + (p.y - c.y1) * dy) / len2, 0.0, 1.0);
    return Dist(p, {c.x1 + t * dx, c.y1 + t * dy}) <= tol;
  }
  if (!Near(std::hypot(p.x - c.xc, p.y - c.yc), c.r, tol)) return false;
  if (c.kind == K::Circle) return true;
  if (Dist(p, c.StartPoint()) <= tol || Dist(p, c.EndPoint()) <= tol) return true;
  double start = 0, sweep = 0;
  c.CcwSweep(start, sweep);
  double a = std::atan2(p.y - c.yc, p.x - c.xc) * 180 / 3.14159265358979323846 - start;
  a = std::fmod(std::fmod(a, 360.0) + 360.0, 360.0);
  return a <= sweep + 1e-9;
}

// The end group's curves and the hook's, drawn into two groups with one side's routine.
struct DrawnHook {
  std::vector<Piece> group, hook;
};
DrawnHook DrawLeftHookAlone(Family family, int type, const spr::SpringResult& spring, const sd::HookParams& p) {
  tvhost::Document& doc = FreshDrawing();
  sd::LibraryDrawing().body.spring = spring;
  sd::LibraryDrawing().left = p;
  const tvhost::Ref g = NewGroup(0);
  sd::DrawLeftEndGroup(sd::LibraryDrawing().body);
  EndGroup();
  const tvhost::Ref h = NewGroup(0);
  if (family == S) sd::DrawHookLeftS(sd::LibraryDrawing().Context(), type);
  else sd::DrawHookLeftA(sd::LibraryDrawing().Context(), type);
  EndGroup();
  return {CurvesOf(doc, g), CurvesOf(doc, h)};
}

struct InvariantCase {
  const char* name;
  double D, d, Lb;
  sd::HookParams params;
};
const InvariantCase kCases[] = {
    {"default hooks", 20, 2, 10, {}},
    {"large spring", 30, 3, 24, {}},
    {"loop at 90", 20, 2, 10, {2.75, 2.75, 90, 3.75, 5.25}},
    {"loop at 45, long legs", 24, 2.5, 14, {3, 2, 45, 8, 4}},
    {"loop at 0", 20, 2, 10, {2.75, 2.75, 0, 3.75, 5.25}},
    {"loop at 135", 20, 2, 10, {2.0, 3.0, 135, 5.0, 4.0}},
};

}  // namespace

TEST(HookInvariants, RightHookIsThePointReflectionOfTheLeft) {
  for (const InvariantCase& k : kCases) {
    for (Family family : {S, A}) {
      for (int type = 0; type < 6; ++type) {
        tvhost::Document& doc = DrawBody(Spring(k.D, k.d, k.Lb), family, type, k.params);
        const std::vector<Piece> all = AllCurves(doc);
        // The detail view's gap is 20: the spring is symmetric about (10, 0).
        for (const Piece& p : all) {
          const tvhost::Curve mirror = Reflected(p.curve, 20, 0);
          const bool found = std::any_of(all.begin(), all.end(), [&](const Piece& q) {
            return q.style == p.style && SameCurve(q.curve, mirror);
          });
          EXPECT_TRUE(found) << k.name << ", family " << (family == S ? "S" : "A") << ", type " << type
                             << ": no mirror image of a curve at (" << p.curve.x1 << ", " << p.curve.y1
                             << ") / centre (" << p.curve.xc << ", " << p.curve.yc << ")";
        }
      }
    }
  }
}

// Each straight piece of the wire's centre line runs between the two contours, parallel to both at the
// wire radius; end-on marks (the lines through the centre of a wire section) are no centre lines.
TEST(HookInvariants, PassContoursAreParallelAtTheWireOffsets) {
  for (const InvariantCase& k : kCases) {
    for (Family family : {S, A}) {
      for (int type = 0; type < 6; ++type) {
        const DrawnHook h = DrawLeftHookAlone(family, type, Spring(k.D, k.d, k.Lb), k.params);
        const double r = k.d / 2;
        std::vector<tvhost::Point> sectionCentres;
        for (const Piece& p : h.hook)
          if (p.curve.kind != tvhost::Curve::Kind::Segment && Near(p.curve.r, r)) sectionCentres.push_back({p.curve.xc, p.curve.yc});
        for (const Piece& centre : h.hook) {
          const tvhost::Curve& c = centre.curve;
          if (centre.style != tvhost::kStyleAxial || c.kind != tvhost::Curve::Kind::Segment) continue;
          if (std::any_of(sectionCentres.begin(), sectionCentres.end(), [&](tvhost::Point p) { return OnCurve(c, p); }))
            continue;
          const double len = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
          const double ux = (c.x2 - c.x1) / len, uy = (c.y2 - c.y1) / len;
          int sides[2] = {0, 0};
          for (const Piece& q : h.hook) {
            const tvhost::Curve& e = q.curve;
            if (q.style != tvhost::kStyleMain || e.kind != tvhost::Curve::Kind::Segment) continue;
            const double el = std::hypot(e.x2 - e.x1, e.y2 - e.y1);
            const double cross = (ux * (e.y2 - e.y1) - uy * (e.x2 - e.x1)) / el;
            if (!Near(cross, 0, 1e-9)) continue;
            const double offset = ux * (e.y1 - c.y1) - uy * (e.x1 - c.x1);
            if (!Near(std::fabs(offset), r)) continue;
            // The contour overlaps the centre line along its direction.
            const double t1 = ux * (e.x1 - c.x1) + uy * (e.y1 - c.y1), t2 = ux * (e.x2 - c.x1) + uy * (e.y2 - c.y1);
            if (std::max(t1, t2) < 1e-9 || std::min(t1, t2) > len - 1e-9) continue;
            ++sides[offset > 0 ? 0 : 1];
          }
          EXPECT_TRUE(sides[0] > 0 && sides[1] > 0)
              << k.name << ", family " << (family == S ? "S" : "A") << ", type " << type << ": centre line ("
              << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ") without both contours";
        }
        // The bends: every centre-line arc has its two contour arcs about the same centre, R and R + d.
        for (const Piece& centre : h.hook) {
          const tvhost::Curve& c = centre.curve;
          if (centre.style != tvhost::kStyleAxial || c.kind != tvhost::Curve::Kind::Arc) continue;
          int contours = 0;
          for (const Piece& q : h.hook)
            if (q.style == tvhost::kStyleMain && q.curve.kind == tvhost::Curve::Kind::Arc && Near(q.curve.xc, c.xc) &&
                Near(q.curve.yc, c.yc) && (Near(q.curve.r, c.r - r) || Near(q.curve.r, c.r + r)))
              ++contours;
          EXPECT_GE(contours, 2) << k.name << ", type " << type << ": centre-line arc about (" << c.xc << ", "
                                 << c.yc << ") without its contours";
        }
      }
    }
  }
}

// Every end of a contour piece lies on another contour piece, of the hook or of its end group: the wire is
// closed and the hook joins the coil. (The end-on view of family A's type 2 stands for a leg pointing into
// the drawing and has open ends by design.)
TEST(HookInvariants, HookMeetsItsEndGroupAndIsClosed) {
  for (const InvariantCase& k : kCases) {
    for (Family family : {S, A}) {
      for (int type = 0; type < 6; ++type) {
        if (family == A && type == 2) continue;
        const DrawnHook h = DrawLeftHookAlone(family, type, Spring(k.D, k.d, k.Lb), k.params);
        std::vector<Piece> contours;
        for (const auto* set : {&h.group, &h.hook})
          for (const Piece& p : *set)
            if (p.style == tvhost::kStyleMain) contours.push_back(p);
        for (std::size_t i = 0; i < h.hook.size(); ++i) {
          const Piece& p = h.hook[i];
          if (p.style != tvhost::kStyleMain || p.curve.kind == tvhost::Curve::Kind::Circle) continue;
          for (tvhost::Point end : {p.curve.StartPoint(), p.curve.EndPoint()}) {
            int on = 0;
            for (const Piece& q : contours)
              if (!SameCurve(q.curve, p.curve) && OnCurve(q.curve, end)) ++on;
            EXPECT_GT(on, 0) << k.name << ", family " << (family == S ? "S" : "A") << ", type " << type
                             << ": open end at (" << end.x << ", " << end.y << ")";
          }
        }
        if (family == S) {
          // The inner contour starts at the end group's top arc, on the coil's outer side.
          const double X = -k.Lb - k.d, top = (k.D - k.d) / 2;
          const bool joined = std::any_of(h.hook.begin(), h.hook.end(), [&](const Piece& p) {
            return p.curve.kind == tvhost::Curve::Kind::Segment &&
                   (Dist(p.curve.StartPoint(), {X, top}) < 1e-6 || Dist(p.curve.EndPoint(), {X, top}) < 1e-6);
          });
          EXPECT_TRUE(joined) << k.name << ", type " << type;
        }
      }
    }
  }
}

// An end loop of angle 0 is drawn as one of 0.001 degrees, and the stored angle stays 0.
TEST(HookInvariants, LoopAngleZeroIsDrawnAsATinyAngleAndKept) {
  for (Family family : {S, A}) {
    sd::HookParams p;
    p.A = 0;
    const DrawnHook h = DrawLeftHookAlone(family, 1, Spring(20, 2, 10), p);
    EXPECT_EQ(sd::LibraryDrawing().left.A, 0.0);
    int tiny = 0;
    for (const Piece& q : h.hook) {
      if (q.curve.kind != tvhost::Curve::Kind::Arc) continue;
      double start = 0, sweep = 0;
      q.curve.CcwSweep(start, sweep);
      if (Near(sweep, 0.001, 1e-9)) ++tiny;
    }
    EXPECT_EQ(tiny, 3) << (family == S ? "S" : "A");
  }
}
