// @file SDL's clock (see clock.h).
#include "platform/sdl_shared/clock.h"

#include <SDL.h>

#include <ctime>

namespace platform::sdl {

namespace {

// Spreads each input bit over the whole result, so inputs differing in a few low bits give
// unrelated seeds.
std::uint64_t splitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

std::int64_t nowMs() { return static_cast<std::int64_t>(SDL_GetTicks64()); }

std::uint64_t seedFromClock() {
  // Time of day goes in the upper half and the counter in the lower, so two runs differ when
  // either differs.
  return splitMix64(SDL_GetPerformanceCounter() ^
                    (static_cast<std::uint64_t>(std::time(nullptr)) << 32));
}

}  // namespace platform::sdl
