// @file PNG reading and writing, and what a broken built-in picture turns into.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace {

using platform::Canvas;
using platform::makePixel;

// Joins gtest's temporary directory, a fixed prefix and the name, so each test's files sit
// together and apart from other programs' files.
std::string tempPath(const std::string& name) { return testing::TempDir() + "voltaris_" + name; }

TEST(PicturePng, SaveThenLoadGivesTheSamePixels) {
  // Every channel at both extremes and in between, on a canvas that is not square.
  Canvas original(3, 2);
  original.set(0, 0, makePixel(0, 0, 0));
  original.set(1, 0, makePixel(255, 0, 0));
  original.set(2, 0, makePixel(0, 255, 0));
  original.set(0, 1, makePixel(0, 0, 255));
  original.set(1, 1, makePixel(255, 255, 255));
  original.set(2, 1, makePixel(12, 128, 201));
  const std::string path = tempPath("roundtrip.png");

  // Saving must succeed before anything is read back, or loadPng could read a file left by an
  // earlier run.
  ASSERT_TRUE(platform::savePng(original, path));
  Canvas loaded;
  ASSERT_TRUE(platform::loadPng(path, loaded));
  // One comparison checks the whole canvas read back against the one written, with every channel's
  // extremes and a mixed pixel.
  EXPECT_EQ(loaded, original);
}

TEST(PicturePng, RefusesWhatIsNoPicture) {
  Canvas out(2, 2, makePixel(1, 2, 3));
  const Canvas untouched = out;
  const std::vector<std::uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7};

  // An empty byte span is refused just like broken bytes.
  EXPECT_FALSE(platform::decodePng({}, out));
  EXPECT_FALSE(platform::decodePng(garbage, out));
  EXPECT_FALSE(platform::decodePngWithAlpha(garbage, out));
  EXPECT_FALSE(platform::loadPng(tempPath("does_not_exist.png"), out));
  // This single check comes after all four failed reads, so a write into out by any one of them
  // would show here.
  EXPECT_EQ(out, untouched) << "a failed read leaves the canvas as it was";
  // A canvas with no pixels cannot be saved, and neither can a file in a directory that does not
  // exist.
  EXPECT_FALSE(platform::savePng(Canvas(), tempPath("empty.png")));
  EXPECT_FALSE(platform::savePng(out, tempPath("no_such_dir/x.png")));
}

// A 2 × 1 RGBA PNG: an opaque orange pixel and a fully transparent white one.
const std::vector<std::uint8_t> kTwoPixelRgba = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8,
    0xdf, 0xc0, 0xf0, 0xff, 0xff, 0xff, 0xff, 0x0c, 0x00, 0x19, 0x73, 0x05, 0x7c, 0xf9, 0x23,
    0x85, 0x1a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(PicturePng, TransparentPixelsDecodeAsBlackOrKeepTheirAlpha) {
  Canvas rgb, rgba;
  // The same bytes are decoded both ways, so the two canvases differ only in how transparency is
  // handled.
  ASSERT_TRUE(platform::decodePng(kTwoPixelRgba, rgb));
  ASSERT_TRUE(platform::decodePngWithAlpha(kTwoPixelRgba, rgba));
  ASSERT_EQ(rgb.width(), 2);
  ASSERT_EQ(rgb.height(), 1);
  EXPECT_EQ(rgb.at(0, 0), makePixel(255, 128, 0));
  EXPECT_EQ(rgb.at(1, 0), 0u) << "a hole must paint as black, which OR leaves unchanged";
  // Alpha sits in the top byte: the orange pixel carries 0xFF there, and the white one's byte,
  // shifted down by 24 bits, is 0.
  EXPECT_EQ(rgba.at(0, 0), 0xFF000000u | makePixel(255, 128, 0));
  EXPECT_EQ(rgba.at(1, 0) >> 24, 0u);
}

TEST(PicturePng, BrokenBuiltInPictureIsOneBlackPixelDecodedOnce) {
  // Static, as built-in pictures are: the decoded pixels are cached by the picture's address.
  static const std::uint8_t kBroken[] = {1, 2, 3};
  // Three bytes hold no picture, so decoding fails and pixelsOf falls back to one black pixel.
  static const platform::Picture broken{"broken", kBroken, sizeof kBroken};
  // A picture with no bytes at all gets the same fallback.
  static const platform::Picture missing{"missing", nullptr, 0};

  const Canvas& first = platform::pixelsOf(broken);
  EXPECT_EQ(first, Canvas(1, 1, 0));
  EXPECT_EQ(platform::pixelsOf(missing), Canvas(1, 1, 0));
  // Comparing addresses rather than contents shows that the second call returns the cached canvas.
  EXPECT_EQ(&platform::pixelsOf(broken), &first) << "the same picture is not decoded again";
}

}  // namespace
