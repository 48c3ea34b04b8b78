// Clearance edit: validity, storage in the record, red font, whole-text selection and focus.
#include "ClearanceWatcher.h"

#include "PageTools.h"
#include "library_state.h"
#include "text_functions.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace spr::wizard {

ClearanceWatcher::ClearanceWatcher(QLineEdit* edit) : QObject(edit), edit_(edit) {
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textChanged, this, [this] { Check(); });
}

double ClearanceWatcher::Corrected(double clearance) {
  return clearance >= 0.05 && clearance <= kHighest ? clearance : 0.05;
}

bool ClearanceWatcher::Valid(const QString& text, double* value) {
  // The text must be a whole number: ReadNumberChecked gives 0 for "0.1x" or ".", which is out of range.
  const double number = ReadNumberChecked(ToStd(text));
  if (value) *value = number;
  return number >= kLowest && number <= kHighest;
}

bool ClearanceWatcher::Check() {
  double value = 0;
  const bool valid = Valid(edit_->text(), &value);
  if (valid) Input.Clearance = value;
  SetRedFont(edit_, !valid);
  return valid;
}

bool ClearanceWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return false;
  if (event->type() == QEvent::FocusIn) {
    if (Check()) QTimer::singleShot(0, edit_, [edit = edit_] { edit->selectAll(); });
  } else if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or a popup taking the focus is not the engineer leaving the edit.
    if (!Check() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      QTimer::singleShot(0, edit_, [edit = edit_] {
        if (edit->isVisible() && edit->isEnabled()) edit->setFocus(Qt::OtherFocusReason);
      });
  }
  return false;
}

}  // namespace spr::wizard
