// @file The desktop backend: the window, its events and the beep wired behind Backend.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/clock.h"
#include "platform/sdl/events.h"
#include "platform/sdl/mode_keys.h"
#include "platform/sdl/presenting.h"
#include "platform/sdl/sound.h"

namespace platform {

SdlBackend::SdlBackend(int pictureWidth, int pictureHeight)
    : modeKeys_(std::make_unique<sdl::ModeKeys>()) {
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

namespace {

int waitForSdlEvent(SDL_Event* event, std::int64_t timeoutMs) {
  if (timeoutMs < 0) return SDL_WaitEvent(event);
  return SDL_WaitEventTimeout(event,
                              static_cast<int>(std::min<std::int64_t>(timeoutMs, SDL_MAX_SINT32)));
}

}  // namespace

bool SdlBackend::waitEvent(Event& out, std::int64_t timeoutMs) {
  return sdl::waitTranslated(out, timeoutMs, window_->viewport(),
                             [this](SDL_Event* e, std::int64_t ms) { return nextEvent(e, ms); });
}

// The window's own keys act here, between two events of the loop, and reach no screen: the run
// time only hears that the window needs painting.
int SdlBackend::nextEvent(SDL_Event* e, std::int64_t timeoutMs) {
  if (!waitForSdlEvent(e, timeoutMs)) return 0;
  switch (modeKeys_->filter(*e)) {
    case sdl::ModeKeys::Action::Pass:
      break;
    case sdl::ModeKeys::Action::Swallow:
      e->type = SDL_FIRSTEVENT;  // nothing for the run time
      break;
    case sdl::ModeKeys::Action::Switch:
      window_->switchMode();
      *e = SDL_Event{};
      e->type = SDL_WINDOWEVENT;
      e->window.event = SDL_WINDOWEVENT_EXPOSED;
      break;
  }
  return 1;
}

bool SdlBackend::windowed() const { return window_->windowed(); }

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
