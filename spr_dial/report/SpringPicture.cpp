// The spring picture: the coils as a thick helix seen from the side (back halves of the turns behind the
// front halves), tangential legs continuing the first and the last turn, the end view beside it, and the
// dimensions D, L0 and d in the manner of a part drawing.
#include "SpringPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spr::report {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kOutline = 0.25;  // mm on the sheet
constexpr double kTextPt = 7;      // dimension texts, about 2.5 mm high

QString Number(double x) {
  // Dimensions as a draughtsman writes them: a decimal comma, no trailing zeros, at most two decimals.
  QString text = QString::number(std::round(x * 100) / 100, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QFont SheetFont(const QPainter& painter, const QString& family, double points) {
  QFont font(family);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::ForceOutline);
  const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
  font.setPointSizeF(points * 25.4 / dpi);
  return font;
}

// A wire of visible thickness: a black stroke of the full width with a lighter core.
void StrokeWire(QPainter& painter, const QPainterPath& path, double width, const QColor& core) {
  QPen outer(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.strokePath(path, outer);
  if (width > 2 * kOutline) {
    QPen inner(core, width - 2 * kOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(path, inner);
  }
}

void Arrow(QPainter& painter, QPointF tip, QPointF from) {
  const QPointF dir = tip - from;
  const double len = std::hypot(dir.x(), dir.y());
  if (len <= 0) return;
  const QPointF u = dir / len;
  const QPointF n(-u.y(), u.x());
  const double a = 2.5, w = 0.7;  // arrow length and half width, mm
  QPolygonF head;
  head << tip << tip - u * a + n * w << tip - u * a - n * w;
  painter.setBrush(Qt::black);
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(head);
}

// A dimension between a and b (already offset from the part), with its text centred beside the line.
void Dimension(QPainter& painter, QPointF a, QPointF b, const QString& text, bool vertical) {
  painter.setPen(QPen(Qt::black, 0.18));
  painter.drawLine(a, b);
  Arrow(painter, a, b);
  Arrow(painter, b, a);
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(painter.font(), painter.device());
  const QPointF mid = (a + b) / 2;
  if (vertical) {
    painter.save();
    painter.translate(mid);
    painter.rotate(-90);
    painter.drawText(QRectF(-30, -6, 60, 5.4), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip, text);
    painter.restore();
  } else {
    painter.drawText(QRectF(mid.x() - 30, mid.y() - 6, 60, 5.4),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip, text);
  }
}

void ExtensionLine(QPainter& painter, QPointF from, QPointF to) {
  painter.setPen(QPen(Qt::black, 0.18));
  painter.drawLine(from, to);
}

}  // namespace

bool SpringPictureData::IsDrawable() const {
  return std::isfinite(outerDiameter) && std::isfinite(wireDiameter) && std::isfinite(turns) &&
         wireDiameter > 0 && outerDiameter > 2 * wireDiameter && turns > 0 && turns <= 2000;
}

void DrawSpringPicture(QPainter& painter, const QRectF& area, const SpringPictureData& data,
                       const QString& fontFamily) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setFont(SheetFont(painter, fontFamily, kTextPt));
  if (!data.IsDrawable()) {
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("Нет данных для рисунка пружины"));
    painter.restore();
    return;
  }
  const double D = data.outerDiameter;
  const double d = data.wireDiameter;
  const double n = data.turns;
  const double Rm = (D - d) / 2;  // mean radius
  const double L = data.bodyLength > d ? data.bodyLength : (n + 1) * d;
  const double l1 = data.leg1 > 0 ? data.leg1 : D;
  const double l2 = data.leg2 > 0 ? data.leg2 : D;
  const double pitch = (L - d) / n;
  const double tEnd = 2 * kPi * n;

  // Helix: x along the axis, y up on the sheet, u towards the viewer. The first leg continues the wire
  // backwards from t = 0, the second continues it forwards from t = tEnd; both are tangents.
  const auto helixY = [&](double t) { return -Rm * std::sin(t); };
  const auto helixU = [&](double t) { return Rm * std::cos(t); };
  const auto helixX = [&](double t) { return d / 2 + pitch * t / (2 * kPi); };
  const QPointF start1(helixX(0), helixY(0));
  const QPointF leg1End(start1.x(), start1.y() + l1);  // backward tangent at t = 0 is straight up
  const QPointF dir2(-std::cos(tEnd), -std::sin(tEnd));  // forward tangent (y, u) at tEnd
  const QPointF start2(helixX(tEnd), helixY(tEnd));
  const QPointF leg2End(start2.x(), start2.y() + dir2.x() * l2);

  // Model extents of the side view, the wire's half width included.
  const double top = std::max({D / 2, leg1End.y() + d / 2, leg2End.y() + d / 2});
  const double bottom = std::min({-D / 2, leg1End.y() - d / 2, leg2End.y() - d / 2});
  const double modelW = L;
  const double modelH = top - bottom;

  // Sheet layout: the side view takes about two thirds of the width, the end view the rest.
  const double dimLeft = 14, dimBelow = 12, pad = 4;
  const QRectF sideArea(area.left() + pad + dimLeft, area.top() + pad, area.width() * 0.62 - dimLeft - 2 * pad,
                        area.height() - 2 * pad - dimBelow);
  const double endModel = D + 2 * std::max(l1, l2);
  const QRectF endArea(area.left() + area.width() * 0.66, area.top() + pad, area.width() * 0.34 - pad,
                       area.height() - 2 * pad - dimBelow / 2);
  const double scale = std::min({sideArea.width() / modelW, sideArea.height() / modelH,
                                 std::min(endArea.width(), endArea.height()) / endModel});
  const QPointF sideOrigin(sideArea.center().x() - modelW * scale / 2,
                           sideArea.center().y() + (top + bottom) / 2 * scale);
  const auto side = [&](double x, double y) { return QPointF(sideOrigin.x() + x * scale, sideOrigin.y() - y * scale); };

  // Axis (dash-dot), then the back halves of the turns, then the front halves and the legs.
  QPen axisPen(QColor(60, 60, 60), 0.18, Qt::DashDotLine);
  painter.setPen(axisPen);
  painter.drawLine(side(-3, 0), side(L + 3, 0));

  const int steps = std::clamp(static_cast<int>(n * 48), 48, 20000);
  const double dt = tEnd / steps;
  QPainterPath front, back;
  bool wasFront = helixU(0) >= 0;
  QPainterPath* current = wasFront ? &front : &back;
  current->moveTo(side(helixX(0), helixY(0)));
  for (int i = 1; i <= steps; ++i) {
    const double t = i * dt;
    const bool isFront = helixU(t - dt / 2) >= 0;
    const QPointF p = side(helixX(t), helixY(t));
    if (isFront != wasFront) {
      current = isFront ? &front : &back;
      current->moveTo(side(helixX(t - dt), helixY(t - dt)));
      wasFront = isFront;
    }
    current->lineTo(p);
  }
  StrokeWire(painter, back, d * scale, QColor(150, 150, 150));
  StrokeWire(painter, front, d * scale, QColor(215, 215, 215));
  QPainterPath legs;
  legs.moveTo(side(start1.x(), start1.y()));
  legs.lineTo(side(leg1End.x(), leg1End.y()));
  legs.moveTo(side(start2.x(), start2.y()));
  legs.lineTo(side(leg2End.x(), leg2End.y()));
  StrokeWire(painter, legs, d * scale, QColor(215, 215, 215));

  // Dimensions of the side view: D on the left, L0 below, d at the first front strand.
  const QPointF topLeft = side(0, D / 2), bottomLeft = side(0, -D / 2);
  const double dimX = sideArea.left() - 7;
  ExtensionLine(painter, topLeft - QPointF(1, 0), QPointF(dimX - 2, topLeft.y()));
  ExtensionLine(painter, bottomLeft - QPointF(1, 0), QPointF(dimX - 2, bottomLeft.y()));
  Dimension(painter, QPointF(dimX, topLeft.y()), QPointF(dimX, bottomLeft.y()),
            QStringLiteral("⌀") + Number(D), true);
  const double bodyBottomY = std::max(side(0, -D / 2).y(), std::max(side(0, leg1End.y()).y(), side(0, leg2End.y()).y()));
  const double dimY = bodyBottomY + 7;
  ExtensionLine(painter, side(0, -D / 2) + QPointF(0, 1), QPointF(side(0, 0).x(), dimY + 2));
  ExtensionLine(painter, side(L, -D / 2) + QPointF(0, 1), QPointF(side(L, 0).x(), dimY + 2));
  Dimension(painter, QPointF(side(0, 0).x(), dimY), QPointF(side(L, 0).x(), dimY), Number(L), false);
  {
    // Leader to the top of the coil body with the wire diameter.
    const QPointF onWire = side(L * 0.55, D / 2 - d / 2);
    const QPointF knee(onWire.x() + 6, sideArea.top() - 1);
    painter.setPen(QPen(Qt::black, 0.18));
    painter.drawLine(onWire, knee);
    painter.drawLine(knee, knee + QPointF(12, 0));
    painter.setBrush(Qt::black);
    painter.drawEllipse(onWire, 0.5, 0.5);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(knee.x(), knee.y() - 4.2, 30, 4), Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip,
                     QStringLiteral("d = ") + Number(d));
  }

  // End view: the ring of the wire and both legs seen along the axis (v up, u to the right).
  const QPointF c = endArea.center();
  const auto endPoint = [&](double u, double v) { return QPointF(c.x() + u * scale, c.y() - v * scale); };
  painter.setPen(axisPen);
  painter.drawLine(endPoint(-D / 2 - 2, 0), endPoint(D / 2 + 2, 0));
  painter.drawLine(endPoint(0, -D / 2 - 2), endPoint(0, D / 2 + 2));
  QPainterPath ring;
  ring.addEllipse(c, Rm * scale, Rm * scale);
  StrokeWire(painter, ring, d * scale, QColor(215, 215, 215));
  QPainterPath endLegs;
  endLegs.moveTo(endPoint(helixU(0), helixY(0)));
  endLegs.lineTo(endPoint(helixU(0), helixY(0) + l1));
  const QPointF s2(helixU(tEnd), helixY(tEnd));
  endLegs.moveTo(endPoint(s2.x(), s2.y()));
  endLegs.lineTo(endPoint(s2.x() + dir2.y() * l2, s2.y() + dir2.x() * l2));
  StrokeWire(painter, endLegs, d * scale, QColor(215, 215, 215));
  if (data.legAngle > 0) {
    painter.setPen(Qt::black);
    painter.drawText(QRectF(endArea.left(), endArea.bottom(), endArea.width(), 5),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                     QStringLiteral("Угол между зацепами %1°").arg(Number(data.legAngle)));
  }
  painter.restore();
}

}  // namespace spr::report
