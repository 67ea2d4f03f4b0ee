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

Rect Runtime::deviceScreen() const {
  return scale_.toDevice({0, 0, backend_.screenWidth(), backend_.screenHeight()});
}

void Runtime::invalidate(Rect screenPixels) {
  addChangedRect(dirty_, scale_.toDevice(screenPixels).intersect(deviceScreen()));
}

void Runtime::invalidateAll() {
  dirty_.clear();
  addChangedRect(dirty_, deviceScreen());
}

void Runtime::followScale() {
  const PixelScale now(backend_.pixelScale());
  if (now == scale_) return;
  scale_ = now;
  ++screenGeneration_;
  for (Form* f : forms_) f->followScale();
  // Whatever the window holds was composed at the old scale.
  paintedOverBackground_ = {deviceScreen()};
  presentDirty_.clear();
  invalidateAll();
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
      f->paint(target, r, scale_);
    } else {
      target.fillRect(r, kNoForm);
    }
    addChangedRect(presentDirty_, r);
    underPrompt =
        underPrompt || (dialog_ && !r.intersect(scale_.toDevice(dialog_->bounds())).empty());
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
  if (underPrompt) dialog_->paint(target, scale_);
  ++composeGeneration_;
}

// The window keeps the colour it was made with wherever nothing else was ever composed: where
// the front form shows that colour, composing there would only write the same pixels again (and
// touch pages of shared memory nothing else needs). Empty when everything must be composed.
std::vector<Rect> Runtime::overWindowBackground() {
  const Form* f = frontForm();
  const std::optional<Pixel> painted = backend_.windowBackground();
  if (!f || !painted || toPixel(f->BackColor) != *painted) {
    paintedOverBackground_ = {deviceScreen()};
    return {};
  }
  auto note = [this](Rect logical) {
    std::vector<Rect>& list = paintedOverBackground_;
    const Rect r = scale_.toDevice(logical);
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
  followScale();
  settlePending();
  const Rect screen = deviceScreen();
  if (frame_.width() != screen.w || frame_.height() != screen.h) {
    frame_ = Canvas(screen.w, screen.h, kNoForm);
    ++screenGeneration_;
    invalidateAll();
  }
  compose(frame_);
  return frame_;
}

Canvas Runtime::render(const Form& form) {
  followScale();
  settlePending();
  const Rect screen = deviceScreen();
  Canvas c(screen.w, screen.h, kNoForm);
  form.paint(c, c.bounds(), scale_);
  return c;
}

void Runtime::presentIfDirty() {
  followScale();
  settlePending();
  Canvas* window = backend_.screenCanvas();
  const Rect screen = deviceScreen();
  if (window && window->width() == screen.w && window->height() == screen.h) {
    // Composed straight into the window's pixels: no screen-sized canvas of our own.
    if (window->row(0) != windowPixels_) {
      // A new window surface: nothing of ours on it yet, and the window just shown.
      windowPixels_ = window->row(0);
      ++screenGeneration_;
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
