// @file A rendered frame compared pixel for pixel with its stored reference in tests/fixtures.
// Regenerate the references after a deliberate change: VOLTARIS_UPDATE_FIXTURES=1 <suite>_tests
#pragma once

#include <gtest/gtest.h>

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

}  // namespace voltaris_testing
