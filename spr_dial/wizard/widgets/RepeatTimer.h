// The timer behind the auto-repeat arrow buttons: a QTimer in the product, a hand-driven one in tests.
// `SetRepeatTimerFactory` replaces how the pages create their timers (nullptr restores QTimer).
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace spr::wizard {

class RepeatTimer {
 public:
  virtual ~RepeatTimer() = default;
  // Fires `onTimeout` every `intervalMs` from now on (a running timer starts over).
  virtual void Start(int intervalMs) = 0;
  // Changes the period; a running timer keeps running with the new period from its next expiry on.
  virtual void SetInterval(int intervalMs) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  virtual int Interval() const = 0;

  std::function<void()> onTimeout;
};

using RepeatTimerFactory = std::function<std::unique_ptr<RepeatTimer>()>;

// A new timer as the installed factory makes it.
std::unique_ptr<RepeatTimer> CreateRepeatTimer();
void SetRepeatTimerFactory(RepeatTimerFactory factory);

}  // namespace spr::wizard
