// @file The page's side of the web backend: an asynchronous wait woken by SDL's own event queue,
// the canvas, the beep through Web Audio, and the end of the program (see browser.h).
#include "platform/web/browser.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/retained.h"

// The JavaScript halves, as Emscripten takes them (clang-format would reshape them as C++).
// clang-format off

// Sleeps until voltarisWake() or ms milliseconds (no limit when negative). The program's stack is
// put aside meanwhile (Asyncify), so the page goes on handling input and drawing.
EM_ASYNC_JS(void, voltaris_sleep, (int ms), {
  await new Promise(function(resolve) {
    var timer = 0;
    var wake = function() {
      if (Module.voltarisWake !== wake) return;
      Module.voltarisWake = null;
      clearTimeout(timer);
      resolve();
    };
    Module.voltarisWake = wake;
    if (ms >= 0) timer = setTimeout(wake, ms);
  });
});

// Runs inside SDL's event handlers: the wait resumes once the handler has returned.
EM_JS(void, voltaris_wake, (), {
  if (Module.voltarisWake) Module.voltarisWake();
});

// Puts w × h RGBA pixels (in the program's memory) at x, y of the canvas, without a copy.
EM_JS(void, voltaris_put, (const void* pixels, int x, int y, int w, int h), {
  if (!Module.voltarisContext) Module.voltarisContext = Module.canvas.getContext("2d");
  var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
  Module.voltarisContext.putImageData(image, x, y);
});

// A present's pieces are on the canvas: the page may want to know (its tests time the frames).
EM_JS(void, voltaris_presented, (), {
  if (Module.onPresented) Module.onPresented();
});

// A small ring over the canvas where a pad's pointer is (x, y in the program's logical pixels);
// made on first use, hidden again as soon as the real mouse moves. Placed by the canvas's shown
// size.
EM_JS(void, voltaris_show_pointer, (int x, int y), {
  var ring = Module.voltarisPointer;
  if (!ring) {
    ring = document.createElement("div");
    ring.id = "voltaris-pad-pointer";
    ring.style.cssText = "position: fixed; width: 10px; height: 10px; margin: -6px 0 0 -6px; " +
        "border: 2px solid #fff; border-radius: 50%; box-shadow: 0 0 0 1px #000; " +
        "pointer-events: none; z-index: 10;";
    document.body.appendChild(ring);
    window.addEventListener("mousemove", function() { ring.hidden = true; }, true);
    Module.voltarisPointer = ring;
  }
  var box = Module.canvas.getBoundingClientRect(), screen = Module.voltarisScreen;
  ring.style.left = box.left + (x + 0.5) * box.width / screen.width + "px";
  ring.style.top = box.top + (y + 0.5) * box.height / screen.height + "px";
  ring.hidden = false;
});

// Whether the page looks for pads now (pads.js); a page that never says looks for them always.
EM_JS(int, voltaris_pads_wanted, (), {
  return Module.voltarisPadsWanted === false ? 0 : 1;
});

// The program's screen in its logical pixels: the page fits it to the window (onCanvasSized)
// and chooses the scale the canvas holds it at.
EM_JS(void, voltaris_window_opened, (int width, int height), {
  if (Module.pageTitle) document.title = Module.pageTitle;
  Module.voltarisScreen = { width: width, height: height };
  if (Module.onCanvasSized) Module.onCanvasSized();
});

// Device pixels per logical pixel, as the page chose it to fill its window (1 before it has).
EM_JS(double, voltaris_pixel_scale, (), {
  return Module.voltarisScale || 1;
});

// The canvas holds w × h pixels, one a device pixel: a new size clears it, and the page sizes
// it on the screen again.
EM_JS(void, voltaris_size_canvas, (int w, int h), {
  var canvas = Module.canvas;
  if (canvas.width === w && canvas.height === h) return;
  canvas.width = w;
  canvas.height = h;
  Module.voltarisContext = null;
  if (Module.onCanvasSized) Module.onCanvasSized();
});

// Browsers start sound only after a key or a click. The context is made on the first one and
// kept suspended between beeps, so an idle page has no audio thread at work. Each beep is a tone
// of its own, a gap after the one before; past mostWaiting tones of sound ahead the rest are
// dropped, so the sound never lags far behind the game. audio.beep is what the program calls.
EM_JS(int, voltaris_set_tone, (const short* samples, int count, int rate, int gapMs,
                               int mostWaiting), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var tone = new Float32Array(count);
  for (var i = 0; i < count; i++) tone[i] = HEAP16[(samples >> 1) + i] / 32768;
  var audio = { context: null, buffer: null, end: -Infinity, idle: 0 };
  Module.voltarisAudio = audio;
  var events = ["keydown", "mousedown", "touchstart"];
  var unlock = function() {
    events.forEach(function(type) { window.removeEventListener(type, unlock, true); });
    try {
      audio.context = new Context();
      audio.buffer = audio.context.createBuffer(1, tone.length, rate);
      audio.buffer.getChannelData(0).set(tone);
      audio.context.suspend().catch(function() {});
    } catch (e) {
      audio.context = null;
    }
  };
  events.forEach(function(type) { window.addEventListener(type, unlock, true); });
  audio.beep = function() {
    if (!audio.context || !audio.buffer) return;
    try {
      var ctx = audio.context;
      var gap = gapMs / 1000;
      var length = audio.buffer.duration;
      if (audio.end - ctx.currentTime > (mostWaiting - 1) * (length + gap)) return;
      ctx.resume().catch(function() {});
      var source = ctx.createBufferSource();
      source.buffer = audio.buffer;
      source.connect(ctx.destination);
      var at = Math.max(ctx.currentTime, audio.end + gap);
      source.start(at);
      audio.end = at + length;
      clearTimeout(audio.idle);
      audio.idle = setTimeout(function() {
        if (ctx.currentTime >= audio.end) ctx.suspend().catch(function() {});
      }, (audio.end - ctx.currentTime) * 1000 + 500);
    } catch (e) {
      // Sound is a nicety: a browser that refuses it leaves the game silent.
    }
  };
  return 1;
});

EM_JS(void, voltaris_beep, (), {
  if (Module.voltarisAudio) Module.voltarisAudio.beep();
});

// The prompt's text field at x, y, w × h of the program's logical pixels, and its closing: the
// page lays a field of its own over it for the phone's keyboard.
EM_JS(void, voltaris_prompt_opened, (int x, int y, int w, int h, const char* question), {
  if (Module.onPromptOpened) Module.onPromptOpened(x, y, w, h, UTF8ToString(question));
});

EM_JS(void, voltaris_prompt_closed, (), {
  if (Module.onPromptClosed) Module.onPromptClosed();
});

EM_JS(double, voltaris_css_pixels_per_pixel, (), {
  var screen = Module.voltarisScreen;
  return screen ? Module.canvas.getBoundingClientRect().width / screen.width : 1;
});

// The decimal separator's code point as the browser's number format writes 1.5 in the user's
// languages (navigator.languages: Firefox's own format follows the system instead); 0 if unknown.
EM_JS(int, voltaris_decimal_separator, (), {
  try {
    var languages = navigator.languages && navigator.languages.length ? navigator.languages
                                                                      : navigator.language;
    var parts = new Intl.NumberFormat(languages).formatToParts(1.5);
    for (var i = 0; i < parts.length; i++) {
      if (parts[i].type === "decimal") return parts[i].value.codePointAt(0) || 0;
    }
  } catch (e) {
    // A language the browser's number format refuses: the point, as without Intl.
  }
  return 0;
});

EM_JS(int, voltaris_touch_screen, (), {
  return navigator.maxTouchPoints > 0 || matchMedia("(any-pointer: coarse)").matches ? 1 : 0;
});

EM_JS(void, voltaris_program_ended, (), {
  if (Module.onProgramEnd) Module.onProgramEnd();
});

// The page's own count of a mouse press (its detail) and how late a touch reaches the program:
// the browser counts presses by when they happened, where SDL counts them (and stamps fingers)
// when its handler runs, which a busy page holds back until the program next waits. Each press
// or new finger on the canvas queues one entry, in the order SDL queues its events.
EM_JS(void, voltaris_watch_presses, (), {
  var presses = Module.voltarisPresses = [];
  var lags = Module.voltarisTouchLags = [];
  Module.canvas.addEventListener("mousedown", function(e) {
    if (e.button <= 2) presses.push(e.detail);  // the buttons SDL reports
  }, true);
  Module.canvas.addEventListener("touchstart", function(e) {
    var lag = Math.max(0, performance.now() - e.timeStamp);
    for (var i = 0; i < e.changedTouches.length; i++) lags.push(lag);
  }, true);
});

EM_JS(int, voltaris_press_count, (), {
  var q = Module.voltarisPresses;
  return q && q.length ? q.shift() : 0;
});

EM_JS(int, voltaris_touch_lag, (), {
  var q = Module.voltarisTouchLags;
  return q && q.length ? Math.round(q.shift()) : 0;
});

// clang-format on

namespace platform::browser {

namespace {

std::vector<std::uint32_t> rgba;  // the block being presented, as the canvas takes it
Canvas shown;                     // what the page's canvas holds

// Rows of r where frame differs from what is shown, each cut to its first and last differing
// pixel, gathered into pieces by the changed-rectangle rule. The field is redrawn on every tick
// but only the snake's ends, the rings and the status texts change: the page then composites a
// few small pieces instead of the box around them all.
void addChangedPieces(const Canvas& frame, Rect r, std::vector<Rect>& pieces) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const Pixel* a = frame.row(y);
    const Pixel* b = shown.row(y);
    int x0 = r.x, x1 = r.x + r.w;
    while (x0 < x1 && a[x0] == b[x0]) ++x0;
    if (x0 == x1) continue;
    while (a[x1 - 1] == b[x1 - 1]) --x1;
    addChangedRect(pieces, {x0, y, x1 - x0, 1});
  }
}

// Puts piece r of frame on the canvas and keeps it as shown.
void put(const Canvas& frame, Rect r) {
  rgba.resize(static_cast<std::size_t>(r.w) * r.h);
  std::uint32_t* out = rgba.data();
  for (int y = r.y; y < r.y + r.h; ++y) {
    const Pixel* in = frame.row(y) + r.x;
    // 0x00RRGGBB to the bytes R, G, B, A (0xAABBGGRR read as a little-endian word).
    for (int x = 0; x < r.w; ++x) {
      const Pixel p = in[x];
      *out++ = 0xFF000000u | ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
    }
    std::copy(in, in + r.w, shown.row(y) + r.x);
  }
  voltaris_put(rgba.data(), r.x, r.y, r.w, r.h);
}

void pushKey(SDL_Keycode sym) {
  SDL_Event e{};
  e.key.keysym.sym = sym;
  e.type = SDL_KEYDOWN;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
}

// About a frame: pads are read as often as the page draws.
constexpr std::int64_t kPadPollMs = 16;

// SDL's next event, its press counted and its finger stamped as the page saw them.
int poll(SDL_Event* event) {
  if (!SDL_PollEvent(event)) return 0;
  if (event->type == SDL_MOUSEBUTTONDOWN && event->button.which != SDL_TOUCH_MOUSEID) {
    if (const int clicks = voltaris_press_count(); clicks > 0) {
      event->button.clicks = static_cast<Uint8>(std::min(clicks, 255));
    }
  } else if (event->type == SDL_FINGERDOWN) {
    event->tfinger.timestamp -= static_cast<Uint32>(voltaris_touch_lag());
  }
  return 1;
}

int wakeOnEvent(void*, SDL_Event*) {
  voltaris_wake();
  return 0;
}

}  // namespace

void windowOpened(int width, int height) {
  SDL_AddEventWatch(wakeOnEvent, nullptr);
  voltaris_watch_presses();
  voltaris_window_opened(width, height);
}

double pixelScale() { return voltaris_pixel_scale(); }

int waitEvent(SDL_Event* event, std::int64_t timeoutMs) {
  if (poll(event)) return 1;
  if (timeoutMs == 0) return 0;
  std::int64_t sleep = std::min<std::int64_t>(timeoutMs, INT32_MAX);  // negative: no limit
  // A pad's buttons raise no event: SDL sees them only when it polls the pads, on each pump.
  if (SDL_NumJoysticks() > 0) sleep = sleep < 0 ? kPadPollMs : std::min(sleep, kPadPollMs);
  voltaris_sleep(static_cast<int>(sleep));
  return poll(event);
}

void present(const Canvas& frame, std::span<const Rect> dirty) {
  if (shown.width() != frame.width() || shown.height() != frame.height()) {
    voltaris_size_canvas(frame.width(), frame.height());  // a new scale: a new size
    shown = Canvas(frame.width(), frame.height());        // its own pixels, even of a view
    put(frame, frame.bounds());
    voltaris_presented();
    return;
  }
  std::vector<Rect> pieces;
  for (const Rect& r : dirty) addChangedPieces(frame, r.intersect(frame.bounds()), pieces);
  if (pieces.empty()) return;
  // Rows taken one by one may leave pieces of one cluster apart that, grown, now fit together.
  for (const Rect& piece : mergeChangedRects(pieces)) put(frame, piece);
  voltaris_presented();
}

bool setTone(const std::vector<std::int16_t>& samples, int sampleRate, int gapMs, int mostWaiting) {
  return voltaris_set_tone(samples.data(), static_cast<int>(samples.size()), sampleRate, gapMs,
                           mostWaiting) != 0;
}

void showPointer(int x, int y) { voltaris_show_pointer(x, y); }

bool padsWanted() { return voltaris_pads_wanted() != 0; }

void beep() { voltaris_beep(); }

double cssPixelsPerPixel() { return voltaris_css_pixels_per_pixel(); }

char decimalSeparator() {
  const int separator = voltaris_decimal_separator();
  return separator > 0 && separator < 0x80 ? static_cast<char>(separator) : '.';
}

bool touchScreen() { return voltaris_touch_screen() != 0; }

void programEnded() { voltaris_program_ended(); }

void promptOpened(Rect field, std::string_view question) {
  const std::string text(question);  // ends in the NUL the page's side reads to
  voltaris_prompt_opened(field.x, field.y, field.w, field.h, text.c_str());
}

void promptClosed() { voltaris_prompt_closed(); }

}  // namespace platform::browser

// What the page's own field hands on, as the keyboard would: queued as SDL's events, so the
// wait wakes and the run time takes them in order with everything else.
extern "C" {

EMSCRIPTEN_KEEPALIVE void voltaris_field_typed(std::uint32_t codePoint) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  char* out = e.text.text;
  if (codePoint < 0x80) {
    *out++ = static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  *out = '\0';
  SDL_PushEvent(&e);
}

// The page chose a new scale (its window or the screen's pixel ratio changed): the program
// repaints all, at the scale it then reads.
EMSCRIPTEN_KEEPALIVE void voltaris_rescaled() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
}

EMSCRIPTEN_KEEPALIVE void voltaris_field_erased() { platform::browser::pushKey(SDLK_BACKSPACE); }

EMSCRIPTEN_KEEPALIVE void voltaris_field_entered() { platform::browser::pushKey(SDLK_RETURN); }

EMSCRIPTEN_KEEPALIVE void voltaris_field_escaped() { platform::browser::pushKey(SDLK_ESCAPE); }
}
