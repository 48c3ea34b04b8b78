// The drop-down strip of five numbers of turns between two arrow buttons. A press on an arrow steps at
// once, again after 300 ms and then every 100 ms until the button is released (or becomes disabled).
// What the cells hold and how the arrows step comes from the page (TurnsStripRules.h).
#pragma once

#include "TurnsStripRules.h"

#include <QFrame>

#include <functional>
#include <memory>

class QTableWidget;
class QToolButton;

namespace spr::wizard {

class RepeatTimer;

class TurnsStrip : public QFrame {
  Q_OBJECT
 public:
  struct Rules {
    std::function<StripCells(double)> fill;
    std::function<double(double)> down;
    std::function<double(double)> up;
  };
  enum class Direction { None, Left, Right };

  // Six characters: a quarter turn above 100 (296.75) is shown whole.
  static constexpr int kCellWidth = 42;
  static constexpr int kRowHeight = 18;
  static constexpr int kFirstRepeatMs = 300;
  static constexpr int kRepeatMs = 100;

  // Object names of the panel, its two arrow buttons and its grid.
  TurnsStrip(const QString& panelName, const QString& leftName, const QString& gridName,
             const QString& rightName, QWidget* parent);
  ~TurnsStrip() override;

  void SetRules(Rules rules) { rules_ = std::move(rules); }
  // Starts the strip at `value`: no repeat, cells filled, middle cell selected.
  void Open(double value);
  double Value() const { return value_; }
  Direction RepeatDirection() const { return direction_; }
  // The page's repeat timer of this strip (nullptr until the first arrow press).
  RepeatTimer* Timer() const { return timer_.get(); }

  QToolButton* ButtonLeft() const { return left_; }
  QToolButton* ButtonRight() const { return right_; }
  QTableWidget* Grid() const { return grid_; }
  QString CellText(int column) const;

 signals:
  // A cell was clicked (or chosen with Enter): its text, leading blanks included.
  void CellPicked(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Fill();
  void Step(Direction direction);
  void Press(Direction direction);
  void Release();
  void TimerExpired();
  int ColumnAt(int x) const;

  Rules rules_;
  double value_ = 0;
  Direction direction_ = Direction::None;
  std::unique_ptr<RepeatTimer> timer_;
  QToolButton* left_ = nullptr;
  QToolButton* right_ = nullptr;
  QTableWidget* grid_ = nullptr;
};

}  // namespace spr::wizard
