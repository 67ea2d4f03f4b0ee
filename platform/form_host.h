// @file What forms and controls need of the run time, apart from what the screens use: the
// forms' stacking, what must be composed again, and objects kept alive through a handler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime.h"

namespace platform {

class FormHost {
 public:
  explicit FormHost(Runtime& runtime) : rt_(runtime) {}

  // Forms come and go, and change places in front.
  void attach(Form* form) { rt_.attach(form); }
  void detach(Form* form) { rt_.detach(form); }
  void bringToFront(Form* form) { rt_.bringToFront(form); }
  // A form was hidden: a key whose press did this stops acting (see Runtime::keyDown).
  void frontChanged() { rt_.frontChanged(); }
  // A form is unloading: forget any pointer into its controls.
  void formUnloaded(Form* form) { rt_.formUnloaded(form); }
  // Freed once the current handler returns, so a handler may unload its own form.
  void retire(std::unique_ptr<Control> control) { rt_.retire(std::move(control)); }
  void retire(std::unique_ptr<Timer> timer) { rt_.retire(std::move(timer)); }

  // Screen pixels to compose again.
  void invalidate(Rect screenPixels) { rt_.invalidate(screenPixels); }
  void invalidateAll() { rt_.invalidateAll(); }
  // Counts the compositions of the screen: what was invalidated since stays dirty until the next.
  std::uint64_t composeGeneration() const { return rt_.composeGeneration_; }
  // A picture box has drawing to settle before the screen is composed (see PictureBox::settle).
  void settleBeforeComposing(PictureBox* box) { rt_.settleBeforeComposing(box); }
  void forgetBox(PictureBox* box) { rt_.forgetBox(box); }  // it is going away

  // The backend's clock, for timers.
  std::int64_t nowMs() const { return rt_.backend_.nowMs(); }
  // The window's caption and icon, of the form in front.
  void setCaption(const std::string& caption, const Picture* icon) {
    rt_.backend_.setCaption(caption, icon);
  }

 private:
  Runtime& rt_;
};

}  // namespace platform
