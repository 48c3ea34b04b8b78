// The host's window let through the library's modal windows during a point request.
#include "HostInputWindow.h"

#include <QApplication>
#include <QWidget>

namespace spr::drawing {

namespace {

// Qt works out which windows a modal window blocks when a modal window is shown or hidden: a modal window
// of no size shown and hidden again makes it look at the transient parents anew.
void RecomputeBlocking() {
  QWindow probe;
  probe.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  probe.setModality(Qt::ApplicationModal);
  probe.resize(1, 1);
  probe.show();
  probe.hide();
}

}  // namespace

HostInputWindow::HostInputWindow(QWidget* host) {
  if (!host || !qobject_cast<QApplication*>(QCoreApplication::instance()) || !host->windowHandle()) return;
  std::vector<QWindow*> modal;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != host && w->isVisible() && w->isModal() && w->windowHandle()) modal.push_back(w->windowHandle());
  if (modal.empty()) return;
  host_ = host->windowHandle();
  parents_.emplace_back(host_, host_->transientParent());
  for (QWindow* w : modal) parents_.emplace_back(w, w->transientParent());
  // Break every old link first, so that the chain host -> modal windows never closes into a loop.
  for (auto& [window, parent] : parents_) window->setTransientParent(nullptr);
  QWindow* child = host_;
  for (QWindow* w : modal) {
    child->setTransientParent(w);
    child = w;
  }
  RecomputeBlocking();
  host->activateWindow();
}

HostInputWindow::~HostInputWindow() {
  if (!host_) return;
  for (auto& [window, parent] : parents_)
    if (window) window->setTransientParent(nullptr);
  for (auto& [window, parent] : parents_)
    if (window) window->setTransientParent(parent);
  RecomputeBlocking();
}

}  // namespace spr::drawing
