// @file The run time's fingers: the mouse where a control listens, arrows elsewhere.
#include "platform/runtime.h"

#include <algorithm>

namespace platform {

namespace {

// Whether a finger down holds key (0: is the mouse).
bool anyFingerHolds(const std::map<std::int64_t, int>& fingers, int key) {
  return std::any_of(fingers.begin(), fingers.end(),
                     [key](const auto& finger) { return finger.second == key; });
}


}  // namespace

// --- Touch ----------------------------------------------------------------------

// A finger decides what it is where it lands and stays that until it lifts. Where the screen
// listens for the mouse (or a prompt is up) it is the left button: there is one pointer, so a
// second finger there does nothing. On the rest of the focused picture box it holds the arrow
// key of that half, as a player at the keyboard would.
void Runtime::fingerDown(const Event& e) {
  if (fingers_.contains(e.finger)) return;
  if (dialog_ || listensForMouse(e.x, e.y)) {
    if (anyFingerHolds(fingers_, 0)) return;
    fingers_[e.finger] = 0;
    // Moved there first, as a mouse would be, so hot areas light up before the press.
    mouseFromFinger(Event::Type::MouseMove, e);
    mouseFromFinger(Event::Type::MouseDown, e);
    return;
  }
  const int key = arrowUnder(e.x, e.y);
  if (key == 0) return;
  const bool alreadyHeld = anyFingerHolds(fingers_, key);
  fingers_[e.finger] = key;
  if (alreadyHeld) return;
  Event press;
  press.type = Event::Type::KeyDown;
  press.key = key;
  keyDown(press);
}

void Runtime::fingerMove(const Event& e) {
  const auto finger = fingers_.find(e.finger);
  if (finger != fingers_.end() && finger->second == 0) mouseFromFinger(Event::Type::MouseMove, e);
}

void Runtime::fingerUp(const Event& e) {
  const auto finger = fingers_.find(e.finger);
  if (finger == fingers_.end()) return;
  const int key = finger->second;
  fingers_.erase(finger);
  if (key == 0) {
    mouseFromFinger(Event::Type::MouseUp, e);
    return;
  }
  // The key stays held while another finger holds it too.
  if (!anyFingerHolds(fingers_, key)) keyUp(key, 0);
}

// The control under the point, or a picture box holding it, has a mouse handler; on the form's
// own background, the form does.
bool Runtime::listensForMouse(int x, int y) const {
  const Form* f = frontForm();
  if (!f) return false;
  const Control* c = f->hitTest(x, y);
  if (!c) return static_cast<bool>(f->onMouseMove);
  for (; c; c = c->container()) {
    if (c->onClick || c->onMouseDown || c->onMouseUp || c->onMouseMove) return true;
  }
  return false;
}

int Runtime::arrowUnder(int x, int y) const {
  const PictureBox* box = focusedBox();
  if (!box) return 0;
  const Rect r = box->formPixelRect();
  if (!r.contains(x, y)) return 0;
  return x < r.x + r.w / 2 ? key::Left : key::Right;
}

void Runtime::mouseFromFinger(Event::Type type, const Event& finger) {
  Event m;
  m.type = type;
  m.button = type == Event::Type::MouseMove ? 0 : button::Left;
  m.x = finger.x;
  m.y = finger.y;
  dispatchMouse(m);
}

}  // namespace platform
