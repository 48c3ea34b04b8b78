// The picture of a torsion spring on the calculation sheet: a side view of the coils with both legs and an
// end view with the positions of the second leg under load, drawn with QPainter from the calculated values.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace spr::report {

struct SpringPictureData {
  double outerDiameter = 0;  // D, mm
  double wireDiameter = 0;   // d, mm
  double turns = 0;          // number of working turns n
  double bodyLength = 0;     // length of the coil body in the free state, mm (0: (n + 1) d)
  double leg1 = 0;           // lengths of the legs, mm (0: one outer diameter)
  double leg2 = 0;
  // Twist angles at M1, M2 and M3, degrees: the end view shows the second leg turned by them (0: not shown).
  double alpha1 = 0;
  double alpha2 = 0;
  double alpha3 = 0;
  // The separator of the dimension figures: the interface's (a comma in Russian, a point in English).
  QChar decimalSeparator = QLatin1Char(',');

  // True when the values describe a spring that can be drawn (d > 0, D > 2d, n > 0).
  bool IsDrawable() const;
};

// Draws the picture into `area` (painter coordinates in millimetres), keeping the spring's proportions.
void DrawSpringPicture(QPainter& painter, const QRectF& area, const SpringPictureData& data,
                       const QString& fontFamily);

}  // namespace spr::report
