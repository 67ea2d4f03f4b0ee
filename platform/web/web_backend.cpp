// @file The browser's backend wired from the page (browser.h) and the desktop's event
// translation, clock and tone.
#include "platform/web/web_backend.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/convert.h"
#include "platform/program_name.h"
#include "platform/sdl_shared/clock.h"
#include "platform/sdl_shared/events.h"
#include "platform/sdl_shared/pad.h"
#include "platform/sdl_shared/tone.h"
#include "platform/sdl_shared/ttf_text.h"
#include "platform/web/browser.h"

namespace platform {

WebBackend::WebBackend(int pictureWidth, int pictureHeight)
    : width_(pictureWidth), height_(pictureHeight) {
  useFontEngine(sdl::ttfFontEngine());
  // A touch reaches the run time as fingers only, never also as a mouse SDL makes of it.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    throw std::runtime_error(programName().title +
                             " could not start in this browser: " + SDL_GetError());
  }
  // SDL's window is the page's canvas: its events come from here; the drawing goes round SDL.
  window_ =
      SDL_CreateWindow(programName().title.c_str(), 0, 0, width_, height_, SDL_WINDOW_BORDERLESS);
  if (!window_) {
    throw std::runtime_error(programName().title + " could not open its canvas: " + SDL_GetError());
  }
  browser::windowOpened(width_, height_);
  scale_ = browser::pixelScale();
  // The C library knows no regional number settings here; the browser's languages say it.
  setDecimalSeparator(browser::decimalSeparator());
  SDL_StartTextInput();
  pageAudio_ = browser::setTone(sdl::alertTone(sdl::kToneRate), sdl::kToneRate, sdl::kToneGapMs,
                                sdl::kMostTonesWaiting);
  // No page may move the real cursor: the page shows a pointer of its own, and the pads send
  // its moves as mouse motion. They start when the page looks for them (followPage).
  pads_ = std::make_unique<sdl::Pads>(
      width_, height_,
      [](int x, int y) {
        browser::showPointer(x, y);
        return false;
      },
      false);
}

WebBackend::~WebBackend() {
  browser::programEnded();
  pads_.reset();
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

std::int64_t WebBackend::nowMs() { return sdl::nowMs(); }

bool WebBackend::waitEvent(Event& out, std::int64_t timeoutMs) {
  auto wait = [this](SDL_Event* e, std::int64_t ms) {
    followPage();
    return browser::waitEvent(e, ms);
  };
  // SDL's window is the logical screen, whatever the canvas holds: its mouse and fingers come
  // in logical pixels already, through a viewport of scale 1.
  if (!sdl::waitTranslated(out, timeoutMs, sdl::Viewport{}, wait, pads_.get())) return false;
  if (out.type == Event::Type::Expose) scale_ = browser::pixelScale();
  return true;
}

// From its first look for pads the browser reads them on a thread of its own, pad or no pad: the
// pads are started only while the page looks for them, and stay while one is open.
void WebBackend::followPage() {
  if (browser::padsWanted()) {
    pads_->start();
  } else if (!pads_->anyOpen()) {
    pads_->stop();
  }
}

void WebBackend::present(const Canvas& frame, Rect dirty) {
  browser::present(frame, std::span<const Rect>(&dirty, 1));
}

void WebBackend::present(const Canvas& frame, std::span<const Rect> dirty) {
  browser::present(frame, dirty);
}

void WebBackend::beep() {
  if (pageAudio_) browser::beep();
}

std::uint64_t WebBackend::randomSeed() { return sdl::seedFromClock(); }

double WebBackend::cssPixelsPerPixel() const { return browser::cssPixelsPerPixel(); }

bool WebBackend::touchScreen() const { return browser::touchScreen(); }

void WebBackend::promptOpened(const PromptShown& prompt) {
  browser::promptOpened(prompt.field, prompt.question);
}

void WebBackend::promptClosed() { browser::promptClosed(); }

std::unique_ptr<Backend> openWindow(int pictureWidth, int pictureHeight, int, int) {
  return std::make_unique<WebBackend>(pictureWidth, pictureHeight);
}

// No box: when the program stops, the page says so and offers to start again.
void presentFatalErrors() {}

// The page is built without threads: a task started on one would never run.
bool workerThreads() { return false; }

}  // namespace platform
