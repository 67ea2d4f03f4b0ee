// @file SDL's input events as the run time's own: key codes, shift state, mouse in logical pixels.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/keys.h"

namespace platform::sdl {

// Our key code for an SDL key (see platform/keys.h); 0 for keys the game has no code for.
int keyFromSdl(SDL_Keycode sym, std::uint16_t mod);
// Our shift bits for SDL's modifier state.
int shiftFromSdl(std::uint16_t mod);

// Translates one SDL event, with mouse positions divided by the display scale. False for events
// that mean nothing to the run time (the caller keeps waiting).
bool translateEvent(const SDL_Event& e, int scale, Event& out);

class Pads;

// How a port waits for SDL's next event: like SDL_WaitEventTimeout, forever when timeoutMs < 0.
using WaitForSdlEvent = int (*)(SDL_Event* event, std::int64_t timeoutMs);
// Waits up to timeoutMs (forever when negative) for an event that means something to the run
// time, skipping the rest without stretching the timeout; false on timeout. With pads, their
// controls come as keys and clicks, and the wait ends early when a repeat is due.
bool waitTranslated(Event& out, std::int64_t timeoutMs, int scale, WaitForSdlEvent wait,
                    Pads* pads = nullptr);

}  // namespace platform::sdl
