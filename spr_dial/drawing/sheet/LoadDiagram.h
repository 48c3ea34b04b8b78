// The loading diagram of the detail drawing: torque against twist angle with the characteristic points
// 1 (preliminary), 2 (working) and 3 (largest deformation), their torque labels and angle dimensions, with
// tolerances on the torques or on the angles. Draws into the group that is open, in view coordinates.
#pragma once

#include "records.h"

#include <string>

namespace spr::drawing {

// The whole diagram, its origin D/2 + 50 above the spring's axis. toleranceOn: 0 on the torques, 1 on the
// angles; geometryAccuracy: the accuracy group 1..3 that gives the tolerances (none for other values).
// A fault is reported to the user and ends the diagram; the build goes on.
void DrawLoadDiagram(const spr::SpringResult& spring, int geometryAccuracy, int toleranceOn);
// The same with its origin at (x0, yb) of the view and `unit` view mm for each of its own millimetres, so
// that it keeps its size on the sheet whatever the view's scale (unit = 1 / scale).
void DrawLoadDiagram(const spr::SpringResult& spring, int geometryAccuracy, int toleranceOn, double x0, double yb,
                     double unit);

// The label "M<index>=<torque>" of one point as a paragraph starting 50 left of (x, y), with the torque's
// deviations stacked when toleranceOn is 0; the unit Нмм follows.
void DrawTorqueLabel(const std::string& index, int toleranceOn, int accuracy, double x, double y, double torque,
                     double offset = 50.0);
// The label's text as one line (deviations side by side), for the room it needs.
std::string TorqueLabelText(const std::string& index, int toleranceOn, int accuracy, double torque);

// The angle of one point as a horizontal dimension from (x1, y1) to (x2, y2) on the angle axis, its line
// `offset` below the axis, "φ<index>=<angle>°" with the angle's deviations when toleranceOn is 1.
void DrawAngleDimension(const std::string& index, int toleranceOn, int accuracy, double offset, double x1,
                        double y1, double x2, double y2, double angle);

}  // namespace spr::drawing
