// The dispatch member numbers of tvAPI5's automation objects, by object kind, and the entity types a part
// makes. The host's dispatch and every caller use these names; the numbers are the wire format and never
// change.
#pragma once

#include <cstdint>

namespace tv5 {

// The types a part's new-entity call takes.
namespace entity_type {
constexpr std::int32_t kBasePlane = 1;  // the three planes every part starts with; never made through the interface
constexpr std::int32_t kSketch = 5;
constexpr std::int32_t kAxisTwoPlanes = 9;
constexpr std::int32_t kOffsetPlane = 14;
constexpr std::int32_t kAngledPlane = 15;
constexpr std::int32_t kSweep = 45;
constexpr std::int32_t kHelix = 56;
}  // namespace entity_type

namespace application_member {
constexpr std::int32_t kNewPartDocument = 2;     // a part document object, opened by its create call
constexpr std::int32_t kActivePartDocument = 3;
}  // namespace application_member

namespace document_member {
constexpr std::int32_t kFileName = 1;
constexpr std::int32_t kComment = 2;
constexpr std::int32_t kAuthor = 3;
constexpr std::int32_t kCreate = 5;            // (visible, ...): opens the document in the host
constexpr std::int32_t kPart = 7;              // (which): kTopPart only
constexpr std::int32_t kUpdateParameters = 9;
constexpr std::int32_t kParameter = 41;
constexpr std::int32_t kTopPart = -3;          // the argument of kPart
}  // namespace document_member

namespace part_member {
constexpr std::int32_t kName = 1;
constexpr std::int32_t kAppearance = 10;
constexpr std::int32_t kUpdate = 12;     // every feature computed, the solid among them
constexpr std::int32_t kBasePlane = 16;  // (1 XY, 2 ZX, 3 ZY)
constexpr std::int32_t kNewEntity = 17;  // (entity_type): made by the entity's create call
}  // namespace part_member

namespace entity_member {
constexpr std::int32_t kHidden = 1;
constexpr std::int32_t kName = 2;
constexpr std::int32_t kDefinition = 5;
constexpr std::int32_t kCreate = 9;
constexpr std::int32_t kUpdate = 10;
}  // namespace entity_member

// The definitions, one set per entity type.
namespace sketch_member {
constexpr std::int32_t kEndEdit = 2;
constexpr std::int32_t kPlane = 3;
constexpr std::int32_t kBeginEdit = 9;  // the sketch's 2D document
}  // namespace sketch_member

namespace offset_plane_member {
constexpr std::int32_t kOffset = 1;   // mm
constexpr std::int32_t kReverse = 2;  // true: against the base plane's normal
constexpr std::int32_t kBase = 3;
}  // namespace offset_plane_member

namespace angled_plane_member {
constexpr std::int32_t kAngle = 1;  // degrees
constexpr std::int32_t kBase = 2;
constexpr std::int32_t kAxis = 3;
}  // namespace angled_plane_member

namespace axis_member {
constexpr std::int32_t kPlane1 = 1;
constexpr std::int32_t kPlane2 = 2;
}  // namespace axis_member

namespace helix_member {
constexpr std::int32_t kTurns = 1;
constexpr std::int32_t kPitch = 2;
constexpr std::int32_t kClockwise = 3;
constexpr std::int32_t kMode = 4;  // 0 turns and pitch, 1 pitch and height, 2 turns and height
constexpr std::int32_t kReverse = 5;
constexpr std::int32_t kHeight = 6;
constexpr std::int32_t kTaper = 7;
constexpr std::int32_t kPitchChange = 8;
constexpr std::int32_t kTaperOutward = 9;
constexpr std::int32_t kDiameter = 10;
constexpr std::int32_t kDiameterMode = 11;
constexpr std::int32_t kStartAngle = 12;
constexpr std::int32_t kPlane = 14;
constexpr std::int32_t kBasePoint = 16;  // (x, y) in the plane
}  // namespace helix_member

namespace sweep_member {
constexpr std::int32_t kKind = 1;  // 1 along a path
constexpr std::int32_t kSection = 2;
constexpr std::int32_t kPath = 4;  // the path collection
constexpr std::int32_t kThinWall = 7;
// Along a helix: 0 the section normal to the path, 1 in the plane through the helix' axis (a close-wound
// coil's turns then stack by exactly the section's width along the axis).
constexpr std::int32_t kHelixSection = 8;
constexpr std::int32_t kTurnClearance = 9;  // mm left between the turns in mode 1
}  // namespace sweep_member

namespace path_member {
constexpr std::int32_t kCount = 1;
constexpr std::int32_t kAdd = 10;  // a sketch or a helix
}  // namespace path_member

namespace thin_wall_member {
constexpr std::int32_t kInit = 6;  // (thin wall, kind, thickness 1, thickness 2)
}  // namespace thin_wall_member

namespace sketch_document_member {
constexpr std::int32_t kLine = 2;    // (x1, y1, x2, y2, style)
constexpr std::int32_t kCircle = 3;  // (xc, yc, r, style)
constexpr std::int32_t kArc = 5;     // (xc, yc, r, a1, a2, direction, style)
constexpr std::int32_t kRotate = 38; // (xc, yc, degrees)
constexpr std::int32_t kMirror = 40; // (x1, y1, x2, y2, "1" keeps the originals)
}  // namespace sketch_document_member

namespace appearance_member {
constexpr std::int32_t kColour = 1;  // 0x00BBGGRR
constexpr std::int32_t kAmbient = 2;
constexpr std::int32_t kDiffuse = 3;
constexpr std::int32_t kSpecularity = 4;
constexpr std::int32_t kShininess = 5;
constexpr std::int32_t kTransparency = 6;
constexpr std::int32_t kEmission = 7;
}  // namespace appearance_member

}  // namespace tv5
