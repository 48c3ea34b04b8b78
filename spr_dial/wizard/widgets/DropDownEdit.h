// A line edit with a drop-down button that opens a panel of the page below it (the popup edits of the
// pages). The panel is a popup window owned by the page; several edits may share one panel.
#pragma once

#include <QLineEdit>

class QAction;

namespace spr::wizard {

// Where a drop-down panel of `size` opens for `anchor`: below it (AlignRight: right edges lined up), above it
// when the screen ends below, and shifted left or right so that the whole panel stays on the screen.
QPoint DropDownPlace(const QWidget* anchor, QSize size, Qt::Alignment alignment);

class DropDownEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DropDownEdit(QWidget* parent = nullptr);

  // `panel` becomes a popup window; AlignRight lines its right edge up with the edit's.
  void SetPopup(QWidget* panel, Qt::Alignment alignment = Qt::AlignLeft);
  QWidget* Popup() const { return panel_; }
  QAction* DropDownAction() const { return dropDown_; }

  // Emits InitPopup (the page fills the panel or rejects the opening), then shows the panel.
  void ShowPopup();
  void HidePopup();
  bool PopupVisible() const;
  // Called from an InitPopup handler: the panel stays closed this time (nothing to offer).
  void RejectPopup() { rejected_ = true; }

 signals:
  void InitPopup();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* panel_ = nullptr;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  QAction* dropDown_ = nullptr;
  bool rejected_ = false;
};

}  // namespace spr::wizard
