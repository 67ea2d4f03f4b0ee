// @file SDL's clock for both windowed backends: milliseconds for the run time, a seed for Rnd.
#pragma once

#include <cstdint>

namespace platform::sdl {

// Monotonic milliseconds since SDL started.
std::int64_t nowMs();
// A seed for Randomize from the high-resolution counter and the time of day.
std::uint64_t seedFromClock();

}  // namespace platform::sdl
