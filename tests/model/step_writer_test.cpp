// The host's own STEP writer on solids other than the spring's: every kind of face and curve it writes
// read back by OpenCASCADE's XDE reader as the same valid solid (volume, faces, the boolean check, colour,
// name), the same text for the same shape, and the shapes it leaves to the translator refused with a reason.
#include "step_measure.h"
#include "step_writer.h"
#include "text_functions.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_OffsetCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Elips.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using tvhost::part::StepProduct;
using tvhost::part::StepText;

namespace {

double Volume(const TopoDS_Shape& s) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(s, props, 1e-9, Standard_True);
  return props.Mass();
}

int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape all;
  TopExp::MapShapes(shape, kind, all);
  return all.Extent();
}

// A solid swept from a flat wire along z.
TopoDS_Shape Prism(const TopoDS_Wire& wire, double height) {
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire, Standard_True).Face(), gp_Vec(0, 0, height)).Shape();
}

TopoDS_Shape Box() { return BRepPrimAPI_MakeBox(gp_Pnt(-1, -2, -3), 10, 20, 30).Shape(); }

struct Shape {
  const char* name;
  std::function<TopoDS_Shape()> make;
  const char* entity;  // one the file must have
};

class StepWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("step_writer_" + spr::IntText(::getpid(), 0));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Write(const std::string& text) {
    const std::string path = (folder / "part.step").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path folder;
};

TEST_F(StepWriter, EveryKindItWritesReadsBackAsTheSameSolid) {
  const std::vector<Shape> shapes = {
      {"box: planes, lines", Box, "PLANE("},
      {"cylinder moved off the origin", [] {
         return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(3, 4, 5), gp_Dir(1, 1, 0)), 2.5, 12).Shape();
       }, "SEAM_CURVE("},
      {"cone", [] { return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 1), gp_Dir(0, 1, 1)), 1.5, 4, 7).Shape(); },
       "CONICAL_SURFACE("},
      {"torus", [] { return BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1)), 10, 2).Shape(); },
       "TOROIDAL_SURFACE("},
      {"elliptic prism: extrusion surfaces, ellipses", [] {
         const gp_Elips e(gp_Ax2(gp::Origin(), gp::DZ()), 5, 2);
         return Prism(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(e).Edge()).Wire(), 8);
       }, "SURFACE_OF_LINEAR_EXTRUSION("},
      {"revolved B-spline: revolution surfaces, B-spline curves", [] {
         TColgp_Array1OfPnt points(1, 5);
         for (int i = 1; i <= 5; ++i) points(i) = gp_Pnt(3 + std::sin(i), 0, 2.0 * i);
         Handle(Geom_BSplineCurve) profile = GeomAPI_PointsToBSpline(points).Curve();
         const gp_Pnt a = profile->StartPoint(), b = profile->EndPoint();
         BRepBuilderAPI_MakeWire wire;
         wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, a.Z()), a).Edge());
         wire.Add(BRepBuilderAPI_MakeEdge(profile).Edge());
         wire.Add(BRepBuilderAPI_MakeEdge(b, gp_Pnt(0, 0, b.Z())).Edge());
         wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, b.Z()), gp_Pnt(0, 0, a.Z())).Edge());
         const TopoDS_Face face = BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
         return BRepPrimAPI_MakeRevol(face, gp_Ax1(gp::Origin(), gp::DZ()), 1.5).Shape();
       }, "SURFACE_OF_REVOLUTION("},
      {"fused box and cylinder: B-spline-free booleans, an inner loop", [] {
         return BRepAlgoAPI_Fuse(Box(), BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4, 8, 20), gp::DZ()), 3, 20).Shape())
             .Shape();
       }, "CYLINDRICAL_SURFACE("},
      {"box placed by a location", [] {
         gp_Trsf t;
         t.SetRotation(gp_Ax1(gp_Pnt(1, 1, 1), gp_Dir(1, 2, 3)), 0.7);
         return Box().Moved(TopLoc_Location(t));
       }, "PLANE("},
      {"mirrored: left-handed frames", [] {
         gp_Trsf mirror;
         mirror.SetMirror(gp_Ax2(gp_Pnt(1, 0, 0), gp_Dir(1, 0.2, 0)));
         TopoDS_Compound c;
         BRep_Builder b;
         b.MakeCompound(c);
         b.Add(c, BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 1, 1)), 10, 2, 2).Shape());
         b.Add(c, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(30, 0, 0), gp::DZ()), 2, 5, 4).Shape());
         return BRepBuilderAPI_Transform(c, mirror, Standard_True).Shape();
       }, "TOROIDAL_SURFACE("},
      {"two solids", [] {
         TopoDS_Compound c;
         BRep_Builder b;
         b.MakeCompound(c);
         b.Add(c, Box());
         b.Add(c, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(30, 0, 0), gp::DZ()), 2, 5).Shape());
         return c;
       }, "MANIFOLD_SOLID_BREP("},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    const TopoDS_Shape shape = s.make();
    std::string text, why;
    ASSERT_TRUE(StepText(shape, {"Деталь 'A' \\ 1", 0x336699, "2027-01-02T10:00:00"}, text, why)) << why;
    std::string again;
    ASSERT_TRUE(StepText(shape, {"Деталь 'A' \\ 1", 0x336699, "2027-01-02T10:00:00"}, again, why));
    EXPECT_EQ(text, again);
    EXPECT_NE(text.find(s.entity), std::string::npos) << s.entity;
    const steptest::StepPart read = steptest::ReadStep(Write(text), 1, true);
    EXPECT_EQ(read.solids, Count(shape, TopAbs_SOLID));
    EXPECT_TRUE(read.valid);
    EXPECT_TRUE(read.bopClean);
    EXPECT_EQ(Count(read.shape, TopAbs_FACE), Count(shape, TopAbs_FACE));
    EXPECT_EQ(Count(read.shape, TopAbs_EDGE), Count(shape, TopAbs_EDGE));
    EXPECT_NEAR(Volume(read.shape) / Volume(shape), 1.0, 1e-9);
    EXPECT_EQ(read.name, "Деталь 'A' \\ 1");
    ASSERT_TRUE(read.coloured);
    double r = 0, g = 0, b = 0;
    read.colour.Values(r, g, b, Quantity_TOC_sRGB);
    EXPECT_NEAR(r * 255, 0x99, 0.5);
    EXPECT_NEAR(g * 255, 0x66, 0.5);
    EXPECT_NEAR(b * 255, 0x33, 0.5);
  }
}

// What the writer leaves to the translator: each refused with the piece named, and no text.
TEST_F(StepWriter, OtherGeometryIsLeftToTheTranslator) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    const char* why;
  } shapes[] = {
      {"an offset curve extruded", [] {
         Handle(Geom_OffsetCurve) rim =
             new Geom_OffsetCurve(new Geom_Circle(gp_Ax2(gp::Origin(), gp::DZ()), 4), 1, gp::DZ());
         return Prism(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(rim).Edge()).Wire(), 3);
       }, "Geom_OffsetCurve"},
      {"a sphere (degenerated edges at its poles)", [] { return BRepPrimAPI_MakeSphere(5).Shape(); }, "degenerated"},
      {"a cone narrowing along its axis", [] {
         return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 1), gp_Dir(0, 1, 1)), 4, 1.5, 7).Shape();
       }, "cone"},
      {"a face alone", [] { return TopExp_Explorer(Box(), TopAbs_FACE).Current(); }, "not a solid"},
  };
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.name);
    std::string text = "old", why;
    EXPECT_FALSE(StepText(s.make(), {"part", 0, {}}, text, why));
    EXPECT_TRUE(text.empty());
    EXPECT_NE(why.find(s.why), std::string::npos) << why;
  }
}

}  // namespace
