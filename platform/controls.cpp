// @file Controls: place and visibility, painting, the picture box's drawing surface, timers.
#include "platform/controls.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "platform/convert.h"
#include "platform/form.h"
#include "platform/form_host.h"

namespace platform {

namespace {

Rect offset(Rect r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

}  // namespace

// --- Control ------------------------------------------------------------------

Control::Control(Form& form, PictureBox* container, const ControlDesign& design)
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

Image::Image(Form& form, PictureBox* container, const ControlDesign& design)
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

Label::Label(Form& form, PictureBox* container, const ControlDesign& design)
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

Shape::Shape(Form& form, PictureBox* container, const ControlDesign& design)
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

void Shape::paint(Canvas& frame, int originX, int originY, Rect clip) const {
  frame.frame(offset(pixelRect(), originX, originY), borderWidth_, toPixel(borderColor_), clip);
}

// --- PictureBox ---------------------------------------------------------------

namespace {

// Settling compares the drawing on a grid of tiles this many pixels square.
constexpr int kTile = 16;
// Past one tile in this many changed, the whole box is redrawn instead.
constexpr std::size_t kFullRedrawShare = 3;
// A box drawn on for ever without a Cls stops remembering its drawing past this many operations.
constexpr std::size_t kMaxRecordedOps = 1 << 16;

// Whether the operations of a and b that touch area are the same ones in the same order: then
// both drawings leave the same pixels there.
template <typename Op>
bool sameAround(const std::vector<Op>& a, const std::vector<Op>& b, Rect area) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && a[i].rect.intersect(area).empty()) ++i;
    while (j < b.size() && b[j].rect.intersect(area).empty()) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (!(a[i] == b[j])) return false;
    ++i;
    ++j;
  }
}

}  // namespace

PictureBox::PictureBox(Form& form, PictureBox* container, const ControlDesign& design)
    : Control(form, container, design),
      ForeColor(design.foreColor),
      BackColor(design.backColor),
      FontTransparent(design.fontTransparent),
      Font(design.font),
      background_(design.picture) {}

PictureBox::~PictureBox() { form().host().forgetBox(this); }

void PictureBox::paintBackground(Canvas& canvas, Rect area) const {
  // The game clears its field every tick; where the picture covers the box, one copy is enough.
  area = area.intersect(canvas.bounds());
  const Canvas* picture = background_ ? &pixelsOf(*background_) : nullptr;
  if (!picture || picture->bounds().intersect(area) != area) {
    canvas.fillRect(area, toPixel(BackColor));
  }
  if (picture) canvas.blit(*picture, 0, 0, area);
}

void PictureBox::paintBackground(Canvas& canvas) const { paintBackground(canvas, canvas.bounds()); }

void PictureBox::ensureSurface() {
  if (hasSurface_) return;
  const Rect r = pixelRect();
  surface_ = Canvas(std::max(0, r.w), std::max(0, r.h));
  paintBackground(surface_);
  hasSurface_ = true;
}

const Canvas& PictureBox::surface() const {
  auto* self = const_cast<PictureBox*>(this);
  self->ensureSurface();
  self->settle();
  return surface_;
}

void PictureBox::resizeSurface() {
  if (!hasSurface_) return;  // still the bare background, at whatever size
  settle();
  stopRecording();
  // What was drawn stays, over the background of the new size.
  const Rect r = pixelRect();
  Canvas fresh(std::max(0, r.w), std::max(0, r.h));
  paintBackground(fresh);
  fresh.blit(surface_, 0, 0);
  surface_ = std::move(fresh);
}

void PictureBox::stopRecording() {
  recording_ = false;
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
  for (const Rect& r : reported_) {
    if (r.unite(pixels) == r) return;
  }
  if (reported_.size() < 8) reported_.push_back(pixels);
  const Rect origin = formPixelRect();
  form().invalidate(offset(pixels, origin.x, origin.y));
}

void PictureBox::Cls() {
  CurrentX = 0;
  CurrentY = 0;
  if (deferred_) {
    ops_.clear();  // never drawn: the surface still shows the drawing before
    return;
  }
  if (hasSurface_ && recording_ && !redrawInFull) {
    previous_ = std::move(ops_);
    ops_.clear();
    deferred_ = true;
    form().host().settleBeforeComposing(this);
    return;
  }
  ensureSurface();
  paintBackground(surface_);
  markDrawn(surface_.bounds());
  ops_.clear();
  previous_.clear();
  recording_ = true;
}

void PictureBox::draw(DrawOp op) {
  if (deferred_) {
    ops_.push_back(std::move(op));
    return;
  }
  ensureSurface();
  drawOp(op, surface_.bounds(), nullptr, 0);
  markDrawn(op.rect);
  if (!recording_) return;
  if (ops_.size() >= kMaxRecordedOps) {
    stopRecording();
    return;
  }
  ops_.push_back(std::move(op));
}

void PictureBox::drawOp(const DrawOp& op, Rect clip, const std::vector<std::uint8_t>* tiles,
                        int tilesWide) {
  switch (op.kind) {
    case DrawOp::Kind::Picture:
      surface_.blitOr(pixelsOf(*op.picture), op.rect.x, op.rect.y, clip);
      break;
    case DrawOp::Kind::Circle:
      surface_.circleWhere(op.cx, op.cy, op.radius, op.color, [&](int x, int y) {
        return clip.contains(x, y) &&
               (!tiles || (*tiles)[std::size_t(y / kTile) * tilesWide + x / kTile] != 0);
      });
      break;
    case DrawOp::Kind::Text:
      drawText(surface_, op.font, op.text, op.rect.x, op.rect.y, op.color, clip);
      break;
    case DrawOp::Kind::Fill:
      surface_.fillRect(op.rect.intersect(clip), op.color);
      break;
  }
}

void PictureBox::redrawAll() {
  paintBackground(surface_);
  for (const DrawOp& op : ops_) drawOp(op, surface_.bounds(), nullptr, 0);
  markDrawn(surface_.bounds());
  previous_.clear();
}

void PictureBox::settle() {
  if (!deferred_) return;
  deferred_ = false;
  const Rect bounds = surface_.bounds();
  // A text or fill printed again the same, amid the same operations, gives the same pixels: the
  // status lines printed every tick are then neither redrawn nor sent. Any other text or fill
  // counts as changed, as every ring does.
  auto changedText = [&](const DrawOp& op) {
    return op.kind != DrawOp::Kind::Picture && op.kind != DrawOp::Kind::Circle &&
           !sameAround(previous_, ops_, op.rect);
  };
  // Where most of the box changes (a field full of pulsing rings), clipping every picture to
  // the damaged pieces costs more than drawing it whole: an estimate from the rings and the
  // changed texts decides before the tiles are worked out.
  double estimate = 0;
  for (const auto* ops : {&previous_, &ops_}) {
    for (const DrawOp& op : *ops) {
      if (op.kind == DrawOp::Kind::Circle) {
        estimate += 2 * 3.14159 * op.radius * kTile;  // the strip of tiles along the ring
      } else if (changedText(op)) {
        estimate += static_cast<double>(op.rect.w) * op.rect.h;
      }
    }
  }
  if (estimate * kFullRedrawShare > static_cast<double>(bounds.w) * bounds.h) {
    redrawAll();
    return;
  }
  const int wide = (bounds.w + kTile - 1) / kTile;
  const int high = (bounds.h + kTile - 1) / kTile;
  std::vector<std::uint8_t> damaged(std::size_t(wide) * high, 0);
  auto markRect = [&](Rect r) {
    r = r.intersect(bounds);
    if (r.empty()) return;
    for (int ty = r.y / kTile; ty <= (r.y + r.h - 1) / kTile; ++ty) {
      for (int tx = r.x / kTile; tx <= (r.x + r.w - 1) / kTile; ++tx) {
        damaged[std::size_t(ty) * wide + tx] = 1;
      }
    }
  };
  auto markOp = [&](const DrawOp& op) {
    if (op.kind != DrawOp::Kind::Circle) {
      if (changedText(op)) markRect(op.rect);
    } else if (surface_.circleDrawable(op.cx, op.cy, op.radius)) {
      // A ring touches a thin line of tiles, not its whole square.
      for (const auto& [x, y] : Canvas::circlePixels(op.cx, op.cy, op.radius)) {
        if (bounds.contains(x, y)) damaged[std::size_t(y / kTile) * wide + x / kTile] = 1;
      }
    }
  };

  // Pictures ORed at the same place in both drawings cancel out, whatever their order; every
  // other one, and everything that is not a picture, is redrawn where it lies.
  struct Placed {
    const Picture* picture;
    int x, y;
    std::size_t index;
    auto operator<=>(const Placed&) const = default;
  };
  auto placed = [](const std::vector<DrawOp>& ops, std::vector<Placed>& out) {
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].kind == DrawOp::Kind::Picture) {
        out.push_back({ops[i].picture, ops[i].rect.x, ops[i].rect.y, i});
      }
    }
    std::sort(out.begin(), out.end());
  };
  std::vector<Placed> before, after;
  placed(previous_, before);
  placed(ops_, after);
  auto same = [](const Placed& a, const Placed& b) {
    return a.picture == b.picture && a.x == b.x && a.y == b.y;
  };
  auto less = [](const Placed& a, const Placed& b) {
    return std::tie(a.picture, a.x, a.y) < std::tie(b.picture, b.x, b.y);
  };
  std::size_t i = 0, j = 0;
  while (i < before.size() || j < after.size()) {
    if (i < before.size() && j < after.size() && same(before[i], after[j])) {
      ++i;
      ++j;
    } else if (j == after.size() || (i < before.size() && less(before[i], after[j]))) {
      markRect(previous_[before[i++].index].rect);
    } else {
      markRect(ops_[after[j++].index].rect);
    }
  }
  for (const DrawOp& op : previous_) {
    if (op.kind != DrawOp::Kind::Picture) markOp(op);
  }
  for (const DrawOp& op : ops_) {
    if (op.kind != DrawOp::Kind::Picture) markOp(op);
  }
  previous_.clear();

  const auto changed = static_cast<std::size_t>(std::count(damaged.begin(), damaged.end(), 1));
  if (changed * kFullRedrawShare > damaged.size()) {
    redrawAll();
    return;
  }

  // Runs of damaged tiles along each row of tiles, redrawn from the background up.
  std::vector<Rect> runs;
  std::vector<std::size_t> rowStart(std::size_t(high) + 1, 0);
  for (int ty = 0; ty < high; ++ty) {
    rowStart[std::size_t(ty)] = runs.size();
    for (int tx = 0; tx < wide;) {
      if (!damaged[std::size_t(ty) * wide + tx]) {
        ++tx;
        continue;
      }
      const int first = tx;
      while (tx < wide && damaged[std::size_t(ty) * wide + tx]) ++tx;
      runs.push_back(
          Rect{first * kTile, ty * kTile, (tx - first) * kTile, kTile}.intersect(bounds));
    }
  }
  rowStart[std::size_t(high)] = runs.size();
  for (const Rect& run : runs) paintBackground(surface_, run);
  for (const DrawOp& op : ops_) {
    if (op.kind == DrawOp::Kind::Circle) {
      drawOp(op, bounds, &damaged, wide);
      continue;
    }
    const Rect r = op.rect.intersect(bounds);
    if (r.empty()) continue;
    for (int ty = r.y / kTile; ty <= (r.y + r.h - 1) / kTile; ++ty) {
      for (std::size_t k = rowStart[std::size_t(ty)]; k < rowStart[std::size_t(ty) + 1]; ++k) {
        const Rect c = runs[k].intersect(r);
        if (!c.empty()) drawOp(op, c, nullptr, 0);
      }
    }
  }
  // Reported in few rectangles (each is one more piece to compose and one more image request
  // to the window system): a run joins a rectangle whose box around both is at most twice what
  // they cover, so a ring's scattered tiles go as one piece and far-apart changes stay apart.
  struct Shown {
    Rect box;
    long long covered;
  };
  auto area = [](Rect r) { return static_cast<long long>(r.w) * r.h; };
  std::vector<Shown> shown;
  for (const Rect& run : runs) {
    auto near = std::find_if(shown.begin(), shown.end(), [&](const Shown& s) {
      return area(s.box.unite(run)) <= 2 * (s.covered + area(run));
    });
    if (near != shown.end()) {
      near->box = near->box.unite(run);
      near->covered += area(run);
    } else {
      shown.push_back({run, area(run)});
    }
  }
  for (const Shown& s : shown) markDrawn(s.box);
}

void PictureBox::PaintPicture(const Picture& picture, double x, double y, unsigned rasterOp) {
  if (rasterOp != kSrcPaint) {
    throw std::invalid_argument("PaintPicture: unsupported raster operation");
  }
  const Canvas& src = pixelsOf(picture);
  DrawOp op;
  op.kind = DrawOp::Kind::Picture;
  op.picture = &picture;
  op.rect = {twipsToPixels(x), twipsToPixels(y), src.width(), src.height()};
  draw(std::move(op));
}

void PictureBox::Circle(double x, double y, double radius, ColorRef color) {
  // Twips go to pixels unrounded: the outline picks its own nearest pixels, and a half-pixel
  // radius (907.5 twips is 60.5 pixels) must reach the circle as it is.
  DrawOp op;
  op.kind = DrawOp::Kind::Circle;
  op.cx = x / kTwipsPerPixel;
  op.cy = y / kTwipsPerPixel;
  op.radius = radius / kTwipsPerPixel;
  op.color = toPixel(color);
  const int reach = static_cast<int>(op.radius) + 2;
  op.rect = {static_cast<int>(op.cx) - reach, static_cast<int>(op.cy) - reach, 2 * reach + 1,
             2 * reach + 1};
  draw(std::move(op));
}

void PictureBox::Print(std::string_view text) {
  const int x = twipsToPixels(CurrentX);
  const int y = twipsToPixels(CurrentY);
  const int lh = lineHeight(Font);
  if (!FontTransparent) {
    DrawOp fill;
    fill.kind = DrawOp::Kind::Fill;
    fill.rect = {x, y, textWidth(Font, text), lh};
    fill.color = toPixel(BackColor);
    draw(std::move(fill));
  }
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  op.rect = textBounds(Font, text, x, y);
  op.color = toPixel(ForeColor);
  op.font = Font;
  op.text = std::string(text);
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
  if (hasSurface_) {
    frame.blit(surface(), r.x, r.y, area);
  } else {
    // Never drawn on: the background straight from its picture, with no surface of its own.
    const Canvas* picture = background_ ? &pixelsOf(*background_) : nullptr;
    if (!picture || Rect{r.x, r.y, picture->width(), picture->height()}.intersect(area) != area) {
      frame.fillRect(area, toPixel(BackColor));
    }
    if (picture) frame.blit(*picture, r.x, r.y, area);
  }
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->visible()) (*it)->paint(frame, r.x, r.y, area);
  }
}

// --- Timer --------------------------------------------------------------------

Timer::Timer(Form& form, const ControlDesign& design)
    : form_(form),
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
  nextDue_ = form_.host().nowMs() + interval_;
  ++schedules_;
}

}  // namespace platform
