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

// The parts of a outside b.
std::vector<Rect> minus(Rect a, Rect b) {
  const Rect cut = a.intersect(b);
  if (cut.empty()) return {a};
  std::vector<Rect> parts;
  auto add = [&](Rect r) {
    if (!r.empty()) parts.push_back(r);
  };
  add({a.x, a.y, a.w, cut.y - a.y});                                // above
  add({a.x, cut.y + cut.h, a.w, a.y + a.h - (cut.y + cut.h)});      // below
  add({a.x, cut.y, cut.x - a.x, cut.h});                            // left
  add({cut.x + cut.w, cut.y, a.x + a.w - (cut.x + cut.w), cut.h});  // right
  return parts;
}

}  // namespace

void notePaintedUnder(const std::vector<std::unique_ptr<Control>>& frontFirst,
                      std::size_t backmost, bool filled, const PixelScale& scale, Rect clip) {
  for (std::size_t i = 0; i <= backmost && i < frontFirst.size(); ++i) {
    const Control& c = *frontFirst[i];
    if (!c.visible() || c.kind() != ControlKind::PictureBox) continue;
    const auto& box = static_cast<const PictureBox&>(c);
    if (filled) {
      box.paintedOver(clip);
      continue;
    }
    for (std::size_t j = i + 1; j <= backmost && j < frontFirst.size(); ++j) {
      const Control& behind = *frontFirst[j];
      if (behind.visible()) box.paintedOver(scale.toDevice(behind.paintedRect()).intersect(clip));
    }
  }
}

void notePaintedOver(const std::vector<std::unique_ptr<Control>>& frontFirst,
                     const PixelScale& scale, Rect clip) {
  for (auto back = frontFirst.rbegin(); back != frontFirst.rend(); ++back) {
    if ((*back)->kind() != ControlKind::PictureBox) continue;
    const auto& box = static_cast<const PictureBox&>(**back);
    if (!box.visible()) {
      box.leftScreen();  // what it drew there is being painted over
      continue;
    }
    for (auto front = std::next(back).base(); front != frontFirst.begin();) {
      const Control& c = **--front;
      if (c.visible()) box.paintedOver(scale.toDevice(c.paintedRect()).intersect(clip));
    }
  }
}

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

Rect PictureBox::surfaceBounds() const {
  const Rect r = pixelRect();
  const Rect size = grid_.rect(0, 0, r.w, r.h);
  return {0, 0, std::max(0, size.w), std::max(0, size.h)};
}

void PictureBox::keepAsPixels(Rect bounds) {
  if (state_ == State::Unrecorded) return;
  Canvas pixels(bounds.w, bounds.h);
  redrawAll(pixels, shownDrawing(), [this](Canvas& c, Rect area) { paintBackground(c, area); });
  surface_ = std::move(pixels);
  stopRecording();
}

void PictureBox::resizeSurface(Rect before) {
  if (state_ == State::Bare) return;  // still the bare background, at whatever size
  settle();
  const Rect old = grid_.rect(0, 0, before.w, before.h);
  keepAsPixels({0, 0, std::max(0, old.w), std::max(0, old.h)});
  // What was drawn stays, over the background of the new size.
  const Rect size = surfaceBounds();
  Canvas fresh(size.w, size.h);
  paintBackground(fresh, fresh.bounds());
  fresh.blit(surface_, 0, 0);
  surface_ = std::move(fresh);
  markChanged(size);
}

void PictureBox::regrid(const SurfaceGrid& grid) {
  const double ratio = grid.scale.factor() / grid_.scale.factor();
  grid_ = grid;
  if (state_ == State::Bare) return;
  for (DrawOp& op : ops_) op = onGrid(op, grid);
  for (DrawOp& op : previous_) op = onGrid(op, grid);
  const Rect size = surfaceBounds();
  if (state_ == State::Unrecorded) {
    // Not kept as a drawing: the old surface resampled.
    Canvas old = std::exchange(surface_, Canvas(size.w, size.h));
    paintBackground(surface_, surface_.bounds());
    const int w = static_cast<int>(std::lround(old.width() * ratio));
    const int h = static_cast<int>(std::lround(old.height() * ratio));
    surface_.blit(w == old.width() && h == old.height() ? old : resample(old, w, h), 0, 0);
  }
  reportedGeneration_ = ~std::uint64_t{0};
  markChanged(size);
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
    resizeSurface(before);
  }
}

void PictureBox::markDrawn(Rect pixels) {
  if (!visible()) return;
  pixels = pixels.intersect(surfaceBounds());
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
    ops_.clear();  // never shown: the screen still shows the drawing before
    return;
  }
  if (state_ == State::Recorded && !redrawInFull_) {
    // Nothing is painted yet: what follows is collected and settled against this drawing.
    previous_ = std::move(ops_);
    ops_.clear();
    state_ = State::Deferred;
    return;
  }
  if (state_ == State::Bare) grid_ = currentGrid();
  surface_ = Canvas();  // kept as a drawing from here on
  ops_.clear();
  previous_.clear();
  state_ = State::Recorded;
  markChanged(surfaceBounds());
}

void PictureBox::draw(DrawOp op) {
  if (state_ == State::Deferred) {
    ops_.push_back(std::move(op));
    return;
  }
  if (state_ == State::Bare) {
    grid_ = currentGrid();
    state_ = State::Recorded;  // the background was all it showed: nothing before op
  }
  if (state_ == State::Recorded && ops_.size() >= kMaxRecordedOps) keepAsPixels(surfaceBounds());
  if (state_ == State::Unrecorded) {
    op.drawOn(surface_, surface_.bounds());
    markDrawn(op.rect);
    return;
  }
  const Rect r = op.rect;
  ops_.push_back(std::move(op));
  markChanged(r);
}

void PictureBox::settle() {
  if (state_ != State::Deferred) return;
  state_ = State::Recorded;
  const std::vector<Rect> changed = changedBetween(previous_, ops_, surfaceBounds());
  previous_.clear();
  for (const Rect& r : changed) markChanged(r);
}

Canvas PictureBox::settledSurface() {
  settle();
  if (state_ != State::Recorded) return surface_;
  const Rect size = surfaceBounds();
  Canvas pixels(size.w, size.h);
  drawOn(pixels, size, size);
  return pixels;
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
  if (state_ == State::Unrecorded) {
    frame.blit(surface_, r.x, r.y, area);
  } else if (state_ == State::Bare) {
    // Never drawn on: no surface of its own.
    const SurfaceGrid grid = scale.isOne() ? SurfaceGrid{} : SurfaceGrid{scale, place.x, place.y};
    paintBackground(frame, r.x, r.y, area, grid);
  } else {
    paintDrawing(frame, r, area);
  }
  if (children_.empty()) return;
  // The box itself lies under all its children.
  notePaintedUnder(children_, children_.size() - 1, true, scale, area);
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->visible()) (*it)->paint(frame, scale, area);
  }
  // The children just painted over the box, and over one another.
  for (const auto& child : children_) {
    if (child->visible()) paintedOver(scale.toDevice(child->paintedRect()).intersect(area));
  }
  notePaintedOver(children_, scale, area);
}

void PictureBox::drawOn(Canvas& frame, Rect at, Rect area) const {
  paintBackground(frame, at.x, at.y, area, grid_);
  for (const DrawOp& op : shownDrawing()) op.drawOn(frame, area, at.x, at.y);
}

void PictureBox::paintDrawing(Canvas& frame, Rect at, Rect area) const {
  OnScreen& s = onScreen_;
  const Pixel* second = frame.height() > 1 ? frame.row(1) : nullptr;
  const std::uint64_t generation = form().composing().screenGeneration();
  if (s.pixels != frame.row(0) || s.secondRow != second || s.width != frame.width() ||
      s.height != frame.height() || s.place != at || s.generation != generation) {
    // Not the canvas last composed into, or not as it was left: all of it drawn there.
    s = {frame.row(0), second, frame.width(), frame.height(), at, generation, {}};
    markStale(surfaceBounds());
  }
  const Rect local = offset(area, -at.x, -at.y);
  std::vector<Rect> left;
  for (const Rect& stale : s.stale) {
    const Rect part = stale.intersect(local);
    if (!part.empty()) drawOn(frame, at, offset(part, at.x, at.y));
    for (const Rect& piece : minus(stale, local)) left.push_back(piece);
  }
  s.stale.clear();
  for (const Rect& piece : left) markStale(piece);
}

void PictureBox::markStale(Rect surfacePixels) const {
  const Rect r = surfacePixels.intersect(surfaceBounds());
  if (r.empty()) return;
  std::vector<Rect>& list = onScreen_.stale;
  if (std::any_of(list.begin(), list.end(), [&](const Rect& s) { return s.unite(r) == s; })) {
    return;
  }
  // Kept apart (the pieces left around a part just painted stay pieces), up to a few.
  if (list.size() < kMaxChangedRects) {
    list.push_back(r);
  } else {
    addChangedRect(list, r);
  }
}

void PictureBox::leftScreen() const {
  onScreen_ = {};
  for (const auto& child : children_) {
    if (child->kind() == ControlKind::PictureBox) {
      static_cast<const PictureBox&>(*child).leftScreen();
    }
  }
}

void PictureBox::paintedOver(Rect device) const {
  if (state_ != State::Recorded && state_ != State::Deferred) return;
  const Rect at = onScreen_.place;
  markStale(offset(device.intersect(at), -at.x, -at.y));
}

}  // namespace platform
