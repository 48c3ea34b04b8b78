// A part document's feature list: the entities in creation order with their names, hidden flags and
// parameters, the appearance and the document properties. Plain data: the solid is computed from it
// (part_geometry.h) and it is what the document file keeps (section "part").
#pragma once

#include "document.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tvhost::part {

// Entity types, as the automation interface numbers them.
enum EntityType : std::int32_t {
  kEntityBasePlane = 1,  // the three planes every part starts with; never made through the interface
  kEntitySketch = 5,
  kEntityAxisTwoPlanes = 9,
  kEntityOffsetPlane = 14,
  kEntityAngledPlane = 15,
  kEntitySweep = 45,
  kEntityHelix = 56,
};

// Keys of Entity::values per type: the definition's member numbers, plus a few of the host's own.
namespace key {
// base plane: which one (1 XY, 2 ZX, 3 YZ)
constexpr std::int32_t kBaseIndex = 1;
// offset plane: offset in mm, direction flag (true: against the base plane's normal), base plane
constexpr std::int32_t kOffset = 1, kOffsetReverse = 2, kOffsetBase = 3;
// angled plane: angle in degrees, base plane, axis
constexpr std::int32_t kAngle = 1, kAngleBase = 2, kAngleAxis = 3;
// axis through two planes
constexpr std::int32_t kAxisPlane1 = 1, kAxisPlane2 = 2;
// sketch: its plane
constexpr std::int32_t kSketchPlane = 3;
// helix: parameters 1..12 under their own numbers; plane and base point
constexpr std::int32_t kHelixTurns = 1, kHelixPitch = 2, kHelixClockwise = 3, kHelixMode = 4,
                       kHelixReverse = 5, kHelixHeight = 6, kHelixTaper = 7, kHelixPitchChange = 8,
                       kHelixTaperOutward = 9, kHelixDiameter = 10, kHelixDiameterMode = 11,
                       kHelixStartAngle = 12, kHelixPlane = 14, kHelixPointX = 16, kHelixPointY = 116;
// sweep: kind (1 along a path), section sketch, thin wall (flag, kind, two thicknesses)
constexpr std::int32_t kSweepKind = 1, kSweepSection = 2, kThinOn = 701, kThinKind = 702, kThinT1 = 703,
                       kThinT2 = 704;
}  // namespace key

// A sketch curve in the sketch plane's coordinates (mm, degrees) and its line style.
struct SketchCurve {
  Curve curve;
  std::int32_t style = 1;
};

struct Entity {
  std::int32_t id = 0;  // stable, 1-based; base planes are 1, 2, 3
  std::int32_t type = 0;
  std::string name;  // UTF-8
  bool hidden = false;
  bool created = false;
  // Parameters by key (above). Booleans are 0/1, links to other entities their ids.
  std::map<std::int32_t, double> values;
  std::vector<std::int32_t> path;     // sweep: path items in order
  std::vector<SketchCurve> curves;    // sketch
  double Value(std::int32_t k, double fallback = 0) const {
    auto it = values.find(k);
    return it == values.end() ? fallback : it->second;
  }
  // An integer parameter or link; 0 for a value no int32 holds (a file's values are not trusted).
  std::int32_t Integer(std::int32_t k, double fallback = 0) const {
    const double v = Value(k, fallback);
    return v >= -2147483648.0 && v <= 2147483647.0 ? static_cast<std::int32_t>(v) : 0;
  }
  std::int32_t Link(std::int32_t k) const { return Integer(k); }
};

// Colour (0x00BBGGRR, as RGB() makes it) and the light factors 0..1 of the part's surface.
struct Appearance {
  std::uint32_t colour = 0x00A0A0A0;
  double ambient = 0.5, diffuse = 0.6, specularity = 0.8, shininess = 0.8, transparency = 0, emission = 0.5;
};

struct TVHOST_EXPORT PartData {
  std::string name;  // UTF-8
  std::string fileName, comment, author;
  std::int32_t documentParameter = 0;
  Appearance appearance;
  std::vector<Entity> entities;       // by id - 1; created or not
  std::vector<std::int32_t> order;    // ids of the created entities in creation order (the feature list)

  PartData();  // with the three base planes
  Entity* Find(std::int32_t id);
  const Entity* Find(std::int32_t id) const;
};

// The turns a helix may have: enough for one edge to sweep along, and no more than a model builds in a few
// seconds (a designed spring has at most 300).
constexpr double kMinHelixTurns = 0.01;
constexpr double kMaxHelixTurns = 1000;

// The turns and height a helix describes in its mode (0 turns and pitch, 1 pitch and height, 2 turns and
// height); false for an unknown mode.
TVHOST_EXPORT bool HelixSize(const Entity& helix, double& turns, double& height);

// The section bytes of the document file and back. Read refuses anything inconsistent (returns false with
// a UTF-8 reason) and leaves `out` as it was; so does a created helix whose turns lie outside the limits
// above, which no geometry is built for.
constexpr const char* kSectionName = "part";
TVHOST_EXPORT std::vector<std::uint8_t> Serialize(const PartData& data);
TVHOST_EXPORT bool Deserialize(const std::vector<std::uint8_t>& bytes, PartData& out, std::string& error);

}  // namespace tvhost::part
