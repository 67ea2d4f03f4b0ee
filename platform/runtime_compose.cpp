// @file The run time's composing: dirty areas, settling, the frame and presenting.
#include "platform/runtime.h"

#include <algorithm>
#include <utility>

#include "platform/inputbox.h"
#include "platform/retained.h"

namespace platform {

namespace {

constexpr Pixel kNoForm = 0;  // the screen where no form is shown

}  // namespace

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

void Runtime::compose(Canvas& target) {
  if (dirty_.empty()) return;
  const Form* f = frontForm();
  const std::vector<Rect> rects = std::exchange(dirty_, {});
  bool underPrompt = false;
  for (const Rect& r : rects) {
    // Forms fill the whole screen, so the front one hides all the others.
    if (f) {
      f->paint(target, r);
    } else {
      target.fillRect(r, kNoForm);
    }
    addChangedRect(presentDirty_, r);
    underPrompt = underPrompt || (dialog_ && !r.intersect(dialog_->bounds()).empty());
  }
  // The prompt is opaque over its bounds: painted whole again over what was composed under it.
  if (underPrompt) dialog_->paint(target);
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
