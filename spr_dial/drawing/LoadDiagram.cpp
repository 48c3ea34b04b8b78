// The loading diagram: axes, characteristic line, torque labels and angle dimensions.
#include "LoadDiagram.h"

#include "DrawingNumbers.h"
#include "SheetSupport.h"
#include "host_records.h"
#include "translation.h"
#include "tvAPI2D5.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace spr::drawing {
namespace {

constexpr double kAngleAxis = 100.0;   // drawing units for TwistAngle3
constexpr double kTorqueAxis = 60.0;   // drawing units for TorqueM3
constexpr double kNoTorque = 1e-4;     // N*mm: a torque this small counts as none
constexpr std::int32_t kDiagramStyle = tvhost::kStyleThin;
constexpr double kLabelWidth = 45.0;    // mm a torque label may take to the right of its start
constexpr double kLabelSpacing = 6.0;   // mm between the baselines of labels above one another

// Torques and twist angles are written to a tenth: the tolerances of the accuracy groups are a few per cent.
constexpr int kDecimals = 1;

void Line(double x1, double y1, double x2, double y2) {
  if (LineSeg(x1, y1, x2, y2, kDiagramStyle) == 0) throw std::runtime_error("segment refused");
}

}  // namespace

void DrawTorqueLabel(const std::string& index, int toleranceOn, int accuracy, double x, double y, double torque) {
  tvhost::ParagraphRecord record{};
  record.X = x - 50.0;
  record.Y = y;
  if (Paragraph(&record, sizeof record) == 0) throw std::runtime_error("paragraph refused");
  const std::string unit = " " + Translate("Н·мм");
  WriteRun(tvhost::kTextNewLine, "M");
  WriteRun(tvhost::kTextLowered, index);
  double upper = 0, lower = 0;
  const bool deviations = toleranceOn == 0 && ToleranceCoefficients(accuracy, upper, lower);
  if (!deviations) {
    WriteRun(tvhost::kTextNormal, "=" + DrawingNumber(torque, kDecimals) + unit);
  } else {
    const TolerancedText t = Toleranced(torque, torque * upper, torque * lower, kDecimals);
    WriteRun(tvhost::kTextNormal, "=" + t.nominal);
    WriteRun(tvhost::kTextRaised, t.upper);
    WriteRun(tvhost::kTextLowered, t.lower);
    WriteRun(tvhost::kTextNormal, unit);
  }
  EndObj();
}

void DrawAngleDimension(const std::string& index, int toleranceOn, int accuracy, double offset, double x1,
                        double y1, double x2, double y2, double angle) {
  // The largest deformation is a reference dimension: it carries no tolerance.
  const bool reference = index == "3";
  double upper = 0, lower = 0;
  const bool deviations = !reference && toleranceOn == 1 && ToleranceCoefficients(accuracy, upper, lower);
  const std::int32_t array = CreateArray(tvhost::kArrayText);
  if (array == 0) throw std::runtime_error("text array refused");
  constexpr std::int32_t kItem = 129;
  AddTextItem(array, reference ? "f$*;" + index + "$=" : "f$;" + index + "$=", kItem);
  if (deviations) {
    const TolerancedText t = Toleranced(angle, angle * upper, angle * lower, kDecimals);
    AddTextItem(array, t.nominal, kItem);
    AddTextItem(array, t.upper, kItem);
    AddTextItem(array, t.lower, kItem);
  } else {
    AddTextItem(array, DrawingNumber(angle, kDecimals), kItem);
  }
  AddTextItem(array, "&01", kItem);

  tvhost::LinearDimensionRecord record{};
  record.TextKind = tvhost::kDimKindPlain;
  // Without deviations the flags must not announce them.
  record.TextFlags = deviations ? 164 : 132;
  record.TextArray = array;
  record.Arrow1 = tvhost::kArrowFilled;
  record.Arrow2 = tvhost::kArrowFilled;
  record.Orientation = 0;
  record.X1 = x1;
  record.Y1 = y1;
  record.X2 = x2;
  record.Y2 = y2;
  record.Dx = 0;
  record.Dy = -offset;
  record.ExtensionLines = 1;
  if (LinDimension(&record, sizeof record) == 0) throw std::runtime_error("dimension refused");
}

void DrawLoadDiagram(const spr::SpringResult& spring, int geometryAccuracy, int toleranceOn) {
  try {
    const double x0 = 0.0;
    const double yb = spring.OuterDiameter / 2 + 50.0;
    const double a3 = spring.TwistAngle3, m3 = spring.TorqueM3;
    if (!(std::fabs(a3) > 0) || !(std::fabs(m3) > 0) || !std::isfinite(a3) || !std::isfinite(m3))
      throw std::runtime_error("no largest deformation to scale the diagram by");
    const double a1 = spring.TwistAngle1 * kAngleAxis / a3, m1 = spring.TorqueM1 * kTorqueAxis / m3;
    const double a2 = spring.TwistAngle2 * kAngleAxis / a3, m2 = spring.TorqueM2 * kTorqueAxis / m3;

    // Labels stand left of their points; a label that would run into the next one above it moves down
    // below that one (points 2 and 3 of a spring worked almost to its limit lie close together).
    const double y3 = yb + kTorqueAxis;
    double y2 = yb + m2, y1 = yb + m1;
    const bool second = spring.TorqueM2 > kNoTorque;
    if (second && std::fabs(a2 - kAngleAxis) < kLabelWidth) y2 = std::min(y2, y3 - kLabelSpacing);
    const double above1 = second ? y2 : y3, x1Above = second ? a2 : kAngleAxis;
    if (std::fabs(a1 - x1Above) < kLabelWidth) y1 = std::min(y1, above1 - kLabelSpacing);

    Line(x0, yb, x0 + kAngleAxis, yb);
    Line(x0 + kAngleAxis, yb, x0 + kAngleAxis, yb + kTorqueAxis);
    if (spring.TorqueM1 > kNoTorque) {
      Line(x0, yb, x0 + a1, yb + m1);
      Line(x0 + a1, yb, x0 + a1, yb + m1);
      DrawTorqueLabel("1", toleranceOn, geometryAccuracy, x0 + a1, y1, spring.TorqueM1);
      DrawAngleDimension("1", toleranceOn, geometryAccuracy, 13, x0, yb, x0 + a1, yb, spring.TwistAngle1);
    }
    double offset3 = 18;
    if (spring.TorqueM2 <= kNoTorque) {
      Line(x0, yb, x0 + kAngleAxis, yb + kTorqueAxis);
    } else {
      Line(x0 + a1, yb + m1, x0 + a2, yb + m2);
      Line(x0 + a2, yb, x0 + a2, yb + m2);
      DrawTorqueLabel("2", toleranceOn, geometryAccuracy, x0 + a2, y2, spring.TorqueM2);
      DrawAngleDimension("2", toleranceOn, geometryAccuracy, 18, x0, yb, x0 + a2, yb, spring.TwistAngle2);
      Line(x0 + a2, yb + m2, x0 + kAngleAxis, yb + kTorqueAxis);
      offset3 = 31;
    }
    DrawTorqueLabel("3", toleranceOn, geometryAccuracy, x0 + kAngleAxis, y3, spring.TorqueM3);
    DrawAngleDimension("3", toleranceOn, geometryAccuracy, offset3, x0, yb, x0 + kAngleAxis, yb,
                       spring.TwistAngle3);
  } catch (...) {
    ReportBuildFault("создания диаграммы нагружения пружины.");
  }
}

}  // namespace spr::drawing
