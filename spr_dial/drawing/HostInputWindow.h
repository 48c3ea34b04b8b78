// While the host asks the user for a point, its window must take the mouse and the keys although the
// library's modal windows (the wizard, the drawing dialog) are open, minimised, around it. Qt's modality
// blocks every window outside the modal chain, so for the time of the request the host's window is made a
// transient child of that chain, which is what the modality lets through.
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
