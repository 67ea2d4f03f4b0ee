// @file A mouse button's presses counted as the system counts them, from the port's own count.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend.h"

namespace platform {

// One press: when (ms), where (pixels of the events), which button, on which window (the caller
// names windows by any address that stays theirs), and the port's count of it (Event::clicks).
struct Press {
  std::int64_t atMs = 0;
  int x = 0, y = 0;
  int button = 0;
  const void* window = nullptr;
  int portCount = 1;
};

// The port counts presses by rules of its own (SDL: half a second and 32 pixels on any window).
// Its count is kept while the presses also keep the system's rule; a press that does not starts
// the count over at 1, and the port's later counts go on from there.
class PressCounter {
 public:
  // The press's count: 1 for a press, an even count for the second press of a double-click, on
  // which a third press in a row is a press again. rule: nullopt to keep the port's rule of time
  // and place; pixelScale: device pixels per pixel of the events (the rule's are the device's).
  int count(const Press& press, const std::optional<DoubleClickRule>& rule, double pixelScale);
  // The next press is a first one (the window it was on went away or another came in front).
  void forget() { last_.reset(); }

 private:
  bool follows(const Press& press, const std::optional<DoubleClickRule>& rule,
               double pixelScale) const;

  std::optional<Press> last_;
  int portOffset_ = 0;  // the port's count at the press where it was last started over, less 1
};

}  // namespace platform
