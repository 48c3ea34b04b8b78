// A link label: underlined, with a hand cursor, in PassiveColor, in ActiveColor while the pointer is over a
// flat label; a left-button press hands its URL to the desktop's default program. Only mail and web
// addresses (mailto:, http:, https:) are handed on; anything else is ignored.
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class QUrl;

class TagURLLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString URL READ URL WRITE SetURL)
  Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
  Q_PROPERTY(QColor ActiveColor READ ActiveColor WRITE SetActiveColor)
  Q_PROPERTY(QColor PassiveColor READ PassiveColor WRITE SetPassiveColor)

 public:
  explicit TagURLLabel(QWidget* parent = nullptr);

  QString URL() const { return url_; }
  void SetURL(const QString& url) { url_ = url; }
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);
  QColor ActiveColor() const { return active_; }
  void SetActiveColor(const QColor& color);
  QColor PassiveColor() const { return passive_; }
  void SetPassiveColor(const QColor& color);
  bool PointerOver() const { return over_; }
  // The colour the label paints its text in now.
  QColor ShownColor() const;

  // A mail or web address the label may hand to the desktop.
  static bool Openable(const QUrl& url);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Repaint();

  QString url_;
  bool flat_ = true;
  QColor active_ = QColor(0, 0, 255);   // blue
  QColor passive_ = QColor(0, 0, 128);  // navy
  bool over_ = false;
};
