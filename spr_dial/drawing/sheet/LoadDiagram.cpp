// The loading diagram: axes, characteristic line, torque labels and angle dimensions.
#include "LoadDiagram.h"

#include "DrawingNumbers.h"
#include "SheetLayout.h"
#include "SheetSupport.h"
#include "build_fault.h"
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
constexpr double kLabelSpacing = 6.5;   // sheet mm between the baselines of labels above one another
constexpr double kLabelLift = 1.5;      // sheet mm from a point up to its label's baseline
constexpr double kLabelGap = 1.5;       // sheet mm from a label's end to its point

// Torques and twist angles are written to a tenth: the tolerances of the accuracy groups are a few per cent.
constexpr int kDecimals = 1;

void Line(double x1, double y1, double x2, double y2) {
  if (LineSeg(x1, y1, x2, y2, kDiagramStyle) == 0) throw std::runtime_error("segment refused");
}

}  // namespace

std::string TorqueLabelText(const std::string& index, int toleranceOn, int accuracy, double torque) {
  double upper = 0, lower = 0;
  const bool deviations = toleranceOn == 0 && ToleranceCoefficients(accuracy, upper, lower);
  std::string text = "M" + index + "=";
  if (deviations) {
    // Stacked deviations take the wider of the two.
    const TolerancedText t = Toleranced(torque, torque * upper, torque * lower, kDecimals);
    text += t.nominal + (SheetTextWidth(t.upper) > SheetTextWidth(t.lower) ? t.upper : t.lower);
  } else {
    text += DrawingNumber(torque, kDecimals);
  }
  return text + " " + Translate("Н·мм");
}

void DrawTorqueLabel(const std::string& index, int toleranceOn, int accuracy, double x, double y, double torque,
                     double offset) {
  tvhost::ParagraphRecord record{};
  record.X = x - offset;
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
  // Measured from the point back to the origin: a text too long for its span goes beside the second end,
  // left of the diagram, where no ordinate or extension line of another point stands.
  record.X1 = x2;
  record.Y1 = y2;
  record.X2 = x1;
  record.Y2 = y1;
  record.Dx = 0;
  record.Dy = -offset;
  record.ExtensionLines = 1;
  if (LinDimension(&record, sizeof record) == 0) throw std::runtime_error("dimension refused");
}

void DrawLoadDiagram(const spr::SpringResult& spring, int geometryAccuracy, int toleranceOn) {
  DrawLoadDiagram(spring, geometryAccuracy, toleranceOn, 0.0, spring.OuterDiameter / 2 + 50.0, 1.0);
}

void DrawLoadDiagram(const spr::SpringResult& spring, int geometryAccuracy, int toleranceOn, double x0, double yb,
                     double unit) {
  try {
    const double u = unit > 0 && std::isfinite(unit) ? unit : 1.0;
    const double a3 = spring.TwistAngle3, m3 = spring.TorqueM3;
    if (!(std::fabs(a3) > 0) || !(std::fabs(m3) > 0) || !std::isfinite(a3) || !std::isfinite(m3))
      throw std::runtime_error("no largest deformation to scale the diagram by");
    const double axis = kAngleAxis * u, height = kTorqueAxis * u;
    const double a1 = spring.TwistAngle1 * axis / a3, m1 = spring.TorqueM1 * height / m3;
    const double a2 = spring.TwistAngle2 * axis / a3, m2 = spring.TorqueM2 * height / m3;

    // Labels end just left of their points, a little above them, so that the line rising to a point stays
    // below its label; a label that would run into the one of the point before it moves up over that one
    // (the lines left of a point all lie below it, so up is free).
    const bool first = spring.TorqueM1 > kNoTorque, second = spring.TorqueM2 > kNoTorque;
    const auto width = [&](const char* index, double torque) {
      return (SheetTextWidth(TorqueLabelText(index, toleranceOn, geometryAccuracy, torque)) + kLabelGap) * u;
    };
    const double w1 = first ? width("1", spring.TorqueM1) : 0, w2 = second ? width("2", spring.TorqueM2) : 0;
    const double w3 = width("3", spring.TorqueM3);
    const double lift = kLabelLift * u, spacing = kLabelSpacing * u;
    const double y1 = yb + m1 + lift;
    double y2 = yb + m2 + lift, y3 = yb + height + lift;
    const auto overlaps = [](double xa, double wa, double xb, double wb) { return xa - wa < xb && xb - wb < xa; };
    if (first && second && overlaps(x0 + a1, w1, x0 + a2, w2)) y2 = std::max(y2, y1 + spacing);
    if (second && overlaps(x0 + a2, w2, x0 + axis, w3)) y3 = std::max(y3, y2 + spacing);
    if (first && overlaps(x0 + a1, w1, x0 + axis, w3)) y3 = std::max(y3, y1 + spacing);

    Line(x0, yb, x0 + axis, yb);
    Line(x0 + axis, yb, x0 + axis, yb + height);
    if (first) {
      Line(x0, yb, x0 + a1, yb + m1);
      Line(x0 + a1, yb, x0 + a1, yb + m1);
      DrawTorqueLabel("1", toleranceOn, geometryAccuracy, x0 + a1, y1, spring.TorqueM1, w1);
      DrawAngleDimension("1", toleranceOn, geometryAccuracy, 13 * u, x0, yb, x0 + a1, yb, spring.TwistAngle1);
    }
    double offset3 = 18;
    if (!second) {
      Line(x0, yb, x0 + axis, yb + height);
    } else {
      Line(x0 + a1, yb + m1, x0 + a2, yb + m2);
      Line(x0 + a2, yb, x0 + a2, yb + m2);
      DrawTorqueLabel("2", toleranceOn, geometryAccuracy, x0 + a2, y2, spring.TorqueM2, w2);
      DrawAngleDimension("2", toleranceOn, geometryAccuracy, 18 * u, x0, yb, x0 + a2, yb, spring.TwistAngle2);
      Line(x0 + a2, yb + m2, x0 + axis, yb + height);
      offset3 = 31;
    }
    DrawTorqueLabel("3", toleranceOn, geometryAccuracy, x0 + axis, y3, spring.TorqueM3, w3);
    DrawAngleDimension("3", toleranceOn, geometryAccuracy, offset3 * u, x0, yb, x0 + axis, yb,
                       spring.TwistAngle3);
  } catch (...) {
    ReportBuildFault("создания диаграммы нагружения пружины.");
  }
}

}  // namespace spr::drawing
