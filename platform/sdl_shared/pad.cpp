// @file Gamepads as arrow keys, Enter, Escape and a pointer (see pad.h).
#include "platform/sdl_shared/pad.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform::sdl {

namespace {

bool isDirection(int what) {
  return what == key::Left || what == key::Up || what == key::Right || what == key::Down;
}

// The left stick's direction as a key (0: none), given the one it holds now.
int stickDirection(int x, int y, int holding) {
  struct Way {
    int key;
    int along;  // the stick's reach in this direction
  };
  const Way ways[] = {{key::Left, -x}, {key::Right, x}, {key::Up, -y}, {key::Down, y}};
  const Way* strongest = &ways[0];
  for (const Way& w : ways) {
    if (w.along > strongest->along) strongest = &w;
  }
  const int held = holding ? std::find_if(std::begin(ways), std::end(ways),
                                          [&](const Way& w) { return w.key == holding; })
                                 ->along
                           : 0;
  if (holding && held >= kStickRelease &&
      (strongest->key == holding || strongest->along < held + kStickSwitchMargin)) {
    return holding;
  }
  return strongest->along >= kStickPress ? strongest->key : 0;
}

// Pixels a second along one axis of the right stick.
double pointerSpeed(int value) {
  const int reach = std::abs(value);
  if (reach <= kPointerDeadZone) return 0;
  const double past =
      double(std::min(reach, 32767) - kPointerDeadZone) / (32767 - kPointerDeadZone);
  const double speed = kPointerSlowest + (kPointerFastest - kPointerSlowest) * past * past;
  return value < 0 ? -speed : speed;
}

}  // namespace

Pads::Pads(int screenWidth, int screenHeight, MovePointer movePointer, bool startNow)
    : area_{0, 0, screenWidth, screenHeight},
      movePointer_(std::move(movePointer)),
      pointerX_(screenWidth / 2),
      pointerY_(screenHeight / 2) {
  if (startNow) start();
}

void Pads::start() {
  if (started_) return;
  // Otherwise every pump of SDL's events reads the joysticks and looks for new ones (system
  // calls on every tick of a game without a pad): update asks when there is reason to.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) return;
  // SDL also announces these pads as added; open() takes each once.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

void Pads::stop() {
  if (!started_) return;
  while (!pads_.empty()) close(pads_.begin()->first);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void Pads::keepPointerWithin(Rect area) {
  if (area.empty()) return;
  area_ = area;
  pointerX_ = std::clamp(pointerX_, double(area_.x), double(area_.x + area_.w - 1));
  pointerY_ = std::clamp(pointerY_, double(area_.y), double(area_.y + area_.h - 1));
}

Pads::~Pads() { stop(); }

void Pads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (pads_.count(id)) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) pads_[id].controller = c;
}

// A pad pulled out lets go of everything it held, as focus loss lets go of keys.
void Pads::close(SDL_JoystickID id) {
  const auto found = pads_.find(id);
  if (found == pads_.end()) return;
  for (int& what : found->second.held) {
    if (what) release(std::exchange(what, 0));
  }
  SDL_GameControllerClose(found->second.controller);
  pads_.erase(found);
  if (!pointerMoving()) pointerDue_ = -1;
}

bool Pads::take(const SDL_Event& e, std::int64_t now) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto p = pads_.find(e.cbutton.which); p != pads_.end()) {
        button(p->second, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, now);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      return true;  // the sticks are read where they stand (update)
    default:
      return false;
  }
}

void Pads::button(Pad& pad, std::uint8_t sdlButton, bool down, std::int64_t now) {
  struct Mapping {
    std::uint8_t button;
    Source source;
    int what;
  };
  // A and Start answer as Enter (Start marked so, for a screen that has a use of its own for it),
  // B and Back as Escape; X clicks where the pointer is.
  static constexpr Mapping kButtons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, DpadUp, key::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, DpadDown, key::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, DpadLeft, key::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, DpadRight, key::Right},
      {SDL_CONTROLLER_BUTTON_A, ButtonA, key::Enter},
      {SDL_CONTROLLER_BUTTON_START, ButtonStart, kStart},
      {SDL_CONTROLLER_BUTTON_B, ButtonB, key::Escape},
      {SDL_CONTROLLER_BUTTON_BACK, ButtonBack, key::Escape},
      {SDL_CONTROLLER_BUTTON_X, ButtonX, kClick},
  };
  for (const Mapping& m : kButtons) {
    if (m.button == sdlButton) hold(pad, m.source, down ? m.what : 0, now);
  }
}

// The sticks are read where they stand rather than from their motion events: SDL takes the first
// value it hears of an axis for the axis's rest and sends no event for it, which in the browser
// (where nothing is heard of a stick at rest) swallowed each stick's first push.
void Pads::readSticks(std::int64_t now) {
  if (pads_.empty()) return;
  SDL_GameControllerUpdate();  // where they stand now, not at the last pump
  const bool wasMoving = pointerMoving();
  for (auto& entry : pads_) {
    Pad& pad = entry.second;
    auto at = [&](SDL_GameControllerAxis a) {
      return SDL_GameControllerGetAxis(pad.controller, a);
    };
    const int leftX = at(SDL_CONTROLLER_AXIS_LEFTX), leftY = at(SDL_CONTROLLER_AXIS_LEFTY);
    if (leftX != pad.leftX || leftY != pad.leftY) {
      pad.leftX = leftX, pad.leftY = leftY;
      hold(pad, Stick, stickDirection(leftX, leftY, pad.held[Stick]), now);
    }
    pad.rightX = at(SDL_CONTROLLER_AXIS_RIGHTX), pad.rightY = at(SDL_CONTROLLER_AXIS_RIGHTY);
  }
  if (!pointerMoving()) {
    pointerDue_ = -1;
  } else if (!wasMoving) {
    pointerDue_ = now;  // the first step at once, one step long
    pointerStepAt_ = now - kPointerStepMs;
  }
}

// Several sources of one key count together: it goes down with the first, up with the last.
void Pads::hold(Pad& pad, Source source, int what, std::int64_t now) {
  const int was = std::exchange(pad.held[source], what);
  if (was == what) return;
  if (was) release(was);
  if (what) press(what, now);
}

// The key, or the left button at the pointer, going down or up.
Event Pads::heldEvent(int what, bool down) const {
  Event e;
  e.fromPad = true;
  if (what == kClick) {
    e.type = down ? Event::Type::MouseDown : Event::Type::MouseUp;
    e.button = button::Left;
    e.x = static_cast<int>(pointerX_);
    e.y = static_cast<int>(pointerY_);
  } else {
    e.type = down ? Event::Type::KeyDown : Event::Type::KeyUp;
    e.key = what == kStart ? key::Enter : what;
    e.padStart = what == kStart;
  }
  return e;
}

void Pads::press(int what, std::int64_t now) {
  if (holders_[what]++ > 0) return;
  queue_.push_back(heldEvent(what, true));
  if (isDirection(what)) {
    repeatKey_ = what;
    repeatDue_ = now + kRepeatDelayMs;
  }
}

void Pads::release(int what) {
  const auto h = holders_.find(what);
  if (h == holders_.end() || --h->second > 0) return;
  holders_.erase(h);
  queue_.push_back(heldEvent(what, false));
  if (what == repeatKey_) repeatKey_ = 0;
}

void Pads::observe(const Event& e) {
  switch (e.type) {
    case Event::Type::MouseMove:
    case Event::Type::MouseDown:
    case Event::Type::MouseUp:
      // The pointer's own warp coming back (perhaps after a real move queued before it) is no
      // news, and the pointer keeps the part of a pixel it has moved.
      if (e.x == shownX_ && e.y == shownY_) return;
      pointerX_ = e.x;
      pointerY_ = e.y;
      return;
    case Event::Type::FocusLost:
      forgetHeld();
      return;
    default:
      return;
  }
}

// The run time lets go of every key on focus loss; the pads forget theirs with it, so no repeat
// or stray release follows. A control still held must be let go and pressed again.
void Pads::forgetHeld() {
  for (auto& [id, pad] : pads_) {
    for (int& what : pad.held) what = 0;
    pad.rightX = pad.rightY = 0;
  }
  holders_.clear();
  repeatKey_ = 0;
  pointerDue_ = -1;
  queue_.clear();
}

void Pads::update(std::int64_t now) {
  if (started_ && pads_.empty() && now >= lookDue_) {
    SDL_JoystickUpdate();  // a pad plugged in is announced as added
    lookDue_ = now + kLookForPadsMs;
  }
  readSticks(now);
  if (repeatKey_ && now >= repeatDue_) {
    Event e;
    e.type = Event::Type::KeyDown;
    e.key = repeatKey_;
    e.repeat = true;
    e.fromPad = true;
    queue_.push_back(e);
    // One repeat however late the wait came back: a busy moment does not burst them out.
    repeatDue_ = std::max(repeatDue_ + kRepeatEveryMs, now);
  }
  if (pointerDue_ >= 0 && now >= pointerDue_) stepPointer(now);
}

bool Pads::pointerMoving() const {
  return std::any_of(pads_.begin(), pads_.end(), [](const auto& p) {
    return std::abs(p.second.rightX) > kPointerDeadZone ||
           std::abs(p.second.rightY) > kPointerDeadZone;
  });
}

void Pads::stepPointer(std::int64_t now) {
  // Paced by the clock, not by the steps: a late wait moves the pointer as far as it should.
  const double seconds = double(std::clamp<std::int64_t>(now - pointerStepAt_, 0, 100)) / 1000;
  pointerStepAt_ = now;
  double dx = 0, dy = 0;
  for (const auto& [id, pad] : pads_) {
    dx += pointerSpeed(pad.rightX) * seconds;
    dy += pointerSpeed(pad.rightY) * seconds;
  }
  pointerDue_ = now + kPointerStepMs;
  const int oldX = static_cast<int>(pointerX_), oldY = static_cast<int>(pointerY_);
  pointerX_ = std::clamp(pointerX_ + dx, double(area_.x), double(area_.x + area_.w - 1));
  pointerY_ = std::clamp(pointerY_ + dy, double(area_.y), double(area_.y + area_.h - 1));
  const int x = static_cast<int>(pointerX_), y = static_cast<int>(pointerY_);
  if (x == oldX && y == oldY) return;
  shownX_ = x, shownY_ = y;
  if (movePointer_ && movePointer_(x, y)) return;
  Event e;
  e.type = Event::Type::MouseMove;
  e.fromPad = true;
  e.x = x;
  e.y = y;
  e.button = holders_.count(kClick) ? button::Left : 0;
  queue_.push_back(e);
}

bool Pads::next(Event& out) {
  if (queue_.empty()) return false;
  out = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

std::int64_t Pads::dueIn(std::int64_t now) const {
  std::int64_t due = -1;
  if (repeatKey_) due = repeatDue_;
  if (pointerDue_ >= 0) due = due < 0 ? pointerDue_ : std::min(due, pointerDue_);
  return due < 0 ? -1 : std::max<std::int64_t>(0, due - now);
}

}  // namespace platform::sdl
