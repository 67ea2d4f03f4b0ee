// @file Retained drawing: operations, their comparison, the damage grid, the changed-rectangle
// rule and settling one drawing into the next.
#include "platform/retained.h"

#include <tuple>
#include <utility>

namespace platform {

namespace {

// Past one tile in this many changed, the whole surface is redrawn instead.
constexpr std::size_t kFullRedrawShare = 3;
constexpr double kPi = 3.14159;

long long area(const Rect& r) { return r.empty() ? 0 : static_cast<long long>(r.w) * r.h; }

}  // namespace

// --- The draw list --------------------------------------------------------------

DrawOp pictureOp(const Picture& picture, int x, int y) {
  const Canvas& pixels = pixelsOf(picture);
  DrawOp op;
  op.kind = DrawOp::Kind::Picture;
  op.picture = &picture;
  op.rect = {x, y, pixels.width(), pixels.height()};
  return op;
}

DrawOp circleOp(double cx, double cy, double radius, Pixel color) {
  DrawOp op;
  op.kind = DrawOp::Kind::Circle;
  op.cx = cx;
  op.cy = cy;
  op.radius = radius;
  op.color = color;
  // The outline's nearest pixels lie within a pixel of the radius; two keep it safe.
  const int reach = static_cast<int>(radius) + 2;
  op.rect = {static_cast<int>(cx) - reach, static_cast<int>(cy) - reach, 2 * reach + 1,
             2 * reach + 1};
  return op;
}

DrawOp textOp(const FontSpec& font, std::string text, int x, int y, Pixel color) {
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  op.rect = textBounds(font, text, x, y);
  op.color = color;
  op.font = font;
  op.text = std::move(text);
  return op;
}

DrawOp fillOp(Rect rect, Pixel color) {
  DrawOp op;
  op.kind = DrawOp::Kind::Fill;
  op.rect = rect;
  op.color = color;
  return op;
}

void DrawOp::drawOn(Canvas& canvas, Rect clip) const {
  switch (kind) {
    case Kind::Picture:
      canvas.blitOr(pixelsOf(*picture), rect.x, rect.y, clip);
      break;
    case Kind::Circle:
      canvas.circleWhere(cx, cy, radius, color, [&](int x, int y) { return clip.contains(x, y); });
      break;
    case Kind::Text:
      drawText(canvas, font, text, rect.x, rect.y, color, clip);
      break;
    case Kind::Fill:
      canvas.fillRect(rect.intersect(clip), color);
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

void DamageGrid::markRing(double cx, double cy, double radius) {
  // The circles a canvas does not draw touch nothing.
  if (bounds_.empty() || !Canvas::circleDefined(cx, cy, radius)) return;
  for (const auto& [x, y] : Canvas::circlePixels(cx, cy, radius)) {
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
        others.area += 2 * kPi * op.radius * DamageGrid::kTile;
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
  struct Placed {
    const Picture* picture;
    int x, y;
    std::size_t index;
    auto operator<=>(const Placed&) const = default;
  };
  auto placed = [](const DrawList& ops) {
    std::vector<Placed> out;
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].kind == DrawOp::Kind::Picture) {
        out.push_back({ops[i].picture, ops[i].rect.x, ops[i].rect.y, i});
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<Placed> was = placed(before);
  const std::vector<Placed> is = placed(after);
  auto place = [](const Placed& p) { return std::tie(p.picture, p.x, p.y); };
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
      damage.markRing(op->cx, op->cy, op->radius);
    } else {
      damage.markRect(op->rect);
    }
  }
}

// The damaged runs painted again from the background up, with every operation in its order.
void repaint(Canvas& surface, const DrawList& drawing, const DamageGrid& damage,
             const TileRuns& runs, const PaintBackground& background) {
  const Rect bounds = surface.bounds();
  for (const Rect& run : runs.runs()) background(surface, run);
  for (const DrawOp& op : drawing) {
    if (op.kind == DrawOp::Kind::Circle) {
      surface.circleWhere(op.cx, op.cy, op.radius, op.color,
                          [&](int x, int y) { return damage.damagedAt(x, y); });
      continue;
    }
    runs.forEachIn(op.rect.intersect(bounds), [&](Rect piece) { op.drawOn(surface, piece); });
  }
}

}  // namespace

void redrawAll(Canvas& surface, const DrawList& drawing, const PaintBackground& background) {
  background(surface, surface.bounds());
  for (const DrawOp& op : drawing) op.drawOn(surface, surface.bounds());
}

std::vector<Rect> settleDrawing(Canvas& surface, const DrawList& before, const DrawList& after,
                                const PaintBackground& background) {
  const Rect bounds = surface.bounds();
  auto inFull = [&] {
    redrawAll(surface, after, background);
    return std::vector<Rect>{bounds};
  };
  const Others others = findOthers(before, after);
  if (tooMuchToClip(others, bounds)) return inFull();
  DamageGrid damage(bounds.w, bounds.h);
  markMovedPictures(before, after, damage);
  markOthers(others, damage);
  if (damage.damagedTiles() * kFullRedrawShare > damage.tiles()) return inFull();
  const TileRuns runs = damage.rowRuns();
  repaint(surface, after, damage, runs, background);
  return runs.merged();
}

}  // namespace platform
