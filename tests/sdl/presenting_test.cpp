// @file The desktop window's pure parts: display scale, the video driver check, scaled copying.
#include "platform/sdl/presenting.h"
#include "platform/sdl/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "sdl/support.h"

namespace platform::sdl {
namespace {

TEST(DisplayScale, EnlargesOnlyWhenTwiceThePictureFitsBothWays) {
  struct Case {
    int w, h, scale;
  };
  const Case cases[] = {
      {800, 600, 1},   {640, 480, 1},   {1920, 1080, 1}, {1599, 1200, 1}, {1600, 1199, 1},
      {1600, 1200, 2}, {2560, 1440, 2}, {3840, 2160, 3}, {5120, 1800, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(displayScale(c.w, c.h, kPictureWidth, kPictureHeight), c.scale) << c.w << "x" << c.h;
}

TEST(NamesVideoDriver, OnlyANameInTheListCounts) {
  struct Case {
    const char* requested;
    bool named;
  };
  const Case cases[] = {
      {nullptr, false},        {"", false},           {",", false},
      {"offscreen", true},     {"OffScreen", true},   {"x11,offscreen", true},
      {"offscreen,x11", true}, {"offscreen2", false}, {"offscree", false},
      {" offscreen", false},   {"x11", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesVideoDriver(c.requested, "offscreen"), c.named)
        << (c.requested ? c.requested : "unset");
  }
}

// copyScaled against a pixel-by-pixel model, on a buffer with a padded pitch whose untouched
// pixels keep a sentinel.
TEST(CopyScaled, MatchesAnEnlargedPixelModelAndWritesNothingElse) {
  constexpr Pixel kSentinel = 0xDEADBEEF;
  constexpr int kPad = 3;  // extra pixels a row, to catch pitch mistakes
  Canvas src(4, 3);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) src.set(x, y, makePixel(10 * x + 1, 10 * y + 1, 7));
  }
  struct Case {
    int scale;
    Rect srcRect;
    Rect dstArea;  // the enlarged pixels the buffer holds
  };
  const Case cases[] = {
      {1, {0, 0, 4, 3}, {0, 0, 4, 3}},    // whole frame
      {1, {1, 1, 2, 1}, {0, 0, 4, 3}},    // only the dirty part
      {2, {0, 0, 4, 3}, {0, 0, 8, 6}},    // enlarged whole
      {2, {1, 0, 2, 2}, {0, 0, 8, 6}},    // enlarged part
      {3, {0, 0, 4, 3}, {0, 0, 10, 7}},   // screen not a whole multiple: cut at the edge
      {2, {-2, -1, 9, 9}, {0, 0, 8, 6}},  // dirty rectangle reaching past the frame
      {2, {1, 1, 2, 1}, {2, 2, 4, 2}},    // buffer holding just the block (before conversion)
      {2, {0, 0, 1, 1}, {4, 4, 4, 2}},    // block outside the buffer: nothing written
      {2, {0, 0, 4, 3}, {1, 1, 6, 4}},    // buffer starting half-way into an enlarged pixel
      {4, {0, 0, 4, 3}, {3, 0, 11, 12}},  // cut on both sides at a larger scale
      {5, {1, 0, 3, 3}, {7, 2, 11, 9}},   // a scale without a fast path
      {2, {0, 0, 4, 3}, {-3, -2, 12, 8}}, // buffer from left of and above the screen (a window
                                          // on a screen smaller than the picture)
  };
  for (const Case& c : cases) {
    const int pitchPixels = c.dstArea.w + kPad;
    std::vector<Pixel> buf(static_cast<std::size_t>(pitchPixels) * c.dstArea.h, kSentinel);
    copyScaled(src, c.srcRect, c.scale, buf.data(), pitchPixels * 4, c.dstArea);
    for (int by = 0; by < c.dstArea.h; ++by) {
      for (int bx = 0; bx < pitchPixels; ++bx) {
        const int x = c.dstArea.x + bx, y = c.dstArea.y + by;
        // Rounded down: the buffer may start left of the screen.
        const int sx = (x + c.scale * 8) / c.scale - 8, sy = (y + c.scale * 8) / c.scale - 8;
        const bool copied =
            bx < c.dstArea.w && c.srcRect.contains(sx, sy) && src.bounds().contains(sx, sy);
        const Pixel want = copied ? src.at(sx, sy) : kSentinel;
        ASSERT_EQ(buf[static_cast<std::size_t>(by) * pitchPixels + bx], want)
            << "scale " << c.scale << " rect " << c.srcRect.x << "," << c.srcRect.y << " "
            << c.srcRect.w << "x" << c.srcRect.h << " at buffer " << bx << "," << by;
      }
    }
  }
}

}  // namespace
}  // namespace platform::sdl
