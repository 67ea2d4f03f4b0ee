// @file SDL's input events as the run time's own: key codes, shift state, mouse and fingers in
// logical pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

#include "platform/keys.h"
#include "platform/sdl_shared/viewport.h"

namespace platform::sdl {

// Our key code for an SDL key (see platform/keys.h); 0 for keys the game has no code for.
int keyFromSdl(SDL_Keycode sym, std::uint16_t mod);
// Our shift bits for SDL's modifier state.
int shiftFromSdl(std::uint16_t mod);

// Translates one SDL event, with mouse and finger positions mapped through the window's viewport
// to logical pixels. False for events that mean nothing to the run time (the caller keeps waiting).
bool translateEvent(const SDL_Event& e, const Viewport& view, Event& out);

class Pads;

// How a port waits for SDL's next event: like SDL_WaitEventTimeout, forever when timeoutMs < 0.
using WaitForSdlEvent = std::function<int(SDL_Event* event, std::int64_t timeoutMs)>;
// Waits up to timeoutMs (forever when negative) for an event that means something to the run
// time, skipping the rest without stretching the timeout; false on timeout. The viewport is
// read for each event: the window may change it between two. With pads, their controls come as
// keys and clicks, and the wait ends early when a repeat is due.
bool waitTranslated(Event& out, std::int64_t timeoutMs, const Viewport& view,
                    const WaitForSdlEvent& wait, Pads* pads = nullptr);

}  // namespace platform::sdl
