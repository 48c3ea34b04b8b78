// A twelve-spoke spinner: the spoke at the current frame is darkest, the others fade behind it.
#include "TBusyAnimation.h"

#include <QPainter>

#include <algorithm>

TBusyAnimation::TBusyAnimation(QWidget* parent) : QWidget(parent) {
  timer_.setInterval(80);
  connect(&timer_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % kSpokes;
    update();
  });
}

void TBusyAnimation::showEvent(QShowEvent* event) {
  timer_.start();
  QWidget::showEvent(event);
}

void TBusyAnimation::hideEvent(QHideEvent* event) {
  timer_.stop();
  QWidget::hideEvent(event);
}

void TBusyAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int side = std::max(4, std::min(width(), height()) - 2);
  painter.translate(width() / 2.0, height() / 2.0);
  const double outer = side / 2.0;
  const double inner = outer * 0.45;
  for (int i = 0; i < kSpokes; ++i) {
    const int age = (frame_ - i + kSpokes) % kSpokes;
    QColor colour = palette().color(QPalette::WindowText);
    colour.setAlphaF(static_cast<float>(1.0 - age / static_cast<double>(kSpokes)));
    painter.setPen(QPen(colour, std::max(1.5, side / 10.0), Qt::SolidLine, Qt::RoundCap));
    painter.save();
    painter.rotate(360.0 * i / kSpokes);
    painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
    painter.restore();
  }
}
