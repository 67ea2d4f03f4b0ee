// @file Controls: place and visibility, painting, the picture box's drawing surface, timers.
#include "platform/controls.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/convert.h"

namespace platform {

namespace {

Rect offset(Rect r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

}  // namespace

// --- Control ------------------------------------------------------------------

Control::Control(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : form_(form),
      container_(container),
      kind_(design.kind),
      name_(design.name),
      index_(design.index),
      left_(design.left),
      top_(design.top),
      width_(design.width),
      height_(design.height),
      visible_(design.visible) {}

void Control::move(double left, double top, double width, double height) {
  invalidate();
  left_ = left;
  top_ = top;
  width_ = std::max(0.0, width);
  height_ = std::max(0.0, height);
  invalidate();
}

void Control::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  invalidate();
}

Rect Control::pixelRect() const {
  return {twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(width_), twipsToPixels(height_)};
}

Rect Control::formPixelRect() const {
  Rect r = pixelRect();
  if (container_) {
    const Rect c = container_->formPixelRect();
    r.x += c.x;
    r.y += c.y;
  }
  return r;
}

void Control::invalidate() const { form_.invalidate(damageRect()); }

// --- Image --------------------------------------------------------------------

Image::Image(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : Control(form, container, design), picture_(design.picture), tag_(design.tag) {}

void Image::setPicture(const Picture* picture) {
  if (picture == picture_) return;
  picture_ = picture;
  invalidate();
}

void Image::paint(Canvas& frame, int originX, int originY, Rect clip) const {
  if (!picture_) return;
  const Rect r = offset(pixelRect(), originX, originY);
  frame.blit(pixelsOf(*picture_), r.x, r.y, r.intersect(clip));
}

// --- Label --------------------------------------------------------------------

Label::Label(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : Control(form, container, design),
      caption_(design.caption),
      foreColor_(design.foreColor),
      font_(design.font),
      alignment_(design.alignment) {}

void Label::setCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  linesValid_ = false;
  invalidate();
}

const std::vector<std::string>& Label::visibleLines() const {
  const Rect r = pixelRect();
  if (!linesValid_ || r.w != linesWidth_ || r.h != linesHeight_) {
    lines_ = wrapText(font_, caption_, r.w);
    // Only whole lines show; a label shorter than one line still shows its first line, cut at
    // its bottom, so that labels sized to a small caption keep their text.
    const int fit = std::max(1, r.h / std::max(1, lineHeight(font_)));
    if (static_cast<int>(lines_.size()) > fit) lines_.resize(static_cast<std::size_t>(fit));
    if (lines_.size() == 1 && lines_.front().empty()) lines_.clear();
    linesValid_ = true;
    linesWidth_ = r.w;
    linesHeight_ = r.h;
  }
  return lines_;
}

void Label::paint(Canvas& frame, int originX, int originY, Rect clip) const {
  const Rect r = offset(pixelRect(), originX, originY);
  const Rect area = r.intersect(clip);
  if (area.empty()) return;
  const int lh = lineHeight(font_);
  const Pixel color = toPixel(foreColor_);
  int y = r.y;
  for (const std::string& line : visibleLines()) {
    int x = r.x;
    if (alignment_ != Alignment::Left) {
      const int spare = r.w - textWidth(font_, line);
      x += alignment_ == Alignment::Center ? spare / 2 : spare;
    }
    drawText(frame, font_, line, x, y, color, area);
    y += lh;
  }
}

// --- Shape --------------------------------------------------------------------

Shape::Shape(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : Control(form, container, design),
      borderColor_(design.borderColor),
      borderWidth_(std::max(1, design.borderWidth)) {}

void Shape::setBorderColor(ColorRef color) {
  if (color == borderColor_) return;
  borderColor_ = color;
  invalidate();
}

Rect Shape::damageRect() const {
  const Rect r = formPixelRect();
  const int out = borderWidth_ / 2;
  return {r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
}

std::vector<Rect> Shape::paintedParts() const {
  const Rect d = damageRect();
  const int edge = std::min(borderWidth_ + 1, std::min(d.w, d.h));  // a pixel to spare
  return {{d.x, d.y, d.w, edge},
          {d.x, d.y + d.h - edge, d.w, edge},
          {d.x, d.y, edge, d.h},
          {d.x + d.w - edge, d.y, edge, d.h}};
}

void Shape::paint(Canvas& frame, int originX, int originY, Rect clip) const {
  frame.frame(offset(pixelRect(), originX, originY), borderWidth_, toPixel(borderColor_), clip);
}

// --- PictureBox ---------------------------------------------------------------

namespace {

// A box drawn on for ever without a Cls stops keeping its drawing past this many operations.
constexpr std::size_t kMaxRecordedOps = 1 << 16;

}  // namespace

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

// --- Timer --------------------------------------------------------------------

Timer::Timer(FormHost& host, const ControlDesign& design)
    : host_(host),
      name_(design.name),
      interval_(std::max(0, design.interval)),
      enabled_(design.enabled) {
  if (enabled_) schedule();
}

void Timer::setInterval(int ms) {
  ms = std::max(0, ms);
  if (ms == interval_) return;
  interval_ = ms;
  if (enabled_) schedule();
}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) schedule();
}

void Timer::schedule() {
  nextDue_ = host_.nowMs() + interval_;
  ++schedules_;
}

void Timer::fireIfDue(long long now) {
  if (!running() || nextDue_ > now) return;
  const long long wasDue = nextDue_;
  const unsigned schedules = schedules_;
  if (onTimer) onTimer();
  if (!enabled_ || schedules_ != schedules) return;  // the handler decided
  // Keep the beat, but after a stall (or a slow tick) start afresh rather than catch up.
  const long long after = host_.nowMs();
  long long next = wasDue + interval_;
  if (next < after) next = after + interval_;
  nextDue_ = next;
}

}  // namespace platform
