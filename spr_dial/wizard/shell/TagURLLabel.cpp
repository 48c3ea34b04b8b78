// Link label: hover colours and the hand-over to QDesktopServices for mail and web addresses.
#include "TagURLLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

TagURLLabel::TagURLLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setMouseTracking(true);
  Repaint();
}

void TagURLLabel::SetFlat(bool flat) {
  flat_ = flat;
  Repaint();
}

void TagURLLabel::SetActiveColor(const QColor& color) {
  active_ = color;
  Repaint();
}

void TagURLLabel::SetPassiveColor(const QColor& color) {
  passive_ = color;
  Repaint();
}

QColor TagURLLabel::ShownColor() const { return flat_ && over_ ? active_ : passive_; }

bool TagURLLabel::Openable(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void TagURLLabel::Repaint() {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, ShownColor());
  setPalette(colours);
  update();
}

void TagURLLabel::enterEvent(QEnterEvent* event) {
  over_ = true;
  Repaint();
  QLabel::enterEvent(event);
}

void TagURLLabel::mouseMoveEvent(QMouseEvent* event) {
  if (!over_) {
    over_ = true;
    Repaint();
  }
  QLabel::mouseMoveEvent(event);
}

void TagURLLabel::leaveEvent(QEvent* event) {
  over_ = false;
  Repaint();
  QLabel::leaveEvent(event);
}

void TagURLLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled()) {
    const QUrl url(url_.trimmed(), QUrl::StrictMode);
    if (Openable(url)) QDesktopServices::openUrl(url);
    event->accept();
    return;
  }
  QLabel::mousePressEvent(event);
}
