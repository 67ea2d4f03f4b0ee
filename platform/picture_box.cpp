// @file PictureBox: the drawing surface, its drawing states and settling.
#include "platform/picture_box.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/convert.h"
#include "platform/resample.h"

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

void PictureBox::paintBackground(Canvas& canvas, int x, int y, Rect area,
                                 const SurfaceGrid& grid) const {
  // A box is cleared often; where the picture covers the area, one copy is enough.
  area = area.intersect(canvas.bounds());
  const Canvas* picture = nullptr;
  Rect shown;
  if (background_) {
    const Rect own =
        grid.scale.isOne() ? pixelsOf(*background_).bounds() : pictureBounds(*background_);
    shown = grid.rect(0, 0, own.w, own.h);
    picture = &pixelsOf(*background_, shown.w, shown.h);
  }
  if (!picture || Rect{x, y, shown.w, shown.h}.intersect(area) != area) {
    canvas.fillRect(area, toPixel(BackColor));
  }
  if (picture) canvas.blit(*picture, x, y, area);
}

SurfaceGrid PictureBox::currentGrid() const {
  const PixelScale scale = form().composing().pixelScale();
  if (scale.isOne()) return {};
  const Rect r = formPixelRect();
  return {scale, r.x, r.y};
}

void PictureBox::ensureSurface() {
  if (state_ != State::Bare) return;
  const Rect r = pixelRect();
  grid_ = currentGrid();
  const Rect size = grid_.rect(0, 0, r.w, r.h);
  surface_ = Canvas(std::max(0, size.w), std::max(0, size.h));
  paintBackground(surface_, surface_.bounds());
  state_ = State::Unrecorded;
}

void PictureBox::resizeSurface() {
  if (state_ == State::Bare) return;  // still the bare background, at whatever size
  settle();
  stopRecording();
  // What was drawn stays, over the background of the new size.
  const Rect r = pixelRect();
  const Rect size = grid_.rect(0, 0, r.w, r.h);
  Canvas fresh(std::max(0, size.w), std::max(0, size.h));
  paintBackground(fresh, fresh.bounds());
  fresh.blit(surface_, 0, 0);
  surface_ = std::move(fresh);
}

void PictureBox::regrid(const SurfaceGrid& grid) {
  const double ratio = grid.scale.factor() / grid_.scale.factor();
  grid_ = grid;
  if (state_ == State::Bare) return;
  for (DrawOp& op : ops_) op = onGrid(op, grid);
  for (DrawOp& op : previous_) op = onGrid(op, grid);
  const Rect r = pixelRect();
  const Rect size = grid.rect(0, 0, r.w, r.h);
  Canvas old = std::exchange(surface_, Canvas(std::max(0, size.w), std::max(0, size.h)));
  if (state_ == State::Recorded || state_ == State::Deferred) {
    // A deferred Cls still shows the drawing before it until it settles.
    redrawAll(surface_, state_ == State::Deferred ? previous_ : ops_,
              [this](Canvas& c, Rect area) { paintBackground(c, area); });
  } else {
    paintBackground(surface_, surface_.bounds());
    const int w = static_cast<int>(std::lround(old.width() * ratio));
    const int h = static_cast<int>(std::lround(old.height() * ratio));
    surface_.blit(w == old.width() && h == old.height() ? old : resample(old, w, h), 0, 0);
  }
  reportedGeneration_ = ~std::uint64_t{0};
  markDrawn(surface_.bounds());
}

void PictureBox::followScale() {
  if (const SurfaceGrid grid = currentGrid(); grid != grid_) regrid(grid);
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
  // At a scale other than 1 a new place may fall differently on the device pixels: drawn again
  // there from the kept drawing.
  if (const SurfaceGrid grid = currentGrid(); grid != grid_ && state_ != State::Bare) {
    settle();
    regrid(grid);
  } else if (after.w != before.w || after.h != before.h) {
    resizeSurface();
  }
}

void PictureBox::markDrawn(Rect pixels) {
  if (!visible()) return;
  pixels = pixels.intersect(surface_.bounds());
  if (pixels.empty()) return;
  const std::uint64_t generation = form().composing().composeGeneration();
  if (generation != reportedGeneration_) {
    reported_.clear();
    reportedGeneration_ = generation;
  }
  // What joins an area reported before is reported with it: the list only ever holds reported
  // pixels.
  const Rect report = addChangedRect(reported_, pixels);
  if (report.empty()) return;
  const Rect origin = formPixelRect();
  if (grid_.scale.isOne()) {
    form().invalidate(offset(report, origin.x, origin.y));
    return;
  }
  // Forms are told in logical pixels: the ones that cover the device pixels that changed.
  const PixelScale& s = grid_.scale;
  form().invalidate(s.toLogical(offset(report, s.edge(origin.x), s.edge(origin.y))));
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
    return;
  }
  ensureSurface();
  paintBackground(surface_, surface_.bounds());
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
      surface_, previous_, ops_, [this](Canvas& c, Rect area) { paintBackground(c, area); });
  previous_.clear();
  for (const Rect& r : changed) markDrawn(r);
}

void PictureBox::PaintPicture(const Picture& picture, double x, double y, unsigned rasterOp) {
  if (rasterOp != kSrcPaint) {
    throw std::invalid_argument("PaintPicture: unsupported raster operation");
  }
  // Twips go to the surface's pixels directly: at a larger scale a picture moves by less than
  // a logical pixel.
  draw(pictureOp(picture, x / kTwipsPerPixel, y / kTwipsPerPixel, grid_));
}

void PictureBox::Circle(double x, double y, double radius, ColorRef color) {
  // Twips go to pixels unrounded: the outline picks its own nearest pixels, and a half-pixel
  // radius (907.5 twips is 60.5 pixels) must reach the circle as it is.
  draw(circleOp(x / kTwipsPerPixel, y / kTwipsPerPixel, radius / kTwipsPerPixel, toPixel(color),
                grid_));
}

void PictureBox::Print(std::string_view text) {
  const double x = CurrentX / kTwipsPerPixel;
  const double y = CurrentY / kTwipsPerPixel;
  const int lh = lineHeight(Font);
  if (!FontTransparent) {
    draw(fillOp(x, y, textWidth(Font, text), lh, toPixel(BackColor), grid_));
  }
  DrawOp op = textOp(Font, std::string(text), x, y, toPixel(ForeColor), grid_);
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

void PictureBox::paint(Canvas& frame, const PixelScale& scale, Rect clip) const {
  const Rect place = formPixelRect();
  const Rect r = scale.toDevice(place);
  const Rect area = r.intersect(clip);
  if (area.empty()) return;
  if (state_ != State::Bare) {
    frame.blit(surface_, r.x, r.y, area);
  } else {
    // Never drawn on: no surface of its own.
    const SurfaceGrid grid = scale.isOne() ? SurfaceGrid{} : SurfaceGrid{scale, place.x, place.y};
    paintBackground(frame, r.x, r.y, area, grid);
  }
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->visible()) (*it)->paint(frame, scale, area);
  }
}

}  // namespace platform
