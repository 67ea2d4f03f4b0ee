// @file The run time: the event loop, timers, dispatch of keys and mouse to the front form or
// the open prompt, and the global services (fingers, forms and composing: runtime_*.cpp).
#include "platform/runtime.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/fatal_error.h"
#include "platform/inputbox.h"

namespace platform {

namespace {

// Rnd keeps 24 bits of each 32-bit draw: exactly what a single-precision fraction holds.
constexpr int kRndBits = 24;
constexpr float kRndScale = 1.0f / static_cast<float>(1u << kRndBits);

}  // namespace

// Counts handlers on the stack; objects retired inside them are freed when the outermost ends.
struct Runtime::DispatchScope {
  explicit DispatchScope(Runtime& rt) : rt_(rt) { ++rt_.dispatchDepth_; }
  ~DispatchScope() {
    if (--rt_.dispatchDepth_ == 0) rt_.freeRetired();
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;

 private:
  Runtime& rt_;
};

Runtime::Runtime(Backend& backend, DialogLook promptLook)
    : backend_(backend), promptLook_(std::move(promptLook)) {
  seedRnd(0);
}

Runtime::~Runtime() { freeRetired(); }

double Runtime::ScreenWidth() const { return pixelsToTwips(backend_.screenWidth()); }
double Runtime::ScreenHeight() const { return pixelsToTwips(backend_.screenHeight()); }

float Runtime::Rnd() { return static_cast<float>(rng_() >> (32 - kRndBits)) * kRndScale; }

void Runtime::Randomize() { seedRnd(backend_.randomSeed()); }

void Runtime::seedRnd(std::uint64_t seed) {
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  rng_.seed(seq);
}

void Runtime::Beep() { backend_.beep(); }

void Runtime::End() { ended_ = true; }

std::string Runtime::InputBox(const std::string& prompt, const std::string& title) {
  if (std::optional<std::string> scripted = backend_.scriptedAnswer(prompt, title)) {
    return *scripted;
  }
  dialog_ = std::make_unique<InputDialog>(prompt, title, backend_.screenWidth(),
                                          backend_.screenHeight(), promptLook_);
  pressed_ = nullptr;  // a press made before the prompt is no click after it
  frontChanged();
  invalidate(dialog_->bounds());
  backend_.promptOpened(dialog_->field());
  // Closed however the loop is left: an answer, the end, or a handler's error on its way out.
  struct Close {
    Runtime& rt;
    ~Close() {
      rt.backend_.promptClosed();
      rt.invalidate(rt.dialog_->bounds());
      rt.dialog_.reset();
    }
  } close{*this};
  loop(std::nullopt, true);
  return dialog_->outcome() == InputDialog::Outcome::Ok ? dialog_->text() : std::string();
}

// --- The loop -------------------------------------------------------------------

int Runtime::run() {
  // A handler that throws (a control missing from a design, a font that fails to open) ends
  // the program with a word on stderr and a failure status. Returning, rather than letting it
  // escape, lets the backend close the window and give the screen back as it found it.
  try {
    loop(std::nullopt);
  } catch (const std::exception& e) {
    reportFatalError(std::string("stopped by an error: ") + e.what());
    return 1;
  } catch (...) {
    reportFatalError("stopped by an unknown error");
    return 1;
  }
  return 0;
}

void Runtime::runFor(std::int64_t ms) { loop(backend_.nowMs() + ms); }

void Runtime::loop(std::optional<std::int64_t> end, bool untilAnswered) {
  // The input box runs this same loop again, nested in the handler that asked: the handler
  // gets its answer and goes on, and the prompt takes events the way a form would.
  while (!ended_ && !(untilAnswered && answered())) {
    fireDueTimers();
    if (ended_) break;
    presentIfDirty();
    const std::int64_t now = backend_.nowMs();
    if (end && now >= *end) break;
    // Sleep until the next timer is due, or the end; with neither, until an event comes.
    const std::int64_t due = timersHeld() ? -1 : nextTimerDue();
    std::int64_t timeout = due < 0 ? -1 : std::max<std::int64_t>(0, due - now);
    if (end) timeout = timeout < 0 ? *end - now : std::min(timeout, *end - now);
    Event e;
    if (backend_.waitEvent(e, timeout)) dispatch(e);
  }
}

void Runtime::pump() {
  Event e;
  while (!ended_) {
    fireDueTimers();
    if (ended_ || !backend_.waitEvent(e, 0)) break;
    dispatch(e);
  }
  if (!ended_) presentIfDirty();
}

bool Runtime::answered() const {
  return dialog_ && dialog_->outcome() != InputDialog::Outcome::Open;
}

// Timers tick only from the loop itself, never inside a handler or while a prompt is up.
bool Runtime::timersHeld() const { return dispatchDepth_ > 0 || dialog_ != nullptr; }

std::int64_t Runtime::nextTimerDue() const {
  std::int64_t next = -1;
  for (const Form* f : forms_) {
    for (const auto& t : f->timers()) {
      if (t->running() && (next < 0 || t->nextDue() < next)) {
        next = t->nextDue();
      }
    }
  }
  return next;
}

void Runtime::fireDueTimers() {
  if (timersHeld() || ended_) return;
  const std::int64_t now = backend_.nowMs();
  std::vector<Timer*> due;
  for (const Form* f : forms_) {
    for (const auto& t : f->timers()) {
      if (t->running() && t->nextDue() <= now) due.push_back(t.get());
    }
  }
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(),
                   [](const Timer* a, const Timer* b) { return a->nextDue() < b->nextDue(); });
  // One scope for the whole batch: a handler that unloads a form keeps the later timers valid.
  DispatchScope scope(*this);
  for (Timer* t : due) {
    if (ended_) break;
    t->fireIfDue(now);
  }
}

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
      fingers_.clear();  // their keys are released with the keyboard's below
      releaseHeldKeys();
      heldButtons_ = 0;
      break;
    case Event::Type::MouseMove:
    case Event::Type::MouseDown:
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
  } else if (PictureBox* box = focusedBox(); box && box->onKeyDown) {
    box->onKeyDown(e.key, e.shift);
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

// The prompt takes all input while it is up; an answer closes it (InputBox returns).
void Runtime::toDialog(const Event& e) {
  if (dialog_->handle(e)) invalidate(dialog_->bounds());
  if (answered()) frontChanged();
}

void Runtime::dispatchMouse(const Event& e) {
  if (e.type == Event::Type::MouseDown) heldButtons_ |= e.button;
  if (e.type == Event::Type::MouseUp) heldButtons_ &= ~e.button;
  if (dialog_) {
    toDialog(e);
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
      if (c && c->onMouseDown) c->onMouseDown(args);
      break;
    case Event::Type::MouseUp:
      if (c && c->onMouseUp) c->onMouseUp(args);
      // A click is a press and a release of the left button on one control; pressed_ is
      // cleared if the control's form unloaded in between.
      if (c && c == pressed_ && e.button == button::Left && c->onClick) c->onClick();
      pressed_ = nullptr;
      break;
    default:
      break;
  }
}

}  // namespace platform
