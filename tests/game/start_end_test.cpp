// @file Game start (layout, starting values, a second game) and the end of a game.
#include <filesystem>
#include <tuple>

#include "game_fixture.h"
#include "platform/keys.h"
#include "platform/units.h"

namespace game::testing {
namespace {

using platform::twipsToPixels;
using StartTest = GameFixture;

// A 1024-pixel screen at 15 twips a pixel is 15360 twips wide; less the 12000-twip field and
// halved, the field's left is 1680. Its top is (11520 - 9000) / 2 = 1260.
TEST_F(StartTest, FieldIsCentredAndFramedOnAScreenWiderThanIt) {
  start();
  const platform::PictureBox& field = game.form().pictureBox("Picture1");
  EXPECT_EQ(field.left(), (1024 * 15 - 12000) / 2.0);
  EXPECT_EQ(field.top(), (768 * 15 - 9000) / 2.0);
  const platform::Shape& frame = game.form().shape("Shape1");
  EXPECT_EQ(frame.left(), field.left() - 165);
  // The frame stands 165 twips out on each side, so it is 330 wider than the field.
  EXPECT_EQ(frame.width(), 12000 + 330);
  const platform::Shape& ring8 = game.form().shape("shp", 8);
  // Ring 8 sits 140 + 45 * 8 = 500 twips left of the frame and is 275 + 720 = 995 twips taller
  // than it.
  EXPECT_EQ(ring8.left(), frame.left() - 140 - 45 * 8);
  EXPECT_EQ(ring8.height(), frame.height() + 275 + 90 * 8);
  // Every side of the frame and of each ring, from the field's numbers alone.
  EXPECT_EQ(frame.top(), field.top() - 165);
  EXPECT_EQ(frame.height(), 9000 + 330);
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    const platform::Shape& ring = game.form().shape("shp", i);
    EXPECT_EQ(ring.left(), field.left() - 165 - 140 - 45 * i);
    EXPECT_EQ(ring.top(), field.top() - 165 - 140 - 45 * i);
    EXPECT_EQ(ring.width(), 12330 + 275 + 90 * i);
    EXPECT_EQ(ring.height(), 9330 + 275 + 90 * i);
  }
  const platform::Label& title = game.form().label("Label5");
  EXPECT_EQ(title.left(), field.left());
  EXPECT_EQ(title.top(), field.top() - 250);
}

TEST_F(StartTest, FrameStaysAtItsDesignPlaceOnSmallScreens) {
  // Straight on from the start until the right wall: ticks taken, where the head ended, what
  // was collected. The field's walls are its own, wherever the screen cuts it off.
  auto playOut = [&] {
    // Each play-out reseeds first, so every screen size sees the same random numbers; otherwise
    // the compared tuples would come from different games.
    backend.setSeed(11);
    start();
    int ticks = 0;
    while (!m.gameOver && ticks < 100) game.Timer1_Timer(), ++ticks;
    return std::tuple{ticks, m.headX, m.headY, m.snakeLength, m.voltage};
  };
  const auto onALargeScreen = playOut();
  ASSERT_LT(std::get<0>(onALargeScreen), 100) << "the game never reached the wall";
  for (auto [w, h] : {std::pair{800, 600}, std::pair{640, 480}}) {
    SCOPED_TRACE(w);
    backend.setScreenSize(w, h);
    start();
    const platform::PictureBox& field = game.form().pictureBox("Picture1");
    EXPECT_EQ(field.left(), (w * 15 - 12000) / 2.0);
    // At 800 pixels the centred field's left is 0, and at 640 it is -1200, yet the frame stays at
    // 480 and ring 1 at 1080 on both screens.
    EXPECT_EQ(game.form().shape("Shape1").left(), 480);
    EXPECT_EQ(game.form().shape("shp", 1).left(), 1080);
    EXPECT_EQ(playOut(), onALargeScreen)
        << "the game runs the same with the field partly off screen";
  }
}

TEST_F(StartTest, FirstZoneKeepsItsMarginsFromTheStartAndTheFirstBattery) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    backend.setSeed(seed);
    start();
    // Over 200 seeds the first zone stays clear of the start square and of the first battery's
    // wider box, and its top is never below 5999.
    EXPECT_FALSE(tooClose(m.zoneX[0], m.zoneY[0], {5000, 5000, 1230, 1230})) << seed;
    EXPECT_FALSE(tooClose(m.zoneX[0], m.zoneY[0], {m.batteryX, m.batteryY, 1500, 1230})) << seed;
    EXPECT_LE(m.zoneY[0], 5999);
  }
}

TEST_F(StartTest, SecondGameStartsAfreshButKeepsStaleTableEntries) {
  start();
  m.snakeLength = 12;
  m.voltage = 7.5;
  m.zoneCount = 3;
  m.heading = 90;
  m.segX[11] = 1234;
  m.zoneX[2] = 777;
  // Escape unloads the form, so the next start() opens a fresh game on the same Module1.
  game.Picture1_KeyDown(platform::key::Escape, 0);

  start();
  EXPECT_EQ(m.snakeLength, 3);
  EXPECT_EQ(m.voltage, 0);
  EXPECT_EQ(m.zoneCount, 1);
  EXPECT_EQ(m.heading, 0);
  EXPECT_EQ(m.turnKey, 0);
  EXPECT_FALSE(m.gameOver);
  EXPECT_EQ(m.zoneRadius, 500);
  // Slots past the new length and zone count keep the first game's values; only the counters and
  // state are reset.
  EXPECT_EQ(m.segX[11], 1234);
  EXPECT_EQ(m.zoneX[2], 777);
}

using EndTest = GameFixture;

TEST_F(EndTest, StatusTexts) {
  const std::pair<int, const char*> lengths[] = {
      {3, "003"}, {9, "009"}, {10, "010"}, {99, "099"}, {100, " 100 "}, {999, " 999 "}, {1000, ""}};
  for (auto [length, text] : lengths) EXPECT_EQ(GameScreen::lengthText(length), text);
  EXPECT_EQ(GameScreen::voltageText(0), "Získané napětí: 0 V");
  // Three sums of 1.2 need not be exactly 3.6 as a double, yet the text shows one decimal. The
  // separator in force supplies the comma, and switching it to '.' changes the text.
  EXPECT_EQ(GameScreen::voltageText(1.2 + 1.2 + 1.2), "Získané napětí: 3,6 V");
  platform::setDecimalSeparator('.');
  EXPECT_EQ(GameScreen::voltageText(1.2 + 1.2 + 1.2), "Získané napětí: 3.6 V");
  EXPECT_EQ(GameScreen::summaryText(5, 10.5),
            "Máte 5 článků dlouhého hada a celkově jste nasbírali napětí 10.5 V");
}

TEST_F(EndTest, EndTextsSitOnBoxesOfTheFieldColourAndStatusTextsHaveNone) {
  startClear();
  const platform::Canvas& s = settledField();
  const platform::Canvas& background = platform::pixelsOf(screens::picFieldBackground);
  const platform::Pixel box = platform::toPixel(field().BackColor);
  // Above the capitals of each text cell the status texts leave the background untouched.
  EXPECT_EQ(s.at(617, 545), background.at(617, 545));
  game.EndGame();
  EXPECT_FALSE(game.form().timer("Timer1").enabled());
  EXPECT_TRUE(m.gameOver);
  EXPECT_EQ(backend.beeps(), 1);
  const platform::Canvas& ended = settledField();
  for (const char* name : {"Label6", "Label7", "Label8"}) {
    const platform::Label& l = game.form().label(name);
    // One pixel in from each label's corner lies inside its opaque box, so it takes the field's
    // BackColor.
    EXPECT_EQ(ended.at(twipsToPixels(l.left()) + 1, twipsToPixels(l.top()) + 1), box) << name;
  }
  EXPECT_TRUE(field().FontTransparent);
}

}  // namespace
}  // namespace game::testing
