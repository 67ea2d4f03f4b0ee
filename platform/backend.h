// @file What the run time needs of a backend: a screen, a clock, input, presenting, a beep.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/canvas.h"
#include "platform/keys.h"
#include "platform/pixel_scale.h"

namespace platform {

// How the system tells a double-click: a second press of the same button on the same window
// within timeMs of the first and inside the width x height pixels centred on it, edges included.
// The defaults are the usual desktop's (Windows' own until its user changes them).
struct DoubleClickRule {
  std::int64_t timeMs = 500;
  int width = 4;
  int height = 4;
};

// The run time's prompt as it opens: what it asks, under which title, and its text field (logical
// screen pixels, as events are: a port drawing at another scale maps it with PixelScale).
struct PromptShown {
  std::string_view question;
  std::string_view title;
  Rect field;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Size of the screen the game sees, in pixels (already divided by any display scale).
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // Device pixels per logical pixel now (1 on ordinary screens; fractional where the display is
  // larger). Frames handed to present() and screenCanvas() are the logical screen at this scale
  // (PixelScale::edge of its size) and their rectangles are device pixels. When it changes (a
  // resized window, a mode switch) the port sends an Expose and the run time redraws everything
  // at the new scale. Events stay in logical pixels: the port maps back with PixelScale.
  virtual double pixelScale() const { return 1.0; }
  // Monotonic clock in milliseconds.
  virtual std::int64_t nowMs() = 0;
  // Waits up to timeoutMs (forever when negative) for the next event; false on timeout.
  virtual bool waitEvent(Event& out, std::int64_t timeoutMs) = 0;
  // Shows frame (screen-sized); only the dirty rectangle changed since the last call.
  virtual void present(const Canvas& frame, Rect dirty) = 0;
  // The same for several changed rectangles at once.
  virtual void present(const Canvas& frame, std::span<const Rect> dirty) {
    for (const Rect& r : dirty) present(frame, r);
  }
  // A screen-sized canvas over the window's own pixels, for composing the screen in place with
  // no copy of its own; nullptr where there is none. Asked before every present: the window may
  // have made a new one (nothing on it yet).
  virtual Canvas* screenCanvas() { return nullptr; }
  // The colour the window system itself fills a newly shown or uncovered window with, where it
  // does: those parts need not be composed and sent when a form's background has that colour.
  virtual std::optional<Pixel> windowBackground() const { return std::nullopt; }
  // The rule the run time holds the port's count of presses (Event::clicks) to, read at each
  // press; nullopt where that count already follows the system's rule (a browser's).
  virtual std::optional<DoubleClickRule> doubleClickRule() const { return DoubleClickRule{}; }
  // A short alert tone, asynchronous; silent when there is no audio.
  virtual void beep() = 0;
  // Seed for Randomize.
  virtual std::uint64_t randomSeed() = 0;
  // How wide one screen pixel shows, in CSS pixels (a browser's 1/96 inch at arm's length):
  // what a finger can hit is judged in them. A desktop pixel counts as one.
  virtual double cssPixelsPerPixel() const { return 1.0; }
  // Whether a touch screen is there now (a phone's or tablet's, one on a desktop): what only a
  // finger can do is told only where one is.
  virtual bool touchScreen() const { return false; }
  // The run time's prompt opened, and closed again: where the player has an on-screen keyboard,
  // the backend may offer one for the field (and label it with what the prompt asks).
  virtual void promptOpened(const PromptShown& prompt) { (void)prompt; }
  virtual void promptClosed() {}
  // Window caption and icon of the front form.
  virtual void setCaption(const std::string& caption, const Picture* icon) {
    (void)caption;
    (void)icon;
  }
};

// What a port gives app/: these three functions.
// The real window of this build (the desktop's window, or the page's canvas in the browser) for
// a picture of the given size in pixels. Its scale is the largest at which fitWidth × fitHeight
// (the largest screen the program shows, the picture and what is drawn round it) fits the
// display; where the screen is only the picture (the page), the picture fits. Throws
// std::runtime_error with a message for people when there is none.
std::unique_ptr<Backend> openWindow(int pictureWidth, int pictureHeight, int fitWidth,
                                    int fitHeight);
// From now on fatal errors are also shown where the player would otherwise not see them: the
// desktop's message box (platform/sdl/fatal_error_box.h); the page says so itself.
void presentFatalErrors();
// Whether this build can run work on another thread while the interface goes on (the page runs
// on one thread): only then does app/ have pictures decoded ahead (decodeAhead).
bool workerThreads();

}  // namespace platform
