// @file The real window on the desktop: SDL2 video presented through the window surface, SDL
// audio for the beep (window.h, events.h, sound.h wired together).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/backend.h"

union SDL_Event;

namespace platform {

namespace sdl {
class Window;
class Sound;
class ModeKeys;
class Pads;
class SwitchAftermath;
}  // namespace sdl

class SdlBackend : public Backend {
 public:
  // Opens one borderless window filling the screen, for a picture of the given size in pixels,
  // at the largest scale at which fitWidth × fitHeight fits (the picture when 0). F11 and
  // Alt+Enter switch it to a window showing only the picture, and back. Throws
  // std::runtime_error with a message for people when there is no display.
  SdlBackend(int pictureWidth, int pictureHeight, int fitWidth = 0, int fitHeight = 0);
  ~SdlBackend() override;

  int screenWidth() const override;
  int screenHeight() const override;
  double pixelScale() const override;
  std::int64_t nowMs() override;
  bool waitEvent(Event& out, std::int64_t timeoutMs) override;
  void present(const Canvas& frame, Rect dirty) override;
  void present(const Canvas& frame, std::span<const Rect> dirty) override;
  Canvas* screenCanvas() override;
  std::optional<Pixel> windowBackground() const override;
  std::optional<DoubleClickRule> doubleClickRule() const override;
  void beep() override;
  std::uint64_t randomSeed() override;
  // One of the desktop's pixels counts as a CSS pixel: a logical pixel is as many as its scale.
  double cssPixelsPerPixel() const override { return pixelScale(); }
  bool touchScreen() const override;
  void setCaption(const std::string& caption, const Picture* icon) override;

  bool windowed() const;  // switched from full screen to a window
  bool hasAudio() const;  // false when no sound device could be opened (the beep is silent)
  std::size_t queuedAudioBytes() const;  // sound still waiting to play
  // Closes the sound device at once, as a quiet spell does (benchmarks of the next beep).
  void closeAudioWhenIdle();

 private:
  int nextEvent(SDL_Event* e, std::int64_t timeoutMs);
  void startPads();

  std::unique_ptr<sdl::ModeKeys> modeKeys_;
  std::unique_ptr<sdl::SwitchAftermath> aftermath_;
  // In this order: the sound and the pads end before the window, whose end quits SDL.
  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<sdl::Sound> sound_;  // null when there is no sound device
  std::unique_ptr<sdl::Pads> pads_;
};

}  // namespace platform
