// @file A timer control, firing from the event loop.
#pragma once

#include <functional>
#include <string>

#include "platform/design.h"
#include "platform/form_host.h"

namespace platform {

// Fires onTimer every interval ms while enabled, from the event loop, never nested.
class Timer {
 public:
  Timer(FormHost& host, const ControlDesign& design);
  const std::string& name() const { return name_; }
  int interval() const { return interval_; }
  void setInterval(int ms);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool running() const { return enabled_ && interval_ > 0; }  // a timer with interval 0 never fires
  long long nextDue() const { return nextDue_; }  // backend clock, ms; valid while enabled
  // Runs onTimer if the timer is still due at now (an earlier handler may have stopped or
  // rescheduled it), then schedules the next time unless the handler did.
  void fireIfDue(long long now);

  std::function<void()> onTimer;

 private:
  void schedule();
  FormHost& host_;
  std::string name_;
  int interval_;
  bool enabled_;
  long long nextDue_ = 0;
  unsigned schedules_ = 0;  // lets fireIfDue see that the handler rescheduled its own timer
};

}  // namespace platform
