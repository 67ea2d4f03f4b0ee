// @file SDL's keys, mouse and window events translated to the run time's (see events.h).
#include "platform/sdl_shared/events.h"

#include <algorithm>

#include "platform/sdl_shared/clock.h"
#include "platform/sdl_shared/pad.h"

namespace platform::sdl {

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

int keyFromSdl(SDL_Keycode sym, std::uint16_t mod) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return key::F1 + (sym - SDLK_F1);
  struct Named {
    SDL_Keycode sym;
    int key;
  };
  static constexpr Named kNamed[] = {
      {SDLK_RETURN, key::Enter},
      {SDLK_RETURN2, key::Enter},
      {SDLK_KP_ENTER, key::Enter},
      {SDLK_ESCAPE, key::Escape},
      {SDLK_BACKSPACE, key::Backspace},
      {SDLK_TAB, key::Tab},
      {SDLK_SPACE, key::Space},
      {SDLK_LEFT, key::Left},
      {SDLK_UP, key::Up},
      {SDLK_RIGHT, key::Right},
      {SDLK_DOWN, key::Down},
      {SDLK_HOME, key::Home},
      {SDLK_END, key::End},
      {SDLK_DELETE, key::Delete},
      {SDLK_INSERT, key::Insert},
      {SDLK_PAGEUP, key::PageUp},
      {SDLK_PAGEDOWN, key::PageDown},
      {SDLK_LSHIFT, key::Shift},
      {SDLK_RSHIFT, key::Shift},
      {SDLK_LCTRL, key::Ctrl},
      {SDLK_RCTRL, key::Ctrl},
      {SDLK_LALT, key::Alt},
      {SDLK_RALT, key::Alt},
      {SDLK_PAUSE, key::Pause},
      {SDLK_KP_MULTIPLY, key::NumpadMultiply},
      {SDLK_KP_PLUS, key::NumpadAdd},
      {SDLK_KP_MINUS, key::NumpadSubtract},
      {SDLK_KP_DIVIDE, key::NumpadDivide},
  };
  for (const Named& n : kNamed) {
    if (n.sym == sym) return n.key;
  }
  // Punctuation is left out on purpose: its ASCII codes would read as other keys ('.' is
  // Delete's 46); typed characters reach the screens as Text events anyway.
  return keypadKey(sym, (mod & KMOD_NUM) != 0);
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

// Starts a mouse event in logical pixels.
void mouseAt(Event& out, Event::Type type, int x, int y, const Viewport& view) {
  const WindowPoint at = toLogical(view, x, y);
  out = Event{};
  out.type = type;
  out.x = at.x;
  out.y = at.y;
  out.shift = shiftFromSdl(static_cast<std::uint16_t>(SDL_GetModState()));
}

// Starts a finger event. SDL places fingers as fractions of the window; as window pixels they
// then map to logical pixels as the mouse does.
bool fingerAt(Event& out, Event::Type type, const SDL_TouchFingerEvent& f, const Viewport& view) {
  SDL_Window* window = SDL_GetWindowFromID(f.windowID);
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) return false;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const int x = std::clamp(static_cast<int>(f.x * static_cast<float>(w)), 0, std::max(0, w - 1));
  const int y = std::clamp(static_cast<int>(f.y * static_cast<float>(h)), 0, std::max(0, h - 1));
  mouseAt(out, type, x, y, view);
  out.finger = static_cast<std::int64_t>(f.fingerId);
  out.timeMs = f.timestamp;  // SDL_GetTicks, the low half of the clock's SDL_GetTicks64
  return true;
}

// An event that carries nothing but its type.
bool bare(Event& out, Event::Type type) {
  out = Event{};
  out.type = type;
  return true;
}

// What the window's own events mean to the run time: the keyboard gone, or a repaint.
bool windowEvent(const SDL_WindowEvent& w, Event& out) {
  switch (w.event) {
    // A hidden window (a page whose tab is hidden) has lost the keyboard as surely.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
      return bare(out, Event::Type::FocusLost);
    // A new size means a new window surface with nothing on it; both need a full repaint.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return bare(out, Event::Type::Expose);
    default:
      return false;
  }
}

}  // namespace

bool translateEvent(const SDL_Event& e, const Viewport& view, Event& out) {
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
    // A touch comes as the finger events below; the mouse SDL makes of it would come twice.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      mouseAt(out, Event::Type::MouseMove, e.motion.x, e.motion.y, view);
      out.button = buttonsFromSdlMask(e.motion.state);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      const int b = buttonFromSdl(e.button.button);
      if (b == 0) return false;  // side buttons: the screens know only three
      mouseAt(out, e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp,
              e.button.x, e.button.y, view);
      out.button = b;
      out.clicks = e.button.clicks;
      out.timeMs = e.button.timestamp;  // as the fingers' below
      return true;
    }
    case SDL_FINGERDOWN:
      return fingerAt(out, Event::Type::FingerDown, e.tfinger, view);
    case SDL_FINGERMOTION:
      return fingerAt(out, Event::Type::FingerMove, e.tfinger, view);
    case SDL_FINGERUP:
      return fingerAt(out, Event::Type::FingerUp, e.tfinger, view);
    case SDL_WINDOWEVENT:
      return windowEvent(e.window, out);
    case SDL_QUIT:
      return bare(out, Event::Type::Quit);
    default:
      return false;
  }
}

bool waitTranslated(Event& out, std::int64_t timeoutMs, const Viewport& view,
                    const WaitForSdlEvent& wait, Pads* pads) {
  const std::int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  for (;;) {
    std::int64_t left = deadline < 0 ? -1 : std::max<std::int64_t>(0, deadline - nowMs());
    if (pads) {
      pads->update(nowMs());
      if (pads->next(out)) return true;
      const std::int64_t due = pads->dueIn(nowMs());
      if (due >= 0 && (left < 0 || due < left)) left = due;
    }
    SDL_Event e;
    if (wait(&e, left)) {
      if (pads && pads->take(e, nowMs())) continue;
      if (!translateEvent(e, view, out)) continue;  // nothing for the run time: keep waiting
      if (pads) pads->observe(out);
      return true;
    }
    if (deadline >= 0 && nowMs() >= deadline) return false;
  }
}

}  // namespace platform::sdl
