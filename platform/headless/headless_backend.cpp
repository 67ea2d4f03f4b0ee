// @file The headless backend: a virtual clock that moves only while the loop waits, queued input
// and answers typed into the prompt, and a screen that keeps what was presented.
#include "platform/headless/headless_backend.h"

#include "platform/sdl_shared/ttf_text.h"

namespace platform {

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight) {
  // The desktop's text, so that frames match the real window's pixel for pixel.
  useFontEngine(sdl::ttfFontEngine());
}

void HeadlessBackend::setScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

// A queued event is returned without moving the clock; the clock only moves when the wait would
// otherwise block.
bool HeadlessBackend::waitEvent(Event& out, std::int64_t timeoutMs) {
  if (!queue_.empty()) {
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
  }
  if (timeoutMs < 0) {
    // Nothing will ever come: end the program rather than hang the test.
    out = Event{};
    out.type = Event::Type::Quit;
    return true;
  }
  // The whole timeout passes as if nothing arrived: at 1000 ms, a 16 ms wait on an empty queue
  // leaves the clock at 1016 and returns false.
  now_ += timeoutMs;
  return false;
}

void HeadlessBackend::present(const Canvas& frame, Rect dirty) {
  // The first frame or a frame of a new size replaces the screen outright; after that only the
  // dirty part is copied, so pixels outside it keep what was presented before, as a window's do.
  if (screen_.width() != frame.width() || screen_.height() != frame.height()) {
    screen_ = frame;
  } else {
    screen_.blit(frame, 0, 0, dirty);
  }
  ++presents_;
  lastDirty_ = dirty;
}

void HeadlessBackend::present(const Canvas& frame, std::span<const Rect> dirty) {
  Rect all;
  for (const Rect& r : dirty) {
    present(frame, r);
    all = all.unite(r);
  }
  // Each block was counted once by the call above: with three blocks the count goes up by 3 and
  // then down by 2, a net of one.
  presents_ -= static_cast<int>(dirty.size()) - 1;  // one present, however many blocks
  lastDirty_ = all;
}

void HeadlessBackend::promptOpened(const PromptShown& prompt) {
  prompts_.emplace_back(prompt.question, prompt.title);
  promptField_ = prompt.field;
  promptOpen_ = true;
  if (!answers_.empty()) {
    // Both events are pushed to the front, Enter first, so the typed text comes before Enter and
    // both come ahead of queued input; an empty answer only confirms with Enter.
    queue_.push_front({.type = Event::Type::KeyDown, .key = key::Enter});
    if (!answers_.front().empty()) {
      queue_.push_front({.type = Event::Type::Text, .text = answers_.front()});
    }
    answers_.pop_front();
  } else if (queue_.empty()) {
    // Nothing will come to answer it: the player closes it.
    queue_.push_front({.type = Event::Type::KeyDown, .key = key::Escape});
  }
}

void HeadlessBackend::push(Event e) { queue_.push_back(std::move(e)); }

void HeadlessBackend::keyDown(int key, bool repeat) {
  push({.type = Event::Type::KeyDown, .key = key, .repeat = repeat});
}

void HeadlessBackend::keyUp(int key) { push({.type = Event::Type::KeyUp, .key = key}); }

void HeadlessBackend::typeText(const std::string& utf8) {
  push({.type = Event::Type::Text, .text = utf8});
}

void HeadlessBackend::pushMouse(Event::Type type, int x, int y, int button) {
  // Moves carry button 0; mouseDown builds its own event because it also carries the click count.
  push({.type = type, .button = button, .x = x, .y = y});
}

void HeadlessBackend::mouseMove(int x, int y) { pushMouse(Event::Type::MouseMove, x, y, 0); }

void HeadlessBackend::mouseDown(int x, int y, int button, int clicks) {
  push({.type = Event::Type::MouseDown, .button = button, .clicks = clicks, .x = x, .y = y});
}

void HeadlessBackend::mouseUp(int x, int y, int button) {
  pushMouse(Event::Type::MouseUp, x, y, button);
}

void HeadlessBackend::click(int x, int y, int button) {
  // Both events are queued at once, so no virtual time passes between press and release unless the
  // loop waits in between.
  mouseDown(x, y, button);
  mouseUp(x, y, button);
}

void HeadlessBackend::pushFinger(Event::Type type, std::int64_t finger, int x, int y) {
  push({.type = type, .x = x, .y = y, .finger = finger});
}

void HeadlessBackend::fingerDown(std::int64_t finger, int x, int y, std::int64_t timeMs) {
  push({.type = Event::Type::FingerDown, .x = x, .y = y, .finger = finger, .timeMs = timeMs});
}

void HeadlessBackend::fingerMove(std::int64_t finger, int x, int y) {
  pushFinger(Event::Type::FingerMove, finger, x, y);
}

void HeadlessBackend::fingerUp(std::int64_t finger, int x, int y) {
  pushFinger(Event::Type::FingerUp, finger, x, y);
}

void HeadlessBackend::padStart() {
  // Both the press and the release are marked, so either one can be told apart from the keyboard's
  // Enter.
  push({.type = Event::Type::KeyDown, .key = key::Enter, .fromPad = true, .padStart = true});
  push({.type = Event::Type::KeyUp, .key = key::Enter, .fromPad = true, .padStart = true});
}

void HeadlessBackend::focusLost() { push({.type = Event::Type::FocusLost}); }

void HeadlessBackend::expose() { push({.type = Event::Type::Expose}); }

void HeadlessBackend::quit() { push({.type = Event::Type::Quit}); }

}  // namespace platform
