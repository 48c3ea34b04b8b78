// The spin edit's buttons sit inside the edit's right border; the text keeps clear of them.
#include "TSpinEdit.h"

#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "text_functions.h"

TSpinEdit::TSpinEdit(QWidget* parent) : QLineEdit(parent) {
  const auto makeButton = [this](Qt::ArrowType arrow, int steps) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    connect(button, &QToolButton::clicked, this, [this, steps] { StepBy(steps); });
    return button;
  };
  up_ = makeButton(Qt::UpArrow, 1);
  up_->setObjectName(QStringLiteral("btnUp"));
  down_ = makeButton(Qt::DownArrow, -1);
  down_->setObjectName(QStringLiteral("btnDown"));
  setTextMargins(0, 0, 14, 0);
}

int TSpinEdit::Value() const {
  return static_cast<int>(std::nearbyint(spr::ReadNumber(text().toStdString())));
}

void TSpinEdit::SetValue(int value) {
  setText(QString::fromStdString(spr::IntText(std::clamp(value, min_, max_), 1)));
}

void TSpinEdit::StepBy(int steps) {
  if (isReadOnly() || !isEnabled()) return;
  SetValue(Value() + steps);
  selectAll();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up) {
    StepBy(1);
    return;
  }
  if (event->key() == Qt::Key_Down) {
    StepBy(-1);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int w = 13;
  const int h = (height() - 2) / 2;
  up_->setGeometry(width() - w - 1, 1, w, h);
  down_->setGeometry(width() - w - 1, 1 + h, w, height() - 2 - h);
}
