// @file Forms: building controls from the design, load/show/hide/unload, lookups, painting and
// hit-testing through the stacking order.
#include "platform/form.h"

#include <iterator>
#include <stdexcept>
#include <utility>

namespace platform {

// The form joins the stacking order as soon as it exists, before it is ever loaded or shown, so
// Show only has to move it to the front.
Form::Form(FormHost& host, const FormDesign& design)
    : BackColor(design.backColor), host_(host), design_(design) {
  host_.stacking().attach(this);
}

Form::~Form() {
  // Unloading first hands the controls and timers to the stacking while the form is still attached
  // to it; the whole screen is then invalidated because the form's pixels may have been showing.
  Unload();
  host().stacking().detach(this);
  host().composing().invalidateAll();
}

void Form::Show() {
  // Each load builds the controls afresh from the design and runs onLoad once; after Unload, the
  // next Show builds and loads again.
  if (!loaded_) {
    build(design_.controls, nullptr);
    loaded_ = true;
    if (onLoad) onLoad();
    if (!loaded_) return;  // the load handler unloaded its own form
  }
  visible_ = true;
  // Called even when the form is already visible, so showing a form behind another brings it to
  // the front again; the window's caption always follows the form just brought forward.
  host().stacking().bringToFront(this);
  host().composing().invalidateAll();
  host().setCaption(design_.caption, design_.icon);
}

void Form::Hide() {
  // A second Hide does nothing, so frontChanged is counted once per hide.
  if (!visible_) return;
  visible_ = false;
  host().stacking().frontChanged();
  host().composing().invalidateAll();
  releasePictures();
}

void Form::releasePictures() const {
  // Walks all_, so nested controls are covered; only picture box backgrounds and images hold
  // pictures.
  for (const Control* c : all_) {
    const Picture* picture = nullptr;
    if (c->kind() == ControlKind::PictureBox) {
      picture = static_cast<const PictureBox*>(c)->backgroundPicture();
    } else if (c->kind() == ControlKind::Image) {
      picture = static_cast<const Image*>(c)->picture();
    }
    if (picture) releasePixels(*picture);
  }
}

void Form::Unload() {
  if (!loaded_) return;
  // Hide does nothing for a form that was loaded but never shown; the later releasePictures call
  // still covers that case.
  Hide();
  // Unload is usually called from one of this form's own handlers, which is still running: the
  // run time keeps the objects until the outermost handler returns.
  host().stacking().formUnloaded(this);
  for (auto& t : timers_) {
    // A timer is disabled before it is retired, so it stays quiet while it is kept alive until the
    // handler returns.
    t->setEnabled(false);
    host().stacking().retire(std::move(t));
  }
  releasePictures();
  for (auto& c : controls_) host().stacking().retire(std::move(c));
  // The moves above leave empty pointers behind, so the vectors are cleared afterwards; BackColor
  // and WindowState go back to the design's values so the next load starts fresh.
  timers_.clear();
  controls_.clear();
  all_.clear();
  focus_ = nullptr;
  loaded_ = false;
  BackColor = design_.backColor;
  WindowState = kWindowNormal;
}

void Form::build(const std::vector<ControlDesign>& designs, PictureBox* container) {
  for (const ControlDesign& d : designs) {
    // Timers are gathered flat into timers_, even when nested inside a picture box, so timer()
    // finds them without walking the boxes.
    if (d.kind == ControlKind::Timer) {
      timers_.push_back(std::make_unique<Timer>(host_, d));  // wherever it sits in the design
    } else if (container) {
      container->addChild(create(d, container));
    } else {
      controls_.push_back(create(d, nullptr));
    }
  }
}

std::unique_ptr<Control> Form::create(const ControlDesign& d, PictureBox* container) {
  std::unique_ptr<Control> c;
  switch (d.kind) {
    case ControlKind::PictureBox: {
      // A picture box is added to all_ before its children are built, so all_ lists every box
      // ahead of its contents; focus_ becomes the first box created depth-first, nested boxes
      // included.
      auto box = std::make_unique<PictureBox>(*this, container, d);
      if (!focus_) focus_ = box.get();
      all_.push_back(box.get());
      build(d.children, box.get());
      return box;
    }
    case ControlKind::Image:
      c = std::make_unique<Image>(*this, container, d);
      break;
    case ControlKind::Label:
      c = std::make_unique<Label>(*this, container, d);
      break;
    case ControlKind::Shape:
      c = std::make_unique<Shape>(*this, container, d);
      break;
    case ControlKind::Timer:
      throw std::logic_error("a timer is no visible control: " + d.name);
  }
  all_.push_back(c.get());
  return c;
}

Control* Form::find(const std::string& name, int index) const {
  for (Control* c : all_) {
    // The first match in build order wins; index -1 names a control that is not part of an array,
    // and after Unload everything is absent because all_ is empty.
    if (c->name() == name && c->index() == index) return c;
  }
  return nullptr;
}

namespace {

// A lookup that fails is a mistake in the program, not a condition to handle.
template <typename T>
T& lookup(const Form& form, const std::string& name, int index, ControlKind kind) {
  Control* c = form.find(name, index);
  // A control found under the name but of another kind fails as well; the message adds "(index)"
  // only for members of a control array.
  if (!c || c->kind() != kind) {
    std::string what = "no such control on " + form.design().name + ": " + name;
    if (index >= 0) what += "(" + std::to_string(index) + ")";
    throw std::logic_error(what);
  }
  return static_cast<T&>(*c);
}

}  // namespace

PictureBox& Form::pictureBox(const std::string& name) const {
  return lookup<PictureBox>(*this, name, -1, ControlKind::PictureBox);
}
Image& Form::image(const std::string& name, int index) const {
  return lookup<Image>(*this, name, index, ControlKind::Image);
}
Label& Form::label(const std::string& name) const {
  return lookup<Label>(*this, name, -1, ControlKind::Label);
}
Shape& Form::shape(const std::string& name, int index) const {
  return lookup<Shape>(*this, name, index, ControlKind::Shape);
}
Timer& Form::timer(const std::string& name) const {
  // Timers never enter all_, so they are looked up in timers_ alone.
  for (const auto& t : timers_) {
    if (t->name() == name) return *t;
  }
  throw std::logic_error("no such timer on " + design_.name + ": " + name);
}

void Form::followScale() {
  for (Control* c : all_) {
    if (c->kind() == ControlKind::PictureBox) static_cast<PictureBox*>(c)->followScale();
  }
}

void Form::paint(Canvas& frame, Rect clip, const PixelScale& scale) const {
  clip = clip.intersect(frame.bounds());
  if (clip.empty()) return;
  // A picture box is opaque: whatever lies behind one that covers the whole area is not seen,
  // which spares the game's field a fill and the hidden controls beneath it.
  auto first = controls_.rbegin();
  bool covered = false;
  for (auto it = controls_.begin(); it != controls_.end(); ++it) {
    const Control& c = **it;
    if (c.visible() && c.kind() == ControlKind::PictureBox &&
        c.deviceRect(scale).intersect(clip) == clip) {
      // Example: controls_ = [A, B, C] with B covering clip; the reverse iterator built from B+1
      // points at B, so B then A are painted and C is skipped.
      first = std::make_reverse_iterator(it + 1);
      covered = true;
      break;
    }
  }
  if (!covered) frame.fillRect(clip, toPixel(BackColor));
  // Guards the index below, which would wrap around as 0 - 1 for an empty list; for the example,
  // rend - first is 2 (B, A), minus 1 gives index 1, which is B's position.
  if (controls_.empty()) return;
  notePaintedUnder(controls_, static_cast<std::size_t>(controls_.rend() - first) - 1, !covered,
                   scale, clip);
  for (auto it = first; it != controls_.rend(); ++it) {
    if ((*it)->visible()) (*it)->paint(frame, scale, clip);
  }
  notePaintedOver(controls_, scale, clip);
}

Control* Form::hitTest(int x, int y, int* originX, int* originY) const {
  auto hit = [&](Control* c) {
    const Rect r = c->formPixelRect();
    if (originX) *originX = r.x;
    if (originY) *originY = r.y;
    return c;
  };
  // The scan runs front first, so the front-most control wins; only one level of children is
  // looked at, and a box with no hit child takes the hit itself.
  for (const auto& c : controls_) {
    if (!c->visible() || !c->receivesMouse() || !c->formPixelRect().contains(x, y)) continue;
    if (c->kind() == ControlKind::PictureBox) {
      // Children are cut off at the box's edge, so they are only looked at inside it.
      for (const auto& child : static_cast<const PictureBox&>(*c).children()) {
        if (child->visible() && child->receivesMouse() && child->formPixelRect().contains(x, y)) {
          return hit(child.get());
        }
      }
    }
    return hit(c.get());
  }
  if (originX) *originX = 0;
  if (originY) *originY = 0;
  return nullptr;
}

namespace {

void decodeVisible(const std::vector<ControlDesign>& designs) {
  for (const ControlDesign& d : designs) {
    // An invisible control is skipped together with its children, so nothing inside a hidden box
    // is decoded ahead.
    if (!d.visible) continue;
    if (d.picture) decodeAhead(*d.picture);
    decodeVisible(d.children);
  }
}

}  // namespace

void decodeAhead(const FormDesign& design) { decodeVisible(design.controls); }

void Form::invalidate(Rect pixels) const {
  if (visible_) host().composing().invalidate(pixels);
}

}  // namespace platform
