// A part document's feature list: the entities in creation order with their names, hidden flags and
// parameters, the appearance and the document properties. Plain data: the solid is computed from it
// (part_geometry.h) and it is what the document file keeps (section "part").
#pragma once

#include "document.h"
#include "tvAPI5_members.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tvhost::part {

// Entity types, as the automation interface numbers them.
enum EntityType : std::int32_t {
  kEntityBasePlane = tv5::entity_type::kBasePlane,
  kEntitySketch = tv5::entity_type::kSketch,
  kEntityAxisTwoPlanes = tv5::entity_type::kAxisTwoPlanes,
  kEntityOffsetPlane = tv5::entity_type::kOffsetPlane,
  kEntityAngledPlane = tv5::entity_type::kAngledPlane,
  kEntitySweep = tv5::entity_type::kSweep,
  kEntityHelix = tv5::entity_type::kHelix,
};

// Keys of Entity::values per type: the definition's member numbers, plus a few of the host's own.
namespace key {
// base plane: which one (1 XY, 2 ZX, 3 YZ)
constexpr std::int32_t kBaseIndex = 1;
// offset plane: offset in mm, direction flag (true: against the base plane's normal), base plane
constexpr std::int32_t kOffset = tv5::offset_plane_member::kOffset, kOffsetReverse = tv5::offset_plane_member::kReverse,
                       kOffsetBase = tv5::offset_plane_member::kBase;
// angled plane: angle in degrees, base plane, axis
constexpr std::int32_t kAngle = tv5::angled_plane_member::kAngle, kAngleBase = tv5::angled_plane_member::kBase,
                       kAngleAxis = tv5::angled_plane_member::kAxis;
// axis through two planes
constexpr std::int32_t kAxisPlane1 = tv5::axis_member::kPlane1, kAxisPlane2 = tv5::axis_member::kPlane2;
// sketch: its plane
constexpr std::int32_t kSketchPlane = tv5::sketch_member::kPlane;
// helix: parameters under their member numbers; plane and base point (y kept apart from every member)
namespace helix = tv5::helix_member;
constexpr std::int32_t kHelixTurns = helix::kTurns, kHelixPitch = helix::kPitch, kHelixClockwise = helix::kClockwise,
                       kHelixMode = helix::kMode, kHelixReverse = helix::kReverse, kHelixHeight = helix::kHeight,
                       kHelixTaper = helix::kTaper, kHelixPitchChange = helix::kPitchChange,
                       kHelixTaperOutward = helix::kTaperOutward, kHelixDiameter = helix::kDiameter,
                       kHelixDiameterMode = helix::kDiameterMode, kHelixStartAngle = helix::kStartAngle,
                       kHelixPlane = helix::kPlane, kHelixPointX = helix::kBasePoint, kHelixPointY = 116;
// sweep: kind (1 along a path), section sketch, the section's plane along a helix and the clearance between
// its turns, thin wall (flag, kind, two thicknesses)
constexpr std::int32_t kSweepKind = tv5::sweep_member::kKind, kSweepSection = tv5::sweep_member::kSection,
                       kSweepHelixSection = tv5::sweep_member::kHelixSection,
                       kSweepTurnClearance = tv5::sweep_member::kTurnClearance,
                       kThinOn = 701, kThinKind = 702, kThinT1 = 703, kThinT2 = 704;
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
