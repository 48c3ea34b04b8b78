// The relative inertial clearance edit of the input pages: checked on every change, on entry and on exit.
// A value 0.0499..0.2501 is stored in Input.Clearance in black and selected whole on entry; anything else
// turns red, keeps the last valid value in the record and takes the focus back to the edit.
#pragma once

#include <QObject>

class QLineEdit;

namespace spr::wizard {

class ClearanceWatcher : public QObject {
  Q_OBJECT
 public:
  static constexpr double kLowest = 0.0499;
  static constexpr double kHighest = 0.2501;

  explicit ClearanceWatcher(QLineEdit* edit);

  // The clearance a page opens with: kept within 0.05..0.2501, else 0.05.
  static double Corrected(double clearance);
  // Whether a text is a valid clearance, with its value.
  static bool Valid(const QString& text, double* value = nullptr);

  // Checks the edit now (EditClearancePropertiesChange); true when valid.
  bool Check();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
};

}  // namespace spr::wizard
