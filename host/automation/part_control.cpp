// Part documents for the application and tests: the live model kept with the document, its check, its
// triangulation and its exports. Every OpenCASCADE failure becomes a false result with a message.
#include "part_control.h"

#include "document_file.h"
#include "host_control.h"
#include "part_store.h"
#include "step_writer.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <Geom2d_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <Poly_Triangle.hxx>
#include <Geom_Plane.hxx>
#include <Geom_BSplineSurface.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <BRepTools.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshTools_Parameters.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <math.hxx>
#include <math_Vector.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Interface_Static.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <future>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <memory>
#include <vector>

namespace tvhost::part {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::array<double, 6> BoxOf(const TopoDS_Shape& s, bool precise) {
  Bnd_Box box;
  if (precise) BRepBndLib::AddOptimal(s, box, Standard_False, Standard_False);
  else BRepBndLib::Add(s, box);
  std::array<double, 6> b{};
  if (!box.IsVoid()) box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
  return b;
}

// The part's solid or a reason why there is none.
TopoDS_Shape SolidOf(Ref document, std::string& error) {
  Model* m = ModelOf(document, error);
  if (!m) return {};
  TopoDS_Shape s = m->geometry.Solid(m->data, error);
  if (s.IsNull() && error.empty()) error = "в детали нет тела";
  return s;
}

// The diameter of the thinnest circular section a sweep carries, 0 when there is none.
double SmallestSection(const PartData& data) {
  double least = 0;
  for (std::int32_t id : data.order) {
    const Entity* e = data.Find(id);
    if (!e || e->type != kEntitySweep) continue;
    const Entity* section = data.Find(e->Link(key::kSweepSection));
    if (!section) continue;
    for (const SketchCurve& c : section->curves)
      if (c.curve.kind == Curve::Kind::Circle && c.curve.r > 0 && (least == 0 || 2 * c.curve.r < least))
        least = 2 * c.curve.r;
  }
  return least;
}

// The vector area of a face (the integral of its unit normal, as oriented), from its boundary alone:
// half the loop integral of x × dx round its edges (Stokes), a seam's two uses cancelling.
gp_XYZ VectorArea(const TopoDS_Face& face) {
  constexpr int kOrder = 10, kSplit = 4;
  math_Vector nodes(1, kOrder), weights(1, kOrder);
  math::GaussPoints(kOrder, nodes);
  math::GaussWeights(kOrder, weights);
  gp_XYZ sum(0, 0, 0);
  for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
    if (BRep_Tool::Degenerated(edge)) continue;
    BRepAdaptor_Curve curve(edge);
    const int spans = curve.NbIntervals(GeomAbs_C2);
    TColStd_Array1OfReal knots(1, spans + 1);
    curve.Intervals(knots, GeomAbs_C2);
    gp_XYZ edgeSum(0, 0, 0);
    for (int k = 1; k <= spans; ++k)
      for (int part = 0; part < kSplit; ++part) {
        const double a = knots(k) + (knots(k + 1) - knots(k)) * part / kSplit;
        const double half = (knots(k + 1) - knots(k)) / (2 * kSplit);
        for (int i = 1; i <= kOrder; ++i) {
          gp_Pnt p;
          gp_Vec dp;
          curve.D1(a + half * (1 + nodes(i)), p, dp);
          edgeSum += p.XYZ().Crossed(dp.XYZ()) * (weights(i) * half);
        }
      }
    sum += edge.Orientation() == TopAbs_REVERSED ? edgeSum.Reversed() : edgeSum;
  }
  return sum / 2;
}

// Whether a face covers a whole rectangle of its surface's parameters, and which: one wire whose edges all
// run along the rectangle's sides (a tube's faces between two sections).
bool CoversARectangle(const TopoDS_Face& face, double& u1, double& u2, double& v1, double& v2) {
  int wires = 0;
  for (TopExp_Explorer x(face, TopAbs_WIRE); x.More(); x.Next()) ++wires;
  if (wires != 1) return false;
  constexpr int kSamples = 8;
  std::vector<std::array<gp_Pnt2d, kSamples + 1>> sides;
  u1 = v1 = std::numeric_limits<double>::infinity();
  u2 = v2 = -u1;
  for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
    double f = 0, l = 0;
    Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(TopoDS::Edge(x.Current()), face, f, l);
    if (c.IsNull()) return false;
    auto& side = sides.emplace_back();
    for (int k = 0; k <= kSamples; ++k) {
      side[k] = c->Value(f + (l - f) * k / kSamples);
      u1 = std::min(u1, side[k].X()), u2 = std::max(u2, side[k].X());
      v1 = std::min(v1, side[k].Y()), v2 = std::max(v2, side[k].Y());
    }
  }
  const double tu = 1e-9 * (1 + u2 - u1), tv = 1e-9 * (1 + v2 - v1);
  for (const auto& side : sides) {
    auto along = [&](double value, int coordinate, double tolerance) {
      return std::all_of(side.begin(), side.end(),
                         [&](const gp_Pnt2d& p) { return std::abs(p.Coord(coordinate) - value) < tolerance; });
    };
    if (!along(u1, 1, tu) && !along(u2, 1, tu) && !along(v1, 2, tv) && !along(v2, 2, tv)) return false;
  }
  return !sides.empty() && u2 > u1 && v2 > v1;
}

// Gauss points over [a, b], split at the surface's own knots (or in `parts` for one interval) so that each
// piece is smooth.
std::vector<std::pair<double, double>> GaussOver(const TColStd_Array1OfReal& breaks, double a, double b,
                                                 int parts, int order) {
  math_Vector nodes(1, order), weights(1, order);
  math::GaussPoints(order, nodes);
  math::GaussWeights(order, weights);
  std::vector<double> cuts{a};
  for (int k = breaks.Lower(); k <= breaks.Upper(); ++k)
    if (breaks(k) > cuts.back() + 1e-12 && breaks(k) < b - 1e-12) cuts.push_back(breaks(k));
  cuts.push_back(b);
  std::vector<std::pair<double, double>> points;
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const int n = cuts.size() == 2 ? parts : 1;
    for (int part = 0; part < n; ++part) {
      const double from = cuts[k] + (cuts[k + 1] - cuts[k]) * part / n, half = (cuts[k + 1] - cuts[k]) / (2 * n);
      for (int i = 1; i <= order; ++i) points.emplace_back(from + half * (1 + nodes(i)), weights(i) * half);
    }
  }
  return points;
}

// A face's share of the enclosed volume about the origin, a third of the integral of x·n over it: for a
// plane from its vector area, for a face over its whole parameter rectangle by Gauss points at fixed places
// (a tube's faces are smooth between knots), else by adaptive integration.
double FaceShare(const TopoDS_Face& face) {
  BRepAdaptor_Surface surface(face, false);
  if (surface.GetType() == GeomAbs_Plane) return surface.Plane().Location().XYZ().Dot(VectorArea(face)) / 3;
  double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
  if (!CoversARectangle(face, u1, u2, v1, v2)) {
    BRepGProp_Face props;
    props.Load(face);
    BRepGProp_Domain domain(face);
    return BRepGProp_Vinert(props, domain, gp::Origin(), 1e-6).Mass();
  }
  TColStd_Array1OfReal uKnots(1, surface.NbUIntervals(GeomAbs_C2) + 1), vKnots(1, surface.NbVIntervals(GeomAbs_C2) + 1);
  surface.UIntervals(uKnots, GeomAbs_C2);
  surface.VIntervals(vKnots, GeomAbs_C2);
  // Within 1e-10 of the adaptive integration on the coil's B-spline faces, 1e-14 on cylinders and tori.
  const auto us = GaussOver(uKnots, u1, u2, 2, 10), vs = GaussOver(vKnots, v1, v2, 1, 16);
  double sum = 0;
  for (const auto& [u, wu] : us)
    for (const auto& [v, wv] : vs) {
      gp_Pnt p;
      gp_Vec du, dv;
      surface.D1(u, v, p, du, dv);
      sum += p.XYZ().Dot(du.Crossed(dv).XYZ()) * wu * wv;
    }
  return (face.Orientation() == TopAbs_REVERSED ? -sum : sum) / 3;
}

// The volume enclosed by the faces of `s`, by adaptive integration (the default one is several per cent
// off on long swept faces). A face's share of it, taken about a point P, is its share about the origin
// less P·A/3 (A its vector area, known from its boundary); a face placed by a rigid location shares with its
// unplaced self about the point carried back. So each distinct face is integrated once, and a coil's located
// copies cost a sum each.
double SolidVolume(const TopoDS_Shape& s) {
  struct Share {
    double at0 = 0;
    gp_XYZ slope;
  };
  std::map<std::pair<const void*, int>, Share> shares;
  std::map<const void*, int> uses;
  for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next()) ++uses[x.Current().TShape().get()];
  double volume = 0;
  for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next()) {
    const TopoDS_Face& face = TopoDS::Face(x.Current());
    const gp_Trsf& place = face.Location().Transformation();
    if (uses[face.TShape().get()] < 2 || place.IsNegative() || std::abs(place.ScaleFactor() - 1) > 1e-12) {
      volume += FaceShare(face);
      continue;
    }
    const auto key = std::make_pair(static_cast<const void*>(face.TShape().get()), static_cast<int>(face.Orientation()));
    auto it = shares.find(key);
    if (it == shares.end()) {
      const TopoDS_Face unplaced = TopoDS::Face(face.Located(TopLoc_Location()));
      Share sh;
      sh.at0 = FaceShare(unplaced);
      sh.slope = VectorArea(unplaced) / -3;
      it = shares.emplace(key, sh).first;
    }
    const gp_XYZ about = gp::Origin().Transformed(place.Inverted()).XYZ();
    volume += it->second.at0 + it->second.slope.Dot(about);
  }
  return volume;
}

// How many chords of a circle of radius `r` keep within `deflection` and `angle`, the radius rounded so that
// every face on the same section gets the same count.
int CircleChords(double r, double deflection, double angle) {
  r = std::round(r * 1e6) / 1e6;
  const double chord = std::min(angle, 2 * std::acos(std::max(-1.0, 1 - deflection / r)));
  return std::max(3, static_cast<int>(std::ceil(2 * M_PI / chord - 1e-9)));
}

// How far the section's points are set out from its centre: a polygon of `n` points on the circle cuts
// (1 - sin(2π/n)·n/2π) off its area, some 1.5 % at 0.3 rad; set out so, the polygon has the circle's area
// and keeps closer to it (0.75 % of the radius outside, 0.4 % inside at 0.3 rad, within the deflection).
double Outset(int n) { return std::sqrt(2 * M_PI / (n * std::sin(2 * M_PI / n))); }

// The radius of a closed section curve, from its length.
double SectionRadius(const Handle(Geom_Curve)& c) {
  GeomAdaptor_Curve curve(c);
  return GCPnts_AbscissaPoint::Length(curve) / (2 * M_PI);
}

// A face bounded by two closed section edges and the seam between them (the tube faces of a sweep):
// triangles on a grid running from the one section's curve on the face to the other's, at the same steps of
// the sections' own parameter on every face, so that neighbouring faces and caps meet node to node. The
// mesher's own points on such faces scatter and come several times too dense.
bool GridFace(const TopoDS_Face& face, double deflection, double angle) {
  TopoDS_Edge sections[2];
  int count = 0;
  bool seam = false;
  for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
    if (BRep_Tool::IsClosed(edge, face)) {
      seam = true;
      continue;
    }
    if (count == 2 || !BRep_Tool::IsClosed(edge)) return false;
    sections[count++] = edge;
  }
  if (!seam || count != 2) return false;
  double f[2] = {0, 0}, l[2] = {0, 0};
  Handle(Geom2d_Curve) on[2];
  for (int k = 0; k < 2; ++k) {
    on[k] = BRep_Tool::CurveOnSurface(sections[k], face, f[k], l[k]);
    if (on[k].IsNull()) return false;
  }
  if (std::abs(f[0] - f[1]) > 1e-9 || std::abs(l[0] - l[1]) > 1e-9) return false;
  TopLoc_Location loc;
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face, loc);
  TopLoc_Location edgeLoc;
  double cf = 0, cl = 0;
  Handle(Geom_Curve) rim = BRep_Tool::Curve(sections[0], edgeLoc, cf, cl);
  if (rim.IsNull()) return false;
  const int nu = CircleChords(SectionRadius(rim), deflection, angle);
  auto uvAt = [&](int i, double t) {
    const double a = f[0] + (l[0] - f[0]) * i / nu;
    const gp_Pnt2d p = on[0]->Value(a), q = on[1]->Value(a);
    return gp_Pnt2d(p.X() + (q.X() - p.X()) * t, p.Y() + (q.Y() - p.Y()) * t);
  };
  // Along the face: enough steps for the most bent of four lines, by angle and by chord height.
  double steps = 1;
  for (int k = 0; k < 4; ++k) {
    constexpr int kSamples = 64;
    double length = 0, turning = 0;
    gp_Pnt last;
    gp_Vec lastDir;
    for (int i = 0; i <= kSamples; ++i) {
      const gp_Pnt2d uv = uvAt(k * nu / 4, static_cast<double>(i) / kSamples);
      const gp_Pnt p = surface->Value(uv.X(), uv.Y());
      if (i > 0) {
        const gp_Vec dir(last, p);
        length += dir.Magnitude();
        if (i > 1 && dir.Magnitude() > 0 && lastDir.Magnitude() > 0) turning += lastDir.Angle(dir);
        lastDir = dir;
      }
      last = p;
    }
    steps = std::max({steps, turning / angle, std::sqrt(length * turning / (8 * deflection))});
  }
  const int nv = static_cast<int>(std::ceil(steps - 1e-9));
  // Which way round the grid's cells turn in (u, v).
  const gp_Pnt2d c0 = uvAt(0, 0), c1 = uvAt(1, 0), c2 = uvAt(0, 1);
  const bool flip = gp_Vec2d(c0, c1).Crossed(gp_Vec2d(c0, c2)) < 0;
  Handle(Poly_Triangulation) tri = new Poly_Triangulation(nu * (nv + 1), 2 * nu * nv, Standard_True);
  const double out = Outset(nu);
  std::vector<gp_Pnt> row(static_cast<std::size_t>(nu));
  // The first and the last row from the section edges' own curves, as the faces beyond them have them.
  Handle(Geom_Curve) ends[2];
  gp_Trsf endPlace[2];
  for (int k = 0; k < 2; ++k) {
    TopLoc_Location at;
    double a = 0, b = 0;
    ends[k] = BRep_Tool::Curve(sections[k], at, a, b);
    if (ends[k].IsNull()) return false;
    endPlace[k] = (loc.Inverted() * at).Transformation();
  }
  for (int j = 0; j <= nv; ++j) {
    gp_XYZ centre(0, 0, 0);
    for (int i = 0; i < nu; ++i) {
      const gp_Pnt2d uv = uvAt(i, static_cast<double>(j) / nv);
      const int k = j == 0 ? 0 : 1;
      row[static_cast<std::size_t>(i)] = j == 0 || j == nv
                                             ? ends[k]->Value(f[k] + (l[k] - f[k]) * i / nu).Transformed(endPlace[k])
                                             : surface->Value(uv.X(), uv.Y());
      centre += row[static_cast<std::size_t>(i)].XYZ();
      tri->SetUVNode(j * nu + i + 1, uv);
    }
    centre /= nu;
    for (int i = 0; i < nu; ++i)
      tri->SetNode(j * nu + i + 1, gp_Pnt(centre + (row[static_cast<std::size_t>(i)].XYZ() - centre) * out));
  }
  int t = 0;
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) {
      const int a = j * nu + i + 1, b = j * nu + (i + 1) % nu + 1, c = a + nu, d = b + nu;
      tri->SetTriangle(++t, flip ? Poly_Triangle(a, d, b) : Poly_Triangle(a, b, d));
      tri->SetTriangle(++t, flip ? Poly_Triangle(a, c, d) : Poly_Triangle(a, d, c));
    }
  tri->Deflection(deflection);
  BRep_Builder builder;
  builder.UpdateFace(face, tri);
  // The section edges along the first and the last row (the view draws them; the seam it leaves out).
  for (int k = 0; k < 2; ++k) {
    TColStd_Array1OfInteger nodes(1, nu + 1);
    TColStd_Array1OfReal at(1, nu + 1);
    for (int i = 0; i <= nu; ++i) {
      nodes(i + 1) = (k == 0 ? 0 : nv) * nu + i % nu + 1;
      at(i + 1) = f[k] + (l[k] - f[k]) * i / nu;
    }
    builder.UpdateEdge(sections[k], new Poly_PolygonOnTriangulation(nodes, at), tri, face.Location());
  }
  return true;
}

// A flat face bounded by one closed edge (a tube's end cap): a fan from the centre to the section's points,
// the same ones the tube's grid has there.
bool FanFace(const TopoDS_Face& face, double deflection, double angle) {
  TopLoc_Location loc;
  Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, loc));
  if (plane.IsNull()) return false;
  TopExp_Explorer edges(face, TopAbs_EDGE);
  if (!edges.More()) return false;
  const TopoDS_Edge edge = TopoDS::Edge(edges.Current());
  edges.Next();
  if (edges.More() || !BRep_Tool::IsClosed(edge)) return false;
  TopLoc_Location edgeLoc;
  double f = 0, l = 0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, edgeLoc, f, l);
  if (curve.IsNull()) return false;
  // The points in the face's own frame: the edge's place relative to the face's.
  const gp_Trsf toFace = (loc.Inverted() * edgeLoc).Transformation();
  const int nu = CircleChords(SectionRadius(curve), deflection, angle);
  Handle(Poly_Triangulation) tri = new Poly_Triangulation(nu + 1, nu, Standard_False);
  std::vector<gp_Pnt> rim(static_cast<std::size_t>(nu));
  gp_XYZ centre(0, 0, 0);
  for (int i = 0; i < nu; ++i) {
    rim[static_cast<std::size_t>(i)] = curve->Value(f + (l - f) * i / nu).Transformed(toFace);
    centre += rim[static_cast<std::size_t>(i)].XYZ();
  }
  centre /= nu;
  const double out = Outset(nu);
  for (int i = 0; i < nu; ++i) tri->SetNode(i + 2, gp_Pnt(centre + (rim[static_cast<std::size_t>(i)].XYZ() - centre) * out));
  tri->SetNode(1, gp_Pnt(centre));
  const gp_Dir normal = plane->Position().Direction();
  const gp_Vec turn = gp_Vec(tri->Node(1), tri->Node(2)).Crossed(gp_Vec(tri->Node(1), tri->Node(3)));
  const bool flip = turn.Dot(gp_Vec(normal)) < 0;
  for (int i = 0; i < nu; ++i) {
    const int a = i + 2, c = (i + 1) % nu + 2;
    tri->SetTriangle(i + 1, flip ? Poly_Triangle(1, c, a) : Poly_Triangle(1, a, c));
  }
  tri->Deflection(deflection);
  BRep_Builder builder;
  builder.UpdateFace(face, tri);
  TColStd_Array1OfInteger nodes(1, nu + 1);
  TColStd_Array1OfReal at(1, nu + 1);
  for (int i = 0; i <= nu; ++i) {
    nodes(i + 1) = i % nu + 2;
    at(i + 1) = f + (l - f) * i / nu;
  }
  builder.UpdateEdge(edge, new Poly_PolygonOnTriangulation(nodes, at), tri, face.Location());
  return true;
}

// Triangles on the faces of `s`: tube faces and their caps on grids of their own, the rest by the mesher in
// parallel.
void MeshFaces(const TopoDS_Shape& s, double deflection, double angle) {
  TopoDS_Compound rest;
  BRep_Builder builder;
  builder.MakeCompound(rest);
  bool any = false;
  std::map<const void*, bool> done;
  for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next()) {
    const TopoDS_Face& face = TopoDS::Face(x.Current());
    auto [it, fresh] = done.emplace(face.TShape().get(), false);
    if (!fresh) continue;
    it->second = GridFace(face, deflection, angle) || FanFace(face, deflection, angle);
    if (!it->second) builder.Add(rest, face), any = true;
  }
  if (!any) return;
  IMeshTools_Parameters p;
  p.Deflection = deflection;
  p.Angle = angle;
  p.InParallel = Standard_True;
  BRepMesh_IncrementalMesh(rest, p);
}

// The triangles and the visible edges of `s` into `mesh`.
void MeshShape(const TopoDS_Shape& s, double deflection, double angle, Mesh& mesh) {
  MeshFaces(s, deflection, angle);
  for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next()) {
    const TopoDS_Face& face = TopoDS::Face(x.Current());
    TopLoc_Location loc;
    Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    if (tri.IsNull()) continue;
    if (!tri->HasNormals()) tri->ComputeNormals();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    const gp_Trsf& t = loc.Transformation();
    const auto base = static_cast<std::uint32_t>(mesh.positions.size() / 3);
    for (int i = 1; i <= tri->NbNodes(); ++i) {
      gp_Pnt p = tri->Node(i).Transformed(t);
      gp_Dir n = tri->Normal(i).Transformed(t);
      if (reversed) n.Reverse();
      for (double v : {p.X(), p.Y(), p.Z()}) mesh.positions.push_back(static_cast<float>(v));
      for (double v : {n.X(), n.Y(), n.Z()}) mesh.normals.push_back(static_cast<float>(v));
    }
    for (int i = 1; i <= tri->NbTriangles(); ++i) {
      int a, b, c;
      tri->Triangle(i).Get(a, b, c);
      if (reversed) std::swap(b, c);
      for (int v : {a, b, c}) mesh.triangles.push_back(base + static_cast<std::uint32_t>(v - 1));
    }
  }
  // Edges between faces; the seams of closed faces are not edges a user sees.
  TopTools_IndexedDataMapOfShapeListOfShape faces;
  TopExp::MapShapesAndAncestors(s, TopAbs_EDGE, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(faces.FindKey(i));
    if (BRep_Tool::Degenerated(edge) || faces(i).IsEmpty()) continue;
    const TopoDS_Face& face = TopoDS::Face(faces(i).First());
    if (BRep_Tool::IsClosed(edge, face)) continue;
    TopLoc_Location loc;
    Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
    if (tri.IsNull()) continue;
    Handle(Poly_PolygonOnTriangulation) poly = BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
    if (poly.IsNull()) continue;
    std::vector<float> line;
    for (int k = 1; k <= poly->NbNodes(); ++k) {
      gp_Pnt p = tri->Node(poly->Node(k)).Transformed(loc.Transformation());
      for (double v : {p.X(), p.Y(), p.Z()}) line.push_back(static_cast<float>(v));
    }
    mesh.edges.push_back(std::move(line));
  }
}

ProgressHook& Hook() {
  static ProgressHook hook;
  return hook;
}
bool& BusyFlag() {
  static bool busy = false;
  return busy;
}

// A part document whose model section does not read (a damaged file, a helix no geometry is built for) is
// refused when it is opened, before any tab or export builds its geometry, and never saved.
const bool kSectionCheckSet = [] {
  control::SetSectionCheck(kSectionName, [](const std::vector<std::uint8_t>& bytes, std::string& error) {
    PartData data;
    return Deserialize(bytes, data, error);
  });
  return true;
}();

}  // namespace

void SetProgressHook(ProgressHook hook) { Hook() = std::move(hook); }
bool Busy() { return BusyFlag(); }

void RunLong(const std::function<void()>& work) {
  if (!Hook()) {
    work();
    return;
  }
  BusyFlag() = true;
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  std::future<void> done = std::async(std::launch::async, work);
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) Hook()(seconds(), false);
  BusyFlag() = false;
  Hook()(seconds(), true);
  done.get();  // hands on what the work threw
}

Model* ModelOf(Ref document, std::string& error) {
  if (Busy()) {
    error = "деталь строится";
    return nullptr;
  }
  Document* d = control::FindDocument(document);
  if (!d || d->kind() != DocumentKind::Part) {
    error = "документ не является деталью";
    return nullptr;
  }
  if (!d->attachment) {
    auto model = std::make_shared<Model>();
    auto it = d->sections().find(kSectionName);
    if (it != d->sections().end() && !Deserialize(it->second, model->data, error)) return nullptr;
    d->attachment = model;
  }
  return static_cast<Model*>(d->attachment.get());
}

void Store(Ref document, const Model& model) {
  if (Document* d = control::FindDocument(document)) {
    d->sections()[kSectionName] = Serialize(model.data);
    d->Touch();
  }
}

bool GetPartData(Ref document, PartData& data, std::string& error) {
  Model* m = ModelOf(document, error);
  if (!m) return false;
  data = m->data;
  return true;
}

bool Features(Ref document, std::vector<FeatureInfo>& features, std::string& error) {
  Model* m = ModelOf(document, error);
  if (!m) return false;
  features.clear();
  for (std::int32_t id : m->data.order) {
    const Entity* e = m->data.Find(id);
    features.push_back({e->id, e->type, e->name, e->hidden});
  }
  return true;
}

bool SetHidden(Ref document, std::int32_t feature, bool hidden) {
  std::string error;
  Model* m = ModelOf(document, error);
  if (!m) return false;
  Entity* e = m->data.Find(feature);
  if (!e || !e->created) return false;
  e->hidden = hidden;
  Store(document, *m);
  return true;
}

std::vector<std::string> Notes(Ref document) {
  std::string error;
  Model* m = ModelOf(document, error);
  return m ? m->geometry.Warnings(m->data) : std::vector<std::string>{};
}

SolidCheck Check(Ref document, bool withBox) {
  SolidCheck c;
  try {
    TopoDS_Shape s = SolidOf(document, c.error);
    if (s.IsNull()) return c;
    c.hasSolid = true;
    // In parallel but for a handful of faces (a 5-turn spring's check 4.3 → 2.9 ms on many cores).
    int faces = 0;
    for (TopExp_Explorer x(s, TopAbs_FACE); x.More() && faces <= 8; x.Next()) ++faces;
    c.valid = BRepCheck_Analyzer(s, Standard_True, faces > 8).IsValid();
    c.closed = true;
    for (TopExp_Explorer x(s, TopAbs_SOLID); x.More(); x.Next()) ++c.solids;
    for (TopExp_Explorer x(s, TopAbs_SHELL); x.More(); x.Next())
      if (!BRep_Tool::IsClosed(x.Current())) c.closed = false;
    c.volume = SolidVolume(s);
    if (withBox) c.box = BoxOf(s, true);
    std::string ignored;
    if (Model* m = ModelOf(document, ignored)) c.warnings = m->geometry.Warnings(m->data);
  } catch (const Standard_Failure& f) {
    c.error = std::string("ошибка геометрического ядра: ") + f.GetMessageString();
  } catch (...) {
    c.error = "внутренняя ошибка";
  }
  return c;
}

MeshWork PrepareMesh(Ref document, double deflection, double angle, std::string& error) {
  try {
    Model* m = ModelOf(document, error);
    if (!m) return {};
    auto mesh = std::make_shared<Mesh>();
    // What is not hidden: the sweeps' solids, the path curves of sketches and helices.
    TopoDS_Compound s;
    BRep_Builder builder;
    builder.MakeCompound(s);
    bool any = false;
    for (std::int32_t id : m->data.order) {
      const Entity* e = m->data.Find(id);
      if (e->hidden || (e->type != kEntitySweep && e->type != kEntitySketch && e->type != kEntityHelix)) continue;
      std::string ignored;
      const Result* r = m->geometry.Evaluate(m->data, id, ignored);
      if (!r) continue;
      if (e->type == kEntitySweep) {
        builder.Add(s, r->solid);
        any = true;
        continue;
      }
      for (const TopoDS_Edge& edge : r->edges) {
        BRepAdaptor_Curve curve(edge);
        GCPnts_QuasiUniformDeflection points(curve, 0.02);
        if (!points.IsDone()) continue;
        std::vector<float> line;
        for (int k = 1; k <= points.NbPoints(); ++k)
          for (double v : {points.Value(k).X(), points.Value(k).Y(), points.Value(k).Z()})
            line.push_back(static_cast<float>(v));
        mesh->curves.push_back(std::move(line));
      }
    }
    if (!any && mesh->curves.empty()) {
      error = "в детали нет видимых элементов";
      return {};
    }
    if (any) mesh->box = BoxOf(s, false);
    if (deflection < 0) {
      const double wire = SmallestSection(m->data);
      deflection = wire > 0 ? -deflection * wire : 0.5;
    } else if (!(deflection > 0)) {
      deflection = 0.05;
    }
    if (!(angle > 0)) angle = 0.3;
    // The triangles go into a copy: the document's own faces stay untouched by the worker.
    TopoDS_Shape copy = any ? BRepBuilderAPI_Copy(s, Standard_True, Standard_False).Shape() : TopoDS_Shape();
    return [mesh, copy, deflection, angle](Mesh& out, std::string& why) {
      try {
        out = std::move(*mesh);
        if (!copy.IsNull()) MeshShape(copy, deflection, angle, out);
        return true;
      } catch (const Standard_Failure& f) {
        why = std::string("ошибка геометрического ядра: ") + f.GetMessageString();
      } catch (...) {
        why = "внутренняя ошибка";
      }
      return false;
    };
  } catch (const Standard_Failure& f) {
    error = std::string("ошибка геометрического ядра: ") + f.GetMessageString();
  } catch (...) {
    error = "внутренняя ошибка";
  }
  return {};
}

bool Triangulate(Ref document, double deflection, Mesh& mesh, std::string& error) {
  MeshWork work = PrepareMesh(document, deflection, 0.3, error);
  return work && work(mesh, error);
}

bool IsPartExport(const std::string& path) {
  std::string lower = Lower(path);
  return EndsWith(lower, ".step") || EndsWith(lower, ".stp") || EndsWith(lower, ".stl");
}

bool ExportPart(Ref document, const std::string& path, std::string& error, const ExportOptions& options) {
  try {
    const std::string lower = Lower(path);
    if (!IsPartExport(path)) {
      error = "Неизвестный формат файла (ожидается .step, .stp или .stl): " + path;
      return false;
    }
    TopoDS_Shape s = SolidOf(document, error);
    if (s.IsNull()) {
      error = "Деталь не экспортирована: " + error;
      return false;
    }
    const bool stl = EndsWith(lower, ".stl");
    std::string name;
    std::uint32_t colour = Appearance{}.colour;
    if (!stl) {
      if (Model* m = ModelOf(document, error)) name = m->data.name, colour = m->data.appearance.colour;
      if (name.empty()) name = "part";
    }
    const std::string temporary = file::TemporaryPathFor(path);
    bool ok = false;
    // The STEP file written straight from the solid; the translator only for geometry that writer leaves out.
    std::string text, unsupported;
    if (!stl && !options.stepTranslator && StepText(s, {name, colour, {}}, text, unsupported)) {
      const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      ok = fd >= 0;
      for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
      }
      if (fd >= 0 && ::close(fd) != 0) ok = false;
    } else if (stl) {
      double deflection = options.stlDeflection;
      if (!(deflection > 0)) {
        // A fiftieth of the thinnest wire swept: smooth to the eye, the mesh within 1 % of the
        // wire's volume, a 300-turn spring some 20 MB. Without a section, a thousandth of the size.
        double wire = 0;
        if (Model* m = ModelOf(document, error)) wire = SmallestSection(m->data);
        if (wire > 0) deflection = wire / 50;
        else {
          const std::array<double, 6> b = BoxOf(s, false);
          deflection = std::max(1e-3, std::hypot(b[3] - b[0], b[4] - b[1], b[5] - b[2]) / 1000);
        }
      }
      const double angle = options.stlAngle > 0 ? options.stlAngle : 0.3;
      MeshFaces(s, deflection, angle);
      StlAPI_Writer writer;
      writer.ASCIIMode() = Standard_False;
      ok = writer.Write(s, temporary.c_str());
    } else {
      // The translators report to standard output; a host's batch run keeps its output for its own words.
      static const bool quiet = [] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
        return true;
      }();
      (void)quiet;
      STEPControl_Controller::Init();
      Interface_Static::SetCVal("write.step.schema", "AP214IS");
      Interface_Static::SetCVal("write.step.unit", "MM");
      Interface_Static::SetCVal("write.step.product.name", name.c_str());
      // An XDE document carries the part's name and its appearance colour into the file.
      Handle(TDocStd_Document) doc;
      XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
      Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
      Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
      const TDF_Label label = shapes->AddShape(s, Standard_False);
      TDataStd_Name::Set(label, TCollection_ExtendedString(name.c_str(), Standard_True));
      const Quantity_Color rgb((colour & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0, (colour >> 16 & 0xFF) / 255.0,
                               Quantity_TOC_sRGB);
      colours->SetColor(label, rgb, XCAFDoc_ColorGen);
      colours->SetColor(label, rgb, XCAFDoc_ColorSurf);
      STEPCAFControl_Writer writer;
      writer.SetColorMode(Standard_True);
      writer.SetNameMode(Standard_True);
      ok = writer.Transfer(doc, STEPControl_AsIs) && writer.Write(temporary.c_str()) == IFSelect_RetDone;
      XCAFApp_Application::GetApplication()->Close(doc);
    }
    if (!ok) error = "Не удалось записать файл: " + path;
    // The writers close their files without flushing them to the disk; the rename must not come first.
    if (ok) {
      int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
      ok = fd >= 0 && ::fsync(fd) == 0;
      if (fd >= 0) ::close(fd);
      if (!ok) error = "Не удалось записать файл: " + path;
    }
    return file::CommitTemporary(temporary, path, ok, error) && ok;
  } catch (const Standard_Failure& f) {
    error = std::string("Деталь не экспортирована: ошибка геометрического ядра: ") + f.GetMessageString();
    return false;
  } catch (...) {
    error = "Деталь не экспортирована: внутренняя ошибка";
    return false;
  }
}

}  // namespace tvhost::part
