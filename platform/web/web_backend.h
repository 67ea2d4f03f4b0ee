// @file The browser's backend: the page's canvas, SDL's events as on the desktop, the beep
// through Web Audio, and waits that hand control back to the page.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/backend.h"

namespace platform {

namespace sdl {
class Pads;
}

class WebBackend : public Backend {
 public:
  // A screen of the picture's size on the page's canvas, at the scale the page chooses to fill
  // its window, and the browser's decimal separator for the numbers the run time writes and
  // reads. Throws std::runtime_error with a message when SDL cannot start in this browser.
  WebBackend(int pictureWidth, int pictureHeight);
  // Tells the page that the program has ended.
  ~WebBackend() override;

  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  double pixelScale() const override { return scale_; }
  std::int64_t nowMs() override;
  bool waitEvent(Event& out, std::int64_t timeoutMs) override;
  void present(const Canvas& frame, Rect dirty) override;
  void present(const Canvas& frame, std::span<const Rect> dirty) override;
  void beep() override;
  std::uint64_t randomSeed() override;
  double cssPixelsPerPixel() const override;
  // The page counts presses by the browser's detail, which follows the system's rule already.
  std::optional<DoubleClickRule> doubleClickRule() const override { return std::nullopt; }
  bool touchScreen() const override;
  void promptOpened(const PromptShown& prompt) override;
  void promptClosed() override;

 private:
  void followPage();

  int width_, height_;
  double scale_ = 1;  // the page's scale, read as it starts and with each repaint it asks for
  SDL_Window* window_ = nullptr;
  bool pageAudio_ = false;  // the page plays the beep through Web Audio
  std::unique_ptr<sdl::Pads> pads_;
};

}  // namespace platform
