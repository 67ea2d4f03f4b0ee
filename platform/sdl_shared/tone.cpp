// @file The alert tone's samples (see tone.h).
#include "platform/sdl_shared/tone.h"

#include <cmath>
#include <numbers>

namespace platform::sdl {

std::vector<std::int16_t> alertTone(int sampleRate) {
  // A short, soft chime: 880 Hz with a quieter octave above, a quick rise and a smooth fall to
  // silence so neither end clicks.
  constexpr double kDurationS = 0.120;
  constexpr double kFundamentalHz = 880.0;
  constexpr double kOctaveShare = 0.25;
  constexpr double kAttackS = 0.006;
  constexpr double kDecayS = 0.045;
  constexpr double kPeak = 0.30 * 32767.0;

  const int n = static_cast<int>(kDurationS * sampleRate);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double rise = t < kAttackS ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttackS) : 1.0;
    // Exponential fall, pulled to exactly zero at the end by a cosine taper.
    const double fall =
        std::exp(-t / kDecayS) * (0.5 + 0.5 * std::cos(std::numbers::pi * t / kDurationS));
    const double wave = (std::sin(kTwoPi * kFundamentalHz * t) +
                         kOctaveShare * std::sin(2.0 * kTwoPi * kFundamentalHz * t)) /
                        (1.0 + kOctaveShare);
    samples[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::lround(kPeak * rise * fall * wave));
  }
  return samples;
}

}  // namespace platform::sdl
