// While the host asks the user for a point, its window must take the mouse and the keys although the
// library's modal windows (the wizard, the drawing dialog) are open, minimised, around it: the original host
// disabled and enabled its main window for that. Here the host's window is made, for the time of the
// request, a transient child of the chain of those modal windows, which is what Qt's modality lets through.
#pragma once

#include <QPointer>
#include <QWindow>

#include <utility>
#include <vector>

class QWidget;

namespace spr::drawing {

class HostInputWindow {
 public:
  // `host`: the host's main window (GetHWindow); nothing happens without one.
  explicit HostInputWindow(QWidget* host);
  ~HostInputWindow();
  HostInputWindow(const HostInputWindow&) = delete;
  HostInputWindow& operator=(const HostInputWindow&) = delete;

 private:
  QPointer<QWindow> host_;
  std::vector<std::pair<QPointer<QWindow>, QPointer<QWindow>>> parents_;  // window, its transient parent
};

}  // namespace spr::drawing
