// STEP AP214 text straight from the shape. The entities are those the translator writes for the same solid
// (so that readers meet what they already read): every face its own surface, every edge its 3D curve with
// its curves on both faces (a seam's two on its face), periodic B-splines with their knots unperiodized,
// faces placed by a location written with the location applied to their geometry, left-handed frames of
// mirrored geometry turned right-handed. Numbers are written shortest round-trip, locale-free.
#include "step_writer.h"

#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Trsf2d.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Elips2d.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tvhost::part {

namespace {

// Why the writer gave up; caught by StepText only.
struct Unsupported {
  std::string what;
};

// A string literal of the file: apostrophes and backslashes doubled, other text as UTF-8 bytes, as the
// translator writes it and its reader (7.6) reads it back (it misreads the \X2\ hex groups of the
// standard); control characters become spaces, bytes that are no UTF-8 question marks.
std::string Literal(const std::string& utf8) {
  std::string out = "'";
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    int length = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
    bool whole = length > 0 && i + length <= utf8.size();
    for (int k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      out += '?';
      ++i;
      continue;
    }
    if (length == 1) {
      if (c == '\'' || c == '\\') out += static_cast<char>(c);
      out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    } else {
      out.append(utf8, i, static_cast<std::size_t>(length));
    }
    i += static_cast<std::size_t>(length);
  }
  return out + "'";
}

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  int Reserve() { return next_++; }

  // The shape's solids; the ids of their MANIFOLD_SOLID_BREPs.
  std::vector<int> Solids(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> solids;
    if (shape.ShapeType() == TopAbs_SOLID) {
      solids.push_back(shape);
    } else if (shape.ShapeType() == TopAbs_COMPOUND || shape.ShapeType() == TopAbs_COMPSOLID) {
      for (TopExp_Explorer x(shape, TopAbs_SOLID); x.More(); x.Next()) solids.push_back(x.Current());
      // Anything beside the solids (loose faces, edges) is not a part's solid.
      if (TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SOLID).More()) throw Unsupported{"a face outside a solid"};
      if (TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More()) throw Unsupported{"a loose edge"};
    } else {
      throw Unsupported{"not a solid"};
    }
    if (solids.empty()) throw Unsupported{"no solid"};
    std::vector<int> ids;
    for (const TopoDS_Shape& solid : solids) ids.push_back(Solid(solid));
    return ids;
  }

  void Text(std::string_view s) { out_ += s; }
  // Straight into the text: most of the file is numbers.
  void Real(double v) {
    if (!std::isfinite(v)) throw Unsupported{"a number out of range"};
    const std::size_t at = out_.size();
    out_.resize(at + 32);
    char* const begin = out_.data() + at;
    char* const end = std::to_chars(begin, begin + 30, v).ptr;
    // STEP reals have a point and a capital exponent: 3 -> 3., 1e-05 -> 1.E-05.
    char* e = end;
    bool point = false;
    for (char* c = begin; c != end; ++c) {
      if (*c == '.') point = true;
      else if (*c == 'e') {
        e = c;
        break;
      }
    }
    char* tail = end;
    if (e != end) *e = 'E';
    if (!point) {
      std::memmove(e + 1, e, static_cast<std::size_t>(end - e));
      *e = '.';
      ++tail;
    }
    out_.resize(static_cast<std::size_t>(tail - out_.data()));
  }
  void Int(long v) {
    const std::size_t at = out_.size();
    out_.resize(at + 24);
    char* const end = std::to_chars(out_.data() + at, out_.data() + at + 24, v).ptr;
    out_.resize(static_cast<std::size_t>(end - out_.data()));
  }
  void Ref(int id) {
    out_ += '#';
    Int(id);
  }
  // Starts entity `id` (a fresh one when 0); returns its id.
  int Begin(int id = 0) {
    if (id == 0) id = next_++;
    Ref(id);
    out_ += '=';
    return id;
  }
  void End() { out_ += ";\n"; }

  // An entity of a name and a list of coordinates.
  int Coordinates(std::string_view entity, std::initializer_list<double> values) {
    const int id = Begin();
    Text(entity);
    Text("('',(");
    for (const double* v = values.begin(); v != values.end(); ++v) {
      if (v != values.begin()) Text(",");
      Real(*v);
    }
    Text("))");
    End();
    return id;
  }
  int Point(const gp_XYZ& p) { return Coordinates("CARTESIAN_POINT", {p.X(), p.Y(), p.Z()}); }
  int Point(const gp_XY& p) { return Coordinates("CARTESIAN_POINT", {p.X(), p.Y()}); }
  int Direction(const gp_Dir& d) { return Coordinates("DIRECTION", {d.X(), d.Y(), d.Z()}); }
  int Direction(const gp_Dir2d& d) { return Coordinates("DIRECTION", {d.X(), d.Y()}); }
  int Placement(const gp_Ax2& a) {
    const int p = Point(a.Location().XYZ()), z = Direction(a.Direction()), x = Direction(a.XDirection());
    const int id = Begin();
    Text("AXIS2_PLACEMENT_3D('',"), Ref(p), Text(","), Ref(z), Text(","), Ref(x), Text(")");
    End();
    return id;
  }
  // A surface's frame; STEP's are right-handed.
  int Placement(const gp_Ax3& a) {
    if (!a.Direct()) throw Unsupported{"a surface of a left-handed frame"};
    return Placement(a.Ax2());
  }
  // The frame of a plane, cylinder, sphere or torus (mirrored geometry has left-handed ones): the same x and
  // y with the axis turned round, which turns the surface's normal (the face is written the other way
  // round) and, where v runs along the axis or about x (`alongAxis`), v's sense (its curves on the face
  // are mirrored in v).
  int Frame(gp_Ax3 a, bool alongAxis) {
    if (!a.Direct()) {
      a = gp_Ax3(a.Location(), a.Direction().Reversed(), a.XDirection());
      turned_ = true;
      mirrorV_ = alongAxis;
    }
    return Placement(a.Ax2());
  }
  int Placement(const gp_Ax22d& a) {
    if (a.XDirection().Crossed(a.YDirection()) < 0) throw Unsupported{"a 2D conic of a left-handed frame"};
    const int p = Point(a.Location().XY()), x = Direction(a.XDirection());
    const int id = Begin();
    Text("AXIS2_PLACEMENT_2D('',"), Ref(p), Text(","), Ref(x), Text(")");
    End();
    return id;
  }
  template <class D>  // gp_Dir or gp_Dir2d
  int Vector(const D& d) {
    const int dir = Direction(d);
    const int id = Begin();
    Text("VECTOR('',"), Ref(dir), Text(",1.)");
    End();
    return id;
  }

  static const char* Logical(bool v) { return v ? ".T." : ".F."; }
  static const char* KnotType(GeomAbs_BSplKnotDistribution d) {
    switch (d) {
      case GeomAbs_Uniform: return ".UNIFORM_KNOTS.";
      case GeomAbs_QuasiUniform: return ".QUASI_UNIFORM_KNOTS.";
      case GeomAbs_PiecewiseBezier: return ".PIECEWISE_BEZIER_KNOTS.";
      default: return ".UNSPECIFIED.";
    }
  }
  void Ints(const TColStd_Array1OfInteger& a) {
    Text("(");
    for (int i = a.Lower(); i <= a.Upper(); ++i) {
      if (i > a.Lower()) Text(",");
      Int(a(i));
    }
    Text(")");
  }
  void Reals(const TColStd_Array1OfReal& a) {
    Text("(");
    for (int i = a.Lower(); i <= a.Upper(); ++i) {
      if (i > a.Lower()) Text(",");
      Real(a(i));
    }
    Text(")");
  }
  void Refs(int first, int count) {
    Text("(");
    for (int i = 0; i < count; ++i) {
      if (i) Text(",");
      Ref(first + i);
    }
    Text(")");
  }

  // A B-spline curve, 3D (its poles placed by `place`) or on a face.
  template <class Curve>
  int BSplineCurve(const Handle(Curve)& c, const gp_Trsf* place) {
    const int n = c->NbPoles();
    int first = 0;
    for (int i = 1; i <= n; ++i) {
      int id;
      if constexpr (std::is_same_v<Curve, Geom_BSplineCurve>) {
        gp_Pnt p = c->Pole(i);
        if (place) p.Transform(*place);
        id = Point(p.XYZ());
      } else {
        id = Point(c->Pole(i).XY());
      }
      if (i == 1) first = id;
    }
    TColStd_Array1OfInteger mults(1, c->NbKnots());
    TColStd_Array1OfReal knots(1, c->NbKnots());
    c->Multiplicities(mults);
    c->Knots(knots);
    const int id = Begin();
    const bool rational = c->IsRational();
    if (rational) Text("( BOUNDED_CURVE() B_SPLINE_CURVE(");
    else Text("B_SPLINE_CURVE_WITH_KNOTS('',");
    Int(c->Degree()), Text(","), Refs(first, n);
    Text(",.UNSPECIFIED.,"), Text(Logical(c->IsClosed())), Text(",.F.");
    if (rational) Text(") B_SPLINE_CURVE_WITH_KNOTS(");
    else Text(",");
    Ints(mults), Text(","), Reals(knots), Text(","), Text(KnotType(c->KnotDistribution()));
    if (rational) {
      TColStd_Array1OfReal weights(1, n);
      c->Weights(weights);
      Text(") CURVE() GEOMETRIC_REPRESENTATION_ITEM() RATIONAL_B_SPLINE_CURVE("), Reals(weights);
      Text(") REPRESENTATION_ITEM('') )");
    } else {
      Text(")");
    }
    End();
    return id;
  }

  // A periodic B-spline as the same curve or surface with its knots unperiodized, made once for every face
  // that shares it.
  template <class Spline>
  Handle(Spline) Unperiodic(const Handle(Spline)& c) {
    bool periodic = false;
    if constexpr (std::is_same_v<Spline, Geom_BSplineSurface>) periodic = c->IsUPeriodic() || c->IsVPeriodic();
    else periodic = c->IsPeriodic();
    if (!periodic) return c;
    auto it = unperiodic_.find(c.get());
    if (it != unperiodic_.end()) return Handle(Spline)::DownCast(it->second.second);
    Handle(Spline) copy = Handle(Spline)::DownCast(c->Copy());
    if constexpr (std::is_same_v<Spline, Geom_BSplineSurface>) copy->SetUNotPeriodic(), copy->SetVNotPeriodic();
    else copy->SetNotPeriodic();
    // The original is kept with its copy: a curve made for one edge and freed must not leave its address
    // to another that would then find this copy.
    unperiodic_.emplace(c.get(), std::make_pair(Handle(Standard_Transient)(c), Handle(Standard_Transient)(copy)));
    return copy;
  }

  // A 3D curve placed by `place`.
  int Curve3d(Handle(Geom_Curve) c, const gp_Trsf& place) {
    if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) {
      Handle(Geom_Curve) basis = t->BasisCurve();
      if (auto b = Handle(Geom_BSplineCurve)::DownCast(basis)) {
        Handle(Geom_BSplineCurve) piece = Handle(Geom_BSplineCurve)::DownCast(b->Copy());
        piece->Segment(t->FirstParameter(), t->LastParameter());
        basis = piece;
      }
      c = basis;
    }
    if (auto l = Handle(Geom_Line)::DownCast(c)) {
      const gp_Lin line = l->Lin().Transformed(place);
      const int p = Point(line.Location().XYZ()), v = Vector(line.Direction());
      const int id = Begin();
      Text("LINE('',"), Ref(p), Text(","), Ref(v), Text(")");
      End();
      return id;
    }
    if (auto k = Handle(Geom_Circle)::DownCast(c)) {
      const int a = Placement(k->Position().Transformed(place));
      const int id = Begin();
      Text("CIRCLE('',"), Ref(a), Text(","), Real(k->Radius()), Text(")");
      End();
      return id;
    }
    if (auto e = Handle(Geom_Ellipse)::DownCast(c)) {
      const int a = Placement(e->Position().Transformed(place));
      const int id = Begin();
      Text("ELLIPSE('',"), Ref(a), Text(","), Real(e->MajorRadius()), Text(","), Real(e->MinorRadius()), Text(")");
      End();
      return id;
    }
    if (auto b = Handle(Geom_BSplineCurve)::DownCast(c)) return BSplineCurve(Unperiodic(b), &place);
    throw Unsupported{std::string("a curve of the kind ") + c->DynamicType()->Name()};
  }

  // A curve on a face, as the translator turns it: trimmed curves and indirect conics into B-splines.
  int Curve2d(Handle(Geom2d_Curve) c) {
    if (c->IsKind(STANDARD_TYPE(Geom2d_TrimmedCurve)) || c->IsKind(STANDARD_TYPE(Geom2d_BezierCurve)))
      c = Geom2dConvert::CurveToBSplineCurve(c);
    if (auto l = Handle(Geom2d_Line)::DownCast(c)) {
      const int p = Point(l->Location().XY()), v = Vector(l->Direction());
      const int id = Begin();
      Text("LINE('',"), Ref(p), Text(","), Ref(v), Text(")");
      End();
      return id;
    }
    if (auto k = Handle(Geom2d_Circle)::DownCast(c)) {
      if (!k->Circ2d().IsDirect()) return BSplineCurve(Unperiodic(Geom2dConvert::CurveToBSplineCurve(k)), nullptr);
      const int a = Placement(k->Position());
      const int id = Begin();
      Text("CIRCLE('',"), Ref(a), Text(","), Real(k->Radius()), Text(")");
      End();
      return id;
    }
    if (auto e = Handle(Geom2d_Ellipse)::DownCast(c)) {
      if (!e->Elips2d().IsDirect()) return BSplineCurve(Unperiodic(Geom2dConvert::CurveToBSplineCurve(e)), nullptr);
      const int a = Placement(e->Position());
      const int id = Begin();
      Text("ELLIPSE('',"), Ref(a), Text(","), Real(e->MajorRadius()), Text(","), Real(e->MinorRadius()), Text(")");
      End();
      return id;
    }
    if (auto b = Handle(Geom2d_BSplineCurve)::DownCast(c)) return BSplineCurve(Unperiodic(b), nullptr);
    throw Unsupported{std::string("a curve on a face of the kind ") + c->DynamicType()->Name()};
  }

  int BSplineSurface(const Handle(Geom_BSplineSurface)& s, const gp_Trsf& place) {
    const int nu = s->NbUPoles(), nv = s->NbVPoles();
    const int first = next_;
    for (int i = 1; i <= nu; ++i)
      for (int j = 1; j <= nv; ++j) Point(s->Pole(i, j).Transformed(place).XYZ());
    TColStd_Array1OfInteger um(1, s->NbUKnots()), vm(1, s->NbVKnots());
    TColStd_Array1OfReal uk(1, s->NbUKnots()), vk(1, s->NbVKnots());
    s->UMultiplicities(um), s->VMultiplicities(vm), s->UKnots(uk), s->VKnots(vk);
    const GeomAbs_BSplKnotDistribution ud = s->UKnotDistribution(), vd = s->VKnotDistribution();
    const char* knotType = ud == vd ? KnotType(ud) : ".UNSPECIFIED.";
    const bool rational = s->IsURational() || s->IsVRational();
    const int id = Begin();
    if (rational) Text("( BOUNDED_SURFACE() B_SPLINE_SURFACE(");
    else Text("B_SPLINE_SURFACE_WITH_KNOTS('',");
    Int(s->UDegree()), Text(","), Int(s->VDegree()), Text(",(");
    for (int i = 0; i < nu; ++i) {
      if (i) Text(",");
      Refs(first + i * nv, nv);
    }
    Text("),.UNSPECIFIED.,"), Text(Logical(s->IsUClosed())), Text(","), Text(Logical(s->IsVClosed())), Text(",.F.");
    if (rational) Text(") B_SPLINE_SURFACE_WITH_KNOTS(");
    else Text(",");
    Ints(um), Text(","), Ints(vm), Text(","), Reals(uk), Text(","), Reals(vk), Text(","), Text(knotType);
    if (rational) {
      Text(") GEOMETRIC_REPRESENTATION_ITEM() RATIONAL_B_SPLINE_SURFACE((");
      for (int i = 1; i <= nu; ++i) {
        if (i > 1) Text(",");
        Text("(");
        for (int j = 1; j <= nv; ++j) {
          if (j > 1) Text(",");
          Real(s->Weight(i, j));
        }
        Text(")");
      }
      Text(")) REPRESENTATION_ITEM('') SURFACE() )");
    } else {
      Text(")");
    }
    End();
    return id;
  }

  int Surface(Handle(Geom_Surface) s, const gp_Trsf& place) {
    if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = t->BasisSurface();
    if (auto p = Handle(Geom_Plane)::DownCast(s)) {
      const int a = Frame(p->Position().Transformed(place), false);
      const int id = Begin();
      Text("PLANE('',"), Ref(a), Text(")");
      End();
      return id;
    }
    if (auto c = Handle(Geom_CylindricalSurface)::DownCast(s)) {
      const int a = Frame(c->Position().Transformed(place), true);
      const int id = Begin();
      Text("CYLINDRICAL_SURFACE('',"), Ref(a), Text(","), Real(c->Radius()), Text(")");
      End();
      return id;
    }
    if (auto c = Handle(Geom_ConicalSurface)::DownCast(s)) {
      if (!(c->SemiAngle() > 0)) throw Unsupported{"a cone opening against its axis"};
      const int a = Placement(c->Position().Transformed(place));
      const int id = Begin();
      Text("CONICAL_SURFACE('',"), Ref(a), Text(","), Real(c->RefRadius()), Text(","), Real(c->SemiAngle()), Text(")");
      End();
      return id;
    }
    if (auto c = Handle(Geom_SphericalSurface)::DownCast(s)) {
      const int a = Frame(c->Position().Transformed(place), true);
      const int id = Begin();
      Text("SPHERICAL_SURFACE('',"), Ref(a), Text(","), Real(c->Radius()), Text(")");
      End();
      return id;
    }
    if (auto c = Handle(Geom_ToroidalSurface)::DownCast(s)) {
      // The translator writes a torus thicker than its ring as a revolution.
      if (c->MajorRadius() < c->MinorRadius()) throw Unsupported{"a torus without a hole"};
      const int a = Frame(c->Position().Transformed(place), true);
      const int id = Begin();
      Text("TOROIDAL_SURFACE('',"), Ref(a), Text(","), Real(c->MajorRadius()), Text(","), Real(c->MinorRadius()),
          Text(")");
      End();
      return id;
    }
    if (auto b = Handle(Geom_BSplineSurface)::DownCast(s)) return BSplineSurface(Unperiodic(b), place);
    if (auto e = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)) {
      const int curve = Curve3d(e->BasisCurve(), place);
      const int v = Vector(e->Direction().Transformed(place));
      const int id = Begin();
      Text("SURFACE_OF_LINEAR_EXTRUSION('',"), Ref(curve), Text(","), Ref(v), Text(")");
      End();
      return id;
    }
    if (auto r = Handle(Geom_SurfaceOfRevolution)::DownCast(s)) {
      const int curve = Curve3d(r->BasisCurve(), place);
      const gp_Ax1 axis = r->Axis().Transformed(place);
      const int p = Point(axis.Location().XYZ()), d = Direction(axis.Direction());
      const int a = Begin();
      Text("AXIS1_PLACEMENT('',"), Ref(p), Text(","), Ref(d), Text(")");
      End();
      const int id = Begin();
      Text("SURFACE_OF_REVOLUTION('',"), Ref(curve), Text(","), Ref(a), Text(")");
      End();
      return id;
    }
    throw Unsupported{std::string("a surface of the kind ") + s->DynamicType()->Name()};
  }

  // The parametric context every curve on a face shares.
  int Context2d() {
    if (context2d_ == 0) {
      context2d_ = Begin();
      Text("( GEOMETRIC_REPRESENTATION_CONTEXT(2) PARAMETRIC_REPRESENTATION_CONTEXT() "
           "REPRESENTATION_CONTEXT('2D SPACE','') )");
      End();
    }
    return context2d_;
  }

  static gp_Trsf Rigid(const TopLoc_Location& at) {
    const gp_Trsf t = at.Transformation();
    if (t.IsNegative() || std::abs(t.ScaleFactor() - 1) > 1e-12) throw Unsupported{"a mirrored or scaled location"};
    return t;
  }

  int Vertex(const TopoDS_Vertex& v) {
    if (const int* known = vertices_.Seek(v)) return *known;
    const int p = Point(BRep_Tool::Pnt(v).XYZ());
    const int id = Begin();
    Text("VERTEX_POINT('',"), Ref(p), Text(")");
    End();
    vertices_.Bind(v, id);
    return id;
  }

  struct EdgeRecord {
    TopoDS_Edge edge;
    int id = 0;
    bool seam = false;
    int pcurves[2] = {0, 0};
  };

  int Edge(const TopoDS_Edge& e, const TopoDS_Face& face) {
    if (const int* known = edges_.Seek(e)) return records_[static_cast<std::size_t>(*known)].id;
    EdgeRecord r;
    r.edge = e;
    r.id = Reserve();
    if (BRep_Tool::IsClosed(e, face)) {
      int count = 0;
      for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next())
        if (x.Current().IsSame(e)) ++count;
      r.seam = count >= 2;
    }
    edges_.Bind(e, static_cast<int>(records_.size()));
    records_.push_back(r);
    return r.id;
  }

  // The edges of `wire` on `face` head to tail, as stored or else walked from edge to edge; a wire that does
  // not close so is not written.
  static std::vector<TopoDS_Edge> Loop(const TopoDS_Wire& wire, const TopoDS_Face& face) {
    std::vector<TopoDS_Edge> edges;
    for (TopoDS_Iterator x(wire); x.More(); x.Next()) {
      if (x.Value().ShapeType() != TopAbs_EDGE) throw Unsupported{"a wire of something else than edges"};
      const TopoDS_Edge& edge = TopoDS::Edge(x.Value());
      if (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED)
        throw Unsupported{"an internal edge"};
      if (BRep_Tool::Degenerated(edge)) throw Unsupported{"a degenerated edge"};
      edges.push_back(edge);
    }
    auto chained = [](const std::vector<TopoDS_Edge>& list) {
      if (list.empty()) return false;
      TopoDS_Vertex start, last;
      for (const TopoDS_Edge& edge : list) {
        TopoDS_Vertex a, b;
        TopExp::Vertices(edge, a, b, Standard_True);
        if (a.IsNull() || b.IsNull() || (!last.IsNull() && !last.IsSame(a))) return false;
        if (start.IsNull()) start = a;
        last = b;
      }
      return start.IsSame(last);
    };
    if (chained(edges)) return edges;
    std::vector<TopoDS_Edge> walked;
    for (BRepTools_WireExplorer x(wire, face); x.More(); x.Next()) walked.push_back(x.Current());
    if (walked.size() != edges.size() || !chained(walked)) throw Unsupported{"a wire that does not close"};
    return walked;
  }

  int Face(const TopoDS_Face& face) {
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    TopLoc_Location at;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(forward, at);
    if (surface.IsNull()) throw Unsupported{"a face without a surface"};
    turned_ = mirrorV_ = false;
    const int surfaceId = Surface(surface, Rigid(at));
    const bool reversed = (face.Orientation() == TopAbs_REVERSED) != turned_;
    gp_Trsf2d mirror;
    if (mirrorV_) mirror.SetMirror(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)));
    std::vector<int> bounds;
    for (TopoDS_Iterator w(forward); w.More(); w.Next()) {
      if (w.Value().ShapeType() != TopAbs_WIRE) throw Unsupported{"a face bounded by something else than wires"};
      const TopoDS_Wire& wire = TopoDS::Wire(w.Value());
      if (wire.Orientation() != TopAbs_FORWARD && wire.Orientation() != TopAbs_REVERSED)
        throw Unsupported{"an internal wire"};
      std::vector<int> oriented;
      const std::vector<TopoDS_Edge> loop = Loop(TopoDS::Wire(wire.Oriented(TopAbs_FORWARD)), forward);
      for (const TopoDS_Edge& edge : loop) {
        const int e = Edge(edge, forward);
        const int id = Begin();
        Text("ORIENTED_EDGE('',*,*,"), Ref(e), Text(","), Text(Logical(edge.Orientation() == TopAbs_FORWARD)),
            Text(")");
        End();
        oriented.push_back(id);
      }
      const int loopId = Begin();
      Text("EDGE_LOOP('',(");
      for (std::size_t i = 0; i < oriented.size(); ++i) {
        if (i) Text(",");
        Ref(oriented[i]);
      }
      Text("))");
      End();
      const bool sense = reversed ? wire.Orientation() == TopAbs_REVERSED : wire.Orientation() == TopAbs_FORWARD;
      const int bound = Begin();
      Text("FACE_BOUND('',"), Ref(loopId), Text(","), Text(Logical(sense)), Text(")");
      End();
      bounds.push_back(bound);
    }
    if (bounds.empty()) throw Unsupported{"a face without bounds"};
    // Each edge's curve on this face, in the order the face has its edges (a seam's two in turn).
    for (TopExp_Explorer x(forward, TopAbs_EDGE); x.More(); x.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(x.Current());
      const int* index = edges_.Seek(edge);
      if (!index) throw Unsupported{"an edge outside the face's wires"};
      EdgeRecord& r = records_[static_cast<std::size_t>(*index)];
      double f = 0, l = 0;
      Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(edge, forward, f, l);
      if (c.IsNull()) throw Unsupported{"an edge without its curve on a face"};
      const int curve = Curve2d(mirrorV_ ? Handle(Geom2d_Curve)::DownCast(c->Transformed(mirror)) : c);
      const int context = Context2d();
      const int representation = Begin();
      Text("DEFINITIONAL_REPRESENTATION('',("), Ref(curve), Text("),"), Ref(context), Text(")");
      End();
      const int pcurve = Begin();
      Text("PCURVE('',"), Ref(surfaceId), Text(","), Ref(representation), Text(")");
      End();
      if (r.pcurves[0] == 0) {
        r.pcurves[0] = pcurve;
        if (r.seam) r.pcurves[1] = pcurve;
      } else if (r.pcurves[1] == 0 || r.seam) {
        r.pcurves[1] = pcurve;
      } else {
        throw Unsupported{"an edge on more than two faces"};
      }
    }
    const int id = Begin();
    Text("ADVANCED_FACE('',(");
    for (std::size_t i = 0; i < bounds.size(); ++i) {
      if (i) Text(",");
      Ref(bounds[i]);
    }
    Text("),"), Ref(surfaceId), Text(","), Text(Logical(!reversed)), Text(")");
    End();
    return id;
  }

  // The edges met on the faces, with their curves on both faces now known.
  void Edges() {
    for (const EdgeRecord& r : records_) {
      if (r.pcurves[0] == 0 || r.pcurves[1] == 0) throw Unsupported{"an edge on one face only"};
      TopoDS_Vertex first, last;
      TopExp::Vertices(r.edge, first, last);
      const int a = Vertex(first), b = Vertex(last);
      TopLoc_Location at;
      double f = 0, l = 0;
      const Handle(Geom_Curve)& curve = BRep_Tool::Curve(r.edge, at, f, l);
      if (curve.IsNull()) throw Unsupported{"an edge without a 3D curve"};
      const int c = Curve3d(curve, Rigid(at));
      const int onFaces = Begin();
      Text(r.seam ? "SEAM_CURVE('',": "SURFACE_CURVE('',"), Ref(c), Text(",("), Ref(r.pcurves[0]), Text(","),
          Ref(r.pcurves[1]), Text("),.PCURVE_S1.)");
      End();
      Begin(r.id);
      Text("EDGE_CURVE('',"), Ref(a), Text(","), Ref(b), Text(","), Ref(onFaces), Text(",.T.)");
      End();
    }
  }

  int Solid(const TopoDS_Shape& solid) {
    std::vector<int> shells;
    for (TopoDS_Iterator s(solid); s.More(); s.Next()) {
      if (s.Value().ShapeType() != TopAbs_SHELL) throw Unsupported{"a solid of something else than shells"};
      if (!shells.empty()) throw Unsupported{"a solid with voids"};
      if (!BRep_Tool::IsClosed(s.Value())) throw Unsupported{"an open shell"};
      std::vector<int> faces;
      for (TopExp_Explorer f(s.Value(), TopAbs_FACE); f.More(); f.Next()) {
        const TopAbs_Orientation o = f.Current().Orientation();
        if (o != TopAbs_FORWARD && o != TopAbs_REVERSED) throw Unsupported{"an internal face"};
        faces.push_back(Face(TopoDS::Face(f.Current())));
      }
      if (faces.empty()) throw Unsupported{"an empty shell"};
      const int id = Begin();
      Text("CLOSED_SHELL('',(");
      for (std::size_t i = 0; i < faces.size(); ++i) {
        if (i) Text(",");
        Ref(faces[i]);
      }
      Text("))");
      End();
      shells.push_back(id);
    }
    if (shells.empty()) throw Unsupported{"a solid without a shell"};
    Edges();
    records_.clear();
    edges_.Clear();
    vertices_.Clear();
    const int id = Begin();
    Text("MANIFOLD_SOLID_BREP(''," ), Ref(shells.front()), Text(")");
    End();
    return id;
  }

 private:
  std::string& out_;
  int next_ = 1;
  int context2d_ = 0;
  bool turned_ = false, mirrorV_ = false;  // the last surface's frame turned round, and v with it
  TopTools_DataMapOfShapeInteger vertices_, edges_;
  std::vector<EdgeRecord> records_;
  std::unordered_map<const Standard_Transient*, std::pair<Handle(Standard_Transient), Handle(Standard_Transient)>>
      unperiodic_;
};

std::string NowStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  return buf;
}

}  // namespace

bool StepText(const TopoDS_Shape& shape, const StepProduct& product, std::string& text, std::string& why) {
  text.clear();
  why.clear();
  if (shape.IsNull()) {
    why = "no shape";
    return false;
  }
  const std::string name = Literal(product.name);
  std::string& data = text;
  int faces = 0;
  for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) ++faces;
  data.reserve(4096 + 16384 * static_cast<std::size_t>(faces));
  data = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((" + name + "),'2;1');\nFILE_NAME(" + name + ",'" +
         (product.timeStamp.empty() ? NowStamp() : product.timeStamp) +
         "',(''),(''),'tvhost STEP writer','tvhost','');\n"
         "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n";
  try {
    Writer w(data);
    // The product, its definition and its shape, as the translator lays them out.
    w.Begin();
    const int application = w.Reserve();
    w.Text("APPLICATION_PROTOCOL_DEFINITION('international standard','automotive_design',2000,"), w.Ref(application),
        w.Text(")"), w.End();
    w.Begin(application);
    w.Text("APPLICATION_CONTEXT('core data for automotive mechanical design processes')"), w.End();
    const int definitionShape = w.Reserve(), definition = w.Reserve(), formation = w.Reserve(),
              productId = w.Reserve(), productContext = w.Reserve(), definitionContext = w.Reserve(),
              representation = w.Reserve(), context = w.Reserve();
    w.Begin();
    w.Text("SHAPE_DEFINITION_REPRESENTATION("), w.Ref(definitionShape), w.Text(","), w.Ref(representation),
        w.Text(")"), w.End();
    w.Begin(definitionShape);
    w.Text("PRODUCT_DEFINITION_SHAPE('','',"), w.Ref(definition), w.Text(")"), w.End();
    w.Begin(definition);
    w.Text("PRODUCT_DEFINITION('design',''," ), w.Ref(formation), w.Text(","), w.Ref(definitionContext), w.Text(")"),
        w.End();
    w.Begin(formation);
    w.Text("PRODUCT_DEFINITION_FORMATION('','',"), w.Ref(productId), w.Text(")"), w.End();
    w.Begin(productId);
    w.Text("PRODUCT(" + name + "," + name + ",'',("), w.Ref(productContext), w.Text("))"), w.End();
    w.Begin(productContext);
    w.Text("PRODUCT_CONTEXT('',"), w.Ref(application), w.Text(",'mechanical')"), w.End();
    w.Begin(definitionContext);
    w.Text("PRODUCT_DEFINITION_CONTEXT('part definition',"), w.Ref(application), w.Text(",'design')"), w.End();
    w.Begin();
    w.Text("PRODUCT_RELATED_PRODUCT_CATEGORY('part',$,("), w.Ref(productId), w.Text("))"), w.End();
    const int origin = w.Placement(gp_Ax2(gp::Origin(), gp::DZ(), gp::DX()));
    const std::vector<int> solids = w.Solids(shape);
    w.Begin(representation);
    w.Text("ADVANCED_BREP_SHAPE_REPRESENTATION('',("), w.Ref(origin);
    for (int s : solids) w.Text(","), w.Ref(s);
    w.Text("),"), w.Ref(context), w.Text(")"), w.End();
    // Millimetres, radians, steradians and the translator's uncertainty.
    const int length = w.Begin();
    w.Text("( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.) )"), w.End();
    const int angle = w.Begin();
    w.Text("( NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.) )"), w.End();
    const int solidAngle = w.Begin();
    w.Text("( NAMED_UNIT(*) SI_UNIT($,.STERADIAN.) SOLID_ANGLE_UNIT() )"), w.End();
    const int uncertainty = w.Begin();
    w.Text("UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),"), w.Ref(length),
        w.Text(",'distance_accuracy_value','confusion accuracy')"), w.End();
    w.Begin(context);
    w.Text("( GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT(("), w.Ref(uncertainty),
        w.Text(")) GLOBAL_UNIT_ASSIGNED_CONTEXT(("), w.Ref(length), w.Text(","), w.Ref(angle), w.Text(","),
        w.Ref(solidAngle), w.Text(")) REPRESENTATION_CONTEXT('Context #1','3D Context with UNIT and UNCERTAINTY') )"),
        w.End();
    // The appearance colour on every solid, its surfaces and its edges.
    const int rgb = w.Begin();
    w.Text("COLOUR_RGB('',"), w.Real((product.colour & 0xFF) / 255.0), w.Text(","),
        w.Real((product.colour >> 8 & 0xFF) / 255.0), w.Text(","), w.Real((product.colour >> 16 & 0xFF) / 255.0),
        w.Text(")"), w.End();
    const int fillColour = w.Begin();
    w.Text("FILL_AREA_STYLE_COLOUR('',"), w.Ref(rgb), w.Text(")"), w.End();
    const int fill = w.Begin();
    w.Text("FILL_AREA_STYLE('',("), w.Ref(fillColour), w.Text("))"), w.End();
    const int fillArea = w.Begin();
    w.Text("SURFACE_STYLE_FILL_AREA("), w.Ref(fill), w.Text(")"), w.End();
    const int side = w.Begin();
    w.Text("SURFACE_SIDE_STYLE('',("), w.Ref(fillArea), w.Text("))"), w.End();
    const int usage = w.Begin();
    w.Text("SURFACE_STYLE_USAGE(.BOTH.,"), w.Ref(side), w.Text(")"), w.End();
    const int font = w.Begin();
    w.Text("DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous')"), w.End();
    const int curveStyle = w.Begin();
    w.Text("CURVE_STYLE('',"), w.Ref(font), w.Text(",POSITIVE_LENGTH_MEASURE(0.1),"), w.Ref(rgb), w.Text(")"),
        w.End();
    const int assignment = w.Begin();
    w.Text("PRESENTATION_STYLE_ASSIGNMENT(("), w.Ref(usage), w.Text(","), w.Ref(curveStyle), w.Text("))"), w.End();
    std::vector<int> styled;
    for (int s : solids) {
      styled.push_back(w.Begin());
      w.Text("STYLED_ITEM('color',("), w.Ref(assignment), w.Text("),"), w.Ref(s), w.Text(")"), w.End();
    }
    w.Begin();
    w.Text("MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(");
    for (std::size_t i = 0; i < styled.size(); ++i) {
      if (i) w.Text(",");
      w.Ref(styled[i]);
    }
    w.Text("),"), w.Ref(context), w.Text(")"), w.End();
  } catch (const Unsupported& u) {
    why = u.what;
  } catch (const Standard_Failure& f) {
    why = std::string("geometry the writer could not read: ") + f.GetMessageString();
  }
  if (!why.empty()) {
    std::string().swap(text);
    return false;
  }
  text += "ENDSEC;\nEND-ISO-10303-21;\n";
  return true;
}

}  // namespace tvhost::part
