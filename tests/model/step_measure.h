// A spring model's STEP file measured without the builder's help: OpenCASCADE's XDE reader, the shape
// checks, and lines through the solid that find where they cross the wire.
#pragma once

#include <Quantity_Color.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace steptest {

// What the file says about the part.
struct StepPart {
  int solids = 0;
  bool valid = false;
  bool bopClean = false;  // every test of BOPAlgo_ArgumentAnalyzer passed (curves on surfaces, self-interference...)
  double volume = 0;
  double pitch = 0;
  double phase = 0;       // how far the coil rises, in turns, from one line to the next a quarter turn on
  double width = 0;       // the wire's thickest crossing of the line the pitch was read on, along the axis
  bool coloured = false;
  Quantity_Color colour;
  std::string name;       // UTF-8
  TopoDS_Shape shape;
};

// The middles of the wire crossings of a line parallel to the axis (y) at `radius`, at `angle` (radians)
// about +y from +z, sorted along y; `widths` (when given) gets how long each crossing is.
std::vector<double> Crossings(const TopoDS_Shape& shape, double radius, double angle,
                              std::vector<double>* widths = nullptr);
// Where a line across the axis at height y, along (sin a, 0, cos a), enters and leaves the solid, sorted.
std::vector<double> Across(const TopoDS_Shape& shape, double y, double angle);
// A straight piece of the wire (a cylindrical face of the wire's radius): the ends of its centre line.
struct StraightPiece {
  double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  double Length() const { return std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]); }
};
// Every straight piece of wire of radius `r`: the hooks' legs and ends (the coil is swept, not cylindrical).
std::vector<StraightPiece> StraightPieces(const TopoDS_Shape& shape, double r);

// A bend of the wire (a toroidal face of minor radius `r`): the centre and axis of its centre line's circle.
struct Bend {
  double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 0};
  double radius = 0;
};
std::vector<Bend> Bends(const TopoDS_Shape& shape, double r);

// Reads the file; the pitch and phase come from two lines at the coil's mean radius `meanRadius` a quarter turn
// apart, away from the hooks (0 when no such pair is found). `bopCheck` runs the (slow) full
// boolean-operation check.
StepPart ReadStep(const std::string& path, double meanRadius, bool bopCheck);

}  // namespace steptest
