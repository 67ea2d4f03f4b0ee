// @file The run time as the screens see it: the global services (screen size, random numbers,
// beep, touch screen, input box, end), the one event loop with its timers, and the dispatch of
// keys and the mouse to the front form or the open prompt. It owns the form stack, the
// compositor and the fingers, and hands the first two to forms (platform/form_host.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/compositor.h"
#include "platform/dialog_look.h"
#include "platform/fingers.h"
#include "platform/form.h"
#include "platform/form_host.h"
#include "platform/form_stack.h"
#include "platform/press_count.h"

namespace platform {

class Runtime final : public FormHost {
 public:
  // promptLook: how InputBox's dialog looks and what its buttons say.
  explicit Runtime(Backend& backend, DialogLook promptLook = {});
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Screen.Width and Screen.Height, in twips.
  double ScreenWidth() const;
  double ScreenHeight() const;

  // Uniform in [0, 1), single precision.
  float Rnd();
  // Reseeds Rnd from the backend (the clock in the real window, a fixed seed in tests).
  void Randomize();
  // Reseeds Rnd with a given seed (tests, benchmarks).
  void seedRnd(std::uint64_t seed);

  // Asynchronous alert tone.
  void Beep();
  // Whether a touch screen is there now (asked of the backend each time: one may be plugged in).
  bool touchScreen() const { return backend_.touchScreen(); }
  // A modal prompt in the game's window: returns the typed text, or "" on Cancel. The loop runs
  // on meanwhile with the prompt in front; no timer fires and no form hears of any input.
  std::string InputBox(const std::string& prompt, const std::string& title);
  // Ends the program: the event loop returns at once.
  void End();
  bool ended() const { return ended_; }

  // Runs the event loop until End (or a Quit event). Returns the exit code: 0, or 1 when a
  // handler threw (reported by reportFatalError).
  int run();
  // Runs the event loop for ms of the backend's clock (tests drive the headless clock so).
  void runFor(std::int64_t ms);
  // Handles every queued event and due timer now, without waiting.
  void pump();

  // Composes the screen from the visible forms (front form on top), at the backend's scale.
  const Canvas& frame() { return compositor_.frame(); }
  // Composes only one form over its background, at screen size and the backend's scale (tests,
  // screenshots), its picture boxes settled first.
  Canvas render(const Form& form) { return compositor_.render(form); }

 private:
  // The one loop: timers, presenting, the next event. Until End, the given time on the
  // backend's clock, or (for the input box) an answer.
  void loop(std::optional<std::int64_t> end, bool untilAnswered = false);
  bool answered() const;
  bool timersHeld() const;  // inside a handler, or a prompt up
  void fireDueTimers();
  std::int64_t nextTimerDue() const;  // -1 when no timer is enabled
  void dispatch(const Event& e);
  void keyDown(const Event& e);
  void keyUp(int key, int shift);
  void releaseHeldKeys();
  void dispatchMouse(const Event& e);
  // The mouse or the keys a finger stands for.
  void dispatchFinger(const Event& e);
  // The press's count as the system makes it (Event::clicks held to the backend's rule).
  int countPress(const Event& press);
  // The window a press at x, y is on: the prompt, a picture box, or the front form.
  const void* windowAt(int x, int y) const;
  // Presses and taps before a prompt opened or closed were on another window.
  void forgetPresses();
  void lostFocus();
  void toDialog(const Event& e);

  // FormHost.
  FormStacking& stacking() override { return stack_; }
  Composing& composing() override { return compositor_; }
  std::int64_t nowMs() const override { return backend_.nowMs(); }
  void setCaption(const std::string& caption, const Picture* icon) override {
    backend_.setCaption(caption, icon);
  }

  Backend& backend_;
  DialogLook promptLook_;
  FormStack stack_;
  Compositor compositor_{backend_, stack_};
  Fingers fingers_{backend_, stack_};
  std::mt19937 rng_;
  bool ended_ = false;
  int heldButtons_ = 0;
  // Keys held down, each marked spent when its own press or repeat changed the front screen:
  // a spent key acts on no screen again until it is released.
  std::map<int, bool> heldKeys_;
  PressCounter presses_;              // the mouse's presses
  std::uint64_t unloadsCounted_ = 0;  // the stack's unloads when presses_ last counted one
};

}  // namespace platform
