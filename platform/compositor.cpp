// @file The compositor: dirty areas, the front form's picture boxes settled, the frame and
// presenting.
#include "platform/compositor.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "platform/form.h"
#include "platform/form_stack.h"
#include "platform/inputbox.h"
#include "platform/retained.h"

namespace platform {

namespace {

constexpr Pixel kNoForm = 0;  // the screen where no form is shown

// Every picture box among controls, nested ones too: a Cls leaves a box waiting to settle, and
// settling reports what changed, which is what the composition then paints.
void settleBoxes(const std::vector<std::unique_ptr<Control>>& controls) {
  for (const auto& c : controls) {
    if (c->kind() != ControlKind::PictureBox) continue;
    auto& box = static_cast<PictureBox&>(*c);
    box.settle();
    settleBoxes(box.children());
  }
}

}  // namespace

Compositor::Compositor(Backend& backend, const FormStack& stack)
    : backend_(backend), stack_(stack), scale_(backend.pixelScale()) {}

Rect Compositor::deviceScreen() const {
  return scale_.toDevice({0, 0, backend_.screenWidth(), backend_.screenHeight()});
}

void Compositor::invalidate(Rect screenPixels) {
  addChangedRect(dirty_, scale_.toDevice(screenPixels).intersect(deviceScreen()));
}

void Compositor::invalidateAll() {
  dirty_.clear();
  addChangedRect(dirty_, deviceScreen());
}

void Compositor::followScale() {
  const PixelScale now(backend_.pixelScale());
  if (now == scale_) return;
  scale_ = now;
  ++screenGeneration_;
  for (Form* f : stack_.forms()) f->followScale();
  // Whatever the window holds was composed at the old scale.
  paintedOverBackground_ = {deviceScreen()};
  presentDirty_.clear();
  invalidateAll();
}

bool Compositor::showsWindowBackground(const Form* f) const {
  const std::optional<Pixel> painted = backend_.windowBackground();
  return f && painted && toPixel(f->BackColor) == *painted;
}

void Compositor::invalidateUncovered() {
  const Form* f = stack_.frontForm();
  if (!showsWindowBackground(f)) {
    invalidateAll();
    return;
  }
  for (const auto& c : f->controls()) {
    if (c->visible()) invalidate(c->paintedRect());
  }
  if (stack_.prompt()) invalidate(stack_.prompt()->bounds());
}

// Only the front form is composed (forms fill the whole screen): a box on another settles when
// its form comes to the front.
const Form* Compositor::settleFront() {
  const Form* f = stack_.frontForm();
  if (f) settleBoxes(f->controls());
  return f;
}

void Compositor::compose(Canvas& target, const Form* f, bool intoWindow) {
  if (dirty_.empty()) return;
  const InputDialog* prompt = stack_.prompt();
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
        underPrompt || (prompt && !r.intersect(scale_.toDevice(prompt->bounds())).empty());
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
    if (!clips) clips = overWindowBackground(f);
    if (clips->empty()) paint(r);
    for (const Rect& c : *clips) paint(r.intersect(c));
  }
  // The prompt is opaque over its bounds: painted whole again over what was composed under it.
  if (underPrompt) prompt->paint(target, scale_);
  ++composeGeneration_;
}

// The window keeps the colour it was made with wherever nothing else was ever composed: where
// the front form shows that colour, composing there would only write the same pixels again (and
// touch pages of shared memory nothing else needs). Empty when everything must be composed.
std::vector<Rect> Compositor::overWindowBackground(const Form* f) {
  if (!showsWindowBackground(f)) {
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
  if (stack_.prompt()) note(stack_.prompt()->bounds());
  return paintedOverBackground_;
}

std::uint64_t Compositor::screenGeneration() const {
  return screenGeneration_ + stack_.frontChanges();
}

const Canvas& Compositor::frame() {
  followScale();
  return composeIntoFrame(settleFront());
}

const Canvas& Compositor::composeIntoFrame(const Form* front) {
  const Rect screen = deviceScreen();
  if (frame_.width() != screen.w || frame_.height() != screen.h) {
    frame_ = Canvas(screen.w, screen.h, kNoForm);
    ++screenGeneration_;
    invalidateAll();
  }
  compose(frame_, front);
  return frame_;
}

Canvas Compositor::render(const Form& form) {
  followScale();
  settleBoxes(form.controls());
  const Rect screen = deviceScreen();
  Canvas c(screen.w, screen.h, kNoForm);
  form.paint(c, c.bounds(), scale_);
  return c;
}

void Compositor::presentIfDirty() {
  followScale();
  const Form* front = settleFront();
  const Canvas* composed = composeIntoWindow(front);
  if (!composed) composed = &composeIntoFrame(front);
  if (presentDirty_.empty()) return;
  backend_.present(*composed, presentDirty_);
  presentDirty_.clear();
}

Canvas* Compositor::composeIntoWindow(const Form* front) {
  Canvas* window = backend_.screenCanvas();
  const Rect screen = deviceScreen();
  if (!window || window->width() != screen.w || window->height() != screen.h) {
    windowPixels_ = nullptr;
    return nullptr;
  }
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
  compose(*window, front, true);
  return window;
}

}  // namespace platform
