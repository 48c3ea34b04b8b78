// QPainter back end of the scene: pens per line style, arcs, fills and stretched texts.
#include "painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <cmath>

namespace tvhost::paint {

double LineWidth(std::int32_t style) { return style == kStyleMain ? 0.5 : 0.25; }

namespace {

QFont DrawingFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(100);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

}  // namespace

void Paint(QPainter& p, const std::vector<scene::Item>& items, const QTransform& toDevice, const Style& style) {
  const double k = std::sqrt(std::fabs(toDevice.determinant()));  // device units per mm
  static const QFont font = DrawingFont();
  static const double capHeight = QFontMetricsF(font).capHeight();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen pens[5];
  for (std::int32_t s = 0; s <= 4; ++s) {
    double w = LineWidth(s) * k;
    if (style.minimumPixels > 0) w = std::max(w, style.minimumPixels);
    QPen pen(style.ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Dash lengths in mm (GOST 2.303), expressed in pen widths as Qt wants them.
    if (s == kStyleAxial) pen.setDashPattern({12 * k / w, 3 * k / w, 1 * k / w, 3 * k / w});
    if (s == kStyleHidden) pen.setDashPattern({4 * k / w, 1.5 * k / w});
    if (s == kStyleAxial || s == kStyleHidden) pen.setCapStyle(Qt::FlatCap);
    pens[s] = pen;
  }
  auto inkOf = [&](Ref owner) {
    if (owner != 0 && owner == style.phantom) return style.phantomInk;
    if (owner != 0 && owner == style.selected) return style.selectedInk;
    if (owner != 0 && owner == style.highlight) return style.highlightInk;
    return style.ink;
  };
  for (const scene::Item& it : items) {
    QPen pen = pens[(it.style >= 0 && it.style <= 4) ? it.style : kStyleMain];
    QColor ink = inkOf(it.owner);
    pen.setColor(ink);
    switch (it.kind) {
      case scene::Item::Kind::Line: {
        p.setPen(pen);
        p.drawLine(toDevice.map(QPointF(it.a.x, it.a.y)), toDevice.map(QPointF(it.b.x, it.b.y)));
        break;
      }
      case scene::Item::Kind::Circle:
      case scene::Item::Kind::Arc: {
        QPainterPath path;
        QRectF box(it.c.x - it.r, it.c.y - it.r, 2 * it.r, 2 * it.r);
        if (it.kind == scene::Item::Kind::Circle) {
          path.addEllipse(box);
        } else {
          // Qt measures angles as seen in a y-down frame; our sheet frame is y-up, hence the signs.
          path.arcMoveTo(box, -it.start);
          path.arcTo(box, -it.start, -it.sweep);
        }
        QPainterPath mapped = toDevice.map(path);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(mapped);
        break;
      }
      case scene::Item::Kind::Fill: {
        QPolygonF poly;
        for (const Point& q : it.polygon) poly << toDevice.map(QPointF(q.x, q.y));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(poly);
        p.setBrush(Qt::NoBrush);
        break;
      }
      case scene::Item::Kind::Text: {
        if (it.text.empty() || it.height <= 0) break;
        QString s = QString::fromUtf8(it.text.data(), static_cast<qsizetype>(it.text.size()));
        double natural = QFontMetricsF(font).horizontalAdvance(s);
        double sy = it.height / capHeight;                       // mm per font pixel
        double sx = natural > 0 ? it.width / natural : sy;       // stretched to the layout's width
        QTransform t;
        t.translate(it.a.x, it.a.y);
        t.rotate(it.angle);
        t.scale(sx, -sy);  // y up on the sheet, y down for glyphs
        p.save();
        p.setTransform(t * toDevice);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QPointF(0, 0), s);
        p.restore();
        break;
      }
    }
  }
  p.restore();
}

}  // namespace tvhost::paint
