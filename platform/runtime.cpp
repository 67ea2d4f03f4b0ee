// @file The run time: the event loop, timers, dispatch of keys and mouse to the front form or
// the open prompt, composing the screen from dirty areas, and the global services.
#include "platform/runtime.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <utility>

#include "platform/fatal_error.h"
#include "platform/inputbox.h"
#include "platform/retained.h"

namespace platform {

namespace {

// Rnd keeps 24 bits of each 32-bit draw: exactly what a single-precision fraction holds.
constexpr int kRndBits = 24;
constexpr float kRndScale = 1.0f / static_cast<float>(1u << kRndBits);
constexpr Pixel kNoForm = 0;  // the screen where no form is shown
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
      lostFocus();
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

void Runtime::dispatchMouse(const Event& e) {
  if (e.type == Event::Type::MouseDown) heldButtons_ |= e.button;
  if (e.type == Event::Type::MouseUp) heldButtons_ &= ~e.button;
  if (e.type == Event::Type::MouseDown && e.clicks % 2 == 0) {
    // The second press of a double-click: the design's run time raises DblClick for it, which
    // no screen listens for, so it presses nothing, even where the first click opened a page
    // or a prompt, and its release clicks nothing.
    pressed_ = nullptr;
    return;
  }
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
      // Called through a copy: a handler may take itself off its control (a pause that a tap on
      // the field ends gives the field back to the fingers' keys).
      if (c && c->onMouseDown) MouseHandler(c->onMouseDown)(args);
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

// --- Touch ----------------------------------------------------------------------

// A finger decides what it is where it lands and stays that until it lifts. Where the screen
// listens for the mouse (or a prompt is up) it is the left button: there is one pointer, so a
// second finger there does nothing. On the rest of the focused picture box it holds the arrow
// key of that half, as a player at the keyboard would.
void Runtime::fingerDown(const Event& e) {
  if (fingers_.contains(e.finger)) return;
  const Event at = dialog_ ? e : withinReach(e);
  if (dialog_ || listensForMouse(at.x, at.y)) {
    if (anyFingerHolds(fingers_, 0)) return;
    fingers_[e.finger] = 0;
    fingerShift_ = {at.x - e.x, at.y - e.y};
    // Moved there first, as a mouse would be, so hot areas light up before the press.
    mouseFromFinger(Event::Type::MouseMove, e);
    mouseFromFinger(Event::Type::MouseDown, e, tapClicks(e));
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

// A finger that lands where nothing takes a press (a panel that only follows the pointer counts as
// nothing), but beside a small control that listens for the mouse (a hot area that shows its
// button when the pointer comes, too) and within a square of kFingerTargetCss around its centre,
// lands on that control's centre: the nearest such control if several. What is drawn stays as it
// is; anywhere else the finger stays where it is.
Event Runtime::withinReach(const Event& e) const {
  const Form* f = frontForm();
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

int Runtime::arrowUnder(int x, int y) const {
  const PictureBox* box = focusedBox();
  if (!box) return 0;
  const Rect r = box->formPixelRect();
  if (!r.contains(x, y)) return 0;
  return x < r.x + r.w / 2 ? key::Left : key::Right;
}

int Runtime::tapClicks(const Event& finger) {
  const std::int64_t now = finger.timeMs >= 0 ? finger.timeMs : backend_.nowMs();
  const bool again = lastTap_.clicks > 0 && now - lastTap_.at <= kDoubleTapMs &&
                     std::abs(finger.x - lastTap_.x) <= kDoubleTapDistance &&
                     std::abs(finger.y - lastTap_.y) <= kDoubleTapDistance;
  lastTap_ = {now, finger.x, finger.y, again ? lastTap_.clicks + 1 : 1};
  return lastTap_.clicks;
}

void Runtime::mouseFromFinger(Event::Type type, const Event& finger, int clicks) {
  Event m;
  m.type = type;
  m.clicks = clicks;
  m.button = type == Event::Type::MouseMove ? 0 : button::Left;
  m.x = finger.x + fingerShift_.x;
  m.y = finger.y + fingerShift_.y;
  dispatchMouse(m);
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
  if (dialog_) invalidate(dialog_->bounds());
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

void Runtime::compose(Canvas& target, bool intoWindow) {
  if (dirty_.empty()) return;
  const Form* f = frontForm();
  const std::vector<Rect> rects = std::exchange(dirty_, {});
  bool underPrompt = false;
  auto paint = [&](Rect r) {
    if (r.empty()) return;
    // Forms fill the whole screen, so the front one hides all the others.
    if (f) {
      f->paint(target, r);
    } else {
      target.fillRect(r, kNoForm);
    }
    addChangedRect(presentDirty_, r);
    underPrompt = underPrompt || (dialog_ && !r.intersect(dialog_->bounds()).empty());
  };
  // A tick's changes lie within what was painted before: composed as they are. The rest is
  // composed only where overWindowBackground says, asked once.
  std::optional<std::vector<Rect>> clips;
  for (const Rect& r : rects) {
    const bool asItIs =
        !intoWindow || std::any_of(paintedOverBackground_.begin(), paintedOverBackground_.end(),
                                   [&](const Rect& p) { return p.unite(r) == p; });
    if (asItIs) {
      paint(r);
      continue;
    }
    if (!clips) clips = overWindowBackground();
    if (clips->empty()) paint(r);
    for (const Rect& c : *clips) paint(r.intersect(c));
  }
  // The prompt is opaque over its bounds: painted whole again over what was composed under it.
  if (underPrompt) dialog_->paint(target);
  ++composeGeneration_;
}

// The window keeps the colour it was made with wherever nothing else was ever composed: where
// the front form shows that colour, composing there would only write the same pixels again (and
// touch pages of shared memory nothing else needs). Empty when everything must be composed.
std::vector<Rect> Runtime::overWindowBackground() {
  const Form* f = frontForm();
  const std::optional<Pixel> painted = backend_.windowBackground();
  if (!f || !painted || toPixel(f->BackColor) != *painted) {
    paintedOverBackground_ = {{0, 0, backend_.screenWidth(), backend_.screenHeight()}};
    return {};
  }
  auto note = [this](Rect r) {
    std::vector<Rect>& list = paintedOverBackground_;
    if (r.empty()) return;
    for (const Rect& d : list) {
      if (d.unite(r) == d) return;
    }
    // Each apart: a box around several would take in more rows, and with them more pages.
    std::erase_if(list, [&](const Rect& d) { return r.unite(d) == r; });
    if (list.size() < kMostOverBackground) {
      list.push_back(r);
    } else {
      addChangedRect(list, r, kMostOverBackground);
    }
  };
  for (const auto& c : f->controls()) {
    if (!c->visible()) continue;
    for (const Rect& part : c->paintedParts()) note(part);
  }
  if (dialog_) note(dialog_->bounds());
  return paintedOverBackground_;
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

Canvas Runtime::render(const Form& form) {
  settlePending();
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
      paintedOverBackground_.clear();
      invalidateUncovered();
    }
    compose(*window, true);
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
