// @file Timer: its schedule and firing.
#include "platform/timer.h"

#include <algorithm>

namespace platform {

Timer::Timer(FormHost& host, const ControlDesign& design)
    : host_(host),
      name_(design.name),
      interval_(std::max(0, design.interval)),
      enabled_(design.enabled) {
  if (enabled_) schedule();
}

void Timer::setInterval(int ms) {
  ms = std::max(0, ms);
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) schedule();
}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) schedule();
}

void Timer::schedule() {
  nextDue_ = host_.nowMs() + interval_;
  ++schedules_;
}

void Timer::fireIfDue(long long now) {
  if (!running() || nextDue_ > now) return;
  const long long wasDue = nextDue_;
  const unsigned schedules = schedules_;
  if (onTimer) onTimer();
  if (!enabled_ || schedules_ != schedules) return;  // the handler decided
  // Keep the beat, but after a stall (or a slow tick) start afresh rather than catch up.
  const long long after = host_.nowMs();
  long long next = wasDue + interval_;
  if (next < after) next = after + interval_;
  nextDue_ = next;
}

}  // namespace platform
