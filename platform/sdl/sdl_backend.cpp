// @file The desktop backend: the window, its events and the beep wired behind Backend.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/clock.h"
#include "platform/sdl/events.h"
#include "platform/sdl/presenting.h"
#include "platform/sdl/sound.h"

namespace platform {

SdlBackend::SdlBackend(int pictureWidth, int pictureHeight) {
  // The click that brings the window back to the front should also reach the menu.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  window_ = std::make_unique<sdl::Window>(pictureWidth, pictureHeight);
  SDL_StartTextInput();
  auto sound = std::make_unique<sdl::Sound>();
  if (sound->start()) sound_ = std::move(sound);
}

SdlBackend::~SdlBackend() = default;

int SdlBackend::screenWidth() const { return window_->width(); }
int SdlBackend::screenHeight() const { return window_->height(); }
int SdlBackend::scale() const { return window_->scale(); }

std::int64_t SdlBackend::nowMs() { return sdl::nowMs(); }

bool SdlBackend::waitEvent(Event& out, std::int64_t timeoutMs) {
  const std::int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  for (;;) {
    const std::int64_t wait = deadline < 0 ? -1 : std::max<std::int64_t>(0, deadline - nowMs());
    SDL_Event e;
    const int got = wait < 0
                        ? SDL_WaitEvent(&e)
                        : SDL_WaitEventTimeout(
                              &e, static_cast<int>(std::min<std::int64_t>(wait, SDL_MAX_SINT32)));
    if (got) {
      if (sdl::translateEvent(e, window_->scale(), out)) return true;
      continue;  // nothing for the run time: keep waiting out the same timeout
    }
    if (deadline >= 0 && nowMs() >= deadline) return false;
  }
}

void SdlBackend::present(const Canvas& frame, Rect dirty) {
  window_->present(frame, std::span<const Rect>(&dirty, 1));
}

void SdlBackend::present(const Canvas& frame, std::span<const Rect> dirty) {
  window_->present(frame, dirty);
}

Canvas* SdlBackend::screenCanvas() { return window_->screenCanvas(); }

std::optional<Pixel> SdlBackend::windowBackground() const { return window_->background(); }

void SdlBackend::beep() {
  if (sound_) sound_->beep();
}

bool SdlBackend::hasAudio() const { return sound_ != nullptr; }

std::size_t SdlBackend::queuedAudioBytes() const { return sound_ ? sound_->queuedBytes() : 0; }

void SdlBackend::closeAudioWhenIdle() {
  if (sound_) sound_->closeNow();
}

std::uint64_t SdlBackend::randomSeed() { return sdl::seedFromClock(); }

void SdlBackend::setCaption(const std::string& caption, const Picture* icon) {
  window_->setCaption(caption, icon);
}

std::unique_ptr<Backend> openWindow(int pictureWidth, int pictureHeight) {
  return std::make_unique<SdlBackend>(pictureWidth, pictureHeight);
}

}  // namespace platform
