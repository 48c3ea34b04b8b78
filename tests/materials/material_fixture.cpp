// The QApplication of the materials tests (offscreen) and the picture helpers.
#include "material_fixture.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace materials_test {

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "materials_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) app_ = new QApplication(argc, argv);
  }

 private:
  QApplication* app_ = nullptr;
};

[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

std::string ShippedCatalogue() { return std::string(SPRING_LIBRARY_FOLDER) + "Materials/catalogue.db"; }

QImage Grab(QWidget* widget, const QString& name) {
  QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.save(QStringLiteral("/tmp/material-%1.png").arg(name));
  return image;
}

QRect InkBox(const QImage& image, QColor background) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

int InkPixels(const QImage& image, QColor background) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != background) ++count;
  return count;
}

}  // namespace materials_test
