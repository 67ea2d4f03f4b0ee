// @file The alert tone and the rules for a run of them, shared by the desktop and the browser.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::sdl {

// Sample rate the tone is made at (the sound device converts where it runs at another).
inline constexpr int kToneRate = 44100;
// Silence between two tones asked for close together, so that the ear counts two: the tone
// itself fades out over its last few tens of milliseconds, which the ear hears as one.
inline constexpr int kToneGapMs = 80;
// Tones that may wait to be played (with their gaps, some 1.6 s of sound); more are dropped, so
// the sound never lags far behind what asked for it.
inline constexpr int kMostTonesWaiting = 8;

// Samples of the alert tone, signed 16-bit mono at sampleRate.
std::vector<std::int16_t> alertTone(int sampleRate);

}  // namespace platform::sdl
