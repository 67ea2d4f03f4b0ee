// @file What forms and controls need of the run time, apart from what the screens use, in two
// parts, each implemented by the object that does that job: the forms' stacking and the objects
// kept alive through a handler (FormStack), and what must be composed again at which scale
// (Compositor). The run time hands both out, with its clock and the window's caption.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/pixel_scale.h"

namespace platform {

class Control;
class Form;
class Timer;

// The forms' order and the lifetime of their objects (platform/form_stack.h).
class FormStacking {
 public:
  // Forms come and go, and change places in front.
  virtual void attach(Form* form) = 0;
  virtual void detach(Form* form) = 0;
  virtual void bringToFront(Form* form) = 0;
  // A form was hidden: a key whose press did this stops acting (see Runtime::keyDown).
  virtual void frontChanged() = 0;
  // A form is unloading: forget any pointer into its controls.
  virtual void formUnloaded(Form* form) = 0;
  // Freed once the current handler returns, so a handler may unload its own form.
  virtual void retire(std::unique_ptr<Control> control) = 0;
  virtual void retire(std::unique_ptr<Timer> timer) = 0;

 protected:
  ~FormStacking() = default;
};

// What changed on the screen, and the scale it is composed at (platform/compositor.h). Controls
// see it read-only: the scale and the count of compositions; they report changes through their
// form.
class Composing {
 public:
  // Logical screen pixels to compose again.
  virtual void invalidate(Rect screenPixels) = 0;
  virtual void invalidateAll() = 0;
  // Counts the compositions of the screen: what was invalidated since stays dirty until the next.
  virtual std::uint64_t composeGeneration() const = 0;
  // Counts the times what was composed on the screen may have gone or been painted over by what
  // no form paints: another form or the prompt in front, a new screen, another scale. A picture
  // box keeps its drawing in the screen's own pixels while this stays (PictureBox::paint).
  virtual std::uint64_t screenGeneration() const = 0;
  // Device pixels per logical pixel of the screen being composed: picture boxes draw at it.
  virtual PixelScale pixelScale() const = 0;

 protected:
  ~Composing() = default;
};

// The run time as forms and timers see it.
class FormHost {
 public:
  virtual FormStacking& stacking() = 0;
  virtual Composing& composing() = 0;
  // The backend's clock, for timers.
  virtual std::int64_t nowMs() const = 0;
  // The window's caption and icon, of the form in front.
  virtual void setCaption(const std::string& caption, const Picture* icon) = 0;

 protected:
  ~FormHost() = default;
};

}  // namespace platform
