// Paints scene pieces with QPainter: the canvas, SVG and PDF all draw through here, so they look alike.
#pragma once

#include "scene.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QTransform>

class QImage;
class QPainter;

namespace tvhost::paint {

struct Style {
  QColor ink = Qt::black;
  QColor paper = Qt::white;
  Ref highlight = 0;                       // drawn in `highlightInk`
  QColor highlightInk = QColor(0, 110, 230);
  Ref selected = 0;
  QColor selectedInk = QColor(220, 90, 0);
  Ref phantom = 0;                         // the group that follows the pointer
  QColor phantomInk = QColor(0, 150, 60);
  double minimumPixels = 0;                // thinnest line on the device (0: true widths, for files)
  // The texts' font family; empty for the drawing font every viewer has (DejaVu Sans).
  QString fontFamily;
};

// Line widths of the styles in mm (GOST 2.303: s = 0.5 mm, thin lines s/2).
double LineWidth(std::int32_t style);

// `toDevice` maps sheet mm (y up) to device coordinates. With `deviceClip`, items wholly outside that
// device rectangle are skipped.
void Paint(QPainter& painter, const std::vector<scene::Item>& items, const QTransform& toDevice,
           const Style& style, const QRectF* deviceClip = nullptr);

// Paints into an image (already filled with the background) in horizontal bands, one thread each: the
// canvas repaints a large drawing this way. `threads` 0 takes the machine's cores, at most 8.
void PaintImage(QImage& image, const std::vector<scene::Item>& items, const QTransform& toDevice,
                const Style& style, int threads = 0);

}  // namespace tvhost::paint
