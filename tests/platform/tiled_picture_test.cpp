// @file A tiled picture paints back the very pixels it was made from, wherever it lands and
// however it is clipped, for tiles of one colour up to tiles of 256.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/tiled_picture.h"

namespace platform {
namespace {

struct Source {
  const char* what;
  int width, height;
  std::function<Pixel(int x, int y)> pixel;
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.what; }

class TiledPictureTest : public ::testing::TestWithParam<Source> {
 protected:
  Canvas source() const {
    const Source& s = GetParam();
    Canvas c(s.width, s.height);
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) c.set(x, y, s.pixel(x, y));
    }
    return c;
  }
};

TEST_P(TiledPictureTest, PaintsTheSamePixelsAsACopy) {
  const Canvas pixels = source();
  const TiledPicture tiled(pixels);
  ASSERT_EQ(tiled.bounds(), pixels.bounds());
  struct Place {
    int x, y;
    Rect clip;
  };
  // Whole, moved partly off the canvas, and clipped to pieces that start and end inside tiles.
  for (const Place& p : {Place{0, 0, {0, 0, 100, 100}}, Place{-7, 5, {0, 0, 100, 100}},
                         Place{3, -20, {10, 2, 17, 31}}, Place{30, 40, {33, 41, 1, 1}}}) {
    Canvas expected(80, 90, 0x123456), painted(80, 90, 0x123456);
    expected.blit(pixels, p.x, p.y, p.clip);
    tiled.paintOn(painted, p.x, p.y, p.clip);
    EXPECT_EQ(painted, expected) << p.x << "," << p.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TiledPictureTest,
    ::testing::Values(
        Source{"OneColour", 40, 40, [](int, int) { return Pixel{0x0000FF}; }},
        Source{"TwoColours", 33, 17, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; }},
        Source{"SixteenAndSeventeen", 48, 16,
               [](int x, int y) {
                 // The first tile 16 colours (4 bits), the second 17 (8 bits).
                 return static_cast<Pixel>(x < 16 ? y : x < 32 ? (x + y) % 17 : 0xABCDEF);
               }},
        Source{"EveryPixelItsOwn", 37, 29,
               [](int x, int y) { return static_cast<Pixel>(y * 40 + x) * 0x010203u; }},
        Source{"Gradient", 70, 50,
               [](int x, int y) { return makePixel(x / 3, y / 2, (x + y) / 5); }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace platform
