// @file Retained drawing: operations, their comparison, the damage grid, the changed-rectangle
// rule and settling one drawing into the next.
#include "platform/retained.h"

#include <tuple>
#include <utility>

#include "platform/resample.h"

namespace platform {

namespace {

// Past one tile in this many changed, the whole surface is redrawn instead.
constexpr std::size_t kFullRedrawShare = 3;
constexpr double kPi = 3.14159;

long long area(const Rect& r) { return r.empty() ? 0 : static_cast<long long>(r.w) * r.h; }

}  // namespace

// --- The draw list --------------------------------------------------------------

DrawOp pictureOp(const Picture& picture, double x, double y, const SurfaceGrid& grid) {
  // At scale 1 the pixels are decoded now, as they are drawn at once; at another scale only
  // the size is needed, and the picture is drawn resampled.
  const Rect own = grid.scale.isOne() ? pixelsOf(picture).bounds() : pictureBounds(picture);
  DrawOp op;
  op.kind = DrawOp::Kind::Picture;
  op.picture = &picture;
  op.rect = grid.rect(x, y, own.w, own.h);
  op.atX = x;
  op.atY = y;
  return op;
}

DrawOp circleOp(double cx, double cy, double radius, Pixel color, const SurfaceGrid& grid) {
  DrawOp op;
  op.kind = DrawOp::Kind::Circle;
  op.cx = grid.centreX(cx);
  op.cy = grid.centreY(cy);
  op.radius = grid.scale.toDevice(radius);
  // A one-pixel line on the screen's scale: as wide as a logical pixel shows.
  op.lineWidth = std::max(1.0, grid.scale.factor());
  op.color = color;
  op.atX = cx;
  op.atY = cy;
  op.sizeW = radius;
  // The outline's nearest pixels lie within a pixel of the radius; two keep it safe.
  const int reach = static_cast<int>(op.radius) + 2 +
                    (op.lineWidth > 1 ? static_cast<int>(std::ceil(op.lineWidth / 2)) : 0);
  op.rect = {static_cast<int>(op.cx) - reach, static_cast<int>(op.cy) - reach, 2 * reach + 1,
             2 * reach + 1};
  return op;
}

DrawOp textOp(const FontSpec& font, std::string text, double x, double y, Pixel color,
              const SurfaceGrid& grid) {
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  op.textScale = grid.scale.factor();
  op.rect = textBounds(font, text, grid.x(x), grid.y(y), op.textScale);
  op.color = color;
  op.font = font;
  op.text = std::move(text);
  op.atX = x;
  op.atY = y;
  return op;
}

DrawOp fillOp(Rect rect, Pixel color) { return fillOp(rect.x, rect.y, rect.w, rect.h, color, {}); }

DrawOp fillOp(double x, double y, double w, double h, Pixel color, const SurfaceGrid& grid) {
  DrawOp op;
  op.kind = DrawOp::Kind::Fill;
  op.rect = grid.rect(x, y, w, h);
  op.color = color;
  op.atX = x;
  op.atY = y;
  op.sizeW = w;
  op.sizeH = h;
  return op;
}

DrawOp onGrid(const DrawOp& op, const SurfaceGrid& grid) {
  switch (op.kind) {
    case DrawOp::Kind::Picture:
      return pictureOp(*op.picture, op.atX, op.atY, grid);
    case DrawOp::Kind::Circle:
      return circleOp(op.atX, op.atY, op.sizeW, op.color, grid);
    case DrawOp::Kind::Text:
      return textOp(op.font, op.text, op.atX, op.atY, op.color, grid);
    case DrawOp::Kind::Fill:
      break;
  }
  return fillOp(op.atX, op.atY, op.sizeW, op.sizeH, op.color, grid);
}

void DrawOp::drawOn(Canvas& canvas, Rect clip, int dx, int dy) const {
  const Rect at{rect.x + dx, rect.y + dy, rect.w, rect.h};
  if (at.intersect(clip).empty()) return;
  switch (kind) {
    case Kind::Picture:
      canvas.blitOr(pixelsOf(*picture, rect.w, rect.h), at.x, at.y, clip);
      break;
    case Kind::Circle:
      // Worked out where the surface has it, then moved: the same pixels wherever it lies.
      canvas.circleWhere(
          cx, cy, radius, color, [&](int x, int y) { return clip.contains(x, y); }, lineWidth, dx,
          dy);
      break;
    case Kind::Text:
      drawText(canvas, font, text, at.x, at.y, color, clip, textScale);
      break;
    case Kind::Fill:
      canvas.fillRect(at.intersect(clip), color);
      break;
  }
}

bool sameAround(const DrawList& a, const DrawList& b, Rect area) {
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

// --- Changed rectangles ----------------------------------------------------------

Rect addChangedRect(std::vector<Rect>& list, Rect r, std::size_t limit) {
  if (r.empty()) return {};
  for (const Rect& d : list) {
    if (d.unite(r) == d) return {};
  }
  const auto near = std::find_if(list.begin(), list.end(), [&](const Rect& d) {
    return area(d.unite(r)) <= 2 * (area(d) + area(r));
  });
  std::size_t at = static_cast<std::size_t>(near - list.begin());
  if (near == list.end()) {
    if (list.size() < std::max<std::size_t>(limit, 1)) {
      list.push_back(r);
      return r;
    }
    long long least = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const long long growth = area(list[i].unite(r)) - area(list[i]);
      if (least < 0 || growth < least) {
        at = i;
        least = growth;
      }
    }
  }
  const Rect grown = list[at].unite(r);
  list[at] = grown;
  // Whatever the grown rectangle now holds need not be listed twice.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i != at && grown.unite(list[i]) == grown) continue;
    list[kept++] = list[i];
  }
  list.resize(kept);
  return grown;
}

std::vector<Rect> mergeChangedRects(std::span<const Rect> rects, std::size_t limit) {
  std::vector<Rect> merged;
  for (const Rect& r : rects) addChangedRect(merged, r, limit);
  return merged;
}

// --- The damage grid -------------------------------------------------------------

DamageGrid::DamageGrid(int width, int height)
    : bounds_{0, 0, std::max(0, width), std::max(0, height)},
      wide_((bounds_.w + kTile - 1) / kTile),
      high_((bounds_.h + kTile - 1) / kTile),
      damaged_(static_cast<std::size_t>(wide_) * high_, 0) {}

void DamageGrid::markRect(Rect r) {
  r = r.intersect(bounds_);
  if (r.empty()) return;
  for (int ty = r.y / kTile; ty <= (r.y + r.h - 1) / kTile; ++ty) {
    for (int tx = r.x / kTile; tx <= (r.x + r.w - 1) / kTile; ++tx) {
      damaged_[static_cast<std::size_t>(ty) * wide_ + tx] = 1;
    }
  }
}

void DamageGrid::markRing(double cx, double cy, double radius, double lineWidth) {
  // The circles a canvas does not draw touch nothing.
  if (bounds_.empty() || !Canvas::circleDefined(cx, cy, radius)) return;
  for (const auto& [x, y] : Canvas::circlePixels(cx, cy, radius, lineWidth)) {
    if (!bounds_.contains(x, y)) continue;
    damaged_[static_cast<std::size_t>(y / kTile) * wide_ + x / kTile] = 1;
  }
}

std::size_t DamageGrid::damagedTiles() const {
  return static_cast<std::size_t>(std::count(damaged_.begin(), damaged_.end(), 1));
}

TileRuns DamageGrid::rowRuns() const {
  std::vector<Rect> runs;
  std::vector<std::size_t> rowStart(static_cast<std::size_t>(high_) + 1, 0);
  for (int ty = 0; ty < high_; ++ty) {
    rowStart[static_cast<std::size_t>(ty)] = runs.size();
    const std::uint8_t* row = damaged_.data() + static_cast<std::size_t>(ty) * wide_;
    for (int tx = 0; tx < wide_;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      const int first = tx;
      while (tx < wide_ && row[tx]) ++tx;
      runs.push_back(
          Rect{first * kTile, ty * kTile, (tx - first) * kTile, kTile}.intersect(bounds_));
    }
  }
  rowStart[static_cast<std::size_t>(high_)] = runs.size();
  return TileRuns(kTile, std::move(runs), std::move(rowStart));
}

// --- Settling --------------------------------------------------------------------

namespace {

// A text or fill printed again the same, amid the same operations, gives the same pixels: lines
// printed again unchanged are then neither redrawn nor sent. Any other text or fill counts as
// changed, as every circle does.
bool changedText(const DrawOp& op, const DrawList& before, const DrawList& after) {
  return op.kind != DrawOp::Kind::Picture && op.kind != DrawOp::Kind::Circle &&
         !sameAround(before, after, op.rect);
}

// The circles of either drawing and its changed texts and fills, found once a settle: both the
// estimate below and the marking read them.
struct Others {
  std::vector<const DrawOp*> ops;
  double area = 0;  // roughly the pixels they damage: a circle the strip of tiles along it
};

Others findOthers(const DrawList& before, const DrawList& after) {
  Others others;
  for (const DrawList* ops : {&before, &after}) {
    for (const DrawOp& op : *ops) {
      if (op.kind == DrawOp::Kind::Circle) {
        others.ops.push_back(&op);
        others.area += 2 * kPi * op.radius * (DamageGrid::kTile + op.lineWidth - 1);
      } else if (changedText(op, before, after)) {
        others.ops.push_back(&op);
        others.area += static_cast<double>(op.rect.w) * op.rect.h;
      }
    }
  }
  return others;
}

// Where most of the surface changes (many circles), clipping every picture to the damaged
// pieces costs more than drawing it whole: the circles and changed texts decide before the
// tiles are worked out.
bool tooMuchToClip(const Others& others, Rect bounds) {
  return others.area * kFullRedrawShare > static_cast<double>(bounds.w) * bounds.h;
}

// Pictures ORed at the same place in both drawings cancel out, whatever their order; every
// other one marks where it lies.
void markMovedPictures(const DrawList& before, const DrawList& after, DamageGrid& damage) {
  // At a fractional scale the same picture near the same place may cover a pixel more or less:
  // only the same size cancels out.
  struct Placed {
    const Picture* picture;
    int x, y, w, h;
    std::size_t index;
    auto operator<=>(const Placed&) const = default;
  };
  auto placed = [](const DrawList& ops) {
    std::vector<Placed> out;
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].kind == DrawOp::Kind::Picture) {
        const Rect& r = ops[i].rect;
        out.push_back({ops[i].picture, r.x, r.y, r.w, r.h, i});
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<Placed> was = placed(before);
  const std::vector<Placed> is = placed(after);
  auto place = [](const Placed& p) { return std::tie(p.picture, p.x, p.y, p.w, p.h); };
  std::size_t i = 0, j = 0;
  while (i < was.size() || j < is.size()) {
    if (i < was.size() && j < is.size() && place(was[i]) == place(is[j])) {
      ++i;
      ++j;
    } else if (j == is.size() || (i < was.size() && place(was[i]) < place(is[j]))) {
      damage.markRect(before[was[i++].index].rect);
    } else {
      damage.markRect(after[is[j++].index].rect);
    }
  }
}

// Every ring of either drawing, and every text or fill that changed, marks what it touches: a
// ring only the thin line of tiles along it, not its whole square.
void markOthers(const Others& others, DamageGrid& damage) {
  for (const DrawOp* op : others.ops) {
    if (op->kind == DrawOp::Kind::Circle) {
      damage.markRing(op->cx, op->cy, op->radius, op->lineWidth);
    } else {
      damage.markRect(op->rect);
    }
  }
}

}  // namespace

void redrawAll(Canvas& surface, const DrawList& drawing, const PaintBackground& background) {
  background(surface, surface.bounds());
  for (const DrawOp& op : drawing) op.drawOn(surface, surface.bounds());
}

std::vector<Rect> changedBetween(const DrawList& before, const DrawList& after, Rect bounds) {
  const Others others = findOthers(before, after);
  if (tooMuchToClip(others, bounds)) return {bounds};
  DamageGrid damage(bounds.w, bounds.h);
  markMovedPictures(before, after, damage);
  markOthers(others, damage);
  if (damage.damagedTiles() * kFullRedrawShare > damage.tiles()) return {bounds};
  return damage.rowRuns().merged();
}

}  // namespace platform
