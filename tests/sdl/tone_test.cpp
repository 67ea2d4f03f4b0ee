// @file The alert tone's samples.
#include "platform/sdl_shared/tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform::sdl {
namespace {

TEST(AlertTone, ShortClickFreeAndPitchedAt880Hz) {
  constexpr int kRate = 44100;
  const std::vector<std::int16_t> tone = alertTone(kRate);
  EXPECT_NEAR(static_cast<double>(tone.size()), 0.120 * kRate, 1.0);
  // Both ends fade to silence, or the speaker clicks.
  EXPECT_LT(std::abs(tone.front()), 100);
  EXPECT_LT(std::abs(tone.back()), 100);
  int peak = 0;
  for (std::int16_t s : tone) peak = std::max(peak, std::abs(int{s}));
  EXPECT_GT(peak, 4000);   // clearly audible
  EXPECT_LT(peak, 16000);  // but well short of full scale
  // The octave above never adds zero crossings, so they count the fundamental's cycles.
  int crossings = 0;
  for (std::size_t i = 1; i < tone.size(); ++i) {
    if ((tone[i - 1] < 0) != (tone[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(crossings, 2 * 880 * 0.120, 6);
}

}  // namespace
}  // namespace platform::sdl
