// @file The page's side of the web backend (Emscripten builds only): waiting without holding up
// the page, drawing on its canvas, the beep through Web Audio, and the end of the program.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

namespace platform::browser {

// Called once SDL's window (the page's canvas) is open for a screen of width × height logical
// pixels: a wait below ends as soon as the page queues an event, the page gets back its own
// title, which SDL replaced by the window's, and it chooses the scale that fills its window.
void windowOpened(int width, int height);

// Device pixels per logical pixel as the page chose them: the largest scale at which the screen
// fits the page's window in device pixels, at least 1. When it changes (a resized window, a
// screen of another pixel ratio) the page queues a repaint.
double pixelScale();

// SDL_WaitEventTimeout for the browser: hands control back to the page (no busy wait) until an
// event comes or timeoutMs has passed (no limit when negative). 1 with an event, 0 without.
// While a gamepad is connected it wakes every frame or so, as SDL reads pads only then.
int waitEvent(SDL_Event* event, std::int64_t timeoutMs);

// Draws what changed within the dirty rectangles of frame (device pixels) on the page's canvas,
// as a few pieces; a frame of a new size sizes the canvas to it first.
// Replaces SDL's window surface there, which copies and converts the whole canvas on every
// present and then yields to the page once more.
void present(const Canvas& frame, std::span<const Rect> dirty);

// Shows the page's own pointer at x, y of the screen's logical pixels (a pad moves it); the real
// mouse moving hides it again.
void showPointer(int x, int y);

// Whether the page looks for gamepads now: from its start until the first key, click or touch,
// and again after its pad button (pads.js). It wakes a wait when that changes.
bool padsWanted();

// Gives the page the alert tone (signed 16-bit mono), the silence between two tones and how many
// may wait; it plays once a key or click has allowed sound. False without Web Audio (silent).
bool setTone(const std::vector<std::int16_t>& samples, int sampleRate, int gapMs, int mostWaiting);
// Plays the tone: after the ones already waiting, a gap apart.
void beep();

// CSS pixels per logical pixel, as the page shows the canvas now.
double cssPixelsPerPixel();

// The decimal separator of the browser's languages as its number format writes them (a Czech
// browser's ','); '.' when it is no single ASCII character or the browser cannot say.
char decimalSeparator();

// Whether the browser has a touch screen: touch points, or a coarse pointer among its pointers.
bool touchScreen();

// The program has returned from its loop: the page says so and offers to start it again.
void programEnded();

// The run time's prompt opened with its text field at field (logical pixels), and closed: on a
// touch screen the page lays a real text field over it, so that the phone's keyboard opens, and
// hands what is typed there on as typed characters, Backspace, Enter and Escape. The field is
// named by the prompt's question, for a screen reader.
void promptOpened(Rect field, std::string_view question);
void promptClosed();

}  // namespace platform::browser
