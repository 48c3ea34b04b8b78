// The C++ side of part documents for the host application, its batch runs and tests: the feature list,
// the solid's check, a triangulated picture and the STEP / STL exports. No OpenCASCADE type here.
#pragma once

#include "document.h"
#include "part_model.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tvhost::part {

struct FeatureInfo {
  std::int32_t id = 0;
  std::int32_t type = 0;  // EntityType
  std::string name;       // UTF-8
  bool hidden = false;
};

// What the solid of a part is: built at all, valid for the shape checker, one closed solid, its volume
// (mm³) and bounding box (x1, y1, z1, x2, y2, z2), and the host's notes (for example coils that touch).
struct SolidCheck {
  bool hasSolid = false;
  bool valid = false;
  bool closed = false;
  int solids = 0;
  double volume = 0;
  std::array<double, 6> box{};
  std::vector<std::string> warnings;  // UTF-8
  std::string error;                  // UTF-8, when there is no solid
};

// Triangles of the visible solids' faces, the polylines of their edges (seams left out) and of the visible
// path curves, in mm.
struct Mesh {
  std::vector<float> positions;      // x, y, z per vertex
  std::vector<float> normals;        // per vertex, unit length
  std::vector<std::uint32_t> triangles;  // three vertex indices each
  std::vector<std::vector<float>> edges;  // x, y, z per point
  std::vector<std::vector<float>> curves; // visible sketches and helices, x, y, z per point
  std::array<double, 6> box{};
};

// The part model of a part document, read from its file section the first time it is needed. False with a
// UTF-8 reason for a drawing, or when the section cannot be read.
TVHOST_EXPORT bool Features(Ref document, std::vector<FeatureInfo>& features, std::string& error);
TVHOST_EXPORT bool GetPartData(Ref document, PartData& data, std::string& error);
// `withBox` false leaves the bounding box out (it costs as much as the volume on long springs).
TVHOST_EXPORT SolidCheck Check(Ref document, bool withBox = true);
// The host's notes on the features computed so far (no check run), UTF-8.
TVHOST_EXPORT std::vector<std::string> Notes(Ref document);
// `deflection`: the largest distance of the triangles from the surface, mm (0: 0.05 mm).
TVHOST_EXPORT bool Triangulate(Ref document, double deflection, Mesh& mesh, std::string& error);
// The triangulation in two steps, so that a window need not wait for it: PrepareMesh, on the thread that
// owns the document, takes what is shown (computing the solid when it has not been) and gives the work,
// which any thread may then run once on its own copy of the shapes. `deflection` in mm (0: 0.05 mm; below
// 0: that fraction of the thinnest swept wire's diameter), `angle` in radians (0: 0.3). Empty work with
// the reason when there is nothing to show.
using MeshWork = std::function<bool(Mesh& mesh, std::string& error)>;
TVHOST_EXPORT MeshWork PrepareMesh(Ref document, double deflection, double angle, std::string& error);
// Shows or hides a feature (as the entity's hidden property does); false for an unknown feature.
TVHOST_EXPORT bool SetHidden(Ref document, std::int32_t feature, bool hidden);

// Long computations (creating or updating a feature, updating a part) run on a worker thread while the
// calling thread calls the hook about every 50 ms with the seconds elapsed, and once more with `finished`
// set: the host shows its progress from there. Meanwhile every part call refuses (Busy is true).
using ProgressHook = std::function<void(double seconds, bool finished)>;
TVHOST_EXPORT void SetProgressHook(ProgressHook hook);
TVHOST_EXPORT bool Busy();

// How finely an STL export follows the surface: the largest distance of a triangle from it (mm) and the
// largest angle between neighbouring triangles (radians); 0 chooses a fiftieth of the thinnest swept wire
// and 0.3 rad.
struct ExportOptions {
  double stlDeflection = 0;
  double stlAngle = 0;
  // A STEP file is written straight from the solid unless it has geometry that writer leaves out; true
  // sends it through OpenCASCADE's translator anyway (for comparison).
  bool stepTranslator = false;
};

// ".step" / ".stp" (AP214, with the part's name and colour) or ".stl" (binary) by the file's extension;
// written through a temporary file.
TVHOST_EXPORT bool ExportPart(Ref document, const std::string& path, std::string& error,
                              const ExportOptions& options = {});
TVHOST_EXPORT bool IsPartExport(const std::string& path);

}  // namespace tvhost::part
