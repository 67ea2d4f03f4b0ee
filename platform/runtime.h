// @file The run time as the screens see it: the global services (screen size, random numbers,
// beep, touch screen, input box, end) and the one event loop. Forms and controls reach the rest
// through platform/form_host.h, which it implements.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/dialog_look.h"
#include "platform/form.h"
#include "platform/form_host.h"
#include "platform/press_count.h"

namespace platform {

class InputDialog;

// A second tap of the finger that is the mouse is a double-click's second press within this
// time of the tap before (the desktops' usual double-click time) and this far from it, in
// logical pixels (about a fingertip on a phone showing the picture across its screen).
inline constexpr std::int64_t kDoubleTapMs = 500;
inline constexpr int kDoubleTapDistance = 40;

class Runtime final : public FormHost {
 public:
  // promptLook: how InputBox's dialog looks and what its buttons say.
  explicit Runtime(Backend& backend, DialogLook promptLook = {});
  ~Runtime();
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
  const Canvas& frame();
  // Composes only one form over its background, at screen size and the backend's scale (tests,
  // screenshots), its picture boxes settled first.
  Canvas render(const Form& form);

 private:
  // Counts handlers on the stack; objects retired inside them are freed when the outermost ends.
  struct DispatchScope {
    explicit DispatchScope(Runtime& rt) : rt_(rt) { ++rt_.dispatchDepth_; }
    ~DispatchScope() {
      if (--rt_.dispatchDepth_ == 0) rt_.freeRetired();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    Runtime& rt_;
  };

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
  // The press's count as the system makes it (Event::clicks held to the backend's rule).
  int countPress(const Event& press);
  // The window a press at x, y is on: the prompt, a picture box, or the front form.
  const void* windowAt(int x, int y) const;
  // Presses and taps before a prompt opened or closed were on another window.
  void forgetPresses();
  // Touch: a finger is the mouse where the mouse is listened to (and on a prompt), elsewhere in
  // the focused picture box an arrow key held while it stays down.
  void fingerDown(const Event& e);
  void fingerMove(const Event& e);
  void fingerUp(const Event& e);
  bool listensForMouse(int x, int y) const;
  // The finger, moved onto a small target it just misses.
  Event withinReach(const Event& finger) const;
  int arrowUnder(int x, int y) const;  // 0 outside the focused picture box
  void mouseFromFinger(Event::Type type, const Event& finger, int clicks = 1);
  int tapClicks(const Event& finger);  // counts taps in quick succession, as clicks are counted
  void lostFocus();
  void toDialog(const Event& e);
  Form* frontForm() const;
  PictureBox* focusedBox() const;  // the front form's focused picture box, if any

  // Forms and their objects (FormHost).
  void attach(Form* form) override;
  void detach(Form* form) override;
  void bringToFront(Form* form) override;
  // A form was shown, hidden or unloaded, or a prompt opened or answered.
  void frontChanged() override {
    ++frontChanges_;
    ++screenGeneration_;
  }
  // A form is unloading: forget any pointer into its controls (the pressed control).
  void formUnloaded(Form* form) override;
  // Freed once the current handler returns.
  void retire(std::unique_ptr<Control> control) override;
  void retire(std::unique_ptr<Timer> timer) override;
  void freeRetired();
  std::int64_t nowMs() const override { return backend_.nowMs(); }
  void setCaption(const std::string& caption, const Picture* icon) override {
    backend_.setCaption(caption, icon);
  }

  // Composing and presenting, in device pixels (the logical screen at scale_).
  void invalidate(Rect screenPixels) override;  // logical, as forms and the prompt say
  void invalidateAll() override;
  std::uint64_t composeGeneration() const override { return composeGeneration_; }
  std::uint64_t screenGeneration() const override { return screenGeneration_; }
  PixelScale pixelScale() const override { return scale_; }
  // The backend's scale changed: everything is drawn again at the new one.
  void followScale();
  Rect deviceScreen() const;
  // The window was shown or uncovered: where the window system has painted the front form's
  // background colour itself, only the form's controls (and an open prompt) need composing.
  void invalidateUncovered();
  // A picture box has drawing to settle before the screen is composed (see PictureBox::settle).
  void settleBeforeComposing(PictureBox* box) override;
  void forgetBox(PictureBox* box) override;  // it is going away
  void settlePending();
  // Paints dirty_ into target and moves it to presentDirty_; into the window, only where
  // overWindowBackground says.
  void compose(Canvas& target, bool intoWindow = false);
  std::vector<Rect> overWindowBackground();
  void presentIfDirty();

  Backend& backend_;
  DialogLook promptLook_;
  std::vector<Form*> forms_;  // back to front
  std::mt19937 rng_;
  bool ended_ = false;
  int dispatchDepth_ = 0;
  std::unique_ptr<InputDialog> dialog_;  // the open prompt, in front of every form
  PixelScale scale_;  // the backend's, as last composed at
  Canvas frame_;  // the screen, where the backend has no canvas of its own (tests)
  const Pixel* windowPixels_ = nullptr;  // the backend's screen canvas last composed into
  // Where anything but the window's own background colour may have been composed into it since
  // it was made (never less than that); outside it the window still holds that colour.
  std::vector<Rect> paintedOverBackground_;
  static constexpr std::size_t kMostOverBackground = 64;
  std::vector<Rect> dirty_;  // not yet composed
  // Counts the compositions of the screen: what was invalidated since stays dirty until the next.
  std::uint64_t composeGeneration_ = 0;
  std::uint64_t screenGeneration_ = 0;  // see FormHost::screenGeneration
  std::vector<Rect> presentDirty_;  // composed but not yet presented
  std::vector<PictureBox*> unsettled_;
  int heldButtons_ = 0;
  // Keys held down, each marked spent when its own press or repeat changed the front screen:
  // a spent key acts on no screen again until it is released.
  std::map<int, bool> heldKeys_;
  // Fingers down, each with the arrow key it holds, or 0 for the one finger that is the mouse.
  std::map<std::int64_t, int> fingers_;
  // How far the mouse finger's events are moved: onto the small target it landed beside.
  struct {
    int x = 0, y = 0;
  } fingerShift_;
  // The last tap of a finger that was the mouse, and the count of taps it ended.
  struct Tap {
    std::int64_t at = 0;
    int x = 0, y = 0;
    int clicks = 0;
  } lastTap_;
  PressCounter presses_;  // the mouse's presses
  std::uint64_t frontChanges_ = 0;
  Control* pressed_ = nullptr;  // control that got the last mouse down, for Click
  std::vector<std::unique_ptr<Control>> retiredControls_;
  std::vector<std::unique_ptr<Timer>> retiredTimers_;
};

}  // namespace platform
