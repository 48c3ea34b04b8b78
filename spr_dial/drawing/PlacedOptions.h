// The drawing options a placed spring keeps in the free tail of its parameter block, so that an edit or a
// rebuild draws it as it was drawn: the kind, the scale, the hooks of both sides, their orientation, the
// tolerances, what the sheet holds, the hand and the point it was placed at.
#pragma once

#include "DrawOptions.h"
#include "records.h"

#include <cstddef>
#include <cstdint>

namespace spr::drawing {

struct DrawingContext;

#pragma pack(push, 1)
// Bytes 1104.. of the 1480-byte block (the reserved tail, zero in blocks written before it was kept). Fixed
// layout, little-endian; a tail without the mark, of another version or with a value out of its range is
// taken as no options at all.
struct PlacedOptionsRecord {
  char Mark[4];                   //   0 "TSDO"
  std::uint16_t Version;          //   4 1
  std::uint16_t Size;             //   6 bytes of the record (156)
  std::uint8_t Kind;              //   8 DrawKind: detail 0 or assembly 1
  std::uint8_t HookShapeLeft;     //   9 0..2
  std::uint8_t HookShapeRight;    //  10 0..2
  std::uint8_t Orientation;       //  11 0..3
  std::uint8_t GeometryAccuracy;  //  12 1..3
  std::uint8_t ForceAccuracy;     //  13 1..3
  std::uint8_t ToleranceOn;       //  14 0..1
  std::uint8_t DeformationAs;     //  15 0..1
  std::uint8_t SquarenessAs;      //  16 0..1
  std::uint8_t DrawStamp;         //  17 0..1
  std::uint8_t DrawTechDemand;    //  18 0..1
  std::uint8_t DrawDiagram;       //  19 0..1
  std::uint8_t DrawAxis;          //  20 0..1
  std::uint8_t Specification2D;   //  21 0..1
  std::uint8_t Hand;              //  22 CoilHand 0..1
  std::uint8_t Reserved23;        //  23 zero
  std::int32_t ScaleIndex;        //  24 0..25 (25: the current view's scale)
  double ScaleNumerator;          //  28 > 0
  double ScaleDenominator;        //  36 > 0
  double ScaleFactor;             //  44 > 0, as the build used it
  double HookLeft[5];             //  52 R, R1, A, L, L1 of the left hook, mm and degrees
  double HookRight[5];            //  92 the same of the right hook
  double X;                       // 132 point the spring was placed at, view coordinates (mm)
  double Y;                       // 140
  double Angle;                   // 148 turn of the placement, degrees
};
#pragma pack(pop)

static_assert(sizeof(PlacedOptionsRecord) == 156);
static_assert(offsetof(PlacedOptionsRecord, Version) == 4);
static_assert(offsetof(PlacedOptionsRecord, Size) == 6);
static_assert(offsetof(PlacedOptionsRecord, Kind) == 8);
static_assert(offsetof(PlacedOptionsRecord, Hand) == 22);
static_assert(offsetof(PlacedOptionsRecord, ScaleIndex) == 24);
static_assert(offsetof(PlacedOptionsRecord, ScaleNumerator) == 28);
static_assert(offsetof(PlacedOptionsRecord, ScaleFactor) == 44);
static_assert(offsetof(PlacedOptionsRecord, HookLeft) == 52);
static_assert(offsetof(PlacedOptionsRecord, HookRight) == 92);
static_assert(offsetof(PlacedOptionsRecord, X) == 132);
static_assert(offsetof(PlacedOptionsRecord, Angle) == 148);
static_assert(sizeof(PlacedOptionsRecord) <= sizeof(spr::MacroBlock::Reserved));
inline constexpr std::size_t kPlacedOptionsOffset = offsetof(spr::MacroBlock, Reserved);
static_assert(kPlacedOptionsOffset == 1104);

// What a placed spring keeps, as the drawing code uses it.
struct PlacedOptions {
  DrawOptions options;  // the fields the record holds; the rest as a fresh DrawOptions
  HookParams left, right;
  double x = 0, y = 0, angle = 0;
};

// The options of a build placed at (x, y) turned by `angle`, into the block's tail (the rest of the tail zero).
void WritePlacedOptions(spr::MacroBlock& block, const DrawOptions& options, const HookParams& left,
                        const HookParams& right, double x, double y, double angle);
// The options a block keeps; false when it keeps none (an earlier block) or they are out of range.
bool ReadPlacedOptions(const spr::MacroBlock& block, PlacedOptions& out);

// For the spring being edited when its block keeps no options (placed by an earlier build): the options
// as the dialog opens, with what the document still shows of the drawing. The detail drawing is the one
// whose build the host keeps with the macro (an assembly has none), drawn at the scale of the view it
// stands in when the scale list has that scale.
PlacedOptions EarlierPlacedOptions();

// Puts stored options into the context's options, hook parameters and hook flags for a spring whose fractional
// coil part is `turnsFraction`: the hook types, sides and pictures follow from the stored shapes and
// orientation as the dialog derives them, so another spring gets the hooks the user chose.
void ApplyPlacedOptions(const DrawingContext& ctx, const PlacedOptions& placed, double turnsFraction);

}  // namespace spr::drawing
