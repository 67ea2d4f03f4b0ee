// @file The desktop backend: the window, its events and the beep wired behind Backend.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/double_click.h"
#include "platform/sdl_shared/clock.h"
#include "platform/sdl_shared/events.h"
#include "platform/sdl/mode_keys.h"
#include "platform/sdl_shared/pad.h"
#include "platform/sdl_shared/ttf_text.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/switch_aftermath.h"
#include "platform/sdl/touch_screen.h"
#include "platform/sdl/window.h"

namespace platform {

SdlBackend::SdlBackend(int pictureWidth, int pictureHeight, int fitWidth, int fitHeight)
    : modeKeys_(std::make_unique<sdl::ModeKeys>()),
      aftermath_(std::make_unique<sdl::SwitchAftermath>()) {
  useFontEngine(sdl::ttfFontEngine());
  window_ = std::make_unique<sdl::Window>(pictureWidth, pictureHeight,
                                          fitWidth > 0 ? fitWidth : pictureWidth,
                                          fitHeight > 0 ? fitHeight : pictureHeight);
  SDL_StartTextInput();
  auto sound = std::make_unique<sdl::Sound>();
  if (sound->start()) sound_ = std::move(sound);
}

SdlBackend::~SdlBackend() = default;

int SdlBackend::screenWidth() const { return window_->width(); }
int SdlBackend::screenHeight() const { return window_->height(); }
double SdlBackend::pixelScale() const { return window_->scale().factor(); }

std::int64_t SdlBackend::nowMs() { return sdl::nowMs(); }

std::optional<DoubleClickRule> SdlBackend::doubleClickRule() const {
  return sdl::systemDoubleClickRule();
}

namespace {

// While a joystick is plugged in SDL reads it by polling, and its own wait then wakes every
// millisecond; slices of this length cost a tenth of that and hold a key back by one at most.
constexpr std::int64_t kPadPollMs = 10;
// How often the aftermath of a window-mode switch is looked at while waiting (the end of its
// settling and the release of a key held through it come with no event).
constexpr std::int64_t kHeldPollMs = 10;

int waitForSdlEvent(SDL_Event* event, std::int64_t timeoutMs) {
  if (SDL_NumJoysticks() > 0) {
    if (SDL_PollEvent(event)) return 1;
    if (timeoutMs == 0) return 0;
    SDL_Delay(static_cast<Uint32>(timeoutMs < 0 ? kPadPollMs : std::min(timeoutMs, kPadPollMs)));
    return SDL_PollEvent(event);
  }
  if (timeoutMs < 0) return SDL_WaitEvent(event);
  return SDL_WaitEventTimeout(event,
                              static_cast<int>(std::min<std::int64_t>(timeoutMs, SDL_MAX_SINT32)));
}

}  // namespace

bool SdlBackend::waitEvent(Event& out, std::int64_t timeoutMs) {
  // SDL's pad layer takes its time to start (it looks through the system's input devices): the
  // pads start with the first wait, once the first frame is on the screen.
  if (!pads_) startPads();
  return sdl::waitTranslated(
      out, timeoutMs, window_->viewport(),
      [this](SDL_Event* e, std::int64_t ms) { return nextEvent(e, ms); }, pads_.get());
}

// The right stick's pointer is the real cursor, warped: the player sees it, and its moves come
// back as ordinary mouse motion, to the middle of the logical pixel.
void SdlBackend::startPads() {
  sdl::Window* window = window_.get();
  pads_ = std::make_unique<sdl::Pads>(window->width(), window->height(), [window](int x, int y) {
    const Rect at = sdl::toWindow(window->viewport(), {x, y, 1, 1});
    SDL_WarpMouseInWindow(window->handle(), at.x + at.w / 2, at.y + at.h / 2);
    return true;
  });
  pads_->keepPointerWithin(window->shownArea());
}

// The window's own keys act here, between two events of the loop, and reach no screen: the run
// time only hears that the window needs painting.
int SdlBackend::nextEvent(SDL_Event* e, std::int64_t timeoutMs) {
  if (!aftermath_->next(*e)) {
    if (aftermath_->watching() && (timeoutMs < 0 || timeoutMs > kHeldPollMs)) {
      timeoutMs = kHeldPollMs;
    }
    if (!waitForSdlEvent(e, timeoutMs)) return 0;
    if (!aftermath_->pass(*e)) e->type = SDL_FIRSTEVENT;  // nothing for the run time
  }
  // A window the player resized shows the picture at its new scale; the new size comes to the
  // run time as a repaint, which it makes at the scale it then reads.
  if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    window_->resized(e->window.data1, e->window.data2);
  }
  switch (modeKeys_->filter(*e)) {
    case sdl::ModeKeys::Action::Pass:
      break;
    case sdl::ModeKeys::Action::Swallow:
      e->type = SDL_FIRSTEVENT;  // nothing for the run time
      break;
    case sdl::ModeKeys::Action::Switch:
      window_->switchMode();
      aftermath_->sort();  // the window hidden and shown again is no leaving
      if (pads_) pads_->keepPointerWithin(window_->shownArea());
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

bool SdlBackend::touchScreen() const { return sdl::touchScreenPresent(); }

void SdlBackend::setCaption(const std::string& caption, const Picture* icon) {
  window_->setCaption(caption, icon);
}

std::unique_ptr<Backend> openWindow(int pictureWidth, int pictureHeight, int fitWidth,
                                    int fitHeight) {
  return std::make_unique<SdlBackend>(pictureWidth, pictureHeight, fitWidth, fitHeight);
}

bool workerThreads() { return true; }

}  // namespace platform
