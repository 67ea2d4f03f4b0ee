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

// The game screen with its frame is 889 × 689 logical pixels; the screens people have get the
// largest scale, fractional too, at which it fits; a screen too small for it keeps scale 1.
TEST(FitScale, LargestScaleAtWhichTheWholeScreenFitsNeverBelowOne) {
  struct Case {
    int roomW, roomH, w, h;
    double scale;
  };
  const Case cases[] = {
      {1920, 1080, 889, 689, 1080.0 / 689},  // 1.57: the height decides
      {1366, 768, 889, 689, 768.0 / 689},    // 1.11
      {2560, 1440, 889, 689, 1440.0 / 689},  // 2.09
      {3840, 2160, 889, 689, 2160.0 / 689},  // 3.13
      {1000, 2000, 800, 600, 1.25},          // upright: the width decides
      {800, 600, 800, 600, 1},
      {640, 480, 800, 600, 1},  // smaller than the picture: cut, as ever
      {1600, 1200, 800, 600, 2},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(fitScale(c.roomW, c.roomH, c.w, c.h), c.scale) << c.roomW << "x" << c.roomH;
  }
}

TEST(WindowScale, LargestScaleWhoseFramedWindowFitsTheUsableArea) {
  constexpr Borders kNone{};
  constexpr Borders kFrame{20, 1, 1, 1};  // a title bar and thin borders
  struct Case {
    Rect usable;
    Borders borders;
    double scale;
  };
  const Case cases[] = {
      {{0, 0, 1024, 768}, kFrame, 747.0 / 600},     // the height left under the title decides
      {{0, 0, 1600, 1200}, kNone, 2},               // exactly twice, nothing round it
      {{0, 0, 1602, 1221}, kFrame, 2},              // just fits
      {{0, 30, 1920, 1050}, kFrame, 1029.0 / 600},  // under a panel
      {{0, 0, 640, 480}, kFrame, 1},                // too small even at 1: still 1
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(windowScale(c.usable, c.borders, kPictureWidth, kPictureHeight), c.scale)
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

// Every window pixel maps back to the logical pixel drawn over it, at whole and fractional
// scales, full screen and in a window whose corner lies part-way into the frame: walking a row
// and a column of window pixels, each lands in the window rectangle of the logical pixel found,
// and the logical pixels follow one another with none skipped.
TEST(Viewport, EveryWindowPixelMapsBackToTheLogicalPixelDrawnOverIt) {
  const double scales[] = {1, 1080.0 / 689, 768.0 / 689, 1.25, 2, 2160.0 / 689};
  for (const double factor : scales) {
    const PixelScale s(factor);
    const Rect picture{212, 44, kPictureWidth, kPictureHeight};  // where 1224 × 689 centres it
    const Viewport views[] = {
        {s, 0, 0},                                                                   // full screen
        showing(s, picture, s.edge(kPictureWidth) + 1, s.edge(kPictureHeight) + 1),  // a window
        showing(s, picture, 1500, 1100),  // a larger window: black margins round it
    };
    for (const Viewport& v : views) {
      int lastX = toLogical(v, -3, 0).x;
      for (int wx = -2; wx < 1600; ++wx) {
        const WindowPoint at = toLogical(v, wx, 7);
        ASSERT_TRUE(toWindow(v, {at.x, at.y, 1, 1}).contains(wx, 7))
            << "scale " << factor << " corner " << v.x << " window x " << wx;
        ASSERT_TRUE(at.x == lastX || at.x == lastX + 1) << "scale " << factor << " at " << wx;
        lastX = at.x;
      }
      for (int wy = -2; wy < 1200; ++wy) {
        const WindowPoint at = toLogical(v, 5, wy);
        ASSERT_TRUE(toWindow(v, {at.x, at.y, 1, 1}).contains(5, wy))
            << "scale " << factor << " corner " << v.y << " window y " << wy;
      }
    }
  }
}

TEST(Viewport, AWindowShowsThePictureInItsMiddle) {
  const PixelScale s(1.5);
  const Rect picture{112, 84, kPictureWidth, kPictureHeight};
  // Exactly the picture's size: its corner is the window's corner.
  const Viewport fitted = showing(s, picture, 1200, 900);
  EXPECT_EQ(fitted, (Viewport{s, 168, 126}));
  EXPECT_EQ(toLogical(fitted, 0, 0), (WindowPoint{112, 84}));
  EXPECT_EQ(toLogical(fitted, 1199, 899), (WindowPoint{911, 683}));
  EXPECT_EQ(toWindow(fitted, picture), (Rect{0, 0, 1200, 900}));
  // Wider than the picture: the margin splits in two, the odd pixel on the right.
  const Viewport wide = showing(s, picture, 1301, 900);
  EXPECT_EQ(toWindow(wide, picture), (Rect{50, 0, 1200, 900}));
  EXPECT_EQ(toLogical(wide, 50, 0), (WindowPoint{112, 84}));
  EXPECT_EQ(toLogical(wide, 49, 0).x, 111);  // the margin lies over the screen round it
}

}  // namespace
}  // namespace platform::sdl
