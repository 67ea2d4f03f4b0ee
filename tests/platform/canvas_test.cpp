// @file The canvas: the OR blit, circles, frames, masks and scaling.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <queue>
#include <set>
#include <utility>

#include "support.h"

namespace platform {
namespace {

using testing::inkBox;

// The OR blit combines colours bit by bit, so red, blue and grey each set different bits and their
// mixes can be told apart.
constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kBlue = 0x0000FF;
constexpr Pixel kGrey = 0x404040;

Canvas solid(int w, int h, Pixel p) { return Canvas(w, h, p); }

TEST(BlitOr, BlackLeavesTheCanvasAndColoursMix) {
  Canvas field(40, 30, kGrey);
  Canvas picture(10, 10, 0);  // a black picture with one red and one blue pixel
  picture.set(2, 3, kRed);
  picture.set(7, 7, kBlue);
  field.blitOr(picture, 5, 5);
  Canvas expected(40, 30, kGrey);
  // Black picture pixels leave the grey as it was. The picture's red pixel at (2,3), placed at
  // (5,5), lands at (7,8) as grey|red.
  expected.set(7, 8, kGrey | kRed);
  expected.set(12, 12, kGrey | kBlue);
  EXPECT_EQ(field, expected);

  // Overlapping pictures mix, and the order of painting does not matter.
  Canvas a(20, 20, 0), b(20, 20, 0);
  // Red covers columns and rows 2..9 and blue 6..13. So (7,7) lies in both, (3,3) only in red and
  // (12,12) only in blue, whichever is painted first.
  a.blitOr(solid(8, 8, kRed), 2, 2);
  a.blitOr(solid(8, 8, kBlue), 6, 6);
  b.blitOr(solid(8, 8, kBlue), 6, 6);
  b.blitOr(solid(8, 8, kRed), 2, 2);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.at(7, 7), kRed | kBlue);
  EXPECT_EQ(a.at(3, 3), kRed);
  EXPECT_EQ(a.at(12, 12), kBlue);
}

TEST(BlitOr, ClipsAtEveryEdgeWithoutWrapping) {
  // A picture whose every pixel is distinct shows exactly its visible part, nothing wraps.
  Canvas picture(6, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) picture.set(x, y, static_cast<Pixel>(0x010000 * (y + 1) + x + 1));
  // These places push the picture past each edge and corner. At {-6,0} its six columns fall on
  // -6..-1, so the canvas must stay black throughout.
  const std::pair<int, int> places[] = {{-3, 2},  {8, 1}, {2, -2}, {3, 7},
                                        {-4, -3}, {9, 8}, {-6, 0}};
  for (const auto& [px, py] : places) {
    SCOPED_TRACE(::testing::Message() << "at " << px << "," << py);
    Canvas c(12, 10, 0);
    c.blitOr(picture, px, py);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) {
        // A pixel shows the picture only where it maps back inside the 6×5 picture, and stays
        // black everywhere else.
        const bool inside = x - px >= 0 && x - px < 6 && y - py >= 0 && y - py < 5;
        ASSERT_EQ(c.at(x, y), inside ? picture.at(x - px, y - py) : 0u) << x << "," << y;
      }
    }
  }
}

TEST(Blit, CopiesOpaquelyInsideTheClip) {
  Canvas c(20, 20, kGrey);
  // The black picture spans columns and rows 5..14. The clip keeps columns 8..11, so the changed
  // box is {8,5,4,10}.
  c.blit(solid(10, 10, 0), 5, 5, {8, 0, 4, 20});
  EXPECT_EQ(inkBox(c, c.bounds(), kGrey), (Rect{8, 5, 4, 10}));
  EXPECT_EQ(c.at(9, 9), 0u);  // black copies over, unlike the OR blit
}

// --- Circles -------------------------------------------------------------------

std::set<std::pair<int, int>> lit(const Canvas& c) {
  // Every ring test draws on black, so the non-black pixels are exactly the circle's pixels.
  std::set<std::pair<int, int>> points;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y) != 0) points.emplace(x, y);
  return points;
}

// A circle to draw, with the inclusive columns and rows its outline must reach.
struct CircleCase {
  double cx, cy, r;
  int left, right, top, bottom;  // the outline's extreme columns and rows
};

void PrintTo(const CircleCase& c, std::ostream* os) {
  *os << "centre " << c.cx << "," << c.cy << " radius " << c.r;
}

class CircleShape : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleShape, IsAClosedSymmetricRingAtTheRightExtremes) {
  const CircleCase k = GetParam();
  Canvas c(800, 600, 0);
  c.circle(k.cx, k.cy, k.r, kRed);
  const auto points = lit(c);
  ASSERT_FALSE(points.empty());

  // With background 0, inkBox is the smallest rect holding all ink. Its last column is x+w-1,
  // matching the inclusive extremes.
  const Rect box = inkBox(c, c.bounds(), 0);
  EXPECT_EQ(box.x, k.left);
  EXPECT_EQ(box.x + box.w - 1, k.right);
  EXPECT_EQ(box.y, k.top);
  EXPECT_EQ(box.y + box.h - 1, k.bottom);

  auto has = [&](int x, int y) { return points.count({x, y}) > 0; };
  // Mirror images about the centre (the centres here are whole or half pixels).
  for (const auto& [x, y] : points) {
    // With whole or half centres, 2*cx is whole. For cx 50.5, column 44 mirrors to 101-44 = 57,
    // the case's right extreme.
    EXPECT_TRUE(has(static_cast<int>(2 * k.cx) - x, y)) << x << "," << y;
    EXPECT_TRUE(has(x, static_cast<int>(2 * k.cy) - y)) << x << "," << y;
    EXPECT_LE(std::abs(std::hypot(x - k.cx, y - k.cy) - k.r), 1.0) << x << "," << y;
  }
  // 8-connected, and closed: no pixel is a loose end.
  std::set<std::pair<int, int>> seen{*points.begin()};
  // A breadth-first walk over eight neighbours. Reaching every lit pixel shows the ring is one
  // piece, and two neighbours each shows there are no dead ends.
  std::queue<std::pair<int, int>> todo;
  todo.push(*points.begin());
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop();
    int neighbours = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx || dy) && has(x + dx, y + dy)) {
          ++neighbours;
          if (seen.insert({x + dx, y + dy}).second) todo.push({x + dx, y + dy});
        }
      }
    EXPECT_GE(neighbours, 2) << x << "," << y;
  }
  EXPECT_EQ(seen.size(), points.size());
}

// Where centre ± radius isn't whole, the expected extreme is the nearest whole pixel toward the
// centre: 50.5 − 7 = 43.5 gives 44, and 400 ± 200.25 gives 200 and 600.
INSTANTIATE_TEST_SUITE_P(Radii, CircleShape,
                         ::testing::Values(CircleCase{30, 30, 1, 29, 31, 29, 31},
                                           CircleCase{50, 50, 10, 40, 60, 40, 60},
                                           // half-pixel radius: both ends round inwards
                                           CircleCase{100, 100, 60.5, 40, 160, 40, 160},
                                           CircleCase{50.5, 40.5, 7, 44, 57, 34, 47},
                                           CircleCase{20, 20, 2.5, 18, 22, 18, 22},
                                           CircleCase{400, 300, 200.25, 200, 600, 100, 500}));

// The circle reaches x −20 and y 80, past the small canvas's left and bottom edges. Cutting must
// drop those pixels without moving any others.
TEST(Circle, IsCutAtTheCanvasEdge) {
  Canvas big(100, 100, 0);
  big.circle(10, 50, 30, kBlue);
  Canvas small(60, 60, 0);
  small.circle(10, 50, 30, kBlue);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(small.at(x, y), big.at(x, y)) << x << "," << y;
}

// --- Frames --------------------------------------------------------------------

struct FrameCase {
  Rect r;
  int lineWidth;
  Rect outer, hole;  // what the line covers: outer minus hole
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << "line " << c.lineWidth; }

class FrameLine : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameLine, IsCentredOnTheEdge) {
  const FrameCase k = GetParam();
  Canvas c(120, 120, 0);
  c.frame(k.r, k.lineWidth, kRed, c.bounds());
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) {
      // Each pixel is red exactly when it lies in outer but not in hole.
      const bool on = k.outer.contains(x, y) && !k.hole.contains(x, y);
      ASSERT_EQ(c.at(x, y), on ? kRed : 0u) << x << "," << y;
    }
}

// The edge pixel carries the line. With width 2, the extra pixel falls outside on the left and top
// but inside on the right and bottom, so outer {9,9,21,11} still ends at r's column 29. With width
// 21, ten pixels fall outside on every side.
INSTANTIATE_TEST_SUITE_P(
    Widths, FrameLine,
    ::testing::Values(FrameCase{{10, 10, 20, 10}, 1, {10, 10, 20, 10}, {11, 11, 18, 8}},
                      FrameCase{{10, 10, 20, 10}, 2, {9, 9, 21, 11}, {11, 11, 17, 7}},
                      FrameCase{{10, 10, 20, 10}, 3, {9, 9, 22, 12}, {12, 12, 16, 6}},
                      // the game's 21-pixel frame around a 57-pixel shape
                      FrameCase{{30, 30, 57, 57}, 21, {20, 20, 77, 77}, {41, 41, 35, 35}}));

TEST(Frame, StaysInsideItsClip) {
  Canvas c(60, 60, 0);
  // Width 3 starts the ink at 9. The clip ends it at column 29, and the rows run from 9 to r's
  // bottom 49 plus one, which is 42 rows.
  c.frame({10, 10, 40, 40}, 3, kRed, {0, 0, 30, 60});
  EXPECT_EQ(inkBox(c, c.bounds(), 0), (Rect{9, 9, 21, 42}));
}

// --- Masks and scaling -----------------------------------------------------------

TEST(BlendMask, MixesByCoverageAndClips) {
  Canvas c(4, 2, makePixel(0, 0, 200));
  // The 4×2 mask sits at (1,0), so its columns fall on 1..4 and column 4 is off the canvas. The
  // clip's height of 1 drops its second row.
  const std::uint8_t mask[] = {0, 255, 128, 255, 255, 255, 255, 255};
  c.blendMask(mask, 4, 2, 1, 0, makePixel(255, 255, 0), {0, 0, 4, 1});
  EXPECT_EQ(c.at(0, 0), makePixel(0, 0, 200));    // left of the mask
  EXPECT_EQ(c.at(1, 0), makePixel(0, 0, 200));    // no coverage
  EXPECT_EQ(c.at(2, 0), makePixel(255, 255, 0));  // full coverage
  // Coverage 128 of 255 moves each channel about halfway. Red goes from 0 to 128, and blue from
  // 200 to 200 − 200·128/255 ≈ 99.6, which rounds to 100.
  EXPECT_EQ(c.at(3, 0), makePixel(128, 128, 100));
  EXPECT_EQ(c.at(2, 1), makePixel(0, 0, 200));  // below the clip
}

}  // namespace
}  // namespace platform
