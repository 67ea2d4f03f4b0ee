// @file The real window: SDL2 video presented through the window surface, SDL audio for the beep.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <numbers>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/sdl/sdl_detail.h"
#include "platform/sdl/x11_errors.h"
#include "platform/sdl/x11_window.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace platform {
namespace sdl_detail {

namespace {

// The keypad's digit keys double as navigation keys while Num Lock is off.
int keypadKey(SDL_Keycode sym, bool numLock) {
  struct Pad {
    SDL_Keycode sym;
    int digit;       // with Num Lock (-1: the decimal point)
    int navigation;  // without
  };
  static constexpr Pad kPad[] = {
      {SDLK_KP_0, 0, key::Insert},   {SDLK_KP_1, 1, key::End},          {SDLK_KP_2, 2, key::Down},
      {SDLK_KP_3, 3, key::PageDown}, {SDLK_KP_4, 4, key::Left},         {SDLK_KP_5, 5, 0},
      {SDLK_KP_6, 6, key::Right},    {SDLK_KP_7, 7, key::Home},         {SDLK_KP_8, 8, key::Up},
      {SDLK_KP_9, 9, key::PageUp},   {SDLK_KP_PERIOD, -1, key::Delete},
  };
  for (const Pad& p : kPad) {
    if (p.sym != sym) continue;
    if (!numLock) return p.navigation;
    return p.digit < 0 ? key::NumpadDecimal : key::Numpad0 + p.digit;
  }
  return 0;
}

}  // namespace

bool namesVideoDriver(const char* requested, std::string_view driver) {
  if (!requested) return false;
  const std::string_view list(requested);
  for (std::size_t from = 0; from <= list.size();) {
    std::size_t to = list.find(',', from);
    if (to == std::string_view::npos) to = list.size();
    const std::string_view name = list.substr(from, to - from);
    if (!name.empty() && name.size() == driver.size() &&
        SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) {
      return true;
    }
    from = to + 1;
  }
  return false;
}

int displayScale(int width, int height) {
  return std::max(1, std::min(width / kDesignWidth, height / kDesignHeight));
}

int keyFromSdl(SDL_Keycode sym, std::uint16_t mod) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return key::F1 + (sym - SDLK_F1);
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return key::Enter;
    case SDLK_ESCAPE:
      return key::Escape;
    case SDLK_BACKSPACE:
      return key::Backspace;
    case SDLK_TAB:
      return key::Tab;
    case SDLK_SPACE:
      return key::Space;
    case SDLK_LEFT:
      return key::Left;
    case SDLK_UP:
      return key::Up;
    case SDLK_RIGHT:
      return key::Right;
    case SDLK_DOWN:
      return key::Down;
    case SDLK_HOME:
      return key::Home;
    case SDLK_END:
      return key::End;
    case SDLK_DELETE:
      return key::Delete;
    case SDLK_INSERT:
      return key::Insert;
    case SDLK_PAGEUP:
      return key::PageUp;
    case SDLK_PAGEDOWN:
      return key::PageDown;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return key::Ctrl;
    case SDLK_LALT:
    case SDLK_RALT:
      return key::Alt;
    case SDLK_KP_MULTIPLY:
      return key::NumpadMultiply;
    case SDLK_KP_PLUS:
      return key::NumpadAdd;
    case SDLK_KP_MINUS:
      return key::NumpadSubtract;
    case SDLK_KP_DIVIDE:
      return key::NumpadDivide;
    default:
      // Punctuation is left out on purpose: its ASCII codes would read as other keys ('.' is
      // Delete's 46); typed characters reach the screens as Text events anyway.
      return keypadKey(sym, (mod & KMOD_NUM) != 0);
  }
}

int shiftFromSdl(std::uint16_t mod) {
  int bits = 0;
  if (mod & KMOD_SHIFT) bits |= shift::Shift;
  if (mod & KMOD_CTRL) bits |= shift::Ctrl;
  if (mod & KMOD_ALT) bits |= shift::Alt;
  return bits;
}

namespace {

int buttonFromSdl(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return button::Left;
    case SDL_BUTTON_RIGHT:
      return button::Right;
    case SDL_BUTTON_MIDDLE:
      return button::Middle;
    default:
      return 0;
  }
}

int buttonsFromSdlMask(Uint32 state) {
  int mask = 0;
  if (state & SDL_BUTTON_LMASK) mask |= button::Left;
  if (state & SDL_BUTTON_RMASK) mask |= button::Right;
  if (state & SDL_BUTTON_MMASK) mask |= button::Middle;
  return mask;
}

// Starts a mouse event in logical pixels. Division rounds down, so every physical pixel of an
// enlarged logical pixel maps back to it.
void mouseAt(Event& out, Event::Type type, int x, int y, int scale) {
  out = Event{};
  out.type = type;
  out.x = x / scale;
  out.y = y / scale;
  out.shift = shiftFromSdl(static_cast<std::uint16_t>(SDL_GetModState()));
}

}  // namespace

bool translateEvent(const SDL_Event& e, int scale, Event& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      out = Event{};
      out.type = e.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp;
      out.key = keyFromSdl(e.key.keysym.sym, e.key.keysym.mod);
      out.repeat = e.type == SDL_KEYDOWN && e.key.repeat != 0;
      out.shift = shiftFromSdl(e.key.keysym.mod);
      return true;
    }
    case SDL_TEXTINPUT:
      if (e.text.text[0] == '\0') return false;
      out = Event{};
      out.type = Event::Type::Text;
      out.text = e.text.text;
      return true;
    case SDL_MOUSEMOTION:
      mouseAt(out, Event::Type::MouseMove, e.motion.x, e.motion.y, scale);
      out.button = buttonsFromSdlMask(e.motion.state);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int b = buttonFromSdl(e.button.button);
      if (b == 0) return false;  // side buttons: the screens know only three
      mouseAt(out, e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp,
              e.button.x, e.button.y, scale);
      out.button = b;
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out = Event{};
          out.type = Event::Type::FocusLost;
          return true;
        // A new size means a new window surface with nothing on it; both need a full repaint.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out = Event{};
          out.type = Event::Type::Expose;
          return true;
        default:
          return false;
      }
    case SDL_QUIT:
      out = Event{};
      out.type = Event::Type::Quit;
      return true;
    default:
      return false;
  }
}

namespace {

// Enlarged pixels dx0..dx1 of one source row: a cut first and last pixel, whole ones between.
// Walking source pixels (not dividing per screen pixel) keeps a 4K present cheap.
void enlargeRow(const Pixel* in, int dx0, int dx1, int scale, Pixel* out) {
  int dx = dx0;
  const Pixel* s = in + dx0 / scale;
  if (dx % scale != 0) {
    const int end = std::min((dx / scale + 1) * scale, dx1);
    for (const Pixel p = *s++; dx < end; ++dx) *out++ = p;
  }
  const int whole = (dx1 - dx) / scale;
  auto repeat = [&]<int kScale>() {
    for (int i = 0; i < whole; ++i, out += kScale) {
      for (int k = 0; k < kScale; ++k) out[k] = s[i];
    }
  };
  switch (scale) {
    case 2:
      repeat.operator()<2>();
      break;
    case 3:
      repeat.operator()<3>();
      break;
    case 4:
      repeat.operator()<4>();
      break;
    default:
      for (int i = 0; i < whole; ++i) out = std::fill_n(out, scale, s[i]);
  }
  s += whole;
  dx += whole * scale;
  for (; dx < dx1; ++dx) *out++ = *s;
}

}  // namespace

void copyScaled(const Canvas& src, Rect srcRect, int scale, void* dst, int dstPitch, Rect dstArea) {
  const int sx0 = std::max(srcRect.x, 0);
  const int sy0 = std::max(srcRect.y, 0);
  const int sx1 = std::min(srcRect.x + srcRect.w, src.width());
  const int sy1 = std::min(srcRect.y + srcRect.h, src.height());
  // The same block in enlarged pixels, cut to the buffer's area.
  const int dx0 = std::max(sx0 * scale, dstArea.x);
  const int dy0 = std::max(sy0 * scale, dstArea.y);
  const int dx1 = std::min(sx1 * scale, dstArea.x + dstArea.w);
  const int dy1 = std::min(sy1 * scale, dstArea.y + dstArea.h);
  if (dx0 >= dx1 || dy0 >= dy1) return;

  auto* base = static_cast<std::uint8_t*>(dst);
  // Start of the block's span in the buffer row that holds enlarged row y.
  auto dstAt = [&](int y) {
    return reinterpret_cast<Pixel*>(base + std::size_t(y - dstArea.y) * dstPitch) +
           (dx0 - dstArea.x);
  };
  const std::size_t rowBytes = std::size_t(dx1 - dx0) * sizeof(Pixel);
  for (int dy = dy0; dy < dy1;) {
    const Pixel* in = src.row(dy / scale);
    Pixel* out = dstAt(dy);
    if (scale == 1) {
      std::memcpy(out, in + dx0, rowBytes);
    } else {
      enlargeRow(in, dx0, dx1, scale, out);
    }
    // The other rows of an enlarged pixel repeat the first.
    const int next = std::min((dy / scale + 1) * scale, dy1);
    for (int y = dy + 1; y < next; ++y) std::memcpy(dstAt(y), dstAt(dy), rowBytes);
    dy = next;
  }
}

std::vector<std::int16_t> alertTone(int sampleRate) {
  // A short, soft chime: 880 Hz with a quieter octave above, a quick rise and a smooth fall to
  // silence so neither end clicks.
  constexpr double kDurationS = 0.120;
  constexpr double kFundamentalHz = 880.0;
  constexpr double kOctaveShare = 0.25;
  constexpr double kAttackS = 0.006;
  constexpr double kDecayS = 0.045;
  constexpr double kPeak = 0.30 * 32767.0;

  const int n = static_cast<int>(kDurationS * sampleRate);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double rise = t < kAttackS ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttackS) : 1.0;
    // Exponential fall, pulled to exactly zero at the end by a cosine taper.
    const double fall =
        std::exp(-t / kDecayS) * (0.5 + 0.5 * std::cos(std::numbers::pi * t / kDurationS));
    const double wave = (std::sin(kTwoPi * kFundamentalHz * t) +
                         kOctaveShare * std::sin(2.0 * kTwoPi * kFundamentalHz * t)) /
                        (1.0 + kOctaveShare);
    samples[static_cast<std::size_t>(i)] =
        static_cast<std::int16_t>(std::lround(kPeak * rise * fall * wave));
  }
  return samples;
}

}  // namespace sdl_detail

namespace {

constexpr int kAudioRate = 44100;
constexpr int kAudioBufferFrames = 1024;
// After the queue drains the device still holds up to one buffer; leave it this long to play
// out before pausing.
constexpr std::int64_t kAudioTailMs = 1000 * kAudioBufferFrames / kAudioRate + 30;
// An open device keeps a thread and the sound server busy even while paused, so it is closed
// once no beep has come for this long; reopening (off the game's thread) delays the next beep
// by a few ms.
constexpr std::int64_t kAudioLingerMs = 5000;
// How often to look again at a device whose queue is late in draining.
constexpr std::int64_t kAudioRecheckMs = 20;

std::uint64_t splitMix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown reason";
}

}  // namespace

namespace {

std::int64_t ticksMs() { return static_cast<std::int64_t>(SDL_GetTicks64()); }

// The beep's sound device, worked by a thread of its own. Opening a device can take a desktop
// sound server tens of milliseconds, which must not fall on the tick that collects a battery:
// the game's thread only asks for a tone; this thread opens the device when needed, queues the
// tone, pauses the device once it has played and closes it after a quiet spell.
class Sound {
 public:
  Sound() = default;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  ~Sound() {
    if (worker_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      wake_.notify_one();
      worker_.join();
    }
    if (device_) SDL_CloseAudioDevice(device_);
  }

  // Opens the device once, at start, to learn whether there is one; false leaves the game
  // silent. Sound is a nicety: no failure here stops the game.
  bool start() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !openDevice()) return false;
    tone_ = sdl_detail::alertTone(kAudioRate);
    worker_ = std::thread([this] { work(); });
    return true;
  }

  // Asks for one tone and returns at once.
  void beep() {
    {
      std::lock_guard lock(mutex_);
      ++beeps_;
    }
    wake_.notify_one();
  }

  // Sound still waiting to play, once every beep asked for has been queued.
  std::size_t queuedBytes() {
    std::unique_lock lock = idleLock();
    return device_ ? SDL_GetQueuedAudioSize(device_) : 0;
  }

  void closeNow() {
    std::unique_lock lock = idleLock();
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    playing_ = false;
  }

 private:
  // The lock, taken once the worker has nothing in hand: it then waits and leaves the device
  // alone until the lock is let go.
  std::unique_lock<std::mutex> idleLock() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return beeps_ == 0 && !busy_; });
    return lock;
  }

  void work() {
    std::unique_lock lock(mutex_);
    std::int64_t wait = kAudioLingerMs;  // the device opened at start closes if no beep comes
    for (;;) {
      const auto asked = [this] { return stop_ || beeps_ > 0; };
      if (wait < 0) {
        wake_.wait(lock, asked);
      } else {
        wake_.wait_for(lock, std::chrono::milliseconds(wait), asked);
      }
      if (stop_) return;
      const int beeps = std::exchange(beeps_, 0);
      busy_ = true;
      lock.unlock();
      for (int i = 0; i < beeps; ++i) queueTone();
      wait = settle();
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }

  bool openDevice() {
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kAudioBufferFrames;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts to the device
    closeMs_ = ticksMs() + kAudioLingerMs;
    return device_ != 0;
  }

  std::size_t toneBytes() const { return tone_.size() * sizeof(std::int16_t); }

  void queueTone() {
    if (!device_ && !openDevice()) return;
    // Beeps in quick succession join one queue; past one tone waiting, drop the rest so the
    // sound never lags behind the game.
    const std::size_t queued = SDL_GetQueuedAudioSize(device_);
    if (queued >= toneBytes()) return;
    if (SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(toneBytes())) != 0) return;
    const auto playMs = static_cast<std::int64_t>((queued + toneBytes()) * 1000 /
                                                  sizeof(std::int16_t) / kAudioRate);
    endMs_ = ticksMs() + playMs + kAudioTailMs;
    if (!playing_) {
      SDL_PauseAudioDevice(device_, 0);
      playing_ = true;
    }
  }

  // Pauses the device once the last tone has played and closes it after a quiet spell. Returns
  // how long to wait before looking again (-1: until the next beep).
  std::int64_t settle() {
    if (!device_) return -1;
    const std::int64_t t = ticksMs();
    if (playing_) {
      if (SDL_GetQueuedAudioSize(device_) > 0) return std::max(endMs_ - t, kAudioRecheckMs);
      if (t < endMs_) return endMs_ - t;
      SDL_PauseAudioDevice(device_, 1);
      playing_ = false;
      closeMs_ = t + kAudioLingerMs;
    }
    if (t < closeMs_) return closeMs_ - t;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    return -1;
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // a beep asked for, or the end
  std::condition_variable idle_;  // the worker has done what it was asked
  int beeps_ = 0;
  bool busy_ = false;
  bool stop_ = false;
  // Used by the worker only, or under an idle lock.
  SDL_AudioDeviceID device_ = 0;  // open only around beeps
  std::vector<std::int16_t> tone_;
  bool playing_ = false;
  std::int64_t endMs_ = 0;
  std::int64_t closeMs_ = 0;
  std::thread worker_;
};

}  // namespace

struct SdlBackend::Impl {
  bool videoUp = false;
  SDL_Window* window = nullptr;
  int scale = 1;
  int logicalW = 0, logicalH = 0;
  std::vector<Pixel> staging;  // scaled block before conversion, for surfaces not in XRGB8888

  std::unique_ptr<Sound> sound;  // null when there is no sound device

  const Picture* icon = nullptr;
  bool blackBackground = false;  // the window system paints the window black where uncovered

  ~Impl() {
    sound.reset();
    if (window) SDL_DestroyWindow(window);
    if (videoUp) SDL_Quit();
  }

  static std::int64_t now() { return ticksMs(); }

  bool pageAudio = false;  // the page plays the beep through Web Audio

  void openAudio() {
#ifdef __EMSCRIPTEN__
    pageAudio = browser::setTone(sdl_detail::alertTone(kAudioRate), kAudioRate);
    return;
#endif
    auto s = std::make_unique<Sound>();
    if (s->start()) sound = std::move(s);
  }


  // The window surface itself as the screen, where it is laid out as our canvases are: the
  // run time composes into it and no screen-sized copy is kept (at scale 1).
  Canvas windowCanvas;

  Canvas* screenCanvas() {
#ifdef __EMSCRIPTEN__
    return nullptr;  // the page's canvas is not in the program's memory
#endif
    if (scale != 1) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window);  // re-made by SDL after a resize
    if (!surface || surface->format->format != SDL_PIXELFORMAT_XRGB8888 || SDL_MUSTLOCK(surface) ||
        surface->w < logicalW || surface->h < logicalH) {
      return nullptr;
    }
    windowCanvas = Canvas::view(static_cast<Pixel*>(surface->pixels), logicalW, logicalH,
                                surface->pitch / static_cast<int>(sizeof(Pixel)));
    return &windowCanvas;
  }

  // Copies one changed block of frame into the surface; false when there is nothing to show.
  bool copyBlock(SDL_Surface* surface, const Canvas& frame, Rect dirty, SDL_Rect& out) {
    const int x0 = std::max(dirty.x, 0), y0 = std::max(dirty.y, 0);
    const int x1 = std::min({dirty.x + dirty.w, frame.width(), logicalW});
    const int y1 = std::min({dirty.y + dirty.h, frame.height(), logicalH});
    if (x0 >= x1 || y0 >= y1) return false;
    out = SDL_Rect{x0 * scale, y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
    out.w = std::min(out.w, surface->w - out.x);
    out.h = std::min(out.h, surface->h - out.y);
    if (out.w <= 0 || out.h <= 0) return false;
    if (frame.isView() && frame.row(0) == surface->pixels) return true;  // composed in place

    const Rect block{x0, y0, x1 - x0, y1 - y0};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (surface->format->format == SDL_PIXELFORMAT_XRGB8888) {
      sdl_detail::copyScaled(frame, block, scale, surface->pixels, surface->pitch,
                             {0, 0, surface->w, surface->h});
    } else {
      // Enlarge into a buffer of the block alone, then let SDL convert it to the surface's format.
      staging.resize(std::size_t(out.w) * out.h);
      const int stagingPitch = out.w * static_cast<int>(sizeof(Pixel));
      sdl_detail::copyScaled(frame, block, scale, staging.data(), stagingPitch,
                             {out.x, out.y, out.w, out.h});
      auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                     std::size_t(out.y) * surface->pitch +
                     std::size_t(out.x) * surface->format->BytesPerPixel;
      SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_XRGB8888, staging.data(), stagingPitch,
                        surface->format->format, target, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
  }

  void present(const Canvas& frame, std::span<const Rect> dirty) {
#ifdef __EMSCRIPTEN__
    // One canvas update a present: the page trims the box to what differs from its canvas.
    Rect box;
    for (const Rect& r : dirty) box = box.unite(r);
    browser::present(frame, box);
    return;
#endif
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    std::vector<SDL_Rect> shown;
    shown.reserve(dirty.size());
    for (const Rect& r : dirty) {
      SDL_Rect out;
      if (copyBlock(surface, frame, r, out)) shown.push_back(out);
    }
    // One update for all: the X server gets every block and one round trip.
    if (!shown.empty()) {
      SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
    }
  }
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {
#if defined(__GLIBC__)
  // Picture-sized buffers come and go with the screens: with a fixed threshold glibc maps each
  // one apart and gives it back when freed, instead of raising the threshold and keeping the
  // memory in the heap for good.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // Present through the window surface: no renderer, no GL context (a fraction of the memory
  // and start-up time of the accelerated path, and this game repaints little).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // A game left idle on its menu should not keep the screen saver away (read as video starts).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The click that brings the window back to the front should also reach the menu.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

  // Before video starts: SDL keeps the handler it finds and puts it back when it closes its
  // X connections, which is exactly when the late error surfaces.
  x11::dropLateWakeupErrors();
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  const std::string requestedDrivers = requested ? requested : "";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    throw std::runtime_error(
        "Voltaris needs a graphical display (no X11/Wayland display found: " + sdlError() + ")");
  }
  impl_->videoUp = true;
  // Without a display SDL quietly falls back to drawing into memory; a window nobody can see
  // is no use to a player. Only asked for by name, as tests do, is it allowed: an empty or
  // other SDL_VIDEODRIVER does not count.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") &&
      !sdl_detail::namesVideoDriver(requested ? requestedDrivers.c_str() : nullptr, driver)) {
    throw std::runtime_error(
        "Voltaris needs a graphical display (no X11/Wayland display found: neither DISPLAY "
        "nor WAYLAND_DISPLAY names a display that can be opened)");
  }

  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    throw std::runtime_error("Voltaris could not read the screen's size: " + sdlError());
  }
#ifdef __EMSCRIPTEN__
  mode.w = browser::kCanvasWidth;  // SDL reports the monitor; the page enlarges the canvas
  mode.h = browser::kCanvasHeight;
#endif
  impl_->scale = sdl_detail::displayScale(mode.w, mode.h);
  impl_->logicalW = mode.w / impl_->scale;
  impl_->logicalH = mode.h / impl_->scale;

  impl_->window = SDL_CreateWindow("Voltaris", 0, 0, mode.w, mode.h,
                                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
  if (!impl_->window) {
    throw std::runtime_error("Voltaris could not open its window: " + sdlError());
  }
#ifdef __EMSCRIPTEN__
  browser::windowOpened();
#endif
  // Window managers that guard against focus stealing may leave a new window unfocused; the
  // game is worked by keyboard from its first screen, so ask for it.
  impl_->blackBackground = x11::paintBlackBackground(impl_->window);
  SDL_RaiseWindow(impl_->window);
  SDL_StartTextInput();
  impl_->openAudio();
}

SdlBackend::~SdlBackend() {
#ifdef __EMSCRIPTEN__
  browser::programEnded();
#endif
}

int SdlBackend::screenWidth() const { return impl_->logicalW; }
int SdlBackend::screenHeight() const { return impl_->logicalH; }
int SdlBackend::scale() const { return impl_->scale; }

std::int64_t SdlBackend::nowMs() { return Impl::now(); }

bool SdlBackend::waitEvent(Event& out, std::int64_t timeoutMs) {
  const std::int64_t deadline = timeoutMs < 0 ? -1 : Impl::now() + timeoutMs;
  for (;;) {
    const std::int64_t wait =
        deadline < 0 ? -1 : std::max<std::int64_t>(0, deadline - Impl::now());

    SDL_Event e;
#ifdef __EMSCRIPTEN__
    const int got = browser::waitEvent(&e, wait);
#else
    const int got = wait < 0
                        ? SDL_WaitEvent(&e)
                        : SDL_WaitEventTimeout(
                              &e, static_cast<int>(std::min<std::int64_t>(wait, SDL_MAX_SINT32)));
#endif
    if (got) {
      if (sdl_detail::translateEvent(e, impl_->scale, out)) return true;
      continue;  // nothing for the run time: keep waiting out the same timeout
    }
    if (deadline >= 0 && Impl::now() >= deadline) return false;
  }
}

void SdlBackend::present(const Canvas& frame, Rect dirty) {
  impl_->present(frame, std::span<const Rect>(&dirty, 1));
}

void SdlBackend::present(const Canvas& frame, std::span<const Rect> dirty) {
  impl_->present(frame, dirty);
}

Canvas* SdlBackend::screenCanvas() { return impl_->screenCanvas(); }

std::optional<Pixel> SdlBackend::windowBackground() const {
  // Only at scale 1, where the screen is composed in the window's own pixels.
  if (!impl_->blackBackground || impl_->scale != 1) return std::nullopt;
  return Pixel{0};
}

void SdlBackend::beep() {
#ifdef __EMSCRIPTEN__
  if (impl_->pageAudio) browser::beep();
  return;
#endif
  if (impl_->sound) impl_->sound->beep();
}

std::size_t SdlBackend::queuedAudioBytes() const {
  return impl_->sound ? impl_->sound->queuedBytes() : 0;
}

bool SdlBackend::hasAudio() const { return impl_->sound != nullptr || impl_->pageAudio; }

void SdlBackend::closeAudioWhenIdle() {
  if (impl_->sound) impl_->sound->closeNow();
}

std::uint64_t SdlBackend::randomSeed() {
  return splitMix64(SDL_GetPerformanceCounter() ^
                    (static_cast<std::uint64_t>(std::time(nullptr)) << 32));
}

void SdlBackend::setCaption(const std::string& caption, const Picture* icon) {
#ifdef __EMSCRIPTEN__
  return;  // the page carries the title and the icon
#endif
  SDL_SetWindowTitle(impl_->window, caption.c_str());
  if (!icon || icon == impl_->icon) return;
  impl_->icon = icon;
  Canvas argb;
  if (!decodePngWithAlpha(std::span(icon->png, icon->size), argb) || argb.width() == 0) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      argb.pixels().data(), argb.width(), argb.height(), 32,
      argb.width() * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(impl_->window, s);  // SDL copies the pixels
  SDL_FreeSurface(s);
}

}  // namespace platform
