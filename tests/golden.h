// @file A rendered frame compared pixel for pixel with its stored reference in tests/fixtures.
// Regenerate the references after a deliberate change: VOLTARIS_UPDATE_FIXTURES=1 <suite>_tests
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/canvas.h"

namespace voltaris_testing {

// Call it last in a test: writing a reference skips the test, a mismatch fails it, naming the
// first differing pixels and saving the actual frame beside the test's temporary files.
inline void expectMatchesReference(const platform::Canvas& frame, const std::string& name) {
  const std::string path = std::string(VOLTARIS_FIXTURES) + "/" + name + ".png";
  if (std::getenv("VOLTARIS_UPDATE_FIXTURES")) {
    ASSERT_TRUE(platform::savePng(frame, path));
    GTEST_SKIP() << "reference written: " << path;
  }
  platform::Canvas expected;
  ASSERT_TRUE(platform::loadPng(path, expected)) << path;
  ASSERT_EQ(frame.width(), expected.width());
  ASSERT_EQ(frame.height(), expected.height());
  int differing = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (frame.at(x, y) != expected.at(x, y) && differing++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " differs";
      }
    }
  }
  if (differing > 0) {
    platform::savePng(frame, ::testing::TempDir() + name + "-actual.png");
    FAIL() << differing << " pixels differ; actual frame saved to " << ::testing::TempDir();
  }
}

// A frame drawn at a whole scale against the scale-1 reference: the mean colour of every
// 16 × 16 block of the reference and of the same block scale times larger differ by less than
// tolerance (per channel, 0 to 255). Text and edges rasterised at the larger size have other
// shapes but the same ink; a part at the wrong place or size moves ink between blocks.
inline void expectAveragesToReference(const platform::Canvas& frame, const std::string& name,
                                      int scale, double tolerance) {
  platform::Canvas expected;
  ASSERT_TRUE(platform::loadPng(std::string(VOLTARIS_FIXTURES) + "/" + name + ".png", expected));
  ASSERT_EQ(frame.width(), expected.width() * scale);
  ASSERT_EQ(frame.height(), expected.height() * scale);
  constexpr int kBlock = 16;
  auto mean = [](const platform::Canvas& c, platform::Rect r, int shift) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) sum += (c.at(x, y) >> shift) & 0xFF;
    }
    return sum / (static_cast<double>(r.w) * r.h);
  };
  double worst = 0;
  int worstX = 0, worstY = 0;
  for (int by = 0; by < expected.height(); by += kBlock) {
    for (int bx = 0; bx < expected.width(); bx += kBlock) {
      const platform::Rect block =
          platform::Rect{bx, by, kBlock, kBlock}.intersect(expected.bounds());
      const platform::Rect scaled{block.x * scale, block.y * scale, block.w * scale,
                                  block.h * scale};
      double difference = 0;
      for (int shift : {0, 8, 16}) {
        difference += std::abs(mean(expected, block, shift) - mean(frame, scaled, shift)) / 3;
      }
      if (difference > worst) {
        worst = difference;
        worstX = bx;
        worstY = by;
      }
    }
  }
  EXPECT_LE(worst, tolerance) << "the block at " << worstX << "," << worstY << " of " << name;
  if (worst > tolerance) platform::savePng(frame, ::testing::TempDir() + name + "-scaled.png");
}

}  // namespace voltaris_testing
