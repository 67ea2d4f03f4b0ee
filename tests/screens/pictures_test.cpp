// @file The built-in pictures keep the sizes, backgrounds and alignments the screens rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "screens/catalogue.h"
#include "tests/platform/support.h"

namespace {

using platform::Canvas;
using platform::Picture;
using platform::Pixel;
using platform::pixelBlue;
using platform::pixelGreen;
using platform::pixelRed;
using platform::pixelsOf;
using platform::Rect;

constexpr Pixel kBlack = 0x000000;
constexpr Pixel kBurstBackground = 0x090909;
constexpr Pixel kPanelLavender = 0xA4A4D3;  // red 164, green 164, blue 211

// "(r, g, b)", so that a failed comparison of two pixels reads as colours.
std::string rgbOf(Pixel p) {
  return "(" + std::to_string(pixelRed(p)) + ", " + std::to_string(pixelGreen(p)) + ", " +
         std::to_string(pixelBlue(p)) + ")";
}

// --- Sizes ----------------------------------------------------------------------------------

struct SizeCase {
  const Picture* picture;
  int width, height;
};

TEST(Pictures, EveryPictureDecodesAtItsSize) {
  std::vector<SizeCase> cases = {
      {&screens::picAppIcon, 32, 32},
      {&screens::picMenuBackground, 800, 600},
      {&screens::picEntryNewGame, 242, 46},
      {&screens::picEntrySettings, 242, 42},
      {&screens::picEntryHelp, 242, 46},
      {&screens::picEntryEnd, 242, 42},
      {&screens::picOkHighlight, 99, 59},
      {&screens::picPagePanel, 800, 397},
      {&screens::picFieldBackground, 800, 600},
      {&screens::picHead, 41, 41},
      {&screens::picSegment, 20, 20},
      {&screens::picZone, 41, 41},
      {&screens::picBurst, 41, 41},
  };
  for (const Picture* battery : screens::picBattery) cases.push_back({battery, 50, 50});
  ASSERT_EQ(cases.size(), screens::allPictures.size());

  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.picture->id);
    const Canvas& pixels = pixelsOf(*c.picture);
    EXPECT_EQ(pixels.width(), c.width);
    EXPECT_EQ(pixels.height(), c.height);
  }
}

TEST(Pictures, IconIsTransparentOutsideItsTriangle) {
  const Picture& icon = screens::picAppIcon;
  Canvas rgba;
  ASSERT_TRUE(platform::decodePngWithAlpha({icon.png, icon.size}, rgba));
  auto alpha = [&](int x, int y) { return rgba.at(x, y) >> 24; };
  // The triangle points up: the top corners and the sides beside the apex are outside it.
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {4, 10}, {27, 10}, {0, 31}, {31, 31}}) {
    EXPECT_EQ(alpha(x, y), 0u) << x << "," << y;
  }
  EXPECT_EQ(alpha(16, 20), 255u);
  EXPECT_EQ(alpha(6, 26), 255u);
}

// --- Pictures painted by OR -------------------------------------------------------------------

enum class Hue { kAny, kRed, kGreen };

struct PaintedCase {
  const Picture* picture;
  Pixel background;
  Hue hue;  // the colour that dominates the object, where the game depends on it
};

TEST(Pictures, PaintedPicturesLeaveTheFieldUnchangedOutsideTheObject) {
  std::vector<PaintedCase> cases = {
      {&screens::picHead, kBlack, Hue::kRed},
      {&screens::picSegment, kBlack, Hue::kRed},
      {&screens::picZone, kBlack, Hue::kGreen},
      {&screens::picBurst, kBurstBackground, Hue::kAny},
  };
  for (const Picture* battery : screens::picBattery) cases.push_back({battery, kBlack, Hue::kAny});

  for (const PaintedCase& c : cases) {
    SCOPED_TRACE(c.picture->id);
    const Canvas& p = pixelsOf(*c.picture);
    const int w = p.width(), h = p.height();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
      EXPECT_EQ(rgbOf(p.at(x, y)), rgbOf(c.background)) << "corner " << x << "," << y;
    }
    // OR can only brighten: a channel below the background's would not show as painted.
    const int floor = pixelRed(c.background);
    long sum[3] = {0, 0, 0};
    for (Pixel px : p.pixels()) {
      ASSERT_GE(std::min({pixelRed(px), pixelGreen(px), pixelBlue(px)}), floor);
      sum[0] += pixelRed(px);
      sum[1] += pixelGreen(px);
      sum[2] += pixelBlue(px);
    }
    // The object fills most of its square (batteries: most of its width, or height if upright).
    // The object's extent: every pixel that differs from the background.
    const Rect box = platform::testing::inkBox(p, p.bounds(), c.background);
    EXPECT_GE(std::max(box.w, box.h), w * 4 / 5);
    if (c.hue == Hue::kRed) {
      EXPECT_GT(sum[0], 2 * std::max(sum[1], sum[2]));
    } else if (c.hue == Hue::kGreen) {
      EXPECT_GT(sum[1], 2 * std::max(sum[0], sum[2]));
    }
  }
}

TEST(Pictures, BurstRingStaysDim) {
  const Canvas& burst = pixelsOf(screens::picBurst);
  int brightest = 0;
  for (Pixel px : burst.pixels()) {
    brightest = std::max({brightest, pixelRed(px), pixelGreen(px), pixelBlue(px)});
  }
  EXPECT_LE(brightest, 127);
  EXPECT_GE(brightest, 90) << "the ring should still be seen over the head";
  // Lit from the upper left: that side of the ring is brighter than the lower right.
  EXPECT_GT(pixelRed(burst.at(7, 7)), pixelRed(burst.at(33, 33)));
  EXPECT_EQ(burst.at(20, 20), kBurstBackground) << "dark inside";
}

TEST(Pictures, Battery14IsTheSamePictureAsBattery06) {
  const Picture& a = *screens::picBattery[6];
  const Picture& b = *screens::picBattery[14];
  ASSERT_EQ(a.size, b.size);
  EXPECT_EQ(std::memcmp(a.png, b.png, a.size), 0);
  EXPECT_NE(&a, &b);
}

// --- Menu highlights over the background's words -----------------------------------------------

// Where each highlight lies on the menu's picture area (control position in pixels).
struct HighlightCase {
  const Picture* picture;
  int left, top;
};
const HighlightCase kHighlights[] = {
    {&screens::picEntryNewGame, 558, 153},
    {&screens::picEntrySettings, 558, 199},
    {&screens::picEntryHelp, 558, 241},
    {&screens::picEntryEnd, 558, 287},
};
constexpr int kWordLeft = 610;          // every entry's word starts at this column
constexpr int kBadgeEnd = 44;           // columns of a highlight before this hold the red badge
constexpr int kWordRedThreshold = 160;  // both word colours have full red; the blues have little

bool isWordPixel(Pixel p) { return pixelRed(p) >= kWordRedThreshold; }

TEST(Pictures, HighlightWordsCoverTheBackgroundWordsPixelForPixel) {
  const Canvas& background = pixelsOf(screens::picMenuBackground);
  for (const HighlightCase& c : kHighlights) {
    SCOPED_TRACE(c.picture->id);
    const Canvas& highlight = pixelsOf(*c.picture);
    int white = 0, yellow = 0, mismatched = 0, leftmost = background.width();
    long blueOfYellow = 0;
    for (int y = 0; y < highlight.height(); ++y) {
      for (int x = kBadgeEnd; x < highlight.width(); ++x) {
        const bool onBackground = isWordPixel(background.at(c.left + x, c.top + y));
        const bool onHighlight = isWordPixel(highlight.at(x, y));
        white += onBackground;
        yellow += onHighlight;
        mismatched += onBackground != onHighlight;
        if (onHighlight) blueOfYellow += pixelBlue(highlight.at(x, y));
        if (pixelRed(background.at(c.left + x, c.top + y)) >= 60) {
          leftmost = std::min(leftmost, c.left + x);
        }
      }
    }
    ASSERT_GT(white, 300) << "no word on the background under this highlight";
    ASSERT_GT(yellow, 300);
    // Identical masks differ only where an anti-aliased rim crosses the threshold; a shift by
    // one pixel mismatches a quarter of the word or more.
    EXPECT_LE(mismatched, white / 100);
    EXPECT_EQ(leftmost, kWordLeft);
    EXPECT_LT(blueOfYellow / yellow, 100) << "the highlighted word is yellow, not white";
  }
}

TEST(Pictures, EveryBackgroundWordPixelLiesUnderItsHighlight) {
  // A word pixel outside the highlights would stay white beside the yellow word.
  const Canvas& background = pixelsOf(screens::picMenuBackground);
  for (int y = 120; y < 360; ++y) {
    for (int x = 560; x < background.width(); ++x) {
      if (!isWordPixel(background.at(x, y))) continue;
      const bool covered =
          std::any_of(std::begin(kHighlights), std::end(kHighlights), [&](const HighlightCase& c) {
            const Canvas& h = pixelsOf(*c.picture);
            return Rect{c.left, c.top, h.width(), h.height()}.contains(x, y);
          });
      ASSERT_TRUE(covered) << "word pixel at " << x << "," << y;
    }
  }
}

TEST(Pictures, OkHighlightOnlyRecoloursThePanelsOkLetters) {
  constexpr int kOkLeft = 660, kOkTop = 312;  // imgOK's position
  const Rect okLetters{672, 324, 746 - 672 + 1, 361 - 324 + 1};
  const Canvas& panel = pixelsOf(screens::picPagePanel);
  const Canvas& ok = pixelsOf(screens::picOkHighlight);
  int changed = 0, pale = 0;
  for (int y = 0; y < ok.height(); ++y) {
    for (int x = 0; x < ok.width(); ++x) {
      const Pixel under = panel.at(kOkLeft + x, kOkTop + y);
      const Pixel shown = ok.at(x, y);
      if (under == shown) {
        // The panel's lavender is well below the pale letters in red.
        EXPECT_LT(pixelRed(under), 190)
            << "a pale letter pixel kept its colour at " << x << "," << y;
        continue;
      }
      ++changed;
      EXPECT_TRUE(okLetters.contains(kOkLeft + x, kOkTop + y)) << x << "," << y;
      if (pixelRed(under) >= 220) {  // the letters' core turns yellow
        ++pale;
        EXPECT_GE(pixelRed(shown), 220);
        EXPECT_GE(pixelGreen(shown), 190);
        EXPECT_LT(pixelBlue(shown), 100);
      }
    }
  }
  EXPECT_GT(changed, 400);
  EXPECT_GT(pale, 200);
}

// --- The field background ---------------------------------------------------------------------

constexpr int kPanelTop = 531;
constexpr int kLeftPanelEdge = 176;   // rightmost lavender column of the left panel, top row
constexpr int kRightPanelEdge = 616;  // leftmost lavender column of the right panel, top row

TEST(Pictures, FieldPanelsHaveTheirSlantedEdgesExactly) {
  const Canvas& field = pixelsOf(screens::picFieldBackground);
  for (int x = 0; x < field.width(); ++x) {
    ASSERT_NE(field.at(x, kPanelTop - 1), kPanelLavender) << "lavender above the panels at " << x;
  }
  for (int y = kPanelTop; y < field.height(); ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    const int k = y - kPanelTop;
    const std::string lavender = rgbOf(kPanelLavender);
    EXPECT_EQ(rgbOf(field.at(0, y)), lavender);
    EXPECT_EQ(rgbOf(field.at(kLeftPanelEdge + k, y)), lavender);
    EXPECT_NE(rgbOf(field.at(kLeftPanelEdge + k + 1, y)), lavender);
    EXPECT_EQ(rgbOf(field.at(kRightPanelEdge - k, y)), lavender);
    EXPECT_NE(rgbOf(field.at(kRightPanelEdge - k - 1, y)), lavender);
    EXPECT_EQ(rgbOf(field.at(field.width() - 1, y)), lavender);
  }
  EXPECT_EQ(rgbOf(field.at(0, 0)), rgbOf(kBlack));
  EXPECT_EQ(rgbOf(field.at(field.width() - 1, 0)), rgbOf(kBlack));
}

TEST(Pictures, FieldPanelsArePlainWhereTheStatusIsPrinted) {
  const Canvas& field = pixelsOf(screens::picFieldBackground);
  // The length digits, "Délka:" and the voltage text, as the template labels place them.
  const Rect printed[] = {{96, 544, 82, 55}, {16, 560, 68, 27}, {616, 544, 112, 16}};
  for (const Rect& r : printed) {
    for (int y = r.y; y < std::min(r.y + r.h, field.height()); ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) {
        ASSERT_EQ(rgbOf(field.at(x, y)), rgbOf(kPanelLavender)) << x << "," << y;
      }
    }
  }
}

TEST(Pictures, EndCrossIsRedAndOnlyInTheCorner) {
  const Canvas& field = pixelsOf(screens::picFieldBackground);
  const Rect cross{775, 575, 790 - 775 + 1, 591 - 575 + 1};
  int red = 0;
  for (int y = 0; y < field.height(); ++y) {
    for (int x = 0; x < field.width(); ++x) {
      const Pixel p = field.at(x, y);
      if (pixelRed(p) < 150 || pixelGreen(p) > 90 || pixelBlue(p) > 90) continue;
      ++red;
      ASSERT_TRUE(cross.contains(x, y)) << "red at " << x << "," << y;
    }
  }
  EXPECT_GT(red, 30);
}

}  // namespace
