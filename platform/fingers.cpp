// @file The fingers: the mouse where a control listens, arrows elsewhere.
#include "platform/fingers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/form.h"
#include "platform/form_stack.h"

namespace platform {

namespace {

// A fingertip covers about 9 mm: touch guidance asks for targets of 44 CSS pixels or more.
constexpr double kFingerTargetCss = 44;

// Whether the control hears a press: a click, or a button going down or up.
bool takesPresses(const Control& c) { return c.onClick || c.onMouseDown || c.onMouseUp; }

// Whether a finger down holds key (0: is the mouse).
bool anyFingerHolds(const std::map<std::int64_t, int>& fingers, int key) {
  return std::any_of(fingers.begin(), fingers.end(),
                     [key](const auto& finger) { return finger.second == key; });
}

}  // namespace

Fingers::Fingers(Backend& backend, const FormStack& stack) : backend_(backend), stack_(stack) {}

std::vector<Event> Fingers::translate(const Event& finger) {
  std::vector<Event> out;
  if (finger.type == Event::Type::FingerDown) down(finger, out);
  if (finger.type == Event::Type::FingerMove) move(finger, out);
  if (finger.type == Event::Type::FingerUp) up(finger, out);
  return out;
}

// A finger decides what it is where it lands and stays that until it lifts. Where the screen
// listens for the mouse (or a prompt is up) it is the left button: there is one pointer, so a
// second finger there does nothing. On the rest of the focused picture box it holds the arrow
// key of that half, as a player at the keyboard would.
void Fingers::down(const Event& e, std::vector<Event>& out) {
  if (fingers_.contains(e.finger)) return;
  const bool prompt = stack_.prompt() != nullptr;
  const Event at = prompt ? e : withinReach(e);
  if (prompt || listensForMouse(at.x, at.y)) {
    if (anyFingerHolds(fingers_, 0)) return;
    fingers_[e.finger] = 0;
    shift_ = {at.x - e.x, at.y - e.y};
    // Moved there first, as a mouse would be, so hot areas light up before the press.
    out.push_back(mouse(Event::Type::MouseMove, e));
    out.push_back(mouse(Event::Type::MouseDown, e, tapClicks(e)));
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
  out.push_back(press);
}

void Fingers::move(const Event& e, std::vector<Event>& out) const {
  const auto finger = fingers_.find(e.finger);
  if (finger != fingers_.end() && finger->second == 0) {
    out.push_back(mouse(Event::Type::MouseMove, e));
  }
}

void Fingers::up(const Event& e, std::vector<Event>& out) {
  const auto finger = fingers_.find(e.finger);
  if (finger == fingers_.end()) return;
  const int key = finger->second;
  fingers_.erase(finger);
  if (key == 0) {
    out.push_back(mouse(Event::Type::MouseUp, e));
    return;
  }
  // The key stays held while another finger holds it too.
  if (anyFingerHolds(fingers_, key)) return;
  Event release;
  release.type = Event::Type::KeyUp;
  release.key = key;
  out.push_back(release);
}

// The control under the point, or a picture box holding it, has a mouse handler; on the form's
// own background, the form does.
bool Fingers::listensForMouse(int x, int y) const {
  const Form* f = stack_.frontForm();
  if (!f) return false;
  const Control* c = f->hitTest(x, y);
  if (!c) return static_cast<bool>(f->onMouseMove);
  for (; c; c = c->container()) {
    if (c->onClick || c->onMouseDown || c->onMouseUp || c->onMouseMove) return true;
  }
  return false;
}

// A finger that lands where nothing takes a press (a panel that only follows the pointer counts as
// nothing), but beside a small control that listens for the mouse (a hot area that shows its
// button when the pointer comes, too) and within a square of kFingerTargetCss around its centre,
// lands on that control's centre: the nearest such control if several. What is drawn stays as it
// is; anywhere else the finger stays where it is.
Event Fingers::withinReach(const Event& e) const {
  const Form* f = stack_.frontForm();
  if (!f) return e;
  for (const Control* c = f->hitTest(e.x, e.y); c; c = c->container()) {
    if (takesPresses(*c)) return e;
  }
  const double reach = kFingerTargetCss / 2 / std::max(backend_.cssPixelsPerPixel(), 0.01);
  Event best = e;
  long long nearest = std::numeric_limits<long long>::max();
  auto consider = [&](const Control& c) {
    if (!takesPresses(c) && !c.onMouseMove) return;
    const Rect r = c.formPixelRect();
    if (r.contains(e.x, e.y)) return;  // on it already
    const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    const int dx = std::abs(e.x - cx), dy = std::abs(e.y - cy);
    if (dx > std::max(r.w / 2.0, reach) || dy > std::max(r.h / 2.0, reach)) return;
    if (f->hitTest(cx, cy) != &c) return;  // hidden, or covered by another control
    const long long distance = 1LL * dx * dx + 1LL * dy * dy;
    if (distance >= nearest) return;
    nearest = distance;
    best.x = cx;
    best.y = cy;
  };
  for (const auto& c : f->controls()) {
    consider(*c);
    if (c->kind() != ControlKind::PictureBox) continue;
    for (const auto& child : static_cast<const PictureBox&>(*c).children()) consider(*child);
  }
  return best;
}

int Fingers::arrowUnder(int x, int y) const {
  const PictureBox* box = stack_.focusedBox();
  if (!box) return 0;
  const Rect r = box->formPixelRect();
  if (!r.contains(x, y)) return 0;
  return x < r.x + r.w / 2 ? key::Left : key::Right;
}

int Fingers::tapClicks(const Event& finger) {
  const std::int64_t now = finger.timeMs >= 0 ? finger.timeMs : backend_.nowMs();
  const bool again = lastTap_.clicks > 0 && now - lastTap_.at <= kDoubleTapMs &&
                     std::abs(finger.x - lastTap_.x) <= kDoubleTapDistance &&
                     std::abs(finger.y - lastTap_.y) <= kDoubleTapDistance;
  lastTap_ = {now, finger.x, finger.y, again ? lastTap_.clicks + 1 : 1};
  return lastTap_.clicks;
}

Event Fingers::mouse(Event::Type type, const Event& finger, int clicks) const {
  Event m;
  m.type = type;
  m.clicks = clicks;
  m.button = type == Event::Type::MouseMove ? 0 : button::Left;
  m.x = finger.x + shift_.x;
  m.y = finger.y + shift_.y;
  return m;
}

}  // namespace platform
