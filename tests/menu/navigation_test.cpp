// @file The menu: load, hover over the hot areas, the keyboard table, and the state machine.
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/keys.h"
#include "screens/texts.h"

namespace menu::testing {
namespace {

namespace key = platform::key;
using NavigationTest = MenuFixture;

// Positions are in twips, 15 per pixel. The 800 × 600-pixel area, centred on 1024 × 768, sits
// (1024 − 800) / 2 = 112 pixels (1680 twips) in and (768 − 600) / 2 = 84 pixels (1260 twips) down.
// The frame starts one pixel further left (1665) and is 802 pixels wide (12030), one pixel past
// each side.
TEST_F(NavigationTest, LoadSetsDefaultsCentresAndFramesTheArea) {
  EXPECT_EQ(menu.state().menuMode, 1);
  EXPECT_EQ(menu.state().menuPage, 0);
  EXPECT_EQ(m.difficulty, "Normální");
  EXPECT_EQ(m.soundMode, "Pípání");
  EXPECT_EQ(menu.form().WindowState, platform::kWindowMaximized);
  const platform::PictureBox& area = menu.form().pictureBox("Picture1");
  EXPECT_EQ(area.left(), 1680);
  EXPECT_EQ(area.top(), 1260);
  const platform::Shape& frame = menu.form().shape("Shape1");
  EXPECT_EQ(frame.borderColor(), 0x6F3328u);
  EXPECT_EQ(frame.left(), 1665);
  EXPECT_EQ(frame.width(), 12030);
  EXPECT_EQ(highlighted(), -1);
  EXPECT_FALSE(pageShown());
}

TEST_F(NavigationTest, AreaIsCentredOnOddAndSmallScreensWithoutClamping) {
  // Half pixels are kept: (1023 − 800) / 2 = 111.5 pixels is 1672.5 twips. A screen smaller than
  // the area gives (640 − 800) / 2 = −80 pixels, which is −1200 twips, with no clamp to zero.
  for (auto [w, h, left, top] :
       {std::tuple{1023, 767, 1672.5, 1252.5}, std::tuple{640, 480, -1200.0, -900.0}}) {
    soak::Program other(platform::HeadlessBackend::kDefaultSeed, w, h);
    EXPECT_EQ(other.menu.form().pictureBox("Picture1").left(), left);
    EXPECT_EQ(other.menu.form().pictureBox("Picture1").top(), top);
  }
}

// One step of a pointer test; what is printed when the highlight differs.
struct HoverCase {
  const char* what;
  int x, y;      // picture-area pixel
  int expected;  // highlighted entry afterwards, -1 for none
};

TEST_F(NavigationTest, HoverFollowsTheHotAreasInStackingOrder) {
  // The steps run in order, each from where the last left the pointer. The strip at y 199 lights
  // entry 1 only while highlight 1, shown by the step before, covers it; once the background has
  // cleared it, the same pixel lights nothing.
  const HoverCase path[] = {
      {"new game", 600, 170, 0},
      {"settings", 600, 220, 1},
      {"strip between 0 and 1, covered by highlight 1", 600, 199, 1},
      {"overlap of 1 and 2 goes to 2", 600, 243, 2},
      {"overlap of 2 and 3 goes to 3", 600, 283, 3},
      {"OK hot area lies over entry 3", 700, 320, 3},
      {"picture background clears", 300, 300, -1},
      {"strip between 0 and 1, nothing covering it", 600, 199, -1},
      {"help", 600, 260, 2},
  };
  for (const HoverCase& c : path) {
    pointAt(c.x, c.y);
    EXPECT_EQ(highlighted(), c.expected) << c.what;
  }
  // Leaving the picture area for the window's background also clears the highlight.
  backend.mouseMove(5, 5);  // the window's own background, outside the picture area
  rt.pump();
  EXPECT_EQ(highlighted(), -1);
}

// Entry 0's hot area starts at column 563, the others at 565. Column 799 is the area's last, so
// 800 and 801 light nothing.
TEST_F(NavigationTest, HotAreasReachFromTheirLeftEdgesToTheAreasRightEdge) {
  // Each probe comes from the picture area's background, so only its own hot area can light.
  const HoverCase probes[] = {
      {"entry 0: its hidden highlight, left of the hot area", 562, 170, -1},
      {"entry 0: the hot area's left edge", 563, 170, 0},
      {"entry 1: left of the hot area", 564, 220, -1},
      {"entry 1: the hot area's left edge", 565, 220, 1},
      {"entry 3: the hot area's left edge", 565, 300, 3},
      {"entry 0: the area's last column", 799, 170, 0},
      {"entry 1: the area's last column", 799, 220, 1},
      {"entry 3: the area's last column", 799, 300, 3},
      {"entry 1: cut off past the area", 800, 220, -1},
      {"entry 3: cut off past the area", 801, 300, -1},
  };
  for (const HoverCase& c : probes) {
    pointAt(300, 300);
    pointAt(c.x, c.y);
    EXPECT_EQ(highlighted(), c.expected) << c.what;
  }
}

// Entry 3 is lit first, so a click on the OK hot area at (700, 320) lands over the end entry and
// still does nothing. Only a click on the entry itself ends the program.
TEST_F(NavigationTest, ClickOnTheOkHotAreaOverTheEndEntryDoesNothing) {
  pointAt(600, 300);
  ASSERT_EQ(highlighted(), 3);
  backend.click(kAreaX + 700, kAreaY + 320);
  rt.pump();
  EXPECT_FALSE(rt.ended());
  backend.click(kAreaX + 600, kAreaY + 300);
  rt.pump();
  EXPECT_TRUE(rt.ended()) << "a click on the highlighted end entry ends the program";
}

// Key code sent to Picture1_KeyDown, and the entry expected to be highlighted after it.
struct KeyCase {
  int keyCode;
  int expected;
};

TEST_F(NavigationTest, ArrowKeysMoveTheHighlightAndWrapAround) {
  // From no highlight, Down gives 0. Right steps like Down and Left like Up, wrapping from 3 to 0
  // and from 0 to 3.
  const std::vector<KeyCase> sequence = {
      {key::Down, 0}, {key::Right, 1}, {key::Down, 2}, {key::Down, 3}, {key::Down, 0},
      {key::Up, 3},   {key::Left, 2},  {key::Up, 1},   {key::Up, 0},   {key::Up, 3},
  };
  for (const KeyCase& c : sequence) {
    menu.Picture1_KeyDown(c.keyCode, 0);
    EXPECT_EQ(highlighted(), c.expected);
  }
}

TEST_F(NavigationTest, NothingHighlightedStartsAtEitherEndAndEnterOpensNewGame) {
  // Up from no highlight starts at the last entry, 3. Pointing at the background clears it, so
  // Right starts at 0. Enter with nothing highlighted opens the new-game page.
  menu.Picture1_KeyDown(key::Up, 0);
  EXPECT_EQ(highlighted(), 3);
  pointAt(300, 300);
  menu.Picture1_KeyDown(key::Right, 0);
  EXPECT_EQ(highlighted(), 0);
  pointAt(300, 300);
  menu.Picture1_KeyDown(key::Enter, 0);
  EXPECT_EQ(menu.state().menuPage, 1);
  EXPECT_EQ(menu.state().menuMode, 2);
}

TEST_F(NavigationTest, PointerAndKeysShareTheHighlight) {
  // Hovering lights entry 2, so Down continues from there to 3.
  pointAt(600, 260);
  menu.Picture1_KeyDown(key::Down, 0);
  EXPECT_EQ(highlighted(), 3);
}

TEST_F(NavigationTest, HeldArrowKeyCyclesOncePerRepeat) {
  backend.keyDown(key::Down);
  // keyDown's true marks an auto-repeat, and each repeat moves the highlight like a fresh press.
  for (int i = 0; i < 5; ++i) backend.keyDown(key::Down, true);
  rt.pump();
  EXPECT_EQ(highlighted(), 1);  // six key-downs from nothing: 0,1,2,3,0,1
}

TEST_F(NavigationTest, PageIgnoresArrowsAndEscapeAndEnterIsOk) {
  // Two Downs from nothing highlight entry 1, so Enter opens the settings page, 2.
  menu.Picture1_KeyDown(key::Down, 0);
  menu.Picture1_KeyDown(key::Down, 0);
  menu.Picture1_KeyDown(key::Enter, 0);
  ASSERT_EQ(menu.state().menuPage, 2);
  // On a page these keys leave it open, and Escape no longer ends the program.
  for (int k : {key::Down, key::Up, key::Left, key::Right, key::Escape}) {
    menu.Picture1_KeyDown(k, 0);
    EXPECT_TRUE(pageShown());
    EXPECT_FALSE(rt.ended());
  }
  // Enter acts as OK: back to mode 1 with nothing highlighted.
  menu.Picture1_KeyDown(key::Enter, 0);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(menu.state().menuMode, 1);
  EXPECT_EQ(highlighted(), -1);
  EXPECT_FALSE(game.form().loaded()) << "OK on the settings page starts no game";
}

TEST_F(NavigationTest, EscapeOrEnterOnTheEndEntryEndsTheProgram) {
  // Escape on the menu ends the run and unloads the menu form.
  menu.Picture1_KeyDown(key::Escape, 0);
  EXPECT_TRUE(rt.ended());
  EXPECT_FALSE(menu.form().loaded());

  // A second program, at 800 × 600, checks the end entry: Up from nothing lights it and Enter ends
  // that run.
  soak::Program other(platform::HeadlessBackend::kDefaultSeed, 800, 600);
  other.menu.Picture1_KeyDown(key::Up, 0);
  other.menu.Picture1_KeyDown(key::Enter, 0);
  EXPECT_TRUE(other.rt.ended());
}

TEST_F(NavigationTest, OnAPageTheOkMarkFollowsThePointer) {
  // Opens the help page. The OK mark's hot area is at (700, 340) in the picture area.
  menu.img_Click(2);
  pointAt(700, 340);
  EXPECT_TRUE(menu.form().image("imgOK").visible());
  pointAt(700, 335);  // over the highlighted mark itself: unchanged
  EXPECT_TRUE(menu.form().image("imgOK").visible());
  pointAt(400, 380);  // the panel
  EXPECT_FALSE(menu.form().image("imgOK").visible());
  pointAt(700, 340);
  pointAt(300, 500);  // the picture area's background
  EXPECT_FALSE(menu.form().image("imgOK").visible());
  pointAt(600, 170);  // entries are hidden under the panel
  EXPECT_EQ(highlighted(), -1);
  pointAt(700, 340);
  backend.click(kAreaX + 700, kAreaY + 340);
  rt.pump();
  EXPECT_FALSE(pageShown());
}

TEST_F(NavigationTest, OnAPageTheOkMarkHidesOverTheDescriptionAndBackgroundsButNotTheHeading) {
  struct Case {
    const char* what;
    int x, y;    // screen pixel
    bool keeps;  // the mark stays as it was
  };
  const Case cases[] = {
      {"description", kAreaX + 400, kAreaY + 200, false},
      {"description's lower edge", kAreaX + 400, kAreaY + 312, false},
      {"window background", 5, 5, false},
      {"heading", kAreaX + 400, kAreaY + 60, true},
  };
  menu.img_Click(2);
  for (const Case& c : cases) {
    // Each place is tried twice: with the mark shown, by pointing at the OK hot area, and hidden,
    // by pointing at the panel. Only the heading keeps a shown mark, and no place brings back a
    // hidden one.
    for (bool shown : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (shown ? ", mark shown" : ", mark hidden"));
      pointAt(shown ? 700 : 400, shown ? 340 : 380);  // OK hot area, or the panel
      ASSERT_EQ(menu.form().image("imgOK").visible(), shown);
      // The cases give screen pixels, not picture-area ones, so the pointer is moved directly
      // rather than through pointAt.
      backend.mouseMove(c.x, c.y);
      rt.pump();
      EXPECT_EQ(menu.form().image("imgOK").visible(), c.keeps && shown);
    }
  }
}

}  // namespace
}  // namespace menu::testing
