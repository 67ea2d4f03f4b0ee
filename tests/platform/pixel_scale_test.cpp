// @file Logical pixels to device pixels and back at whole and fractional scales: rectangles
// that touch keep touching, and every device pixel maps back to the logical pixel showing it.
#include "platform/pixel_scale.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class PixelScaleAt : public ::testing::TestWithParam<double> {};

// Side by side and one above another, in a row of odd widths: no gap, no overlap.
TEST_P(PixelScaleAt, TouchingRectanglesStayTouching) {
  const PixelScale s(GetParam());
  int x = -7;
  for (int w : {1, 2, 3, 5, 8, 13, 41, 50}) {
    const Rect a = s.toDevice({x, x / 2, w, w + 1});
    const Rect right = s.toDevice({x + w, x / 2, 3, w + 1});
    const Rect below = s.toDevice({x, x / 2 + w + 1, w, 2});
    EXPECT_EQ(a.x + a.w, right.x) << "width " << w;
    EXPECT_EQ(a.y + a.h, below.y) << "width " << w;
    EXPECT_EQ(a.y, right.y);
    x += w;
  }
}

// Every device pixel belongs to the logical pixel whose device rectangle holds it: a pointer
// mapped back lands on the part drawn under it, to the logical pixel.
TEST_P(PixelScaleAt, EveryDevicePixelMapsBackToTheLogicalPixelShowingIt) {
  const PixelScale s(GetParam());
  for (int logical = -20; logical < 900; ++logical) {
    const Rect shown = s.toDevice({logical, logical, 1, 1});
    for (int d = shown.x; d < shown.x + shown.w; ++d) {
      ASSERT_EQ(s.toLogical(d), logical) << "device " << d;
    }
  }
  const Rect device{101, 37, 250, 3};
  const Rect covering = s.toLogical(device);
  EXPECT_EQ(s.toDevice(covering).unite(device), s.toDevice(covering)) << "covers it";
}

INSTANTIATE_TEST_SUITE_P(Scales, PixelScaleAt, ::testing::Values(1.0, 0.75, 1.1, 1.57, 2.0, 2.625));

}  // namespace
}  // namespace platform
