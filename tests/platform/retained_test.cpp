// @file Retained drawing piece by piece: when two draw lists agree around an area, which tiles a
// change damages, the one rule for changed rectangles, and settling against a full redraw.
#include "platform/retained.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support.h"

namespace platform {

// Rectangles as {x, y, w, h} in failure messages.
static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

using testing::makePicture;

constexpr Pixel kRed = 0xC00000, kBlue = 0x0000C0;

// --- The draw list ----------------------------------------------------------------

TEST(DrawList, AgreesAroundAnAreaOnlyWithTheSameOperationsInTheSameOrder) {
  const DrawOp here = fillOp({10, 10, 8, 8}, kRed);
  const DrawOp alsoHere = circleOp(14, 14, 3, kBlue);
  const DrawOp elsewhere = fillOp({100, 100, 8, 8}, kRed);
  const Rect area{12, 12, 2, 2};
  struct Case {
    const char* what;
    DrawList a, b;
    bool same;
  };
  const Case cases[] = {
      {"the same list", {here, alsoHere}, {here, alsoHere}, true},
      {"a difference elsewhere", {here, elsewhere}, {here}, true},
      {"both empty there", {elsewhere}, {}, true},
      {"another colour", {here}, {fillOp({10, 10, 8, 8}, kBlue)}, false},
      {"another place", {here}, {fillOp({11, 10, 8, 8}, kRed)}, false},
      {"another order", {here, alsoHere}, {alsoHere, here}, false},
      {"one more", {here}, {here, alsoHere}, false},
      {"one fewer", {here, alsoHere}, {alsoHere}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sameAround(c.a, c.b, area), c.same) << c.what;
    EXPECT_EQ(sameAround(c.b, c.a, area), c.same) << c.what << ", swapped";
  }
}

// --- The damage grid ----------------------------------------------------------------

// Which tiles are damaged, one string per row of tiles ('#' damaged).
std::vector<std::string> tilesOf(const DamageGrid& grid, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; y += DamageGrid::kTile) {
    std::string row;
    for (int x = 0; x < width; x += DamageGrid::kTile) row += grid.damagedAt(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(DamageGrid, MarksEveryTileARectangleTouchesWithinTheSurface) {
  DamageGrid grid(70, 40);          // 5 × 3 tiles, the last column and row only partly inside
  grid.markRect({15, 15, 2, 2});    // the corner of four tiles
  grid.markRect({64, 35, 50, 50});  // spills over the bottom-right corner
  grid.markRect({-30, 0, 20, 40});  // wholly outside
  EXPECT_EQ(tilesOf(grid, 70, 40), (std::vector<std::string>{"##...", "##...", "....#"}));
  EXPECT_EQ(grid.damagedTiles(), 5u);
  EXPECT_EQ(grid.tiles(), 15u);
}

TEST(DamageGrid, MarksOnlyTheTilesAlongARing) {
  DamageGrid grid(160, 160);
  grid.markRing(80, 80, 60);
  EXPECT_FALSE(grid.damagedAt(80, 80)) << "the middle of the ring";
  int outlineMissed = 0;
  for (const auto& [x, y] : Canvas::circlePixels(80, 80, 60))
    outlineMissed += !grid.damagedAt(x, y);
  EXPECT_EQ(outlineMissed, 0);
  EXPECT_LT(grid.damagedTiles(), grid.tiles() / 2);

  DamageGrid untouched(160, 160);
  untouched.markRing(80, 80, -1);
  untouched.markRing(80, 80, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(untouched.damagedTiles(), 0u) << "circles no canvas draws";
}

TEST(DamageGrid, RowRunsJoinNeighbouringTilesAndCutAnOperationIntoPieces) {
  DamageGrid grid(70, 40);
  grid.markRect({0, 0, 20, 1});   // tiles 0-1 of row 0
  grid.markRect({48, 0, 22, 1});  // tiles 3-4 of row 0, the last cut at the surface's edge
  grid.markRect({16, 20, 1, 1});  // tile 1 of row 1
  const TileRuns runs = grid.rowRuns();
  EXPECT_EQ(runs.runs(), (std::vector<Rect>{{0, 0, 32, 16}, {48, 0, 22, 16}, {16, 16, 16, 16}}));

  std::vector<Rect> pieces;
  runs.forEachIn({10, 10, 50, 10}, [&](Rect piece) { pieces.push_back(piece); });
  EXPECT_EQ(pieces, (std::vector<Rect>{{10, 10, 22, 6}, {48, 10, 12, 6}, {16, 16, 16, 4}}));
}

// --- Changed rectangles -------------------------------------------------------------

TEST(ChangedRects, JoinNearbyKeepFarApartAndStayShort) {
  struct Case {
    const char* what;
    std::vector<Rect> list;
    Rect added;
    std::size_t limit;
    std::vector<Rect> after;
    Rect holder;  // what addChangedRect returns
  };
  const Case cases[] = {
      {"the first", {}, {0, 0, 10, 10}, 16, {{0, 0, 10, 10}}, {0, 0, 10, 10}},
      {"held already", {{0, 0, 10, 10}}, {2, 2, 3, 3}, 16, {{0, 0, 10, 10}}, {}},
      {"empty", {{0, 0, 10, 10}}, {50, 50, 0, 4}, 16, {{0, 0, 10, 10}}, {}},
      {"a neighbour joins",
       {{0, 0, 10, 10}},
       {10, 0, 10, 10},
       16,
       {{0, 0, 20, 10}},
       {0, 0, 20, 10}},
      {"far apart stays apart",
       {{0, 0, 10, 10}},
       {100, 100, 10, 10},
       16,
       {{0, 0, 10, 10}, {100, 100, 10, 10}},
       {100, 100, 10, 10}},
      {"holding listed ones drops them",
       {{0, 0, 10, 10}, {30, 0, 10, 10}, {200, 200, 5, 5}},
       {0, 0, 40, 10},
       16,
       {{0, 0, 40, 10}, {200, 200, 5, 5}},
       {0, 0, 40, 10}},
      {"past the limit it joins the one it grows least",
       {{0, 0, 10, 10}, {100, 0, 10, 10}},
       {100, 40, 10, 10},
       2,
       {{0, 0, 10, 10}, {100, 0, 10, 50}},
       {100, 0, 10, 50}},
      {"a limit of one is the box around all",
       {{0, 0, 10, 10}},
       {100, 100, 10, 10},
       1,
       {{0, 0, 110, 110}},
       {0, 0, 110, 110}},
  };
  for (const Case& c : cases) {
    std::vector<Rect> list = c.list;
    EXPECT_EQ(addChangedRect(list, c.added, c.limit), c.holder) << c.what;
    EXPECT_EQ(list, c.after) << c.what;
  }
}

TEST(ChangedRects, MergedTheyCoverEveryPieceAndNoMoreThanTheLimit) {
  std::mt19937 dice(5);
  for (std::size_t limit : {1u, 4u, 16u}) {
    std::vector<Rect> pieces;
    for (int k = 0; k < 60; ++k) {
      pieces.push_back({static_cast<int>(dice() % 700), static_cast<int>(dice() % 500),
                        1 + static_cast<int>(dice() % 60), 1 + static_cast<int>(dice() % 60)});
    }
    const std::vector<Rect> merged = mergeChangedRects(pieces, limit);
    EXPECT_LE(merged.size(), limit);
    for (const Rect& p : pieces) {
      // Every pixel of a piece lies in some merged rectangle (pieces may straddle two).
      for (int y = p.y; y < p.y + p.h; ++y) {
        for (int x = p.x; x < p.x + p.w; ++x) {
          bool held = false;
          for (const Rect& m : merged) held = held || m.contains(x, y);
          ASSERT_TRUE(held) << x << "," << y << " limit " << limit;
        }
      }
    }
  }
}

// --- Settling against the plain way ---------------------------------------------------

// Brings surface, which shows before over the background, to show after, repainting only where
// changedBetween says, as a picture box repaints the screen; returns those rectangles.
std::vector<Rect> settleDrawing(Canvas& surface, const DrawList& before, const DrawList& after,
                                const PaintBackground& background) {
  const std::vector<Rect> changed = changedBetween(before, after, surface.bounds());
  for (const Rect& r : changed) {
    background(surface, r);
    for (const DrawOp& op : after) op.drawOn(surface, r);
  }
  return changed;
}

// Random drawings of ORed pictures, rings and fills: settling the surface from one to the next
// gives the pixels of a full redraw, and every changed pixel lies in a reported rectangle. The
// same on a surface drawn at a fractional scale, away from the screen's origin (pictures
// resampled to two sizes, rings wider than a pixel, edges rounded both ways).
class SettleDrawing : public ::testing::TestWithParam<double> {};

TEST_P(SettleDrawing, EqualsAFullRedrawAndReportsEveryChange) {
  const SurfaceGrid grid =
      GetParam() == 1 ? SurfaceGrid{} : SurfaceGrid{PixelScale(GetParam()), 3, 5};
  const Picture& dot = makePicture(Canvas(6, 6, 0x300000));
  const Picture& bar = makePicture(Canvas(30, 8, 0x003000));
  const PaintBackground background = [](Canvas& c, Rect area) { c.fillRect(area, 0x101010); };
  std::mt19937 dice(7);
  auto randomDrawing = [&](const DrawList& last) {
    DrawList d;
    for (const DrawOp& op : last) {
      if (dice() % 4 != 0) d.push_back(op);  // most of a tick is the tick before
    }
    for (int n = static_cast<int>(dice() % 6); n > 0; --n) {
      const int x = static_cast<int>(dice() % 220) - 10, y = static_cast<int>(dice() % 170) - 10;
      switch (dice() % 4) {
        case 0: {
          // On a coarse lattice, a third of a pixel apart: at a fractional scale the same place
          // often comes with another size.
          const double lx = static_cast<double>(dice() % 6) * 33 + (dice() % 3) / 3.0;
          d.push_back(pictureOp(dot, lx, static_cast<double>(dice() % 4) * 37, grid));
          break;
        }
        case 1:
          d.push_back(pictureOp(bar, x, y, grid));
          break;
        case 2:
          d.push_back(circleOp(x + 0.5, y, 3 + dice() % 20, kBlue, grid));
          break;
        default:
          d.push_back(fillOp(x, y, 12, 9, kRed, grid));
          break;
      }
    }
    std::shuffle(d.begin(), d.end(), dice);
    return d;
  };
  const Rect size = grid.rect(0, 0, 200, 150);
  DrawList before;
  Canvas surface(size.w, size.h);
  redrawAll(surface, before, background);
  for (int tick = 0; tick < 300; ++tick) {
    const DrawList after = randomDrawing(before);
    const Canvas was = surface;
    const std::vector<Rect> reported = settleDrawing(surface, before, after, background);
    Canvas plain(size.w, size.h);
    redrawAll(plain, after, background);
    ASSERT_EQ(surface, plain) << "tick " << tick;
    for (int y = 0; y < surface.height(); ++y) {
      for (int x = 0; x < surface.width(); ++x) {
        if (surface.at(x, y) == was.at(x, y)) continue;
        bool held = false;
        for (const Rect& r : reported) held = held || r.contains(x, y);
        ASSERT_TRUE(held) << x << "," << y << " tick " << tick;
      }
    }
    before = after;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, SettleDrawing, ::testing::Values(1.0, 1.57));

}  // namespace
}  // namespace platform
