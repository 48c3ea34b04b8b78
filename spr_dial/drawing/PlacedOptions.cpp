// The drawing options kept in the tail of a placed spring's parameter block.
#include "PlacedOptions.h"

#include "DrawingContext.h"
#include "DrawingDocument.h"
#include "HookTables.h"
#include "host_records.h"
#include "tvAPI2D5.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace spr::drawing {

namespace {

constexpr char kMark[4] = {'T', 'S', 'D', 'O'};
constexpr std::uint16_t kVersion = 1;
constexpr std::int32_t kLastScaleIndex = 25;

// The record is packed: its doubles are copied, never bound by reference.
void PutHook(unsigned char* field, const HookParams& p) {
  const double values[5] = {p.R, p.R1, p.A, p.L, p.L1};
  std::memcpy(field, values, sizeof values);
}

bool GetHook(const unsigned char* field, HookParams& p) {
  double in[5];
  std::memcpy(in, field, sizeof in);
  for (double v : in)
    if (!std::isfinite(v) || v < 0) return false;
  if (in[2] > 180) return false;
  p.R = in[0];
  p.R1 = in[1];
  p.A = in[2];
  p.L = in[3];
  p.L1 = in[4];
  return true;
}

bool Bit(std::uint8_t b) { return b <= 1; }

}  // namespace

void WritePlacedOptions(spr::MacroBlock& block, const DrawOptions& o, const HookParams& left,
                        const HookParams& right, double x, double y, double angle) {
  PlacedOptionsRecord r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.Mark, kMark, sizeof kMark);
  r.Version = kVersion;
  r.Size = sizeof r;
  r.Kind = o.Kind;
  r.HookShapeLeft = o.HookShapeLeft;
  r.HookShapeRight = o.HookShapeRight;
  r.Orientation = o.Orientation;
  r.GeometryAccuracy = o.GeometryAccuracy;
  r.ForceAccuracy = o.ForceAccuracy;
  r.ToleranceOn = o.ToleranceOn;
  r.DeformationAs = o.DeformationAs;
  r.SquarenessAs = o.SquarenessAs;
  r.DrawStamp = o.DrawStamp;
  r.DrawTechDemand = o.DrawTechDemand;
  r.DrawDiagram = o.DrawDiagram;
  r.DrawAxis = o.DrawAxis;
  r.Specification2D = o.Specification2D;
  r.Hand = o.Hand;
  r.ScaleIndex = o.ScaleIndex;
  r.ScaleNumerator = o.ScaleNumerator;
  r.ScaleDenominator = o.ScaleDenominator;
  r.ScaleFactor = o.ScaleFactor;
  auto* bytes = reinterpret_cast<unsigned char*>(&r);
  PutHook(bytes + offsetof(PlacedOptionsRecord, HookLeft), left);
  PutHook(bytes + offsetof(PlacedOptionsRecord, HookRight), right);
  r.X = x;
  r.Y = y;
  r.Angle = angle;
  std::memset(block.Reserved, 0, sizeof block.Reserved);
  std::memcpy(block.Reserved, &r, sizeof r);
}

bool ReadPlacedOptions(const spr::MacroBlock& block, PlacedOptions& out) {
  PlacedOptionsRecord r;
  std::memcpy(&r, block.Reserved, sizeof r);
  if (std::memcmp(r.Mark, kMark, sizeof kMark) != 0 || r.Version != kVersion || r.Size != sizeof r) return false;
  const bool ranges = r.Kind <= static_cast<std::uint8_t>(DrawKind::Assembly) && r.HookShapeLeft <= 2 &&
                      r.HookShapeRight <= 2 && r.Orientation <= 3 && r.GeometryAccuracy >= 1 &&
                      r.GeometryAccuracy <= 3 && r.ForceAccuracy >= 1 && r.ForceAccuracy <= 3 &&
                      Bit(r.ToleranceOn) && Bit(r.DeformationAs) && Bit(r.SquarenessAs) && Bit(r.DrawStamp) &&
                      Bit(r.DrawTechDemand) && Bit(r.DrawDiagram) && Bit(r.DrawAxis) && Bit(r.Specification2D) &&
                      r.Hand <= static_cast<std::uint8_t>(CoilHand::Left) && r.ScaleIndex >= 0 &&
                      r.ScaleIndex <= kLastScaleIndex;
  if (!ranges) return false;
  for (double v : {r.ScaleNumerator, r.ScaleDenominator, r.ScaleFactor})
    if (!std::isfinite(v) || !(v > 0)) return false;
  for (double v : {r.X, r.Y, r.Angle})
    if (!std::isfinite(v)) return false;
  PlacedOptions p;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  if (!GetHook(bytes + offsetof(PlacedOptionsRecord, HookLeft), p.left) ||
      !GetHook(bytes + offsetof(PlacedOptionsRecord, HookRight), p.right))
    return false;
  DrawOptions& o = p.options;
  o.Kind = r.Kind;
  o.HookShapeLeft = r.HookShapeLeft;
  o.HookShapeRight = r.HookShapeRight;
  o.Orientation = r.Orientation;
  o.GeometryAccuracy = r.GeometryAccuracy;
  o.ForceAccuracy = r.ForceAccuracy;
  o.ToleranceOn = r.ToleranceOn;
  o.DeformationAs = r.DeformationAs;
  o.SquarenessAs = r.SquarenessAs;
  o.DrawStamp = r.DrawStamp;
  o.DrawTechDemand = r.DrawTechDemand;
  o.DrawDiagram = r.DrawDiagram;
  o.DrawAxis = r.DrawAxis;
  o.Specification2D = r.Specification2D;
  o.Hand = r.Hand;
  o.ScaleIndex = r.ScaleIndex;
  o.ScaleNumerator = r.ScaleNumerator;
  o.ScaleDenominator = r.ScaleDenominator;
  o.ScaleFactor = r.ScaleFactor;
  p.x = r.X;
  p.y = r.Y;
  p.angle = r.Angle;
  out = p;
  return true;
}

PlacedOptions EarlierPlacedOptions() {
  PlacedOptions p;
  DrawOptions& o = p.options;
  o.DrawStamp = o.DrawTechDemand = o.DrawDiagram = o.DrawAxis = 1;
  std::int32_t companions = 0;
  const bool known = GetObjParam(0, &companions, sizeof companions, tvhost::kParamMacroCompanions) == sizeof companions;
  o.Kind = static_cast<std::uint8_t>(known && companions == 0 ? DrawKind::Assembly : DrawKind::Detail);
  if (o.Kind != static_cast<std::uint8_t>(DrawKind::Detail)) return p;
  std::int32_t view = 0;
  tvhost::ViewRecord record{};
  if (GetObjParam(0, &view, sizeof view, tvhost::kParamObjectView) != sizeof view ||
      GetObjParam(view, &record, sizeof record, tvhost::kObjectView) != sizeof record)
    return p;
  const int index = ScaleIndexOf(record.Scale);
  double numerator = 0, denominator = 0;
  if (index >= 0 && ParseScale(kScaleItems[index], numerator, denominator)) {
    o.ScaleIndex = index;
    o.ScaleNumerator = numerator;
    o.ScaleDenominator = denominator;
    o.ScaleFactor = numerator / denominator;
  }
  return p;
}

void ApplyPlacedOptions(const DrawingContext& ctx, const PlacedOptions& placed, double f) {
  DrawOptions& o = ctx.options;
  const DrawOptions& s = placed.options;
  o.Kind = s.Kind;
  o.HookShapeLeft = s.HookShapeLeft;
  o.HookShapeRight = s.HookShapeRight;
  o.Orientation = s.Orientation;
  o.GeometryAccuracy = s.GeometryAccuracy;
  o.ForceAccuracy = s.ForceAccuracy;
  o.ToleranceOn = s.ToleranceOn;
  o.DeformationAs = s.DeformationAs;
  o.SquarenessAs = s.SquarenessAs;
  o.DrawStamp = s.DrawStamp;
  o.DrawTechDemand = s.DrawTechDemand;
  o.DrawDiagram = s.DrawDiagram;
  o.DrawAxis = s.DrawAxis;
  o.Specification2D = s.Specification2D;
  o.Hand = s.Hand;
  o.ScaleIndex = s.ScaleIndex;
  o.ScaleNumerator = s.ScaleNumerator;
  o.ScaleDenominator = s.ScaleDenominator;
  o.ScaleFactor = s.ScaleFactor;
  ctx.left = placed.left;
  ctx.right = placed.right;
  PlaceHooks(f, s.Orientation, ctx.flags, o);
}

}  // namespace spr::drawing
