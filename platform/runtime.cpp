// @file The run time: the global services and the one event loop with its timers (the dispatch
// of input: runtime_input.cpp).
#include "platform/runtime.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "platform/fatal_error.h"
#include "platform/inputbox.h"

namespace platform {

namespace {

// Rnd keeps 24 bits of each 32-bit draw: exactly what a single-precision fraction holds.
constexpr int kRndBits = 24;
constexpr float kRndScale = 1.0f / static_cast<float>(1u << kRndBits);

}  // namespace

Runtime::Runtime(Backend& backend, DialogLook promptLook)
    : backend_(backend), promptLook_(std::move(promptLook)) {
  seedRnd(0);
}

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
  stack_.openPrompt(std::make_unique<InputDialog>(prompt, title, backend_.screenWidth(),
                                                  backend_.screenHeight(), promptLook_));
  const InputDialog& dialog = *stack_.prompt();
  forgetPresses();
  compositor_.invalidate(dialog.bounds());
  backend_.promptOpened({.question = prompt, .title = title, .field = dialog.field()});
  // Closed however the loop is left: an answer, the end, or a handler's error on its way out.
  struct Close {
    Runtime& rt;
    ~Close() {
      rt.backend_.promptClosed();
      rt.compositor_.invalidate(rt.stack_.prompt()->bounds());
      rt.stack_.closePrompt();
      rt.compositor_.screenLost();  // what lay under the prompt shows again
      rt.forgetPresses();
    }
  } close{*this};
  loop(std::nullopt, true);
  return dialog.outcome() == InputDialog::Outcome::Ok ? dialog.text() : std::string();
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
    compositor_.presentIfDirty();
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
  if (!ended_) compositor_.presentIfDirty();
}

bool Runtime::answered() const {
  const InputDialog* prompt = stack_.prompt();
  return prompt && prompt->outcome() != InputDialog::Outcome::Open;
}

// Timers tick only from the loop itself, never inside a handler or while a prompt is up.
bool Runtime::timersHeld() const { return stack_.inHandler() || stack_.prompt() != nullptr; }

std::int64_t Runtime::nextTimerDue() const {
  std::int64_t next = -1;
  for (const Form* f : stack_.forms()) {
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
  for (const Form* f : stack_.forms()) {
    for (const auto& t : f->timers()) {
      if (t->running() && t->nextDue() <= now) due.push_back(t.get());
    }
  }
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(),
                   [](const Timer* a, const Timer* b) { return a->nextDue() < b->nextDue(); });
  // One scope for the whole batch: a handler that unloads a form keeps the later timers valid.
  FormStack::DispatchScope scope(stack_);
  for (Timer* t : due) {
    if (ended_) break;
    t->fireIfDue(now);
  }
}

}  // namespace platform
