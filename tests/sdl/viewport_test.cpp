// @file The window's viewport: where the picture area lies, the scale a window gets, where it
// goes, and the mouse mapped back to the screen.
#include "platform/sdl_shared/viewport.h"

#include <gtest/gtest.h>

#include "sdl/support.h"

namespace platform::sdl {
namespace {

// The forms centre the picture at (screen − picture) / 2 twips; the run time rounds half a
// pixel up, also below zero (a screen smaller than the picture).
TEST(CentredOrigin, RoundsHalfAPixelUpAsTheFormsDo) {
  struct Case {
    int screen, picture, origin;
  };
  const Case cases[] = {
      {800, 800, 0}, {1024, 800, 112}, {1366, 800, 283}, {1365, 800, 283}, {1367, 800, 284},
      {799, 800, 0}, {797, 800, -1},   {640, 800, -80},  {768, 600, 84},   {601, 600, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(centredOrigin(c.screen, c.picture), c.origin) << c.screen << " for " << c.picture;
  }
}

TEST(WindowScale, LargestWholeScaleWhoseFramedWindowFitsTheUsableArea) {
  constexpr Borders kNone{};
  constexpr Borders kFrame{20, 1, 1, 1};  // a title bar and thin borders
  struct Case {
    Rect usable;
    Borders borders;
    int scale;
  };
  const Case cases[] = {
      {{0, 0, 1024, 768}, kFrame, 1},
      {{0, 0, 1600, 1200}, kNone, 2},    // exactly twice, nothing round it
      {{0, 0, 1600, 1200}, kFrame, 1},   // the frame no longer fits at 2
      {{0, 0, 1602, 1221}, kFrame, 2},   // just fits
      {{0, 0, 1602, 1220}, kFrame, 1},   // a pixel short in height
      {{0, 0, 1601, 1221}, kFrame, 1},   // a pixel short in width
      {{0, 30, 3840, 2130}, kFrame, 3},  // 4K under a panel
      {{0, 0, 2560, 1400}, kFrame, 2},   // wide, but the height decides
      {{0, 0, 640, 480}, kFrame, 1},     // too small even at 1: still 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowScale(c.usable, c.borders, kPictureWidth, kPictureHeight), c.scale)
        << c.usable.w << "x" << c.usable.h << " top border " << c.borders.top;
  }
}

TEST(CentredWindow, PutsTheFramedWindowInTheMiddleOfTheUsableArea) {
  // 1024 × 768 with a panel of 32 at the top: frame 802 × 621 leaves 222 and 115 round it.
  EXPECT_EQ(centredWindow({0, 32, 1024, 736}, {20, 1, 1, 1}, 800, 600), (WindowPoint{112, 109}));
  EXPECT_EQ(centredWindow({0, 0, 800, 600}, {}, 800, 600), (WindowPoint{0, 0}));
  // Bigger than the area: its middle still on the area's middle, the corner left of it.
  EXPECT_EQ(centredWindow({100, 0, 640, 480}, {}, 800, 600), (WindowPoint{20, -60}));
}

TEST(Viewport, MapsTheMouseBackAndTheScreenOutThroughTheSameCorner) {
  const Viewport full{1, 0, 0};
  const Viewport enlarged{2, 0, 0};
  const Viewport window{3, 112, 84};
  struct Case {
    Viewport view;
    int wx, wy;
    WindowPoint logical;
  };
  const Case cases[] = {
      {full, 0, 0, {0, 0}},
      {full, 1023, 767, {1023, 767}},
      {enlarged, 1599, 1198, {799, 599}},  // every window pixel of a logical pixel maps to it
      {window, 0, 0, {112, 84}},
      {window, 2, 2, {112, 84}},
      {window, 3, 5, {113, 85}},
      {window, 2399, 1799, {911, 683}},
      {window, -1, -3, {111, 83}},  // dragged out of the window: rounds down, not to zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toLogical(c.view, c.wx, c.wy), c.logical) << c.wx << "," << c.wy;
    // The logical pixel found is drawn over the window pixel it came from.
    const Rect drawn = toWindow(c.view, {c.logical.x, c.logical.y, 1, 1});
    EXPECT_TRUE(drawn.contains(c.wx, c.wy)) << c.wx << "," << c.wy;
  }
  EXPECT_EQ(toWindow(window, {112, 84, 800, 600}), (Rect{0, 0, 2400, 1800}));
}

}  // namespace
}  // namespace platform::sdl
