// Window-timer substitute for the arrow buttons: QTimer by default, a factory for tests.
#include "RepeatTimer.h"

#include <QTimer>

namespace spr::wizard {
namespace {

class QtRepeatTimer : public RepeatTimer {
 public:
  QtRepeatTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (onTimeout) onTimeout();
    });
  }
  void Start(int intervalMs) override { timer_.start(intervalMs); }
  void SetInterval(int intervalMs) override { timer_.setInterval(intervalMs); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const override { return timer_.isActive(); }
  int Interval() const override { return timer_.interval(); }

 private:
  QTimer timer_;
};

RepeatTimerFactory& Factory() {
  static RepeatTimerFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<RepeatTimer> CreateRepeatTimer() {
  if (Factory()) return Factory()();
  return std::make_unique<QtRepeatTimer>();
}

void SetRepeatTimerFactory(RepeatTimerFactory factory) { Factory() = std::move(factory); }

}  // namespace spr::wizard
