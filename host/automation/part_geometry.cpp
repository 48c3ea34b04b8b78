// Feature geometry on OpenCASCADE. Helices are built one edge per half turn (a 2D segment on the cylinder
// with its 3D curve fitted by BRepLib): a single long edge drifts out of its tolerance over many turns and
// per-turn edges mesh badly. Sweeps run the section along the chained path in Frenet mode.
#include "part_geometry.h"
#include "text_layout.h"

#include <BRepAdaptor_Curve.hxx>
#include <BSplCLib.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <ElCLib.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>

namespace tvhost::part {

namespace {

constexpr double kPi = std::numbers::pi;
// Points closer than this (mm) are one point where path pieces and sketch curves meet.
constexpr double kJoin = 1e-4;
// Path pieces must meet tangentially: a Frenet sweep over a corner tears the surface.
constexpr double kMaxCorner = 1e-3;  // radians

double Rad(double degrees) { return degrees * kPi / 180.0; }

std::string Number(double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, std::round(v * 1000) / 1000, std::chars_format::fixed, 3);
  return std::string(buf, res.ptr);
}

gp_Pnt OnPlane(const gp_Ax3& p, double x, double y) {
  return p.Location().Translated(gp_Vec(p.XDirection()) * x + gp_Vec(p.YDirection()) * y);
}

// A sketch curve as an edge in the plane, oriented from the curve's start to its end.
TopoDS_Edge SketchEdge(const gp_Ax3& plane, const Curve& c) {
  if (c.kind == Curve::Kind::Segment) {
    gp_Pnt a = OnPlane(plane, c.x1, c.y1), b = OnPlane(plane, c.x2, c.y2);
    if (a.Distance(b) < kJoin) return {};
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
  }
  gp_Ax2 ax(OnPlane(plane, c.xc, c.yc), plane.Direction(), plane.XDirection());
  Handle(Geom_Circle) circle = new Geom_Circle(gp_Circ(ax, c.r));
  if (c.kind == Curve::Kind::Circle) return BRepBuilderAPI_MakeEdge(circle).Edge();
  double start = 0, sweep = 0;
  c.CcwSweep(start, sweep);
  if (sweep < 1e-9) return {};
  TopoDS_Edge e = BRepBuilderAPI_MakeEdge(circle, Rad(start), Rad(start + sweep)).Edge();
  if (c.direction < 0) e = TopoDS::Edge(e.Reversed());
  return e;
}

gp_Pnt FirstPoint(const TopoDS_Edge& e) { return BRep_Tool::Pnt(TopExp::FirstVertex(e, Standard_True)); }
gp_Pnt LastPoint(const TopoDS_Edge& e) { return BRep_Tool::Pnt(TopExp::LastVertex(e, Standard_True)); }

// Unit tangent in the edge's own direction at its first (atEnd false) or last point.
gp_Vec Tangent(const TopoDS_Edge& e, bool atEnd) {
  BRepAdaptor_Curve c(e);
  bool reversed = e.Orientation() == TopAbs_REVERSED;
  double t = (atEnd != reversed) ? c.LastParameter() : c.FirstParameter();
  gp_Pnt p;
  gp_Vec v;
  c.D1(t, p, v);
  if (reversed) v.Reverse();
  return v.Magnitude() > 0 ? v.Normalized() : v;
}

// Orders the open curves of a sketch into one chain (each edge oriented along it); false when they branch,
// leave gaps or close.
bool ChainEdges(std::vector<TopoDS_Edge> edges, std::vector<TopoDS_Edge>& chain) {
  chain.clear();
  if (edges.empty()) return false;
  // Start from an edge whose first or last point meets no other edge.
  auto meets = [&](const gp_Pnt& p, std::size_t self) {
    for (std::size_t j = 0; j < edges.size(); ++j)
      if (j != self && (FirstPoint(edges[j]).Distance(p) < kJoin || LastPoint(edges[j]).Distance(p) < kJoin))
        return true;
    return false;
  };
  std::size_t start = edges.size();
  bool reverseStart = false;
  for (std::size_t i = 0; i < edges.size() && start == edges.size(); ++i) {
    if (!meets(FirstPoint(edges[i]), i)) start = i;
    else if (!meets(LastPoint(edges[i]), i)) start = i, reverseStart = true;
  }
  if (start == edges.size()) return false;
  chain.push_back(reverseStart ? TopoDS::Edge(edges[start].Reversed()) : edges[start]);
  edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(start));
  while (!edges.empty()) {
    gp_Pnt end = LastPoint(chain.back());
    std::size_t found = edges.size();
    bool rev = false;
    for (std::size_t j = 0; j < edges.size(); ++j) {
      if (FirstPoint(edges[j]).Distance(end) < kJoin) found = j, rev = false;
      else if (LastPoint(edges[j]).Distance(end) < kJoin) found = j, rev = true;
      if (found != edges.size()) break;
    }
    if (found == edges.size()) return false;
    chain.push_back(rev ? TopoDS::Edge(edges[found].Reversed()) : edges[found]);
    edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(found));
  }
  return true;
}

bool NeedPositive(double v, const char* what, std::string& error) {
  if (v > 0 && std::isfinite(v)) return true;
  error = std::string(what) + " должен быть больше нуля";
  return false;
}


// The turns, height and radius of a helix, checked: only a cylindrical helix of constant pitch is built.
bool HelixDimensions(const Entity& e, double& turns, double& height, double& radius, std::string& error) {
  if (e.Value(key::kHelixTaper) != 0 || e.Value(key::kHelixPitchChange) != 0 ||
      e.Value(key::kHelixDiameterMode) != 0) {
    error = "коническая спираль и переменный шаг не поддерживаются";
    return false;
  }
  if (!HelixSize(e, turns, height)) {
    error = "неизвестный способ построения спирали";
    return false;
  }
  radius = e.Value(key::kHelixDiameter) / 2;
  if (!NeedPositive(turns, "Число витков", error) || !NeedPositive(height, "Высота спирали", error) ||
      !NeedPositive(radius, "Диаметр спирали", error))
    return false;
  // Fewer turns leave no edge to sweep along; more take minutes and gigabytes to build.
  if (turns < kMinHelixTurns) {
    error = "слишком мало витков (меньше 0,01)";
    return false;
  }
  if (turns > kMaxHelixTurns) {
    error = "слишком много витков (больше 1000)";
    return false;
  }
  return true;
}

// The helix on its cylinder as a chain of edges, one per half turn (the last one shorter).
std::vector<TopoDS_Edge> HalfTurnEdges(const Handle(Geom_CylindricalSurface)& cylinder, double sense, double turns,
                                       double height) {
  const gp_Dir2d dir2d(sense * 2 * kPi * turns, height);
  const double length2d = std::hypot(2 * kPi * turns, height);
  Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(0, 0), dir2d);
  const int pieces = static_cast<int>(std::ceil(2 * turns - 1e-9));
  auto vertexAt = [&](double t) {
    return BRepBuilderAPI_MakeVertex(cylinder->Value(sense * 2 * kPi * turns * t, height * t)).Vertex();
  };
  std::vector<TopoDS_Edge> edges;
  TopoDS_Vertex v1 = vertexAt(0);
  for (int k = 0; k < pieces; ++k) {
    double t1 = k / (2 * turns), t2 = std::min((k + 1) / (2 * turns), 1.0);
    TopoDS_Vertex v2 = vertexAt(t2);
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(line, cylinder, v1, v2, t1 * length2d, t2 * length2d).Edge();
    BRepLib::BuildCurve3d(edge, 1e-7);
    edges.push_back(edge);
    v1 = v2;
  }
  return edges;
}

void ReverseChain(std::vector<TopoDS_Edge>& chain) {
  std::reverse(chain.begin(), chain.end());
  for (TopoDS_Edge& x : chain) x = TopoDS::Edge(x.Reversed());
}

// Turns every item's chain so that it starts where the one before ends; false where they do not meet.
bool OrientPathItems(std::vector<std::vector<TopoDS_Edge>>& items, std::string& error) {
  if (items.size() > 1) {
    // The first item ends at the second one, at whichever end of the second they meet.
    const gp_Pnt f0 = FirstPoint(items[0].front()), l0 = LastPoint(items[0].back());
    const gp_Pnt f1 = FirstPoint(items[1].front()), l1 = LastPoint(items[1].back());
    if (std::min(f0.Distance(f1), f0.Distance(l1)) < std::min(l0.Distance(f1), l0.Distance(l1))) ReverseChain(items[0]);
  }
  for (std::size_t i = 1; i < items.size(); ++i) {
    const gp_Pnt end = LastPoint(items[i - 1].back());
    if (LastPoint(items[i].back()).Distance(end) < FirstPoint(items[i].front()).Distance(end)) ReverseChain(items[i]);
    if (FirstPoint(items[i].front()).Distance(end) > kJoin) {
      error = "траектория разорвана между элементами " + text::IntegerText(static_cast<long long>(i)) + " и " +
              text::IntegerText(static_cast<long long>(i + 1));
      return false;
    }
  }
  return true;
}

// The oriented chains as one wire, refused at a corner.
bool JoinSpine(const std::vector<std::vector<TopoDS_Edge>>& items, TopoDS_Wire& spine, std::string& error) {
  BRepBuilderAPI_MakeWire wire;
  TopoDS_Edge previous;
  for (const auto& chain : items) {
    for (const TopoDS_Edge& x : chain) {
      if (!previous.IsNull() && Tangent(previous, true).Angle(Tangent(x, false)) > kMaxCorner) {
        error = "траектория имеет излом (угол " + Number(Tangent(previous, true).Angle(Tangent(x, false)) * 180 / kPi) +
                "°)";
        return false;
      }
      wire.Add(x);
      if (!wire.IsDone()) {
        error = "траектория не связна";
        return false;
      }
      previous = x;
    }
  }
  spine = wire.Wire();
  return true;
}

// The section carried to the start of the path, normal to it (a circle keeps its size).
TopoDS_Wire ProfileAtStart(const TopoDS_Wire& loop, const gp_Ax3& sectionPlane, const TopoDS_Edge& firstEdge) {
  const gp_Pnt start = FirstPoint(firstEdge);
  const gp_Vec tangent = Tangent(firstEdge, false);
  GProp_GProps props;
  BRepGProp::SurfaceProperties(BRepBuilderAPI_MakeFace(loop, Standard_True).Face(), props);
  gp_Ax3 from(props.CentreOfMass(), sectionPlane.Direction(), sectionPlane.XDirection());
  gp_Dir t(tangent);
  gp_Dir x = std::abs(t.Dot(from.XDirection())) < 0.9 ? from.XDirection() : from.YDirection();
  gp_Ax3 to(start, t, gp_Dir(gp_Vec(x) - gp_Vec(t) * gp_Vec(t).Dot(gp_Vec(x))));
  gp_Trsf move;
  move.SetDisplacement(from, to);
  return TopoDS::Wire(BRepBuilderAPI_Transform(loop, move, Standard_True).Shape());
}

bool SweepSolid(const TopoDS_Wire& spine, const TopoDS_Wire& profile, TopoDS_Shape& solid, std::string& error) {
  BRepOffsetAPI_MakePipeShell pipe(spine);
  pipe.SetMode(Standard_True);
  pipe.SetTolerance(1e-5, 1e-5, 1e-4);
  pipe.Add(profile, Standard_False, Standard_False);
  pipe.Build();
  if (!pipe.IsDone()) {
    error = "протяжка не построена";
    return false;
  }
  if (!pipe.MakeSolid()) {
    error = "протяжка не образует тело";
    return false;
  }
  solid = pipe.Shape();
  // The pipe leaves some edges' curves on their faces further from the 3D curves than the edges'
  // tolerances say (booleans, fillets and meshers downstream then fail): measured again, the
  // tolerances cover them.
  BRepLib::SameParameter(solid, 1e-7, Standard_True);
  BRepLib::UpdateTolerances(solid, Standard_False);
  return true;
}

// A circle swept along lines, arcs and a helix is the circle carried by one rigid motion per path piece
// (a shift, a turn about the arc's axis, a screw about the helix' axis), so the tube is built here rather
// than by the pipe: each piece a face on a low-degree surface fitted to kTubeFit of the exact tube, its end
// section the next piece's start edge (no sewing), and the half turns of the coil one face fitted once and
// placed as located copies. The pipe's approximation gives degree-9 faces with hundreds of poles, slow to
// check, write and mesh.
constexpr double kTubeFit = 1e-7;  // mm
constexpr double kTubeTolerance = 1e-7;
// Half turns of the coil a face: longer faces would be quicker to write, but the boolean check's
// face-against-face intersections grow fast with them (a turn a face takes it 1.5 times as long, two
// turns three times) and the mesher leaves holes in a face whose start and end sections are one edge
// moved by a whole turn.
constexpr int kHalfTurnsAFace = 2;

// The motion carrying the section along one path piece, by u (mm along a line, radians about an axis).
struct Motion {
  gp_Ax1 axis;
  double sense = 1;  // +1 counter-clockwise about the axis
  double rise = 0;   // along the axis per radian turned
  bool straight = false;
  gp_Trsf At(double u) const {
    gp_Trsf rotation, shift;
    if (straight) {
      shift.SetTranslation(gp_Vec(axis.Direction()) * u);
      return shift;
    }
    rotation.SetRotation(axis, sense * u);
    shift.SetTranslation(gp_Vec(axis.Direction()) * (rise * u));
    return shift.Multiplied(rotation);
  }
};

// The surface through the sections from `section` (u 0) to u = `span`: the section's pole j at u is
// `poleAt(j, u)`, each pole's path interpolated by a polynomial of `degree` in u; the weights and the knots
// round are the section's. The last row is `end`'s poles where given (the face beyond shares that edge).
// Fitted to kTubeFit of the exact sections (`exactAt(u, v)`), or null.
Handle(Geom_BSplineSurface) SweptPiece(const Handle(Geom_BSplineCurve)& section,
                                       const std::function<gp_Pnt(int, double)>& poleAt,
                                       const std::function<gp_Pnt(double, double)>& exactAt, double span, int degree,
                                       int spans, const Handle(Geom_BSplineCurve)& end) {
  const int nv = section->NbPoles();
  TColStd_Array1OfReal vKnots(1, section->NbKnots());
  TColStd_Array1OfInteger vMults(1, section->NbKnots());
  section->Knots(vKnots);
  section->Multiplicities(vMults);
  const double v0 = section->FirstParameter(), v1 = section->LastParameter();
  for (const int most = 64 * spans; spans <= most; spans *= 2) {
    const int nu = spans + degree;
    TColStd_Array1OfReal knots(1, spans + 1);
    TColStd_Array1OfInteger mults(1, spans + 1);
    for (int k = 0; k <= spans; ++k) {
      knots(k + 1) = span * k / spans;
      mults(k + 1) = 1;
    }
    mults(1) = mults(spans + 1) = degree + 1;
    TColStd_Array1OfReal flat(1, nu + degree + 1);
    BSplCLib::KnotSequence(knots, mults, flat);
    TColStd_Array1OfReal at(1, nu);
    BSplCLib::BuildSchoenbergPoints(degree, flat, at);
    TColStd_Array1OfInteger contact(1, nu);
    contact.Init(0);
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    for (int j = 1; j <= nv; ++j) {
      TColgp_Array1OfPnt row(1, nu);
      for (int i = 1; i <= nu; ++i) row(i) = poleAt(j, at(i));
      int problem = 0;
      BSplCLib::Interpolate(degree, flat, at, contact, row, problem);
      if (problem != 0) return {};
      // The ends exactly where the sections are: neighbouring pieces share them.
      row(1) = section->Pole(j);
      row(nu) = end.IsNull() ? poleAt(j, span) : end->Pole(j);
      for (int i = 1; i <= nu; ++i) {
        poles(i, j) = row(i);
        weights(i, j) = section->Weight(j);
      }
    }
    Handle(Geom_BSplineSurface) surface =
        new Geom_BSplineSurface(poles, weights, knots, vKnots, mults, vMults, degree, section->Degree(), Standard_False,
                                section->IsPeriodic());
    double worst = 0;
    const GeomAdaptor_Surface fitted(surface);  // evaluates span by span from a cache
    for (int k = 0; k < spans; ++k)
      for (double f : {0.25, 0.5, 0.75}) {
        const double u = span * (k + f) / spans;
        for (int m = 0; m < 8; ++m) {
          const double v = v0 + (v1 - v0) * (m + 0.5) / 8;
          worst = std::max(worst, fitted.Value(u, v).Distance(exactAt(u, v)));
        }
      }
    if (worst < kTubeFit) return surface;
  }
  return {};
}

// The tube from the section (u 0) to the section carried to u = `span`: each of the section's poles runs
// along its own path, interpolated by degree 10 in u (a line exactly by a straight one); the weights are the
// section's, so every u section is the section moved.
Handle(Geom_BSplineSurface) TubePiece(const Handle(Geom_BSplineCurve)& section, const Motion& motion, double span) {
  return SweptPiece(
      section, [&](int j, double u) { return section->Pole(j).Transformed(motion.At(u)); },
      [&](double u, double v) { return section->Value(v).Transformed(motion.At(u)); }, span, motion.straight ? 1 : 10,
      motion.straight ? 1 : std::max(1, static_cast<int>(std::ceil(span / kPi - 1e-9))), {});
}

// Where a tube face's parameters lie: (u, v) = origin + s·ds + m·dm for the section's angle s (0..2π, the
// parameter of its circle edges) and m along the piece (0..mSpan); ds and dm unit vectors of the plane.
struct TubeLayout {
  gp_Pnt2d origin;
  gp_Vec2d ds, dm;
  double mSpan = 0;
  double motionPerM = 1;  // the motion's parameter per unit of m
  gp_Pnt2d At(double sa, double m) const { return origin.Translated(ds * sa + dm * m); }
};

// The face of one tube piece on `surface`: the section edge `start` at m 0, `end` (the section carried on)
// at mSpan, the seam `seamCurve` (the surface's line at s 0, parametrised by m) between them; turned to face
// out of the wire, whose centre line starts at `centre`. `exact` false: the section edges' lines in (u, v)
// do not run with their circles' angle (the coil's surface follows its rational circle's parameter), and
// their curves on the face are fitted to the angle again.
TopoDS_Face TubeFace(const Handle(Geom_Surface)& surface, const Handle(Geom_Curve)& seamCurve, const TubeLayout& l,
                     const TopoDS_Edge& start, const TopoDS_Edge& end, bool exact, const gp_Pnt& centre,
                     const Motion& motion) {
  BRep_Builder b;
  TopoDS_Face face;
  b.MakeFace(face, surface, kTubeTolerance);
  b.UpdateEdge(start, new Geom2d_Line(l.At(0, 0), gp_Dir2d(l.ds)), face, kTubeTolerance);
  b.UpdateEdge(end, new Geom2d_Line(l.At(0, l.mSpan), gp_Dir2d(l.ds)), face, kTubeTolerance);
  TopoDS_Edge seam;
  b.MakeEdge(seam, seamCurve, kTubeTolerance);
  b.Add(seam, TopExp::FirstVertex(start, Standard_True).Oriented(TopAbs_FORWARD));
  b.Add(seam, TopExp::FirstVertex(end, Standard_True).Oriented(TopAbs_REVERSED));
  b.Range(seam, 0, l.mSpan);
  // Counter-clockwise in (u, v): round the (s, m) rectangle one way or the other as the layout turns it.
  const bool turned = l.ds.Crossed(l.dm) < 0;
  Handle(Geom2d_Line) at0 = new Geom2d_Line(l.At(0, 0), gp_Dir2d(l.dm));
  Handle(Geom2d_Line) atFull = new Geom2d_Line(l.At(2 * kPi, 0), gp_Dir2d(l.dm));
  b.UpdateEdge(seam, turned ? at0 : atFull, turned ? atFull : at0, face, kTubeTolerance);
  TopoDS_Wire wire;
  b.MakeWire(wire);
  if (!turned) {
    b.Add(wire, start);
    b.Add(wire, seam);
    b.Add(wire, end.Reversed());
    b.Add(wire, seam.Reversed());
  } else {
    b.Add(wire, seam);
    b.Add(wire, end);
    b.Add(wire, seam.Reversed());
    b.Add(wire, start.Reversed());
  }
  wire.Closed(Standard_True);
  b.Add(face, wire);
  if (!exact) {
    b.SameParameter(start, Standard_False);
    b.SameParameter(end, Standard_False);
    // Fitted ten times closer than the faces' tolerance: a STEP file carries no tolerances, and a
    // reader that takes the file's uncertainty as every edge's finds a fit to the tolerance a hair outside it.
    BRepLib::SameParameter(face, kTubeTolerance / 10, Standard_False);
  }
  gp_Pnt p;
  gp_Vec du, dv;
  const gp_Pnt2d mid = l.At(kPi, l.mSpan / 2);
  surface->D1(mid.X(), mid.Y(), p, du, dv);
  if (du.Crossed(dv).Dot(gp_Vec(centre.Transformed(motion.At(l.mSpan / 2 * l.motionPerM)), p)) < 0) face.Reverse();
  return face;
}

// The coil's piece from the section `at` carried `span` by the screw `motion`: u round the section (its
// rational circle's parameter; the integration of the volume runs faster this way round), v along the coil,
// `stretch` times the motion's parameter.
TopoDS_Face CoilFace(const Handle(Geom_BSplineSurface)& piece, const TopoDS_Edge& start, const TopoDS_Edge& end,
                     bool exact, double span, double stretch, const gp_Pnt& centre, const Motion& motion) {
  Handle(Geom_BSplineSurface) surface = Handle(Geom_BSplineSurface)::DownCast(piece->Copy());
  surface->ExchangeUV();
  TColStd_Array1OfReal vKnots(1, surface->NbVKnots());
  surface->VKnots(vKnots);
  for (int i = vKnots.Lower(); i <= vKnots.Upper(); ++i) vKnots(i) *= stretch;
  surface->SetVKnots(vKnots);
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  surface->Bounds(u0, u1, v0, v1);
  TubeLayout l{gp_Pnt2d(u0, 0), gp_Vec2d(1, 0), gp_Vec2d(0, 1), span * stretch, 1 / stretch};
  return TubeFace(surface, surface->UIso(u0), l, start, end, exact, centre, motion);
}

// How `edge` runs in the first face of `shape` that has it.
TopAbs_Orientation SenseIn(const TopoDS_Shape& shape, const TopoDS_Edge& edge) {
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
    for (TopExp_Explorer x(f.Current(), TopAbs_EDGE); x.More(); x.Next())
      if (x.Current().IsSame(edge)) return x.Current().Orientation();
  return TopAbs_EXTERNAL;
}

// A flat cap on the section edge `rim` (centre `centre`, normal `normal`), turned to meet `neighbour`.
bool CapOn(const TopoDS_Edge& rim, const gp_Pnt& centre, const gp_Dir& normal, const TopoDS_Shape& neighbour,
           std::vector<TopoDS_Shape>& faces) {
  BRepBuilderAPI_MakeFace capMaker(gp_Pln(centre, normal), BRepBuilderAPI_MakeWire(rim).Wire(), Standard_True);
  if (!capMaker.IsDone()) return false;
  TopoDS_Shape cap = capMaker.Face();
  const TopAbs_Orientation there = SenseIn(neighbour, rim), here = SenseIn(cap, rim);
  if (there == TopAbs_EXTERNAL || here == TopAbs_EXTERNAL) return false;
  if (here == there) cap.Reverse();
  faces.push_back(cap);
  return true;
}

// The section on its way along the path: its circle, the same as a rational curve of one span (the coil's
// surfaces are built on it), its edge (shared with the face before) and its centre. On a coil whose section
// lies in the plane through the axis it is an ellipse (`round` false): the unit circle's rational curve
// mapped by the semi-diameters a1, a2, its edge that curve; `circle` then only gives the wire's radius.
struct Section {
  double radius = 0;
  gp_Circ circle;
  Handle(Geom_BSplineCurve) curve;
  TopoDS_Edge edge;
  bool rational = false;
  gp_Pnt centre;
  bool round = true;
  gp_Vec a1, a2;  // the curve's points at the parameters of the unit circle's (1, 0) and (0, 1)
};

Handle(Geom_BSplineCurve) UnitCircle() {
  return GeomConvert::CurveToBSplineCurve(new Geom_Circle(gp_Circ(gp::XOY(), 1)), Convert_QuasiAngular);
}

// The section on `circle`, its edge the circle itself or (`rational`, where a coil's face starts or ends)
// the rational curve, whose parameter the coil's surface follows.
Section SectionAt(const gp_Circ& circle, bool rational) {
  Section at;
  at.radius = circle.Radius();
  at.circle = circle;
  at.a1 = gp_Vec(circle.XAxis().Direction()) * at.radius;
  at.a2 = gp_Vec(circle.YAxis().Direction()) * at.radius;
  at.curve = GeomConvert::CurveToBSplineCurve(new Geom_Circle(circle), Convert_QuasiAngular);
  at.edge = rational ? BRepBuilderAPI_MakeEdge(at.curve).Edge() : BRepBuilderAPI_MakeEdge(new Geom_Circle(circle)).Edge();
  at.rational = rational;
  at.centre = circle.Location();
  return at;
}

// The ellipse of the semi-diameters a1, a2 about `centre`, of a wire of `radius`.
Section EllipseSection(const gp_Pnt& centre, const gp_Vec& a1, const gp_Vec& a2, double radius) {
  Section at;
  at.radius = radius;
  at.circle = gp_Circ(gp_Ax2(centre, gp_Dir(a1.Crossed(a2)), gp_Dir(a1)), radius);
  at.curve = UnitCircle();
  for (int j = 1; j <= at.curve->NbPoles(); ++j) {
    const gp_Pnt p = at.curve->Pole(j);
    at.curve->SetPole(j, centre.Translated(a1 * p.X() + a2 * p.Y()));
  }
  at.edge = BRepBuilderAPI_MakeEdge(at.curve).Edge();
  at.rational = true;
  at.centre = centre;
  at.round = false;
  at.a1 = a1;
  at.a2 = a2;
  return at;
}

// `at` moved; its edge a circle or (`rational`) the rational curve; an ellipse's edge is always its curve.
Section Moved(const Section& at, const gp_Trsf& move, bool rational) {
  if (at.round) return SectionAt(at.circle.Transformed(move), rational);
  return EllipseSection(at.centre.Transformed(move), at.a1.Transformed(move), at.a2.Transformed(move), at.radius);
}

// The length of the centre line per unit of the motion's parameter, over the section's radius.
double Stretch(const Section& at, const Motion& motion) {
  if (motion.straight) return 1 / at.radius;
  const double arm = gp_Lin(motion.axis).Distance(at.centre);
  return std::hypot(arm, motion.rise) / at.radius;
}

// A straight piece: a cylinder whose angle is the section circle's.
TopoDS_Face CylinderFace(const Section& at, const Section& next, const Motion& motion, double span) {
  const TopoDS_Edge& end = next.edge;
  const gp_Ax2& c = at.circle.Position();
  Handle(Geom_CylindricalSurface) surface = new Geom_CylindricalSurface(gp_Ax3(c), at.radius);
  TubeLayout l{gp_Pnt2d(0, 0), gp_Vec2d(1, 0), gp_Vec2d(0, 1), span, 1};
  return TubeFace(surface, surface->UIso(0), l, at.edge, end, true, at.centre, motion);
}

// A bend: a torus about the arc's axis, its minor angle running against the section circle's.
TopoDS_Face TorusFace(const Section& at, const Section& next, const Motion& motion, double span) {
  const TopoDS_Edge& end = next.edge;
  const gp_Lin axis(motion.axis);
  const gp_Pnt foot = ElCLib::Value(ElCLib::Parameter(axis, at.centre), axis);
  const gp_Dir z = motion.sense > 0 ? motion.axis.Direction() : motion.axis.Direction().Reversed();
  const gp_Dir x(gp_Vec(foot, at.centre));
  Handle(Geom_ToroidalSurface) surface =
      new Geom_ToroidalSurface(gp_Ax3(foot, z, x), foot.Distance(at.centre), at.radius);
  // The section's angle s is the torus' minor angle alpha - s, alpha where the section's own x points.
  const gp_Dir xs = at.circle.XAxis().Direction();
  const double alpha = std::atan2(gp_Vec(xs).Dot(gp_Vec(z)), gp_Vec(xs).Dot(gp_Vec(x)));
  TubeLayout l{gp_Pnt2d(0, alpha), gp_Vec2d(0, -1), gp_Vec2d(1, 0), span, 1};
  return TubeFace(surface, surface->VIso(alpha), l, at.edge, end, true, at.centre, motion);
}

// Carries `at` along one piece, adding its face; the next section gets a new edge: a circle, or the rational
// curve (`rational`) where the coil goes on (the coil's faces follow its parameter, so that their curves
// of the sections are lines; where a coil's face meets a circle, its curve is fitted to the angle).
bool Carry(Section& at, const Motion& motion, double span, bool rational, std::vector<TopoDS_Shape>& faces) {
  const gp_Trsf move = motion.At(span);
  const bool coil = !motion.straight && motion.rise != 0;
  if (!at.round && !coil) return false;  // an ellipse only runs round a coil
  Section next = Moved(at, move, rational && coil);
  if (motion.straight) {
    faces.push_back(CylinderFace(at, next, motion, span));
  } else if (!coil) {
    faces.push_back(TorusFace(at, next, motion, span));
  } else {
    Handle(Geom_BSplineSurface) surface = TubePiece(at.curve, motion, span);
    if (surface.IsNull()) return false;
    faces.push_back(CoilFace(surface, at.edge, next.edge, at.rational && next.rational, span, Stretch(at, motion),
                             at.centre, motion));
  }
  at = next;
  return true;
}

// Carries `at` along `count` whole half turns of the screw `motion`, `group` of them a face: one face and its
// located copies (and one more face for the rest), each sharing its end section with the next one's start.
bool CarryHalfTurns(Section& at, const Motion& motion, int count, int group, std::vector<TopoDS_Shape>& faces) {
  if (count > 0 && !at.rational) return false;
  while (count > 0) {
    const int g = std::min(group, count);
    Handle(Geom_BSplineSurface) surface = TubePiece(at.curve, motion, g * kPi);
    if (surface.IsNull()) return false;
    const TopLoc_Location step(motion.At(g * kPi));
    const TopoDS_Face face =
        CoilFace(surface, at.edge, TopoDS::Edge(at.edge.Moved(step)), true, g * kPi, Stretch(at, motion), at.centre,
                 motion);
    const int copies = count / g;
    for (int k = 0; k < copies; ++k) faces.push_back(face.Located(step.Powered(k)));
    const TopLoc_Location all = step.Powered(copies);
    const gp_Trsf move = all.Transformation();
    at.circle.Transform(move);
    at.a1.Transform(move);
    at.a2.Transform(move);
    at.curve = Handle(Geom_BSplineCurve)::DownCast(at.curve->Transformed(move));
    at.edge = TopoDS::Edge(at.edge.Moved(all));
    at.centre = at.centre.Transformed(move);
    count -= copies * g;
  }
  return true;
}

// The motion along a line or an arc edge, in the edge's own direction, and its span; false for any other curve.
bool PieceMotion(const TopoDS_Edge& edge, Motion& motion, double& span) {
  BRepAdaptor_Curve c(edge);
  const bool reversed = edge.Orientation() == TopAbs_REVERSED;
  if (c.GetType() == GeomAbs_Line) {
    motion.straight = true;
    motion.axis = gp_Ax1(FirstPoint(edge), gp_Dir(Tangent(edge, false)));
    span = FirstPoint(edge).Distance(LastPoint(edge));
    return span > 0;
  }
  if (c.GetType() == GeomAbs_Circle) {
    motion.axis = c.Circle().Axis();
    motion.sense = reversed ? -1 : 1;
    span = c.LastParameter() - c.FirstParameter();
    return span > 0;
  }
  return false;
}

// The way the motion carries the point p.
gp_Dir Heading(const Motion& motion, const gp_Pnt& p) {
  if (motion.straight) return motion.axis.Direction();
  const gp_Vec up(motion.axis.Direction());
  return gp_Dir((up * motion.sense).Crossed(gp_Vec(motion.axis.Location(), p)) + up * motion.rise);
}

// The plane through a coil's axis at its point p: the radial line, the plane's normal (towards `heading`,
// the way the path runs there) and the direction in the plane across the radial line.
struct Meridian {
  gp_Dir radial, across, up;
};
Meridian MeridianAt(const gp_Ax1& axis, const gp_Pnt& p, const gp_Dir& heading) {
  const gp_Vec along(axis.Direction());
  gp_Vec out(axis.Location(), p);
  out -= along * out.Dot(along);
  Meridian m;
  m.radial = gp_Dir(out);
  m.across = m.radial.Crossed(axis.Direction());
  if (m.across.Dot(heading) < 0) m.across.Reverse();
  m.up = m.across.Crossed(m.radial);
  return m;
}

// The share of the way by which the section has turned: level at both ends, so that the surface runs on
// from the coil's and the bend's without a kink.
double Smooth(double t) { return t * t * (3 - 2 * t); }

// Along `span` of an arc or a line meeting the coil, the section turns between the wire's circle normal to
// the path and the coil's ellipse in the plane through the axis (radial semi-axis the wire's radius, the
// other `halfWidth`): the plane turned about the radial line by the angle between the path and that plane's
// normal, the width along the axis in step. `intoCoil`: the piece ends on the coil (the circle at its
// start); else it starts there and the circle is at its end. Each section is the ellipse of semi-diameters
// a1(w), a2(w) carried along the piece, w the way from the coil, so the solid's volume is
// π·r·|c'|·∫ width(w)·cos(angle·(1 − Smooth(w/span))) dw.
bool TurnSection(Section& at, const Motion& motion, double span, bool intoCoil, const gp_Ax1& coilAxis,
                 double halfWidth, std::vector<TopoDS_Shape>& faces) {
  const double r = at.radius;
  const gp_Trsf there = motion.At(span);
  const gp_Pnt onCoil = intoCoil ? at.centre.Transformed(there) : at.centre;
  const gp_Dir heading = Heading(motion, onCoil);
  const Meridian m = MeridianAt(coilAxis, onCoil, heading);
  const double angle = m.across.Angle(heading);
  const gp_Vec pivot = gp_Vec(m.across).Crossed(gp_Vec(heading));
  const gp_Ax1 turnAxis(onCoil, pivot.Magnitude() > 1e-12 ? gp_Dir(pivot) : m.radial);
  auto turn = [&](double f) {
    gp_Trsf t;
    t.SetRotation(turnAxis, angle * f);
    return t;
  };
  // The semi-diameters on the coil: their radial parts and their parts across, in the coil's plane.
  double radial[2], across[2];
  for (int k = 0; k < 2; ++k) {
    const gp_Vec a = k == 0 ? at.a1 : at.a2;
    if (intoCoil) {
      const gp_Vec flat = a.Transformed(there).Transformed(turn(1).Inverted());
      radial[k] = flat.Dot(gp_Vec(m.radial));
      across[k] = flat.Dot(gp_Vec(m.up)) * halfWidth / r;
    } else {
      radial[k] = a.Dot(gp_Vec(m.radial));
      across[k] = a.Dot(gp_Vec(m.up));
    }
  }
  auto semi = [&](int k, double w) {
    const double f = Smooth(std::clamp(w / span, 0.0, 1.0));
    const double width = halfWidth + (r - halfWidth) * f;
    return gp_Vec(m.radial) * radial[k] + gp_Vec(m.up).Transformed(turn(f)) * (across[k] * width / halfWidth);
  };
  const Handle(Geom_BSplineCurve) unit = UnitCircle();
  if (unit->NbPoles() != at.curve->NbPoles()) return false;
  // The section at u: the unit circle's point p mapped by the semi-diameters and carried along.
  auto place = [&](const gp_Pnt& p, double u) {
    const double w = intoCoil ? span - u : u;
    return onCoil.Translated(semi(0, w) * p.X() + semi(1, w) * p.Y()).Transformed(motion.At(intoCoil ? -w : w));
  };
  auto poleAt = [&](int j, double u) { return place(unit->Pole(j), u); };
  auto exactAt = [&](double u, double v) { return place(unit->Value(v), u); };
  Section next;
  if (intoCoil) {
    next = EllipseSection(onCoil, semi(0, 0), semi(1, 0), r);
  } else {
    const gp_Vec a1 = semi(0, span).Transformed(there), a2 = semi(1, span).Transformed(there);
    next = SectionAt(gp_Circ(gp_Ax2(onCoil.Transformed(there), gp_Dir(a1.Crossed(a2)), gp_Dir(a1)), r), false);
  }
  const int spans = std::max(1, static_cast<int>(std::ceil(span / (kPi / 2) - 1e-9)));
  Handle(Geom_BSplineSurface) surface = SweptPiece(at.curve, poleAt, exactAt, span, 10, spans, next.round ? Handle(Geom_BSplineCurve)() : next.curve);
  if (surface.IsNull()) return false;
  faces.push_back(CoilFace(surface, at.edge, next.edge, false, span, Stretch(at, motion), at.centre, motion));
  at = next;
  return true;
}

// The solid of a circle of `radius` swept along the path (`h` the index of the helix' item, or items.size()),
// from its start; false (nothing said) where this way does not apply and the pipe must do it. `halfWidth`
// above 0: on the helix the section lies in the plane through its axis, an ellipse of that half width along
// the axis, and turns into the circle over the first half of the arc or line on either side of the helix.
bool TubeSweep(const std::vector<std::vector<TopoDS_Edge>>& items, std::size_t h, const Result* helix, double radius,
               double halfWidth, TopoDS_Shape& solid) {
  const TopoDS_Edge& first = items.front().front();
  const gp_Pnt start = FirstPoint(first);
  gp_Dir tangent(Tangent(first, false));
  const gp_Dir across = std::abs(tangent.Z()) < 0.9 ? gp::DZ().Crossed(tangent) : gp::DX().Crossed(tangent);
  Section at = SectionAt(gp_Circ(gp_Ax2(start, tangent, across), radius), false);
  if (at.curve.IsNull()) return false;
  const bool meridian = halfWidth > 0;
  if (meridian && h == 0) {
    // The path starts on the coil: so does the coil's section, its cap in the plane through the axis.
    const Meridian m = MeridianAt(helix->helixAxis, start, tangent);
    at = EllipseSection(start, gp_Vec(m.radial) * radius, gp_Vec(m.up) * halfWidth, radius);
    tangent = m.across;
  }
  const TopoDS_Edge firstRim = at.edge;
  std::vector<TopoDS_Shape> faces;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i == h) {
      if (helix->edges.empty() || !(helix->pitch > 0) || helix->helixSense == 0) return false;
      // Up the helix from its start, or down it from its end when the path runs it backwards.
      const bool backwards = FirstPoint(items[i].front()).Distance(FirstPoint(helix->edges.front())) > kJoin;
      Motion screw{helix->helixAxis, helix->helixSense, helix->pitch / (2 * kPi), false};
      if (backwards) screw.axis.Reverse();
      const int pieces = static_cast<int>(std::ceil(2 * helix->helixTurns - 1e-9));
      const double lastAngle = (2 * helix->helixTurns - (pieces - 1)) * kPi;
      if (pieces < 1 || !(lastAngle > 1e-6)) return false;
      const bool whole = lastAngle > kPi * (1 - 1e-12);
      // In path order: the half turns, the rest last (first when backwards). The first and the last piece
      // meet circles; the half turns between them are one face and its located copies.
      std::vector<double> angles(static_cast<std::size_t>(pieces), kPi);
      if (!whole) (backwards ? angles.front() : angles.back()) = lastAngle;
      if (angles.size() == 1) {
        if (!Carry(at, screw, angles.front(), false, faces)) return false;
      } else if (!Carry(at, screw, angles.front(), true, faces) ||
                 !CarryHalfTurns(at, screw, pieces - 2, kHalfTurnsAFace, faces) ||
                 !Carry(at, screw, angles.back(), false, faces)) {
        return false;
      }
      continue;
    }
    for (std::size_t k = 0; k < items[i].size(); ++k) {
      Motion motion;
      double span = 0;
      if (!PieceMotion(items[i][k], motion, span)) return false;
      const bool intoCoil = meridian && i + 1 == h && k + 1 == items[i].size();
      const bool fromCoil = meridian && i == h + 1 && k == 0;
      if (intoCoil) {
        if (!Carry(at, motion, span / 2, false, faces) ||
            !TurnSection(at, motion, span / 2, true, helix->helixAxis, halfWidth, faces))
          return false;
      } else if (fromCoil) {
        if (!TurnSection(at, motion, span / 2, false, helix->helixAxis, halfWidth, faces) ||
            !Carry(at, motion, span / 2, false, faces))
          return false;
      } else if (!Carry(at, motion, span, false, faces)) {
        return false;
      }
    }
  }
  if (faces.empty()) return false;
  const TopoDS_Edge& last = items.back().back();
  gp_Dir endTangent(Tangent(last, true));
  if (meridian && h + 1 == items.size()) endTangent = MeridianAt(helix->helixAxis, at.centre, endTangent).across;
  const TopoDS_Shape firstFace = faces.front(), lastFace = faces.back();
  if (!CapOn(firstRim, start, tangent, firstFace, faces) || !CapOn(at.edge, at.centre, endTangent, lastFace, faces))
    return false;
  BRep_Builder b;
  TopoDS_Shell shell;
  b.MakeShell(shell);
  for (const TopoDS_Shape& f : faces) b.Add(shell, f);
  shell.Closed(Standard_True);
  TopoDS_Solid body;
  b.MakeSolid(body);
  b.Add(body, shell);
  solid = body;
  return true;
}

// A coil clears its neighbour only when the pitch is at least d / cos(helix angle); the shape check does not
// see the overlap, so it is computed here. Empty when the coils clear.
std::string CoilOverlapWarning(const TopoDS_Wire& section, const Result& helix) {
  GProp_GProps props;
  BRepGProp::LinearProperties(section, props);
  const double d = props.Mass() / kPi;  // the diameter of a circular section
  const double cosAngle = 2 * kPi * helix.helixRadius / std::hypot(2 * kPi * helix.helixRadius, helix.pitch);
  const double needed = d / cosAngle;
  if (helix.helixTurns > 1 && helix.pitch < needed - 1e-9)
    return "Витки пересекаются: шаг спирали " + Number(helix.pitch) + " мм меньше " + Number(needed) + " мм.";
  return {};
}

}  // namespace

const Result* Geometry::Evaluate(const PartData& data, std::int32_t id, std::string& error) {
  if (auto it = results_.find(id); it != results_.end()) return &it->second;
  const Entity* e = data.Find(id);
  if (!e || !e->created) {
    error = "элемент не создан";
    return nullptr;
  }
  if (std::find(evaluating_.begin(), evaluating_.end(), id) != evaluating_.end()) {
    error = "элемент ссылается сам на себя";
    return nullptr;
  }
  evaluating_.push_back(id);
  Result r;
  bool ok = false;
  try {
    ok = Build(data, *e, r, error);
  } catch (const Standard_Failure& f) {
    error = std::string("ошибка геометрического ядра: ") + f.GetMessageString();
  } catch (...) {
    error = "внутренняя ошибка геометрического ядра";
  }
  evaluating_.pop_back();
  if (!ok) return nullptr;
  return &(results_[id] = std::move(r));
}

void Geometry::Invalidate(const PartData& data, std::int32_t id) {
  results_.erase(id);
  auto pos = std::find(data.order.begin(), data.order.end(), id);
  if (pos == data.order.end()) return;
  for (auto it = pos; it != data.order.end(); ++it) results_.erase(*it);
}

const Result* Geometry::Input(const PartData& data, const Entity& e, std::int32_t key, const char* what,
                              std::string& error) {
  std::int32_t link = e.Link(key);
  const Entity* target = data.Find(link);
  if (!target || !target->created) {
    error = std::string("не задан элемент: ") + what;
    return nullptr;
  }
  std::string inner;
  const Result* res = Evaluate(data, link, inner);
  if (!res) error = std::string(what) + ": " + inner;
  return res;
}

const Result* Geometry::PlaneInput(const PartData& data, const Entity& e, std::int32_t key, const char* what,
                                   std::string& error) {
  const Entity* t = data.Find(e.Link(key));
  if (!t || (t->type != kEntityBasePlane && t->type != kEntityOffsetPlane && t->type != kEntityAngledPlane)) {
    error = std::string("не задана плоскость: ") + what;
    return nullptr;
  }
  return Input(data, e, key, what, error);
}

bool Geometry::Build(const PartData& data, const Entity& e, Result& r, std::string& error) {
  switch (e.type) {
    case kEntityBasePlane: return BuildBasePlane(e, r, error);
    case kEntityOffsetPlane: return BuildOffsetPlane(data, e, r, error);
    case kEntityAngledPlane: return BuildAngledPlane(data, e, r, error);
    case kEntityAxisTwoPlanes: return BuildAxis(data, e, r, error);
    case kEntitySketch: return BuildSketch(data, e, r, error);
    case kEntityHelix: return BuildHelix(data, e, r, error);
    case kEntitySweep: return BuildSweep(data, e, r, error);
    default:
      error = "неизвестный вид элемента";
      return false;
  }
}

bool Geometry::BuildBasePlane(const Entity& e, Result& r, std::string& error) {
  const gp_Pnt o(0, 0, 0);
  switch (e.Link(key::kBaseIndex)) {
    case 1: r.plane = gp_Ax3(o, gp::DZ(), gp::DX()); break;  // XY: x along X, y along Y
    case 2: r.plane = gp_Ax3(o, -gp::DY(), gp::DX()); break; // ZX: x along X, y along Z
    case 3: r.plane = gp_Ax3(o, gp::DX(), gp::DZ()); break;  // ZY: x along Z, y along -Y
    default: error = "неизвестная базовая плоскость"; return false;
  }
  return true;
}

bool Geometry::BuildOffsetPlane(const PartData& data, const Entity& e, Result& r, std::string& error) {
  const Result* base = PlaneInput(data, e, key::kOffsetBase, "базовая плоскость", error);
  if (!base) return false;
  double offset = e.Value(key::kOffset);
  if (e.Value(key::kOffsetReverse) != 0) offset = -offset;
  r.plane = base->plane.Translated(gp_Vec(base->plane.Direction()) * offset);
  return true;
}

bool Geometry::BuildAngledPlane(const PartData& data, const Entity& e, Result& r, std::string& error) {
  const Result* base = PlaneInput(data, e, key::kAngleBase, "базовая плоскость", error);
  if (!base) return false;
  const Entity* axisEntity = data.Find(e.Link(key::kAngleAxis));
  if (!axisEntity || axisEntity->type != kEntityAxisTwoPlanes) {
    error = "не задана ось поворота";
    return false;
  }
  const Result* axis = Input(data, e, key::kAngleAxis, "ось", error);
  if (!axis) return false;
  r.plane = base->plane.Rotated(axis->axis, Rad(e.Value(key::kAngle)));
  return true;
}

bool Geometry::BuildAxis(const PartData& data, const Entity& e, Result& r, std::string& error) {
  const Result* a = PlaneInput(data, e, key::kAxisPlane1, "первая плоскость", error);
  if (!a) return false;
  const Result* b = PlaneInput(data, e, key::kAxisPlane2, "вторая плоскость", error);
  if (!b) return false;
  gp_Vec n1(a->plane.Direction()), n2(b->plane.Direction());
  gp_Vec d = n1.Crossed(n2);
  if (d.Magnitude() < 1e-9) {
    error = "плоскости параллельны";
    return false;
  }
  // The point of both planes nearest the origin: a combination of the two normals.
  double h1 = n1.Dot(gp_Vec(a->plane.Location().XYZ())), h2 = n2.Dot(gp_Vec(b->plane.Location().XYZ()));
  double k = n1.Dot(n2), det = 1 - k * k;
  gp_Vec p = n1 * ((h1 - h2 * k) / det) + n2 * ((h2 - h1 * k) / det);
  r.axis = gp_Ax1(gp_Pnt(p.XYZ()), gp_Dir(d));
  return true;
}

bool Geometry::BuildSketch(const PartData& data, const Entity& e, Result& r, std::string& error) {
  const Result* plane = PlaneInput(data, e, key::kSketchPlane, "плоскость эскиза", error);
  if (!plane) return false;
  std::vector<TopoDS_Edge> edges;
  for (const SketchCurve& c : e.curves) {
    TopoDS_Edge edge = SketchEdge(plane->plane, c.curve);
    if (!edge.IsNull()) edges.push_back(edge);
  }
  if (edges.size() == 1 && BRep_Tool::IsClosed(edges[0])) {
    r.closed = true;
    r.loop = BRepBuilderAPI_MakeWire(edges[0]).Wire();
    r.edges = edges;
    return true;
  }
  r.chained = ChainEdges(edges, r.edges);
  if (!r.chained) r.edges = edges;
  return true;
}

bool Geometry::BuildHelix(const PartData& data, const Entity& e, Result& r, std::string& error) {
  const Result* plane = PlaneInput(data, e, key::kHelixPlane, "плоскость спирали", error);
  if (!plane) return false;
  double turns = 0, height = 0, radius = 0;
  if (!HelixDimensions(e, turns, height, radius, error)) return false;
  const gp_Ax3& p = plane->plane;
  gp_Pnt centre = OnPlane(p, e.Value(key::kHelixPointX), e.Value(key::kHelixPointY));
  gp_Dir up = e.Value(key::kHelixReverse) != 0 ? p.Direction().Reversed() : p.Direction();
  const double a0 = Rad(e.Value(key::kHelixStartAngle));
  gp_Dir startDir(gp_Vec(p.XDirection()) * std::cos(a0) + gp_Vec(p.YDirection()) * std::sin(a0));
  Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp_Ax3(centre, up, startDir), radius);
  // Clockwise as it advances, seen from its base (a right-hand helix): the angle grows with the height
  // about the helix's axis.
  const double sense = e.Value(key::kHelixClockwise) != 0 ? 1.0 : -1.0;
  r.edges = HalfTurnEdges(cylinder, sense, turns, height);
  r.chained = true;
  r.pitch = height / turns;
  r.helixRadius = radius;
  r.helixTurns = turns;
  r.helixAxis = gp_Ax1(centre, up);
  r.helixSense = sense;
  return true;
}

bool Geometry::BuildSweep(const PartData& data, const Entity& e, Result& r, std::string& error) {
  if (e.Value(key::kThinOn) != 0) {
    error = "тонкостенная протяжка не поддерживается";
    return false;
  }
  if (e.Value(key::kSweepKind, 1) != 1) {
    error = "неизвестный вид протяжки";
    return false;
  }
  const Entity* sectionEntity = data.Find(e.Link(key::kSweepSection));
  if (!sectionEntity || sectionEntity->type != kEntitySketch) {
    error = "не задано сечение";
    return false;
  }
  const Result* section = Input(data, e, key::kSweepSection, "сечение", error);
  if (!section) return false;
  if (!section->closed) {
    error = "сечение не замкнуто";
    return false;
  }
  if (e.path.empty()) {
    error = "не задана траектория";
    return false;
  }
  std::vector<std::vector<TopoDS_Edge>> items;
  const Result* helix = nullptr;
  if (!PathItems(data, e, items, helix, error) || !OrientPathItems(items, error)) return false;
  TopoDS_Wire spine;
  if (!JoinSpine(items, spine, error)) return false;
  const Result* sectionPlane = Evaluate(data, sectionEntity->Link(key::kSketchPlane), error);
  if (!sectionPlane) return false;
  // A circle goes the tube's way; any other section, or a path of other curves, the pipe's.
  bool swept = false;
  TopExp_Explorer loopEdges(section->loop, TopAbs_EDGE);
  const BRepAdaptor_Curve rim(TopoDS::Edge(loopEdges.Current()));
  loopEdges.Next();
  const bool round = !loopEdges.More() && rim.GetType() == GeomAbs_Circle;
  // The section in the plane through the helix' axis: its width along the axis what the pitch leaves
  // after the clearance, at most the circle's.
  double halfWidth = 0;
  const bool meridian = e.Integer(key::kSweepHelixSection) == 1;
  if (meridian) {
    if (!helix) {
      error = "сечение в плоскости оси спирали: в траектории нет спирали";
      return false;
    }
    if (!round) {
      error = "сечение в плоскости оси спирали строится только для окружности";
      return false;
    }
    const double clearance = e.Value(key::kSweepTurnClearance);
    halfWidth = std::min(rim.Circle().Radius(), (helix->pitch - clearance) / 2);
    if (!(clearance >= 0)) {
      error = "зазор между витками отрицателен";
      return false;
    }
    if (!(halfWidth > 0)) {
      error = "зазор между витками не меньше шага спирали";
      return false;
    }
  }
  if (round) {
    std::size_t h = 0;
    auto isHelix = [&](const std::vector<TopoDS_Edge>& chain) {
      return helix && chain.size() == helix->edges.size() &&
             (chain.front().IsSame(helix->edges.front()) || chain.front().IsSame(helix->edges.back()));
    };
    while (h < items.size() && !isHelix(items[h])) ++h;
    swept = TubeSweep(items, h, helix, rim.Circle().Radius(), halfWidth, r.solid);
  }
  if (!swept && meridian) {
    error = "сечение в плоскости оси спирали: траектория должна состоять из отрезков, дуг и спирали";
    return false;
  }
  if (!swept) {
    const TopoDS_Wire profile = ProfileAtStart(section->loop, sectionPlane->plane, items.front().front());
    if (!SweepSolid(spine, profile, r.solid, error)) return false;
  }
  // The section in the axis' plane keeps the clearance between the turns by its width.
  if (helix && !meridian) r.warning = CoilOverlapWarning(section->loop, *helix);
  return true;
}

// Every item's chain in path order; the helix among them, if any.
bool Geometry::PathItems(const PartData& data, const Entity& e, std::vector<std::vector<TopoDS_Edge>>& items,
                         const Result*& helix, std::string& error) {
  for (std::int32_t id : e.path) {
    const Entity* item = data.Find(id);
    if (!item || (item->type != kEntitySketch && item->type != kEntityHelix)) {
      error = "траектория: элемент не является кривой";
      return false;
    }
    std::string inner;
    const Result* res = Evaluate(data, id, inner);
    if (!res) {
      error = "траектория: " + inner;
      return false;
    }
    if (!res->chained) {
      error = "траектория: кривые эскиза «" + item->name + "» не образуют одну цепочку";
      return false;
    }
    if (res->edges.empty()) {
      error = "траектория: кривая «" + item->name + "» пуста";
      return false;
    }
    if (item->type == kEntityHelix) helix = res;
    items.push_back(res->edges);
  }
  return true;
}

TopoDS_Shape Geometry::Solid(const PartData& data, std::string& error) {
  std::vector<TopoDS_Shape> solids;
  for (std::int32_t id : data.order) {
    const Entity* e = data.Find(id);
    if (!e || e->type != kEntitySweep) continue;
    const Result* r = Evaluate(data, id, error);
    if (!r) return {};
    solids.push_back(r->solid);
  }
  if (solids.empty()) return {};
  if (solids.size() == 1) return solids.front();
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& s : solids) builder.Add(compound, s);
  return compound;
}

std::vector<std::string> Geometry::Warnings(const PartData& data) const {
  std::vector<std::string> out;
  for (std::int32_t id : data.order)
    if (auto it = results_.find(id); it != results_.end() && !it->second.warning.empty())
      out.push_back(it->second.warning);
  return out;
}

}  // namespace tvhost::part
