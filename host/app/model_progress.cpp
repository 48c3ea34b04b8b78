// The progress window of part computations.
#include "model_progress.h"

#include "part_control.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace tvhost::app {

ModelProgress::ModelProgress(QWidget* window, double delay) : window_(window), delay_(delay) {
  part::SetProgressHook([this](double seconds, bool finished) { Step(seconds, finished); });
}

ModelProgress::~ModelProgress() { part::SetProgressHook(nullptr); }

void ModelProgress::Step(double seconds, bool finished) {
  if (finished) {
    dialog_.reset();
    return;
  }
  if (seconds < delay_) return;
  if (!dialog_) {
    dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Построение твердотельной модели..."), QString(), 0, 0,
                                                window_.data());
    dialog_->setObjectName(QStringLiteral("dlgModelProgress"));
    dialog_->setWindowTitle(QStringLiteral("Хост САПР"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
    dialog_->setCancelButton(nullptr);
    dialog_->show();
    ++shown_;
  }
  // The user waits: repaint, but take no input while the model is half built.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tvhost::app
