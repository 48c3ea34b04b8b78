// The host's progress window for long part computations (a spring's sweep of many turns): it appears when
// one runs longer than `delay` seconds and goes when it ends; the window keeps painting meanwhile.
#pragma once

#include <QPointer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace tvhost::app {

class ModelProgress {
 public:
  // Installs itself as the part computations' progress hook until destroyed.
  explicit ModelProgress(QWidget* window, double delay = 0.5);
  ~ModelProgress();
  ModelProgress(const ModelProgress&) = delete;
  ModelProgress& operator=(const ModelProgress&) = delete;

  int timesShown() const { return shown_; }

 private:
  void Step(double seconds, bool finished);

  QPointer<QWidget> window_;
  double delay_;
  std::unique_ptr<QProgressDialog> dialog_;
  int shown_ = 0;
};

}  // namespace tvhost::app
