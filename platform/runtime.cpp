// @file The run time: the event loop, timers, dispatch of keys and mouse to the front form,
// composing the screen from dirty areas, and the global services.
#include "platform/runtime.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "platform/retained.h"

namespace platform {

namespace {

// Rnd keeps 24 bits of each 32-bit draw: exactly what a single-precision fraction holds.
constexpr int kRndBits = 24;
constexpr float kRndScale = 1.0f / static_cast<float>(1u << kRndBits);
constexpr Pixel kNoForm = 0;  // the screen where no form is shown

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

Runtime::Runtime(Backend& backend) : backend_(backend) { seedRnd(0); }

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

// --- The loop -------------------------------------------------------------------

int Runtime::run() {
  // A handler that throws (a control missing from a design, a font that fails to open) ends
  // the program with a word on stderr and a failure status. Returning, rather than letting it
  // escape, lets the backend close the window and give the screen back as it found it.
  try {
    loop(std::nullopt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "voltaris: stopped by an error: %s\n", e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "voltaris: stopped by an unknown error\n");
    return 1;
  }
  return 0;
}

void Runtime::runFor(std::int64_t ms) { loop(backend_.nowMs() + ms); }

void Runtime::loop(std::optional<std::int64_t> end) {
  while (!ended_) {
    fireDueTimers();
    if (ended_) break;
    presentIfDirty();
    const std::int64_t now = backend_.nowMs();
    if (end && now >= *end) break;
    // Sleep until the next timer is due, or the end; with neither, until an event comes.
    const std::int64_t due = nextTimerDue();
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
  // Timers tick only from the loop itself, never inside a handler or a prompt.
  if (dispatchDepth_ > 0 || inModal_ || ended_) return;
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
    // An earlier handler may have stopped, rescheduled or unloaded this one.
    if (!t->running() || t->nextDue_ > now) continue;
    const std::int64_t wasDue = t->nextDue_;
    const unsigned schedules = t->schedules_;
    if (t->onTimer) t->onTimer();
    if (!t->enabled_ || t->schedules_ != schedules) continue;  // the handler decided
    // Keep the beat, but after a stall (or a slow tick) start afresh rather than catch up.
    const std::int64_t after = backend_.nowMs();
    std::int64_t next = wasDue + t->interval_;
    if (next < after) next = after + t->interval_;
    t->nextDue_ = next;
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
    case Event::Type::KeyDown: {
      heldKeys_.insert(e.key);
      PictureBox* box = focusedBox();
      if (e.repeat) {
        // A key held on from another screen (Escape that just left a game, Enter that ended
        // one) must not act again here: a screen takes repeats only of a press it received.
        const auto it = pressedIn_.find(e.key);
        if (it == pressedIn_.end() || it->second != box) break;
      } else {
        pressedIn_[e.key] = box;
      }
      if (box && box->onKeyDown) box->onKeyDown(e.key, e.shift);
      break;
    }
    case Event::Type::KeyUp: {
      heldKeys_.erase(e.key);
      pressedIn_.erase(e.key);
      PictureBox* box = focusedBox();
      if (box && box->onKeyUp) box->onKeyUp(e.key, e.shift);
      break;
    }
    case Event::Type::FocusLost:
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
      End();
      break;
    case Event::Type::Text:
      break;  // typing matters only to the input box
  }
}

void Runtime::releaseHeldKeys() {
  // Keys let go while another window had the keyboard never report it, so a held arrow would
  // stay held for ever: treat each as released now.
  const std::set<int> held = std::exchange(heldKeys_, {});
  pressedIn_.clear();
  for (int k : held) {
    PictureBox* box = focusedBox();  // asked each time: a handler may change the front form
    if (box && box->onKeyUp) box->onKeyUp(k, 0);
  }
}

void Runtime::dispatchMouse(const Event& e) {
  if (e.type == Event::Type::MouseDown) heldButtons_ |= e.button;
  if (e.type == Event::Type::MouseUp) heldButtons_ &= ~e.button;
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

// --- Forms and bookkeeping -----------------------------------------------------

void Runtime::attach(Form* form) {
  if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void Runtime::detach(Form* form) {
  formUnloaded(form);
  std::erase(forms_, form);
  invalidateAll();
}

void Runtime::bringToFront(Form* form) {
  std::erase(forms_, form);
  forms_.push_back(form);
  frontChanged();
  invalidateAll();
}

void Runtime::formUnloaded(Form* form) {
  if (pressed_ && &pressed_->form() == form) pressed_ = nullptr;
  frontChanged();
}

void Runtime::frontChanged() { pressedIn_.clear(); }

void Runtime::retire(std::unique_ptr<Control> control) {
  if (dispatchDepth_ > 0) retiredControls_.push_back(std::move(control));
}

void Runtime::retire(std::unique_ptr<Timer> timer) {
  if (dispatchDepth_ > 0) retiredTimers_.push_back(std::move(timer));
}

void Runtime::freeRetired() {
  retiredControls_.clear();
  retiredTimers_.clear();
}

// --- Composing and presenting ----------------------------------------------------

void Runtime::invalidate(Rect screenPixels) {
  const Rect screen{0, 0, backend_.screenWidth(), backend_.screenHeight()};
  addChangedRect(dirty_, screenPixels.intersect(screen));
}

void Runtime::invalidateAll() {
  dirty_.clear();
  addChangedRect(dirty_, {0, 0, backend_.screenWidth(), backend_.screenHeight()});
}

void Runtime::invalidateUncovered() {
  const Form* f = frontForm();
  const std::optional<Pixel> painted = backend_.windowBackground();
  if (!f || !painted || toPixel(f->BackColor) != *painted) {
    invalidateAll();
    return;
  }
  for (const auto& c : f->controls()) {
    if (c->visible()) invalidate(c->paintedRect());
  }
}

void Runtime::settleBeforeComposing(PictureBox* box) {
  if (std::find(unsettled_.begin(), unsettled_.end(), box) == unsettled_.end()) {
    unsettled_.push_back(box);
  }
}

void Runtime::forgetBox(PictureBox* box) { std::erase(unsettled_, box); }

void Runtime::settlePending() {
  // Settling reports what changed, which is what the composition then paints.
  const std::vector<PictureBox*> boxes = std::exchange(unsettled_, {});
  for (PictureBox* box : boxes) box->settle();
}

void Runtime::compose(Canvas& target) {
  if (dirty_.empty()) return;
  const Form* f = frontForm();
  const std::vector<Rect> rects = std::exchange(dirty_, {});
  for (const Rect& r : rects) {
    // Forms fill the whole screen, so the front one hides all the others.
    if (f) {
      f->paint(target, r);
    } else {
      target.fillRect(r, kNoForm);
    }
    addChangedRect(presentDirty_, r);
  }
  ++composeGeneration_;
}

const Canvas& Runtime::frame() {
  settlePending();
  const int w = backend_.screenWidth();
  const int h = backend_.screenHeight();
  if (frame_.width() != w || frame_.height() != h) {
    frame_ = Canvas(w, h, kNoForm);
    invalidateAll();
  }
  compose(frame_);
  return frame_;
}

Canvas Runtime::render(const Form& form) const {
  Canvas c(backend_.screenWidth(), backend_.screenHeight(), kNoForm);
  form.paint(c, c.bounds());
  return c;
}

void Runtime::presentIfDirty() {
  settlePending();
  Canvas* window = backend_.screenCanvas();
  if (window && window->width() == backend_.screenWidth() &&
      window->height() == backend_.screenHeight()) {
    // Composed straight into the window's pixels: no screen-sized canvas of our own.
    if (window->row(0) != windowPixels_) {
      // A new window surface: nothing of ours on it yet, and the window just shown.
      windowPixels_ = window->row(0);
      frame_ = Canvas();
      presentDirty_.clear();
      dirty_.clear();
      invalidateUncovered();
    }
    compose(*window);
    if (presentDirty_.empty()) return;
    backend_.present(*window, presentDirty_);
  } else {
    windowPixels_ = nullptr;
    frame();
    if (presentDirty_.empty()) return;
    backend_.present(frame_, presentDirty_);
  }
  presentDirty_.clear();
}

}  // namespace platform
