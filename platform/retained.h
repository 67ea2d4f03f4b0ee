// @file Retained drawing: a picture box's drawing kept as a list of operations, the damage
// between two such drawings on a grid of tiles, and the one rule that merges changed rectangles.
//
// The invariant. After settling, every pixel of the surface equals the background with the
// current operations drawn over it in order, and every pixel that changed lies in a rectangle
// reported as changed.
//
// Why settling keeps it, going from the drawing before a Cls to the drawing after it:
// - Pictures ORed at the same place and size in both drawings cancel out, whatever their order:
//   OR commutes, so those pixels come out the same. Every other picture marks the tiles it covers.
// - Every circle of either drawing marks the tiles along its outline: circles are not compared,
//   since marking a thin outline costs less than proving it unchanged. A text or fill marks its
//   tiles unless the operations touching it are the very same ones in the same order in both
//   drawings (then every pixel there comes out the same).
// - The rectangles merged around the marked tiles are painted again from the background up, with
//   every operation of the new drawing in its order, clipped to them (by the picture box, in the
//   screen that holds its pixels): each pixel there gets exactly what a full redraw gives it.
//   Outside them only the cancelled pictures differed in order, which OR forgives.
// - Where circles and changed texts alone would touch a third of the surface, or the marked tiles
//   do, the whole surface is redrawn instead (clipping a thousand pictures to scattered tiles
//   costs more). Either way the rectangles reported cover every repainted tile; merging them
//   only ever grows what is reported.
// Held to it against a full redraw: random drawings in tests/platform/retained_test.cpp, and
// 4 000 random ticks of a whole game in tests/game/settled_drawing_test.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/pixel_scale.h"
#include "platform/text.h"

namespace platform {

// --- The draw list --------------------------------------------------------------

// Where a surface's drawing lands: positions in logical pixels of the surface to its device
// pixels. The surface's top-left lies at logical (originX, originY) of the screen, and its
// device pixels are the screen's own, so drawing inside meets what lies around it as it does
// at scale 1.
struct SurfaceGrid {
  PixelScale scale;
  int originX = 0, originY = 0;

  // Device edge of a logical position (whole logical positions give the screen's edges).
  int x(double logical) const { return along(logical, originX); }
  int y(double logical) const { return along(logical, originY); }
  Rect rect(double x0, double y0, double w, double h) const {
    const int dx = x(x0), dy = y(y0);
    return {dx, dy, x(x0 + w) - dx, y(y0 + h) - dy};
  }
  // Device pixel of a logical point, where whole numbers are pixel centres (circle centres).
  double centreX(double logical) const { return centre(logical, originX); }
  double centreY(double logical) const { return centre(logical, originY); }
  bool operator==(const SurfaceGrid&) const = default;

 private:
  int along(double logical, int origin) const {
    if (scale.isOne()) return static_cast<int>(std::floor(logical + 0.5));
    return scale.edgeAt(origin + logical) - scale.edge(origin);
  }
  double centre(double logical, int origin) const {
    if (scale.isOne()) return logical;
    return scale.toDevice(origin + logical + 0.5) - 0.5 - scale.edge(origin);
  }
};

// One drawing operation in surface pixels, with the pixels it may touch.
struct DrawOp {
  enum class Kind : std::uint8_t { Picture, Circle, Text, Fill };

  // Draws the operation on canvas inside clip, with its surface's top-left at (dx, dy) of it.
  void drawOn(Canvas& canvas, Rect clip, int dx = 0, int dy = 0) const;

  Kind kind = Kind::Picture;
  Rect rect;  // the pixels it may touch
  const Picture* picture = nullptr;
  double cx = 0, cy = 0, radius = 0;
  double lineWidth = 1;  // a circle's, in surface pixels
  Pixel color = 0;
  FontSpec font;
  double textScale = 1;
  std::string text;
  // What was asked, in logical pixels: where (a circle's centre), and how large (a fill's size,
  // a circle's radius). The operation is made again from it at another scale.
  double atX = 0, atY = 0, sizeW = 0, sizeH = 0;
  // Equal operations leave equal pixels over equal pixels.
  bool operator==(const DrawOp&) const = default;
};

// A picture ORed at its own size with its top-left at (x, y) (at a larger scale, at the size
// it covers there).
DrawOp pictureOp(const Picture& picture, double x, double y, const SurfaceGrid& grid = {});
// A one-pixel outline circle; centre and radius may be fractional.
DrawOp circleOp(double cx, double cy, double radius, Pixel color, const SurfaceGrid& grid = {});
// One line of text with its cell's top-left at (x, y).
DrawOp textOp(const FontSpec& font, std::string text, double x, double y, Pixel color,
              const SurfaceGrid& grid = {});
DrawOp fillOp(Rect rect, Pixel color);
DrawOp fillOp(double x, double y, double w, double h, Pixel color, const SurfaceGrid& grid);
// The same operation made again on another grid.
DrawOp onGrid(const DrawOp& op, const SurfaceGrid& grid);

// A drawing: its operations in the order they were drawn.
using DrawList = std::vector<DrawOp>;

// Whether the operations of a and b that touch area are the same ones in the same order: then
// both drawings leave the same pixels there.
bool sameAround(const DrawList& a, const DrawList& b, Rect area);

// --- Changed rectangles ----------------------------------------------------------

// A redraw usually changes a few scattered places: kept apart they are composed and presented
// alone instead of as one box around them all, up to this many.
inline constexpr std::size_t kMaxChangedRects = 16;

// The one rule for a short list of changed rectangles (a picture box's reports, the run time's
// dirty and presented areas). r adds nothing when a listed rectangle holds it; else it joins
// the first one whose box around both is at most twice what the two cover (a ring's scattered
// tiles go as one piece, far-apart changes stay apart), and listed ones the box then holds are
// dropped; else it is listed alone, and past limit it joins the one it grows least.
// Returns the listed rectangle that now holds r, or an empty one when r added nothing.
Rect addChangedRect(std::vector<Rect>& list, Rect r, std::size_t limit = kMaxChangedRects);
// rects merged by that rule into at most limit rectangles (1: the box around them all).
std::vector<Rect> mergeChangedRects(std::span<const Rect> rects,
                                    std::size_t limit = kMaxChangedRects);

// --- The damage grid -------------------------------------------------------------

// Runs of damaged tiles along each row of tiles, clipped to the surface.
class TileRuns {
 public:
  // runs: rows of tiles top to bottom, each left to right; the runs of tile row k are
  // runs[rowStart[k]] up to runs[rowStart[k + 1]].
  TileRuns(int tile, std::vector<Rect> runs, std::vector<std::size_t> rowStart)
      : tile_(tile), runs_(std::move(runs)), rowStart_(std::move(rowStart)) {}

  const std::vector<Rect>& runs() const { return runs_; }
  // Calls visit(piece) for every non-empty part of r inside a run.
  template <typename Visit>
  void forEachIn(Rect r, Visit visit) const;
  // The runs merged into few rectangles to report.
  std::vector<Rect> merged() const { return mergeChangedRects(runs_); }

 private:
  int tile_;
  std::vector<Rect> runs_;
  std::vector<std::size_t> rowStart_;
};

// Which tiles of a surface a change touches, on a grid of tiles kTile pixels square.
class DamageGrid {
 public:
  static constexpr int kTile = 16;

  DamageGrid(int width, int height);

  void markRect(Rect r);
  // Only the tiles along the outline of the circle drawn with that centre, radius and line.
  void markRing(double cx, double cy, double radius, double lineWidth = 1);
  // Whether the tile holding pixel (x, y) of the surface is damaged.
  bool damagedAt(int x, int y) const {
    return damaged_[static_cast<std::size_t>(y / kTile) * wide_ + x / kTile] != 0;
  }
  std::size_t damagedTiles() const;
  std::size_t tiles() const { return damaged_.size(); }
  TileRuns rowRuns() const;

 private:
  Rect bounds_;
  int wide_, high_;
  std::vector<std::uint8_t> damaged_;
};

// --- Settling --------------------------------------------------------------------

// Paints the background into an area of a surface.
using PaintBackground = std::function<void(Canvas& surface, Rect area)>;

// Paints surface afresh: the background, then every operation of drawing in order.
void redrawAll(Canvas& surface, const DrawList& drawing, const PaintBackground& background);
// Where a surface of the given bounds showing before over the background differs from one
// showing after: rectangles, merged, holding every pixel that differs (the whole surface where
// most of it changes).
std::vector<Rect> changedBetween(const DrawList& before, const DrawList& after, Rect bounds);

template <typename Visit>
void TileRuns::forEachIn(Rect r, Visit visit) const {
  if (r.empty() || rowStart_.size() < 2) return;
  const int rows = static_cast<int>(rowStart_.size()) - 1;
  const int first = std::max(0, r.y / tile_);
  const int last = std::min(rows - 1, (r.y + r.h - 1) / tile_);
  for (int row = first; row <= last; ++row) {
    for (std::size_t k = rowStart_[std::size_t(row)]; k < rowStart_[std::size_t(row) + 1]; ++k) {
      const Rect piece = runs_[k].intersect(r);
      if (!piece.empty()) visit(piece);
    }
  }
}

}  // namespace platform
