// Cursor and Placement answered on the canvas: a nested event loop runs until the user clicks (the point is
// fixed) or presses Esc (cancelled); the phantom follows the pointer meanwhile.
#pragma once

#include "host_control.h"

namespace tvhost::app {

class MainWindow;

class CanvasInputSource : public InputSource {
 public:
  explicit CanvasInputSource(MainWindow& window) : window_(window) {}
  Answer GetPoint(const Request& request) override;
  bool EditSpecification(Document& document, Ref entry) override;
  // Ends a running request as cancelled (the window closes).
  void CancelRunning();

 private:
  MainWindow& window_;
  void* loop_ = nullptr;
  Answer* answer_ = nullptr;
};

}  // namespace tvhost::app
