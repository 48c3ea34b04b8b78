// Text on a sheet painted in millimetres. Fonts are set in large logical sizes under a reduced scale: a
// font of a few "points" under a millimetre scale would be rounded to whole pixels by the font engine, and
// 7.5 pt and 9 pt texts would come out alike.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace spr::report {

// The font of `family` for texts painted by DrawSheetText.
QFont SheetFont(const QString& family, bool bold = false, bool italic = false);

// Draws `text` in `rect` (millimetres in the painter's coordinates) with `flags` at `points` points.
void DrawSheetText(QPainter& painter, const QRectF& rect, int flags, const QString& text, QFont font, double points);

}  // namespace spr::report
