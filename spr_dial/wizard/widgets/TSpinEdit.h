// A spin edit: a line edit holding a whole number, with arrow buttons and the Up and Down keys that step it
// within a minimum and a maximum. Typed text is not checked here: its page decides what a value means.
#pragma once

#include <QLineEdit>

class QToolButton;

class TSpinEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  void SetMinValue(int value) { min_ = value; }
  void SetMaxValue(int value) { max_ = value; }
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  // The text read as a number (a comma counts as a point), taken to the nearest integer.
  int Value() const;
  void SetValue(int value);
  void StepBy(int steps);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  int min_ = 0;
  int max_ = 100;
};
