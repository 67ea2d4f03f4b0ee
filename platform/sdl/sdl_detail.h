// @file The window-free pieces of the SDL backend: display scale, event translation, scaled
// copying and the alert tone, apart so tests can check them without a display.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/keys.h"

namespace platform::sdl_detail {

// The screens are designed for this size; a display twice as big in both directions gets a
// whole-number enlargement so the game does not shrink to a corner.
inline constexpr int kDesignWidth = 800;
inline constexpr int kDesignHeight = 600;

// Largest whole s with 800·s ≤ width and 600·s ≤ height; 1 on anything smaller.
int displayScale(int width, int height);

// Our key code for an SDL key (see platform/keys.h); 0 for keys the game has no code for.
int keyFromSdl(SDL_Keycode sym, std::uint16_t mod);
int shiftFromSdl(std::uint16_t mod);

// Translates one SDL event, with mouse positions divided by the display scale. False for events
// that mean nothing to the run time (the caller keeps waiting).
bool translateEvent(const SDL_Event& e, int scale, Event& out);

// Copies srcRect of src, enlarged scale times, into a 0x00RRGGBB buffer (dstPitch bytes a row)
// that holds the enlarged picture's area dstArea; clipped to both src and dstArea.
void copyScaled(const Canvas& src, Rect srcRect, int scale, void* dst, int dstPitch, Rect dstArea);

// Whether SDL_VIDEODRIVER's value (nullptr when unset; SDL takes a comma-separated list) names
// driver, as SDL compares names: ignoring case.
bool namesVideoDriver(const char* requested, std::string_view driver);

// Samples of the alert tone, signed 16-bit mono at sampleRate.
std::vector<std::int16_t> alertTone(int sampleRate);

}  // namespace platform::sdl_detail
