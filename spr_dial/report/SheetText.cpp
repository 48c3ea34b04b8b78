// Sheet texts: the font is sized for a painter scaled down by kTextScale, the rectangle scaled up by it.
#include "SheetText.h"

#include <QPaintDevice>

namespace spr::report {
namespace {

constexpr double kTextScale = 100;

}  // namespace

QFont SheetFont(const QString& family, bool bold, bool italic) {
  QFont font(family);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::ForceOutline);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

void DrawSheetText(QPainter& painter, const QRectF& rect, int flags, const QString& text, QFont font, double points) {
  // A font of P points is P * 25.4 / 72 mm high; on a device of D dots per inch that is the point size
  // P * 25.4 / D under a millimetre scale, and kTextScale times that under the reduced scale.
  const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
  font.setPointSizeF(points * 25.4 / dpi * kTextScale);
  painter.save();
  painter.scale(1 / kTextScale, 1 / kTextScale);
  painter.setFont(font);
  const QRectF scaled(rect.x() * kTextScale, rect.y() * kTextScale, rect.width() * kTextScale,
                      rect.height() * kTextScale);
  painter.drawText(scaled, flags, text);
  painter.restore();
}

}  // namespace spr::report
