// @file PictureBox: the drawing surface, its drawing states and settling.
#include "platform/picture_box.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/convert.h"

namespace platform {

namespace {

// A box drawn on for ever without a Cls stops keeping its drawing past this many operations.
constexpr std::size_t kMaxRecordedOps = 1 << 16;

}  // namespace

// A control's place on the form adds its container's, so it is read here, where the picture
// box is known (control.h cannot include picture_box.h, which builds on it).
Rect Control::formPixelRect() const {
  Rect r = pixelRect();
  if (container_) {
    const Rect c = container_->formPixelRect();
    r.x += c.x;
    r.y += c.y;
  }
  return r;
}

PictureBox::PictureBox(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : Control(form, container, design),
      ForeColor(design.foreColor),
      BackColor(design.backColor),
      FontTransparent(design.fontTransparent),
      Font(design.font),
      background_(design.picture) {}

PictureBox::~PictureBox() { form().host().forgetBox(this); }

void PictureBox::paintBackground(Canvas& canvas, int x, int y, Rect area) const {
  // A box is cleared often; where the picture covers the area, one copy is enough.
  area = area.intersect(canvas.bounds());
  const Canvas* picture = background_ ? &pixelsOf(*background_) : nullptr;
  if (!picture || Rect{x, y, picture->width(), picture->height()}.intersect(area) != area) {
    canvas.fillRect(area, toPixel(BackColor));
  }
  if (picture) canvas.blit(*picture, x, y, area);
}

void PictureBox::ensureSurface() {
  if (state_ != State::Bare) return;
  const Rect r = pixelRect();
  surface_ = Canvas(std::max(0, r.w), std::max(0, r.h));
  paintBackground(surface_, 0, 0, surface_.bounds());
  state_ = State::Unrecorded;
}

void PictureBox::resizeSurface() {
  if (state_ == State::Bare) return;  // still the bare background, at whatever size
  settle();
  stopRecording();
  // What was drawn stays, over the background of the new size.
  const Rect r = pixelRect();
  Canvas fresh(std::max(0, r.w), std::max(0, r.h));
  paintBackground(fresh, 0, 0, fresh.bounds());
  fresh.blit(surface_, 0, 0);
  surface_ = std::move(fresh);
}

void PictureBox::stopRecording() {
  state_ = State::Unrecorded;
  ops_.clear();
  previous_.clear();
}

void PictureBox::move(double left, double top, double width, double height) {
  const Rect before = pixelRect();
  Control::move(left, top, width, height);
  reportedGeneration_ = ~std::uint64_t{0};  // reported at the old place
  const Rect after = pixelRect();
  if (after.w != before.w || after.h != before.h) resizeSurface();
}

void PictureBox::markDrawn(Rect pixels) {
  if (!visible()) return;
  pixels = pixels.intersect(surface_.bounds());
  if (pixels.empty()) return;
  const std::uint64_t generation = form().host().composeGeneration();
  if (generation != reportedGeneration_) {
    reported_.clear();
    reportedGeneration_ = generation;
  }
  // What joins an area reported before is reported with it: the list only ever holds reported
  // pixels.
  const Rect report = addChangedRect(reported_, pixels);
  if (report.empty()) return;
  const Rect origin = formPixelRect();
  form().invalidate(offset(report, origin.x, origin.y));
}

void PictureBox::Cls() {
  CurrentX = 0;
  CurrentY = 0;
  if (state_ == State::Deferred) {
    ops_.clear();  // never drawn: the surface still shows the drawing before
    return;
  }
  if (state_ == State::Recorded && !redrawInFull_) {
    // Nothing is painted yet: what follows is collected and settled against this drawing.
    previous_ = std::move(ops_);
    ops_.clear();
    state_ = State::Deferred;
    form().host().settleBeforeComposing(this);
    return;
  }
  ensureSurface();
  paintBackground(surface_, 0, 0, surface_.bounds());
  markDrawn(surface_.bounds());
  ops_.clear();
  previous_.clear();
  state_ = State::Recorded;
}

void PictureBox::draw(DrawOp op) {
  if (state_ == State::Deferred) {
    ops_.push_back(std::move(op));
    return;
  }
  ensureSurface();
  op.drawOn(surface_, surface_.bounds());
  markDrawn(op.rect);
  if (state_ != State::Recorded) return;
  if (ops_.size() >= kMaxRecordedOps) {
    stopRecording();
    return;
  }
  ops_.push_back(std::move(op));
}

void PictureBox::settle() {
  if (state_ != State::Deferred) return;
  state_ = State::Recorded;
  const std::vector<Rect> changed = settleDrawing(
      surface_, previous_, ops_, [this](Canvas& c, Rect area) { paintBackground(c, 0, 0, area); });
  previous_.clear();
  for (const Rect& r : changed) markDrawn(r);
}

void PictureBox::PaintPicture(const Picture& picture, double x, double y, unsigned rasterOp) {
  if (rasterOp != kSrcPaint) {
    throw std::invalid_argument("PaintPicture: unsupported raster operation");
  }
  draw(pictureOp(picture, twipsToPixels(x), twipsToPixels(y)));
}

void PictureBox::Circle(double x, double y, double radius, ColorRef color) {
  // Twips go to pixels unrounded: the outline picks its own nearest pixels, and a half-pixel
  // radius (907.5 twips is 60.5 pixels) must reach the circle as it is.
  draw(circleOp(x / kTwipsPerPixel, y / kTwipsPerPixel, radius / kTwipsPerPixel, toPixel(color)));
}

void PictureBox::Print(std::string_view text) {
  const int x = twipsToPixels(CurrentX);
  const int y = twipsToPixels(CurrentY);
  const int lh = lineHeight(Font);
  if (!FontTransparent) draw(fillOp({x, y, textWidth(Font, text), lh}, toPixel(BackColor)));
  DrawOp op = textOp(Font, std::string(text), x, y, toPixel(ForeColor));
  if (!op.rect.empty()) draw(std::move(op));
  CurrentX = 0;
  CurrentY += pixelsToTwips(lh);
}

void PictureBox::PrintNumber(double value) {
  // The blank before a number is its sign's place, so a negative number has none.
  std::string text = numberToText(value);
  if (text.empty() || text.front() != '-') text.insert(text.begin(), ' ');
  text.push_back(' ');
  Print(text);
}

void PictureBox::paint(Canvas& frame, int originX, int originY, Rect clip) const {
  const Rect r = offset(pixelRect(), originX, originY);
  const Rect area = r.intersect(clip);
  if (area.empty()) return;
  if (state_ != State::Bare) {
    frame.blit(surface_, r.x, r.y, area);
  } else {
    paintBackground(frame, r.x, r.y, area);  // never drawn on: no surface of its own
  }
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->visible()) (*it)->paint(frame, r.x, r.y, area);
  }
}

}  // namespace platform
