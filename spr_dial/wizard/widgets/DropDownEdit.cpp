// Drop-down edit: the button, Alt+Down / F4, and the panel placed under the edit within the screen.
#include "DropDownEdit.h"

#include <QAction>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace spr::wizard {

QPoint DropDownPlace(const QWidget* anchor, QSize size, Qt::Alignment alignment) {
  QPoint place =
      anchor->mapToGlobal(QPoint(alignment & Qt::AlignRight ? anchor->width() - size.width() : 0, anchor->height()));
  if (const QScreen* screen = anchor->screen()) {
    const QRect area = screen->availableGeometry();
    if (place.y() + size.height() > area.bottom()) place.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - size.height());
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
  }
  return place;
}

DropDownEdit::DropDownEdit(QWidget* parent) : QLineEdit(parent) {
  dropDown_ = new QAction(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
  addAction(dropDown_, QLineEdit::TrailingPosition);
  connect(dropDown_, &QAction::triggered, this, [this] {
    if (PopupVisible()) HidePopup();
    else ShowPopup();
  });
}

void DropDownEdit::SetPopup(QWidget* panel, Qt::Alignment alignment) {
  panel_ = panel;
  alignment_ = alignment;
  if (panel_ && !(panel_->windowFlags() & Qt::Popup)) {
    panel_->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    panel_->hide();
  }
}

void DropDownEdit::ShowPopup() {
  if (!panel_) return;
  rejected_ = false;
  emit InitPopup();
  if (!panel_ || rejected_) return;
  if (panel_->layout()) panel_->layout()->activate();
  panel_->adjustSize();
  panel_->move(DropDownPlace(this, panel_->size(), alignment_));
  panel_->show();
  panel_->raise();
}

void DropDownEdit::HidePopup() {
  if (panel_) panel_->hide();
}

bool DropDownEdit::PopupVisible() const { return panel_ && panel_->isVisible(); }

void DropDownEdit::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) || event->key() == Qt::Key_F4) {
    ShowPopup();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace spr::wizard
