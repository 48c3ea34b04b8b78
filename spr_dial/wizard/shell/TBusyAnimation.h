// The busy animation of the wizard's status bar: a painted spinner that turns while it is shown.
#pragma once

#include <QTimer>
#include <QWidget>

class TBusyAnimation : public QWidget {
  Q_OBJECT
 public:
  explicit TBusyAnimation(QWidget* parent = nullptr);
  bool IsRunning() const { return timer_.isActive(); }
  int Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  static constexpr int kSpokes = 12;
  QTimer timer_;
  int frame_ = 0;
};
