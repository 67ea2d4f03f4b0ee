// @file The browser's side of the SDL backend (Emscripten builds only): waiting without holding
// up the page, the beep through Web Audio, and telling the page that the program has ended.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace platform::browser {

// The game is drawn at 800 × 600; the page enlarges the canvas, so SDL's window keeps this size.
inline constexpr int kCanvasWidth = 800;
inline constexpr int kCanvasHeight = 600;

// Called once SDL's window (the page's canvas) is open: a wait below ends as soon as the page
// queues an event, and the page gets back its own title, which SDL replaced by the window's.
void windowOpened();

// SDL_WaitEventTimeout for the browser: hands control back to the page (no busy wait) until an
// event comes or timeoutMs has passed (no limit when negative). 1 with an event, 0 without.
int waitEvent(SDL_Event* event, std::int64_t timeoutMs);

// Draws the dirty part of frame on the page's canvas. Replaces SDL's window surface there, which
// copies and converts the whole canvas on every present and then yields to the page once more.
void present(const Canvas& frame, Rect dirty);

// Gives the page the alert tone (signed 16-bit mono); it plays once a key or click has allowed
// sound. False when the browser has no Web Audio (the beep stays silent).
bool setTone(const std::vector<std::int16_t>& samples, int sampleRate);
void beep();

// The program has returned from its loop: the page says so and offers to start it again.
void programEnded();

}  // namespace platform::browser
