// @file The desktop window's pure parts: the video driver check and the copy of changed blocks.
#include "platform/sdl/presenting.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/window.h"
#include "sdl/support.h"

namespace platform::sdl {
namespace {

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

// copyBlock against a pixel-by-pixel model, on a buffer with a padded pitch whose untouched
// pixels keep a sentinel.
TEST(CopyBlock, CopiesTheBlockWhereTheBufferHoldsItAndWritesNothingElse) {
  constexpr Pixel kSentinel = 0xDEADBEEF;
  constexpr int kPad = 3;  // extra pixels a row, to catch pitch mistakes
  Canvas src(6, 5);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) src.set(x, y, makePixel(10 * x + 1, 10 * y + 1, 7));
  }
  struct Case {
    Rect srcRect;
    Rect dstArea;  // the frame's pixels the buffer holds
  };
  const Case cases[] = {
      {{0, 0, 6, 5}, {0, 0, 6, 5}},     // whole frame
      {{1, 1, 2, 1}, {0, 0, 6, 5}},     // only the dirty part
      {{-2, -1, 9, 9}, {0, 0, 6, 5}},   // dirty rectangle reaching past the frame
      {{1, 1, 3, 2}, {1, 1, 3, 2}},     // buffer holding just the block (before conversion)
      {{0, 0, 1, 1}, {4, 4, 2, 1}},     // block outside the buffer: nothing written
      {{0, 0, 6, 5}, {2, 1, 3, 3}},     // a window showing the middle of the frame
      {{0, 0, 6, 5}, {-3, -2, 12, 8}},  // a window with margins left of and above the frame
  };
  for (const Case& c : cases) {
    const int pitchPixels = c.dstArea.w + kPad;
    std::vector<Pixel> buf(static_cast<std::size_t>(pitchPixels) * c.dstArea.h, kSentinel);
    copyBlock(src, c.srcRect, buf.data(), pitchPixels * 4, c.dstArea);
    for (int by = 0; by < c.dstArea.h; ++by) {
      for (int bx = 0; bx < pitchPixels; ++bx) {
        const int x = c.dstArea.x + bx, y = c.dstArea.y + by;
        const bool copied =
            bx < c.dstArea.w && c.srcRect.contains(x, y) && src.bounds().contains(x, y);
        const Pixel want = copied ? src.at(x, y) : kSentinel;
        ASSERT_EQ(buf[static_cast<std::size_t>(by) * pitchPixels + bx], want)
            << "rect " << c.srcRect.x << "," << c.srcRect.y << " " << c.srcRect.w << "x"
            << c.srcRect.h << " at buffer " << bx << "," << by;
      }
    }
  }
}

}  // namespace
}  // namespace platform::sdl
