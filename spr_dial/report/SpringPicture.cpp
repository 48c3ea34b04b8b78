// The spring picture: the coils as a thick helix seen from the side (back halves of the turns behind the
// front halves), tangential legs continuing the first and the last turn, the end view beside it with the
// second leg's positions under load, and the dimensions D, L0 and d in the manner of a part drawing.
#include "SpringPicture.h"

#include "TranslateForm.h"

#include "ReportTemplate.h"
#include "SheetText.h"
#include "coil_geometry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace spr::report {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kOutline = 0.25;  // wire outline on the sheet, mm
constexpr double kThin = 0.18;     // dimension and extension lines, mm
constexpr double kTextPt = 7;      // dimension figures, about 2.5 mm high
const QColor kFront(222, 222, 222);
const QColor kBack(150, 150, 150);

QString Number(double x, QChar separator) {
  // Dimensions as a draughtsman writes them: no trailing zeros, at most two decimals, rounded as the
  // sheet's tables round the same value.
  QString text = RoundedNumber(x, 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text.replace(QLatin1Char('.'), separator);
}

class Sheet {
 public:
  Sheet(QPainter& painter, QString family) : p_(painter), family_(std::move(family)) {}

  void Text(const QRectF& rect, int flags, const QString& text, double points = kTextPt) {
    p_.setPen(Qt::black);
    DrawSheetText(p_, rect, flags | Qt::TextDontClip, text, SheetFont(family_), points);
  }

  // A wire of visible thickness: a black stroke of the full width with a lighter core.
  void Wire(const QPainterPath& path, double width, const QColor& core) {
    p_.strokePath(path, QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (width > 2 * kOutline)
      p_.strokePath(path, QPen(core, width - 2 * kOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }

  void Thin(QPointF a, QPointF b, Qt::PenStyle style = Qt::SolidLine) {
    p_.setPen(QPen(Qt::black, kThin, style));
    p_.drawLine(a, b);
  }

  void Arrow(QPointF tip, QPointF from) {
    const QPointF dir = tip - from;
    const double len = std::hypot(dir.x(), dir.y());
    if (len <= 0) return;
    const QPointF u = dir / len, n(-u.y(), u.x());
    const double a = 2.5, w = 0.6;  // arrow length and half width, mm (ISO 129)
    QPolygonF head;
    head << tip << tip - u * a + n * w << tip - u * a - n * w;
    p_.setPen(Qt::NoPen);
    p_.setBrush(Qt::black);
    p_.drawPolygon(head);
    p_.setBrush(Qt::NoBrush);
  }

  // A dimension line between a and b with arrows inside and its figure above (or left of) the middle.
  void Dimension(QPointF a, QPointF b, const QString& text, bool vertical) {
    Thin(a, b);
    Arrow(a, b);
    Arrow(b, a);
    const QPointF mid = (a + b) / 2;
    if (vertical) {
      p_.save();
      p_.translate(mid);
      p_.rotate(-90);
      Text(QRectF(-30, -5.2, 60, 4.6), Qt::AlignHCenter | Qt::AlignBottom, text);
      p_.restore();
    } else {
      Text(QRectF(mid.x() - 30, mid.y() - 5.2, 60, 4.6), Qt::AlignHCenter | Qt::AlignBottom, text);
    }
  }

  QPainter& painter() { return p_; }

 private:
  QPainter& p_;
  QString family_;
};

}  // namespace

bool SpringPictureData::IsDrawable() const {
  return std::isfinite(outerDiameter) && std::isfinite(wireDiameter) && std::isfinite(turns) &&
         std::isfinite(bodyLength) && wireDiameter > 0 && outerDiameter > 2 * wireDiameter && turns > 0 &&
         turns <= 2000 && outerDiameter < 1e5;
}

void DrawSpringPicture(QPainter& painter, const QRectF& area, const SpringPictureData& data,
                       const QString& fontFamily) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  Sheet sheet(painter, fontFamily);
  if (!data.IsDrawable()) {
    sheet.Text(area, Qt::AlignCenter, TranslateText(QStringLiteral("Нет данных для рисунка пружины")), 9);
    painter.restore();
    return;
  }
  const double D = data.outerDiameter;
  const double d = data.wireDiameter;
  const double n = data.turns;
  const double meanRadius = MeanCoilRadius(D, d);
  const double L = data.bodyLength > d ? data.bodyLength : (n + 1) * d;
  // Legs are drawn one outer diameter long unless their lengths are given.
  const double l1 = data.leg1 > 0 ? data.leg1 : D;
  const double l2 = data.leg2 > 0 ? data.leg2 : D;
  const double pitch = (L - d) / n;
  const double tEnd = 2 * kPi * n;

  // Helix: x along the axis, y up on the sheet, u towards the viewer. The first leg continues the wire
  // backwards from t = 0 (straight up), the second continues it forwards from t = tEnd; both are tangents.
  const auto helixX = [&](double t) { return d / 2 + pitch * t / (2 * kPi); };
  const auto helixY = [&](double t) { return -meanRadius * std::sin(t); };
  const auto helixU = [&](double t) { return meanRadius * std::cos(t); };
  const QPointF start1(helixX(0), helixY(0));
  const QPointF leg1End(start1.x(), start1.y() + l1);
  const QPointF dir2(-std::cos(tEnd), -std::sin(tEnd));  // forward tangent at tEnd as (y, u)
  const QPointF start2(helixX(tEnd), helixY(tEnd));
  const QPointF leg2End(start2.x(), start2.y() + dir2.x() * l2);

  // Model extents of the side view, the wire's half width included.
  const double top = std::max({D / 2, leg1End.y() + d / 2, leg2End.y() + d / 2});
  const double bottom = std::min({-D / 2, leg1End.y() - d / 2, leg2End.y() - d / 2});

  // Sheet layout: side view on the left (room for the D dimension on its left and L0 below), end view on
  // the right, a caption under each.
  const double pad = 4, dimLeft = 16, dimBelow = 12, caption = 8;
  const QRectF sideArea(area.left() + pad + dimLeft, area.top() + pad + 5, area.width() * 0.58 - dimLeft - 2 * pad,
                        area.height() - 2 * pad - 5 - dimBelow - caption);
  const QRectF endArea(area.left() + area.width() * 0.64, area.top() + pad + 5, area.width() * 0.36 - 2 * pad,
                       area.height() - 2 * pad - 5 - caption);
  // Extents of the end view (u, v): the ring, both legs and the second leg's loaded positions.
  const QPointF s1(helixU(0), helixY(0));
  const QPointF s2(helixU(tEnd), helixY(tEnd));
  const QPointF e2dir(dir2.y(), dir2.x());  // forward tangent at tEnd as (u, v)
  const double alphas[] = {data.alpha1, data.alpha2, data.alpha3};
  const auto turned = [&](QPointF q, double alpha) {
    // Twisting in the sense of winding turns the leg the way the helix advances: clockwise in this view.
    const double b = -alpha * kPi / 180;
    return QPointF(q.x() * std::cos(b) - q.y() * std::sin(b), q.x() * std::sin(b) + q.y() * std::cos(b));
  };
  QRectF endBox(-D / 2, -D / 2, D, D);
  const auto include = [&](QPointF q, double margin) {
    endBox = endBox.united(QRectF(q.x() - margin, q.y() - margin, 2 * margin, 2 * margin));
  };
  include(s1 + QPointF(0, l1), d);
  include(s2 + e2dir * l2, d);
  for (double alpha : alphas)
    if (alpha > 0 && std::isfinite(alpha)) include(turned(s2, alpha) + turned(e2dir, alpha) * l2, d + 0.25 * D);
  const double scale = std::min({sideArea.width() / L, sideArea.height() / (top - bottom),
                                 endArea.width() / endBox.width(), endArea.height() / endBox.height()});
  const QPointF sideOrigin(sideArea.center().x() - L * scale / 2, sideArea.center().y() + (top + bottom) / 2 * scale);
  const auto side = [&](double x, double y) { return QPointF(sideOrigin.x() + x * scale, sideOrigin.y() - y * scale); };

  // Axis (dash-dot), the back halves of the turns, then the front halves and the legs.
  sheet.Thin(side(-3 / scale, 0), side(L + 3 / scale, 0), Qt::DashDotLine);
  const int steps = std::clamp(static_cast<int>(n * 48), 48, 40000);
  const double dt = tEnd / steps;
  QPainterPath front, back;
  bool wasFront = helixU(0) >= 0;
  QPainterPath* current = wasFront ? &front : &back;
  current->moveTo(side(helixX(0), helixY(0)));
  for (int i = 1; i <= steps; ++i) {
    const double t = i * dt;
    const bool isFront = helixU(t - dt / 2) >= 0;
    if (isFront != wasFront) {
      current = isFront ? &front : &back;
      current->moveTo(side(helixX(t - dt), helixY(t - dt)));
      wasFront = isFront;
    }
    current->lineTo(side(helixX(t), helixY(t)));
  }
  sheet.Wire(back, d * scale, kBack);
  sheet.Wire(front, d * scale, kFront);
  QPainterPath legs;
  legs.moveTo(side(start1.x(), start1.y()));
  legs.lineTo(side(leg1End.x(), leg1End.y()));
  legs.moveTo(side(start2.x(), start2.y()));
  legs.lineTo(side(leg2End.x(), leg2End.y()));
  sheet.Wire(legs, d * scale, kFront);

  // Dimensions of the side view: the outer diameter on the left, the body length below, the wire diameter
  // on a leader from the top of the body.
  const QPointF topLeft = side(0, D / 2), bottomLeft = side(0, -D / 2);
  const double dimX = sideArea.left() - 8;
  sheet.Thin(topLeft - QPointF(1, 0), QPointF(dimX - 2, topLeft.y()));
  sheet.Thin(bottomLeft - QPointF(1, 0), QPointF(dimX - 2, bottomLeft.y()));
  sheet.Dimension(QPointF(dimX, topLeft.y()), QPointF(dimX, bottomLeft.y()), QStringLiteral("⌀") + Number(D, data.decimalSeparator), true);
  const double lowest = side(0, bottom).y();
  const double dimY = lowest + 6;
  sheet.Thin(side(0, -D / 2) + QPointF(0, 1), QPointF(side(0, 0).x(), dimY + 2));
  sheet.Thin(side(L, -D / 2) + QPointF(0, 1), QPointF(side(L, 0).x(), dimY + 2));
  sheet.Dimension(QPointF(side(0, 0).x(), dimY), QPointF(side(L, 0).x(), dimY), Number(L, data.decimalSeparator), false);
  {
    const QPointF onWire = side(L * 0.6, D / 2 - d / 2);
    const QPointF knee(onWire.x() + 7, std::min(side(0, top).y(), onWire.y() - 6) - 1);
    sheet.Thin(onWire, knee);
    sheet.Thin(knee, knee + QPointF(13, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(onWire, 0.45, 0.45);
    painter.setBrush(Qt::NoBrush);
    sheet.Text(QRectF(knee.x() + 0.5, knee.y() - 4.4, 30, 4), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("d = ") + Number(d, data.decimalSeparator));
  }

  // End view, looking along the axis from the second leg's end: u to the right, v up.
  const QPointF c(endArea.center().x() - endBox.center().x() * scale, endArea.center().y() + endBox.center().y() * scale);
  const auto endPoint = [&](double u, double v) { return QPointF(c.x() + u * scale, c.y() - v * scale); };
  const double cross = D / 2 + 3 / scale;
  sheet.Thin(endPoint(-cross, 0), endPoint(cross, 0), Qt::DashDotLine);
  sheet.Thin(endPoint(0, -cross), endPoint(0, cross), Qt::DashDotLine);
  QPainterPath ring;
  ring.addEllipse(endPoint(0, 0), meanRadius * scale, meanRadius * scale);
  sheet.Wire(ring, d * scale, kFront);
  // The second leg under M1, M2, M3, dashed, numbered at its end.
  bool anyLoaded = false;
  std::vector<QPointF> labels;
  for (int i = 0; i < 3; ++i) {
    if (!(alphas[i] > 0) || !std::isfinite(alphas[i])) continue;
    anyLoaded = true;
    const QPointF from = turned(s2, alphas[i]), dir = turned(e2dir, alphas[i]);
    const QPointF to = from + dir * l2;
    sheet.Thin(endPoint(from.x(), from.y()), endPoint(to.x(), to.y()), Qt::DashLine);
    // Numbers of positions close together are moved further out along their legs, so that none covers
    // another.
    QPointF label = endPoint(to.x(), to.y()) + QPointF(dir.x(), -dir.y()) * 2.6;
    for (int tries = 0; tries < 4; ++tries) {
      bool clear = true;
      for (const QPointF& other : labels) clear = clear && std::hypot(label.x() - other.x(), label.y() - other.y()) > 3;
      if (clear) break;
      label += QPointF(dir.x(), -dir.y()) * 3;
    }
    labels.push_back(label);
    sheet.Text(QRectF(label.x() - 3, label.y() - 2.5, 6, 5), Qt::AlignCenter, QString::number(i + 1));
  }
  QPainterPath endLegs;
  endLegs.moveTo(endPoint(s1.x(), s1.y()));
  endLegs.lineTo(endPoint(s1.x(), s1.y() + l1));
  endLegs.moveTo(endPoint(s2.x(), s2.y()));
  endLegs.lineTo(endPoint(s2.x() + e2dir.x() * l2, s2.y() + e2dir.y() * l2));
  sheet.Wire(endLegs, d * scale, kFront);

  // Captions.
  const double captionY = area.bottom() - pad - caption;
  sheet.Text(QRectF(area.left() + pad, captionY, area.width() * 0.58 - 2 * pad, caption),
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, TranslateText(QStringLiteral("Вид сбоку")), 7.5);
  sheet.Text(QRectF(area.left() + area.width() * 0.6, captionY, area.width() * 0.4 - pad, caption),
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
             TranslateText(anyLoaded ? QStringLiteral("Вид по оси; 1, 2, 3 — положения зацепа под моментами M₁, M₂, M₃")
                                     : QStringLiteral("Вид по оси")),
             7.5);
  painter.restore();
}

}  // namespace spr::report
