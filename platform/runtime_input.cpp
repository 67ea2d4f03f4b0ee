// @file The run time's input: dispatch of keys, the mouse and the fingers' mouse and keys to the
// front form or the open prompt.
#include "platform/runtime.h"

#include <algorithm>

#include "platform/inputbox.h"

namespace platform {

// --- Dispatch -------------------------------------------------------------------

void Runtime::dispatch(const Event& e) {
  FormStack::DispatchScope scope(stack_);
  switch (e.type) {
    case Event::Type::KeyDown:
      keyDown(e);
      break;
    case Event::Type::KeyUp:
      keyUp(e.key, e.shift);
      break;
    case Event::Type::Text:
      if (stack_.prompt()) toDialog(e);  // typing matters only to the input box
      break;
    case Event::Type::FingerDown:
    case Event::Type::FingerMove:
    case Event::Type::FingerUp:
      dispatchFinger(e);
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
      compositor_.invalidateUncovered();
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
  const std::uint64_t front = stack_.frontChanges();
  if (stack_.prompt()) {
    toDialog(e);
  } else if (PictureBox* box = stack_.focusedBox()) {
    // A pad's Start is Enter, except where the screen takes it for a use of its own.
    const bool taken = e.padStart && box->onPadStart && box->onPadStart();
    if (!taken && box->onKeyDown) box->onKeyDown(e.key, e.shift);
  }
  if (stack_.frontChanges() == front) return;
  // Still held unless the handler's prompt lost the keyboard meanwhile.
  if (const auto still = heldKeys_.find(e.key); still != heldKeys_.end()) still->second = true;
}

void Runtime::keyUp(int key, int shift) {
  heldKeys_.erase(key);
  if (stack_.prompt()) return;  // the prompt has no use for a release
  PictureBox* box = stack_.focusedBox();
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
  fingers_.lostFocus();  // their keys are released with the keyboard's below
  releaseHeldKeys();
  heldButtons_ = 0;
  if (stack_.prompt()) return;
  if (PictureBox* box = stack_.focusedBox(); box && box->onLostFocus) box->onLostFocus();
}

// The prompt takes all input while it is up; an answer closes it (InputBox returns).
void Runtime::toDialog(const Event& e) {
  InputDialog& dialog = *stack_.prompt();
  if (dialog.handle(e)) compositor_.invalidate(dialog.bounds());
  if (answered()) stack_.frontChanged();
}

int Runtime::countPress(const Event& press) {
  // A form unloaded since the last press took its windows with it.
  if (stack_.unloads() != unloadsCounted_) {
    presses_.forget();
    unloadsCounted_ = stack_.unloads();
  }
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
  if (stack_.prompt()) return stack_.prompt();
  Form* f = stack_.frontForm();
  if (!f) return nullptr;
  const Control* c = f->hitTest(x, y);
  if (c && c->kind() == ControlKind::PictureBox) return c;
  if (c && c->container()) return c->container();
  return f;
}

void Runtime::forgetPresses() {
  presses_.forget();
  fingers_.forgetTaps();
}

void Runtime::dispatchMouse(const Event& e) {
  if (e.type == Event::Type::MouseDown) heldButtons_ |= e.button;
  if (e.type == Event::Type::MouseUp) heldButtons_ &= ~e.button;
  if (stack_.prompt()) {
    toDialog(e);  // its buttons, like the system's, take a double-click's second press as a press
    return;
  }
  if (e.type == Event::Type::MouseDown && e.clicks % 2 == 0) {
    // The second press of a double-click: the design's run time raises DblClick for it, which
    // no screen listens for, so it presses nothing, even where the first click opened a page,
    // and its release clicks nothing.
    stack_.setPressed(nullptr);
    return;
  }
  Form* f = stack_.frontForm();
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
      stack_.setPressed(c);
      // Called through a copy: a handler may take itself off its control (a pause that a tap on
      // the field ends gives the field back to the fingers' keys).
      if (c && c->onMouseDown) MouseHandler(c->onMouseDown)(args);
      break;
    case Event::Type::MouseUp:
      if (c && c->onMouseUp) c->onMouseUp(args);
      // A click is a press and a release of the left or the right button on one control (the
      // middle one clicks nothing); the stack forgets it if the control's form unloaded between.
      if (c && c == stack_.pressed() && e.button != button::Middle && c->onClick) c->onClick();
      stack_.setPressed(nullptr);
      break;
    default:
      break;
  }
}

void Runtime::dispatchFinger(const Event& e) {
  for (const Event& m : fingers_.translate(e)) {
    if (m.type == Event::Type::KeyDown) {
      keyDown(m);
    } else if (m.type == Event::Type::KeyUp) {
      keyUp(m.key, m.shift);
    } else {
      dispatchMouse(m);  // its clicks counted as taps
    }
  }
}

}  // namespace platform
