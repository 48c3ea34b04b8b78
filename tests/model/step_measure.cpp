// A spring model's STEP file measured without the builder's help.
#include "step_measure.h"

#include <BOPAlgo_ArgumentAnalyzer.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <TopoDS.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Torus.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace steptest {

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<double> Hits(const TopoDS_Shape& shape, const gp_Lin& line) {
  IntCurvesFace_ShapeIntersector hits;
  hits.Load(shape, 1e-7);
  hits.Perform(line, -1e6, 1e6);
  std::vector<double> at;
  for (int i = 1; i <= hits.NbPnt(); ++i) at.push_back(hits.WParameter(i));
  std::sort(at.begin(), at.end());
  // A line through an edge meets both faces there (or a seam's two sides): one crossing.
  at.erase(std::unique(at.begin(), at.end(), [](double a, double b) { return b - a < 1e-6; }), at.end());
  return at;
}

}  // namespace

std::vector<double> Across(const TopoDS_Shape& shape, double y, double angle) {
  return Hits(shape, gp_Lin(gp_Pnt(0, y, 0), gp_Dir(std::sin(angle), 0, std::cos(angle))));
}

std::vector<double> Crossings(const TopoDS_Shape& shape, double meanRadius, double angle, std::vector<double>* widths) {
  const std::vector<double> at =
      Hits(shape, gp_Lin(gp_Pnt(meanRadius * std::sin(angle), 0, meanRadius * std::cos(angle)), gp::DY()));
  std::vector<double> middles;
  for (std::size_t i = 0; i + 1 < at.size(); i += 2) {
    middles.push_back((at[i] + at[i + 1]) / 2);
    if (widths) widths->push_back(at[i + 1] - at[i]);
  }
  return middles;
}

std::vector<StraightPiece> StraightPieces(const TopoDS_Shape& shape, double r) {
  std::vector<StraightPiece> out;
  for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
    const TopoDS_Face& face = TopoDS::Face(x.Current());
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Cylinder) continue;
    const gp_Cylinder c = surface.Cylinder();
    if (std::abs(c.Radius() - r) > 1e-6) continue;
    double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    BRepTools::UVBounds(face, u1, u2, v1, v2);
    const gp_Pnt a = c.Location().Translated(gp_Vec(c.Axis().Direction()) * v1);
    const gp_Pnt b = c.Location().Translated(gp_Vec(c.Axis().Direction()) * v2);
    out.push_back({{a.X(), a.Y(), a.Z()}, {b.X(), b.Y(), b.Z()}});
  }
  return out;
}

std::vector<Bend> Bends(const TopoDS_Shape& shape, double r) {
  std::vector<Bend> out;
  for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
    BRepAdaptor_Surface surface(TopoDS::Face(x.Current()));
    if (surface.GetType() != GeomAbs_Torus) continue;
    const gp_Torus t = surface.Torus();
    if (std::abs(t.MinorRadius() - r) > 1e-6) continue;
    const gp_Pnt c = t.Location();
    const gp_Dir n = t.Axis().Direction();
    out.push_back({{c.X(), c.Y(), c.Z()}, {n.X(), n.Y(), n.Z()}, t.MajorRadius()});
  }
  return out;
}

StepPart ReadStep(const std::string& path, double meanRadius, bool bopCheck) {
  StepPart out;
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  STEPCAFControl_Reader reader;
  reader.SetColorMode(true);
  reader.SetNameMode(true);
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone || !reader.Transfer(doc)) return out;
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  TDF_LabelSequence free;
  shapes->GetFreeShapes(free);
  if (free.Length() != 1) return out;
  const TDF_Label label = free.Value(1);
  Handle(TDataStd_Name) name;
  if (label.FindAttribute(TDataStd_Name::GetID(), name)) out.name = TCollection_AsciiString(name->Get()).ToCString();
  const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
  out.shape = shape;
  for (TopExp_Explorer x(shape, TopAbs_SOLID); x.More(); x.Next()) {
    ++out.solids;
    if (!out.coloured)
      out.coloured = colours->GetColor(x.Current(), XCAFDoc_ColorSurf, out.colour) ||
                     colours->GetColor(x.Current(), XCAFDoc_ColorGen, out.colour);
  }
  if (!out.coloured)
    out.coloured = colours->GetColor(label, XCAFDoc_ColorSurf, out.colour) ||
                   colours->GetColor(label, XCAFDoc_ColorGen, out.colour);
  out.valid = BRepCheck_Analyzer(shape).IsValid();
  if (bopCheck) {
    // Every test the analyzer has, as a CAD program's full check runs them.
    BOPAlgo_ArgumentAnalyzer check;
    check.SetShape1(shape);
    check.ArgumentTypeMode() = check.SelfInterMode() = check.SmallEdgeMode() = check.RebuildFaceMode() = true;
    check.ContinuityMode() = check.TangentMode() = check.MergeVertexMode() = check.MergeEdgeMode() = true;
    check.CurveOnSurfaceMode() = true;
    check.Perform();
    out.bopClean = !check.HasFaulty();
  }
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-7, Standard_True);
  out.volume = props.Mass();
  // Lines every sixteenth of a turn; a line near a hook meets the hook too. The first pair a quarter turn
  // apart whose crossings both come at one even pitch measures the coil.
  std::vector<std::vector<double>> lines(16);
  std::vector<bool> made(16, false);
  auto line = [&](int k) -> const std::vector<double>& {
    if (!made[k]) lines[k] = Crossings(shape, meanRadius, 2 * kPi * k / 16), made[k] = true;
    return lines[k];
  };
  auto even = [](const std::vector<double>& y, double& pitch) {
    if (y.size() < 2) return false;
    pitch = (y.back() - y.front()) / static_cast<double>(y.size() - 1);
    for (std::size_t i = 1; i < y.size(); ++i)
      if (std::abs(y[i] - y[i - 1] - pitch) > 0.01 * pitch) return false;
    return true;
  };
  for (int k = 0; k < 16; ++k) {
    double pa = 0, pb = 0;
    if (!even(line(k), pa)) continue;
    const std::vector<double>&a = line(k), &b = line((k + 4) % 16);
    if (!even(b, pb) || std::abs(pa - pb) > 1e-3 * pa) continue;
    out.pitch = pa;
    // The nearest crossing of the second line above the first line's first one.
    double above = 1e9;
    for (double y : b) {
      double up = std::fmod(y - a.front(), out.pitch);
      if (up < 0) up += out.pitch;
      above = std::min(above, up);
    }
    out.phase = above / out.pitch;
    std::vector<double> widths;
    Crossings(shape, meanRadius, 2 * kPi * k / 16, &widths);
    out.width = *std::max_element(widths.begin(), widths.end());
    break;
  }
  return out;
}

}  // namespace steptest
