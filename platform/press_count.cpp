// @file A mouse button's presses counted as the system counts them (see press_count.h).
#include "platform/press_count.h"

#include <algorithm>
#include <cmath>

namespace platform {

int PressCounter::count(const Press& press, const std::optional<DoubleClickRule>& rule,
                        double pixelScale) {
  const int counted = press.portCount - portOffset_;
  const bool again = counted >= 2 && follows(press, rule, pixelScale);
  if (!again) portOffset_ = std::max(press.portCount, 1) - 1;
  last_ = press;
  return again ? counted : 1;
}

bool PressCounter::follows(const Press& press, const std::optional<DoubleClickRule>& rule,
                           double pixelScale) const {
  if (!last_) return false;
  if (press.button != last_->button || press.window != last_->window) return false;
  if (!rule) return true;
  // Inside the rectangle centred on the last press: no further across than half its width, nor
  // down than half its height.
  const auto within = [pixelScale](int from, int to, int size) {
    return 2 * std::abs(to - from) * pixelScale <= size;
  };
  return press.atMs - last_->atMs <= rule->timeMs && within(last_->x, press.x, rule->width) &&
         within(last_->y, press.y, rule->height);
}

}  // namespace platform
