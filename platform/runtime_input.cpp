// @file The run time's input: dispatch of keys and mouse to the front form or the open prompt.
#include "platform/runtime.h"

#include <algorithm>

#include "platform/inputbox.h"

namespace platform {

// --- Dispatch -------------------------------------------------------------------

Form* Runtime::frontForm() const {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    if ((*it)->visible() && (*it)->loaded()) return *it;
  }
  return nullptr;
}

PictureBox* Runtime::focusedBox() const {
  Form* f = frontForm();
  return f ? f->focus() : nullptr;
}

void Runtime::dispatch(const Event& e) {
  DispatchScope scope(*this);
  switch (e.type) {
    case Event::Type::KeyDown:
      keyDown(e);
      break;
    case Event::Type::KeyUp:
      keyUp(e.key, e.shift);
      break;
    case Event::Type::Text:
      if (dialog_) toDialog(e);  // typing matters only to the input box
      break;
    case Event::Type::FingerDown:
      fingerDown(e);
      break;
    case Event::Type::FingerMove:
      fingerMove(e);
      break;
    case Event::Type::FingerUp:
      fingerUp(e);
      break;
    case Event::Type::FocusLost:
      lostFocus();
      break;
    case Event::Type::MouseDown: {
      Event press = e;
      press.clicks = countPress(e);
      dispatchMouse(press);
      break;
    }
    case Event::Type::MouseMove:
    case Event::Type::MouseUp:
      dispatchMouse(e);
      break;
    case Event::Type::Expose:
      invalidateUncovered();
      break;
    case Event::Type::Quit:
      End();  // with a prompt up, the prompt counts as cancelled
      break;
  }
}

// A key acts on the screen in front, a form's focus or the prompt, except a key whose own press
// or repeat changed that screen: Escape that left a game, Enter that ended one or answered a
// prompt must not act again on what came up. Other held keys repeat on into the new screen, as
// an arrow held on through the click that starts a game steers the snake.
void Runtime::keyDown(const Event& e) {
  const auto held = heldKeys_.find(e.key);
  if (e.repeat && (held == heldKeys_.end() || held->second)) return;  // not seen pressed, or spent
  heldKeys_[e.key] = false;
  const std::uint64_t front = frontChanges_;
  if (dialog_) {
    toDialog(e);
  } else if (PictureBox* box = focusedBox()) {
    // A pad's Start is Enter, except where the screen takes it for a use of its own.
    const bool taken = e.padStart && box->onPadStart && box->onPadStart();
    if (!taken && box->onKeyDown) box->onKeyDown(e.key, e.shift);
  }
  if (frontChanges_ == front) return;
  // Still held unless the handler's prompt lost the keyboard meanwhile.
  if (const auto still = heldKeys_.find(e.key); still != heldKeys_.end()) still->second = true;
}

void Runtime::keyUp(int key, int shift) {
  heldKeys_.erase(key);
  if (dialog_) return;  // the prompt has no use for a release
  PictureBox* box = focusedBox();
  if (box && box->onKeyUp) box->onKeyUp(key, shift);
}

void Runtime::releaseHeldKeys() {
  // Keys let go while another window had the keyboard never report it, so a held arrow would
  // stay held for ever: treat each as released now.
  const std::map<int, bool> held = std::exchange(heldKeys_, {});
  for (const auto& entry : held) keyUp(entry.first, 0);
}

// The window lost the keyboard (another window, a hidden page): what was held is let go, and the
// focused picture box hears of it, as the design's run time raises LostFocus.
void Runtime::lostFocus() {
  fingers_.clear();  // their keys are released with the keyboard's below
  releaseHeldKeys();
  heldButtons_ = 0;
  if (dialog_) return;
  if (PictureBox* box = focusedBox(); box && box->onLostFocus) box->onLostFocus();
}

// The prompt takes all input while it is up; an answer closes it (InputBox returns).
void Runtime::toDialog(const Event& e) {
  if (dialog_->handle(e)) invalidate(dialog_->bounds());
  if (answered()) frontChanged();
}

int Runtime::countPress(const Event& press) {
  const Press p{.atMs = press.timeMs >= 0 ? press.timeMs : backend_.nowMs(),
                .x = press.x,
                .y = press.y,
                .button = press.button,
                .window = windowAt(press.x, press.y),
                .portCount = press.clicks};
  return presses_.count(p, backend_.doubleClickRule(), backend_.pixelScale());
}

// Images, labels and shapes are drawn on their container's window; a picture box is a window.
const void* Runtime::windowAt(int x, int y) const {
  if (dialog_) return dialog_.get();
  Form* f = frontForm();
  if (!f) return nullptr;
  const Control* c = f->hitTest(x, y);
  if (c && c->kind() == ControlKind::PictureBox) return c;
  if (c && c->container()) return c->container();
  return f;
}

void Runtime::forgetPresses() {
  presses_.forget();
  lastTap_ = {};
}

void Runtime::dispatchMouse(const Event& e) {
  if (e.type == Event::Type::MouseDown) heldButtons_ |= e.button;
  if (e.type == Event::Type::MouseUp) heldButtons_ &= ~e.button;
  if (dialog_) {
    toDialog(e);  // its buttons, like the system's, take a double-click's second press as a press
    return;
  }
  if (e.type == Event::Type::MouseDown && e.clicks % 2 == 0) {
    // The second press of a double-click: the design's run time raises DblClick for it, which
    // no screen listens for, so it presses nothing, even where the first click opened a page,
    // and its release clicks nothing.
    pressed_ = nullptr;
    return;
  }
  Form* f = frontForm();
  if (!f) return;
  int ox = 0;
  int oy = 0;
  Control* c = f->hitTest(e.x, e.y, &ox, &oy);
  MouseArgs args;
  args.button = e.type == Event::Type::MouseMove ? heldButtons_ : e.button;
  args.shift = e.shift;
  args.x = pixelsToTwips(e.x - ox);
  args.y = pixelsToTwips(e.y - oy);
  switch (e.type) {
    case Event::Type::MouseMove:
      if (c) {
        if (c->onMouseMove) c->onMouseMove(args);
      } else if (f->onMouseMove) {
        f->onMouseMove(args);
      }
      break;
    case Event::Type::MouseDown:
      pressed_ = c;
      // Called through a copy: a handler may take itself off its control (a pause that a tap on
      // the field ends gives the field back to the fingers' keys).
      if (c && c->onMouseDown) MouseHandler(c->onMouseDown)(args);
      break;
    case Event::Type::MouseUp:
      if (c && c->onMouseUp) c->onMouseUp(args);
      // A click is a press and a release of the left or the right button on one control (the
      // middle one clicks nothing); pressed_ is cleared if the control's form unloaded between.
      if (c && c == pressed_ && e.button != button::Middle && c->onClick) c->onClick();
      pressed_ = nullptr;
      break;
    default:
      break;
  }
}

}  // namespace platform
