// @file The run time: forms on one screen, the event loop, timers, and the global services
// (screen size, random numbers, beep, input box, end).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/form.h"

namespace platform {

class Runtime {
 public:
  explicit Runtime(Backend& backend);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Backend& backend() const { return backend_; }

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
  // A modal prompt in the game's window: returns the typed text, or "" on Cancel.
  std::string InputBox(const std::string& prompt, const std::string& title);
  // Ends the program: the event loop returns at once.
  void End();
  bool ended() const { return ended_; }

  // Runs the event loop until End (or a Quit event). Returns the exit code: 0, or 1 when a
  // handler threw (reported on stderr).
  int run();
  // Runs the event loop for ms of the backend's clock (tests drive the headless clock so).
  void runFor(std::int64_t ms);
  // Handles every queued event and due timer now, without waiting.
  void pump();

  // Composes the screen from the visible forms (front form on top).
  const Canvas& frame();
  // Composes only one form over its background, at screen size (tests, screenshots).
  Canvas render(const Form& form) const;

  // Bookkeeping for forms and controls.
  void attach(Form* form);
  void detach(Form* form);
  void bringToFront(Form* form);
  void invalidate(Rect screenPixels);
  // Counts the compositions of the screen: what was invalidated since stays dirty until the next.
  std::uint64_t composeGeneration() const { return composeGeneration_; }
  void invalidateAll();
  // The window was shown or uncovered: where the window system has painted the front form's
  // background colour itself, only the form's controls need composing (else everything).
  void invalidateUncovered();
  // A picture box has drawing to settle before the screen is composed (see PictureBox::settle).
  void settleBeforeComposing(PictureBox* box);
  void forgetBox(PictureBox* box);                // it is going away
  void retire(std::unique_ptr<Control> control);  // freed once the current handler returns
  void retire(std::unique_ptr<Timer> timer);
  // A form is unloading: forget any pointer into its controls (the pressed control).
  void formUnloaded(Form* form);
  // A form was shown, hidden or unloaded: a key held from before belongs to no screen now.
  void frontChanged();

 private:
  struct DispatchScope;
  void dispatch(const Event& e);
  void loop(std::optional<std::int64_t> end);  // until End, or the end on the backend clock
  void fireDueTimers();
  std::int64_t nextTimerDue() const;  // -1 when no timer is enabled
  void presentIfDirty();
  void settlePending();
  void compose(Canvas& target);  // paints dirty_ into target and moves it to presentDirty_
  void releaseHeldKeys();
  Form* frontForm() const;
  PictureBox* focusedBox() const;  // the front form's focused picture box, if any
  void freeRetired();
  void dispatchMouse(const Event& e);

  Backend& backend_;
  std::vector<Form*> forms_;  // back to front
  std::mt19937 rng_;
  bool ended_ = false;
  int dispatchDepth_ = 0;
  bool inModal_ = false;
  Canvas frame_;  // the screen, where the backend has no canvas of its own (tests)
  const Pixel* windowPixels_ = nullptr;  // the backend's screen canvas last composed into
  std::vector<Rect> dirty_;              // not yet composed
  std::uint64_t composeGeneration_ = 0;
  std::vector<Rect> presentDirty_;  // composed but not yet presented
  std::vector<PictureBox*> unsettled_;
  int heldButtons_ = 0;
  std::set<int> heldKeys_;
  // The box that got each held key's fresh press; a repeat reaches only that box, and only
  // while its form stays in front.
  std::map<int, const PictureBox*> pressedIn_;
  Control* pressed_ = nullptr;  // control that got the last mouse down, for Click
  std::vector<std::unique_ptr<Control>> retiredControls_;
  std::vector<std::unique_ptr<Timer>> retiredTimers_;
};

}  // namespace platform
