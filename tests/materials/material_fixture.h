// Shared pieces of the materials tests: one QApplication for the whole run, the shipped catalogue, pictures
// under /tmp for a look, and the ink (non-background pixels) of a rendered widget.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <string>

class QWidget;

namespace materials_test {

// The catalogue the build lays into the installation folder.
std::string ShippedCatalogue();
// Renders a widget as shown on screen and saves it as /tmp/material-<name>.png.
QImage Grab(QWidget* widget, const QString& name);
// The bounding box of every pixel that differs from `background` (empty when there is none).
QRect InkBox(const QImage& image, QColor background);
int InkPixels(const QImage& image, QColor background);

}  // namespace materials_test
