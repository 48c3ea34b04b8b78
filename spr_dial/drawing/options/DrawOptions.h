// The drawing options the dialog collects and every build reads, and the hook parameters of both sides.
// One instance each for the library's lifetime.
#pragma once

#include <cstdint>

namespace spr::drawing {

enum class DrawKind : std::uint8_t { Detail = 0, Assembly = 1, Model = 2 };

struct DrawOptions {
  std::uint8_t Kind = 0;                 // DrawKind
  std::uint8_t NewDocument2D = 0;        // detail: 0 new document, 1 the current one
  std::uint8_t NewDocumentAssembly = 0;  // assembly: the same two choices
  std::uint8_t DrawStamp = 0;
  std::uint8_t DrawTechDemand = 0;
  std::uint8_t DrawDiagram = 0;
  std::uint8_t ViewKind = 0;
  std::uint8_t DrawDimensions = 0;
  std::uint8_t DrawAxis = 0;
  std::uint8_t Specification2D = 0;
  std::uint8_t Specification3D = 0;
  double ScaleFactor = 1.0;              // ScaleNumerator / ScaleDenominator, or the current view's scale
  double ScaleNumerator = 1.0;
  double ScaleDenominator = 1.0;
  std::int32_t ScaleIndex = 12;          // index in the scale list; 25 is "the current scale"
  std::uint8_t ModelDocument = 0;        // model: 0 new part document, 1 the current one
  std::uint8_t PasteIntoAssembly = 0;
  std::uint8_t TwistModel = 0;
  std::int32_t TwistPosition = 0;
  double TwistValue = 0.0;
  std::uint8_t GeometryAccuracy = 1;     // accuracy group 1..3 by geometric parameters
  std::uint8_t ForceAccuracy = 1;        // accuracy group 1..3 by forces and deformations
  std::uint8_t ToleranceOn = 0;          // 0 on the torques, 1 on the angles
  std::uint8_t DeformationAs = 0;
  std::uint8_t SquarenessAs = 0;
  std::uint8_t HookTypeLeft = 0;         // 2 * shape + picture, 0..5
  std::uint8_t HookTypeRight = 0;
  std::uint8_t HookShapeLeft = 0;        // 0..2
  std::uint8_t HookShapeRight = 0;
  std::uint8_t Orientation = 0;          // 0..3, relative position of the hooks
  std::uint8_t Hand = 0;                 // CoilHand: the side view, the scheme, the requirements and the solid follow it
};

enum class CoilHand : std::uint8_t { Right = 0, Left = 1 };

// Hook parameters of one side, millimetres and degrees: bend radius R, loop radius R1, loop angle A,
// leg length L, end length L1.
struct HookParams {
  double R = 2.75;
  double R1 = 2.75;
  double A = 180.0;
  double L = 3.75;
  double L1 = 5.25;
};

// The hook parameters in proportion to the wire: the dialog's classic values (R 2.75, L 3.75, L1 5.25)
// are those of a 2 mm wire, so a 10 mm wire gets a leg five times as long, never a stub.
HookParams DefaultHookParams(double wireDiameter);

// The items of the dialog's scale list, "1:100" .. "100:1", and "В текущий масштаб" last (ScaleIndex 25).
inline constexpr int kScaleItemCount = 26;
extern const char* const kScaleItems[kScaleItemCount];
// The index of the list item "n:d" with n / d = `factor`, or -1 when no item has that ratio.
int ScaleIndexOf(double factor);


}  // namespace spr::drawing
