// Paints scene pieces with QPainter: the canvas, SVG and PDF all draw through here, so they look alike.
#pragma once

#include "scene.h"

#include <QColor>
#include <QTransform>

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
};

// Line widths of the styles in mm (GOST 2.303: s = 0.5 mm, thin lines s/2).
double LineWidth(std::int32_t style);

// `toDevice` maps sheet mm (y up) to device coordinates.
void Paint(QPainter& painter, const std::vector<scene::Item>& items, const QTransform& toDevice,
           const Style& style);

}  // namespace tvhost::paint
