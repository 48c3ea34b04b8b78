// The geometry of a part's features on OpenCASCADE: planes, axes, sketch curves, helices and sweeps, and
// the solid they make. Internal to tvAPI5 (OpenCASCADE types stay behind part_control.h).
#pragma once

#include "part_model.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax3.hxx>

#include <map>
#include <string>
#include <vector>

namespace tvhost::part {

// What one entity evaluates to.
struct Result {
  gp_Ax3 plane;                    // planes
  gp_Ax1 axis;                     // axes
  std::vector<TopoDS_Edge> edges;  // sketches and helices: the curves as one chain in order, when they chain
  bool chained = false;            // edges form one open chain from `first` to `last`
  bool closed = false;             // a sketch whose curves close into one loop (a section)
  TopoDS_Wire loop;                // that loop
  double pitch = 0, helixRadius = 0, helixTurns = 0;  // helices
  gp_Ax1 helixAxis;                // helices: the axis, pointing the way the helix rises from its start
  double helixSense = 0;           // helices: +1 when the angle grows counter-clockwise about helixAxis
  TopoDS_Shape solid;              // sweeps
  std::string warning;             // UTF-8, e.g. a coil that runs into itself
};

// Evaluates the entities of one part with a cache: each result is kept until its entity, or one created
// before it, changes.
class Geometry {
 public:
  // The result of entity `id`, evaluating what it needs first; null with a UTF-8 reason when it cannot be
  // built (a missing link, a degenerate value, an OpenCASCADE failure).
  const Result* Evaluate(const PartData& data, std::int32_t id, std::string& error);
  // Forgets the result of `id` and of every entity created after it.
  void Invalidate(const PartData& data, std::int32_t id);
  void Clear() { results_.clear(); }
  // The part's solid: the sweeps' solids (one shape, a compound when there are several); null shape when
  // there is none.
  TopoDS_Shape Solid(const PartData& data, std::string& error);
  std::vector<std::string> Warnings(const PartData& data) const;

 private:
  bool Build(const PartData& data, const Entity& e, Result& r, std::string& error);
  bool BuildBasePlane(const Entity& e, Result& r, std::string& error);
  bool BuildOffsetPlane(const PartData& data, const Entity& e, Result& r, std::string& error);
  bool BuildAngledPlane(const PartData& data, const Entity& e, Result& r, std::string& error);
  bool BuildAxis(const PartData& data, const Entity& e, Result& r, std::string& error);
  bool BuildSketch(const PartData& data, const Entity& e, Result& r, std::string& error);
  bool BuildHelix(const PartData& data, const Entity& e, Result& r, std::string& error);
  bool BuildSweep(const PartData& data, const Entity& e, Result& r, std::string& error);
  bool PathItems(const PartData& data, const Entity& e, std::vector<std::vector<TopoDS_Edge>>& items,
                 const Result*& helix, std::string& error);
  // The result of the entity `e` links under `key`, evaluated; null with a reason naming `what`.
  const Result* Input(const PartData& data, const Entity& e, std::int32_t key, const char* what, std::string& error);
  // The same for a link that must be a plane.
  const Result* PlaneInput(const PartData& data, const Entity& e, std::int32_t key, const char* what,
                           std::string& error);
  std::map<std::int32_t, Result> results_;
  std::vector<std::int32_t> evaluating_;  // guards against a link loop
};

}  // namespace tvhost::part
