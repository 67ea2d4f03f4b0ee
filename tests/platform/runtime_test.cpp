// @file The run time's services and key dispatch: keys to the front form's focus, held keys
// released on focus loss, random numbers, screen size, beep and the end of the loop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace platform {
namespace {

using testing::design;

struct KeyLog {
  std::vector<std::string> events;
  void bind(Form& form, const std::string& who) {
    PictureBox& box = *form.focus();
    box.onKeyDown = [this, who](int k, int) {
      events.push_back(who + " down " + std::to_string(k));
    };
    box.onKeyUp = [this, who](int k, int) { events.push_back(who + " up " + std::to_string(k)); };
  }
};

class KeysTest : public ::testing::Test {
 protected:
  KeysTest() {
    // The first picture box takes the focus, wherever it stands in the list.
    formDesign.controls = {design(ControlKind::Label, "lbl", 0, 0, 10, 10),
                           design(ControlKind::PictureBox, "Picture1", 0, 0, 100, 100),
                           design(ControlKind::PictureBox, "Picture2", 0, 0, 100, 100)};
    menu.onLoad = [this] { log.bind(menu, "menu"); };
    game.onLoad = [this] { log.bind(game, "game"); };
    menu.Show();
  }
  std::vector<std::string> drain() {
    env.runtime.pump();
    return std::exchange(log.events, {});
  }

  FormDesign formDesign;
  testing::Headless env;
  Form menu{env.runtime, formDesign};
  Form game{env.runtime, formDesign};
  KeyLog log;
};

using Log = std::vector<std::string>;

TEST_F(KeysTest, KeysGoToTheFocusOfTheFrontVisibleForm) {
  EXPECT_EQ(menu.focus(), &menu.pictureBox("Picture1"));
  env.backend.keyDown(key::Down);
  env.backend.keyDown(key::Down, true);  // a held key repeats
  env.backend.keyUp(key::Down);
  EXPECT_EQ(drain(), (Log{"menu down 40", "menu down 40", "menu up 40"}));
  game.Show();
  env.backend.keyDown(key::Left);
  EXPECT_EQ(drain(), (Log{"game down 37"}));
  game.Unload();
  env.backend.keyUp(key::Left);
  EXPECT_EQ(drain(), (Log{"menu up 37"}));
}

TEST_F(KeysTest, LosingTheFocusReleasesEachHeldKeyOnce) {
  game.Show();
  env.backend.keyDown(key::Left);
  env.backend.keyDown(key::Up);
  env.backend.keyUp(key::Up);
  env.backend.focusLost();
  env.backend.focusLost();
  EXPECT_EQ(drain(), (Log{"game down 37", "game down 38", "game up 38", "game up 37"}));
}

TEST_F(KeysTest, RepeatsReachOnlyTheScreenThatGotTheFreshPress) {
  env.backend.keyDown(key::Escape, true);  // a repeat without any press seen
  EXPECT_EQ(drain(), Log{});

  // Held on from the menu into the game: the game ignores the repeats, takes a fresh press.
  env.backend.keyDown(key::Left);
  EXPECT_EQ(drain(), (Log{"menu down 37"}));
  game.Show();
  env.backend.keyDown(key::Left, true);
  EXPECT_EQ(drain(), Log{});
  env.backend.keyDown(key::Left);
  env.backend.keyDown(key::Left, true);
  EXPECT_EQ(drain(), (Log{"game down 37", "game down 37"}));

  // Back on the menu, which had the first press: a screen that lost the front since takes no
  // repeat either, whether the other form was unloaded or only hidden.
  env.backend.keyDown(key::Up);
  EXPECT_EQ(drain(), (Log{"game down 38"}));
  game.Unload();
  env.backend.keyDown(key::Left, true);
  env.backend.keyDown(key::Up, true);
  EXPECT_EQ(drain(), Log{});
  env.backend.keyDown(key::Down);
  EXPECT_EQ(drain(), (Log{"menu down 40"}));
  game.Show();
  game.Hide();
  env.backend.keyDown(key::Down, true);
  env.backend.keyUp(key::Down);  // a release still reaches the screen in front
  EXPECT_EQ(drain(), (Log{"menu up 40"}));
}

// A handler that fails (here a control its design lacks) ends the loop at once: a word on
// stderr, a failure status, and nothing queued behind it is handled.
TEST(RuntimeErrors, AThrowingHandlerEndsTheLoopWithAMessageAndAFailure) {
  struct Case {
    const char* what;
    std::function<void(testing::Headless&)> trigger;
  };
  const Case cases[] = {
      {"key", [](testing::Headless& env) { env.backend.keyDown(key::Enter); }},
      {"click", [](testing::Headless& env) { env.backend.click(10, 10); }},
      {"timer", [](testing::Headless&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Headless env;
    FormDesign d;
    d.name = "Form2";
    d.controls = {design(ControlKind::PictureBox, "Picture1", 0, 0, 100, 100)};
    ControlDesign timer = design(ControlKind::Timer, "Timer1", 0, 0, 0, 0);
    timer.interval = 100;
    timer.enabled = std::string(c.what) == "timer";
    d.controls.push_back(timer);
    Form form(env.runtime, d);
    int handled = 0;
    form.onLoad = [&] {
      auto fail = [&] {
        ++handled;
        form.label("imgend");
      };
      form.pictureBox("Picture1").onKeyDown = [=](int, int) { fail(); };
      form.pictureBox("Picture1").onClick = fail;
      form.timer("Timer1").onTimer = fail;
    };
    form.Show();
    c.trigger(env);
    c.trigger(env);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(env.runtime.run(), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no such control on Form2: imgend"), std::string::npos) << said;
    EXPECT_EQ(handled, 1);
  }
}

TEST(RuntimeServices, RndIsAReproducibleSinglePrecisionFraction) {
  testing::Headless env;
  Runtime& rt = env.runtime;
  rt.seedRnd(7);
  std::vector<float> first;
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const float r = rt.Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ASSERT_EQ(r * 16777216.0f, std::floor(r * 16777216.0f)) << "more than 24 bits";
    if (i < 5) first.push_back(r);
    sum += r;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  rt.seedRnd(7);
  for (float r : first) EXPECT_EQ(rt.Rnd(), r);

  // Randomize takes its seed from the backend.
  env.backend.setSeed(99);
  rt.Randomize();
  const float a = rt.Rnd();
  rt.Randomize();
  EXPECT_EQ(rt.Rnd(), a);
  env.backend.setSeed(100);
  rt.Randomize();
  EXPECT_NE(rt.Rnd(), a);
}

TEST(RuntimeServices, ScreenBeepAndTheEndOfTheLoop) {
  testing::Headless env(1024, 768);
  EXPECT_EQ(env.runtime.ScreenWidth(), 15360);
  EXPECT_EQ(env.runtime.ScreenHeight(), 11520);
  env.runtime.Beep();
  EXPECT_EQ(env.backend.beeps(), 1);

  env.backend.quit();  // closing the window ends the loop
  EXPECT_EQ(env.runtime.run(), 0);
  EXPECT_TRUE(env.runtime.ended());
}

TEST(RuntimeServices, AnExposedWindowIsPaintedAgainInFull) {
  testing::Headless env;
  FormDesign d;
  d.backColor = rgb(0, 0, 255);
  Form form(env.runtime, d);
  form.Show();
  env.runtime.pump();
  const int presents = env.backend.presents();
  env.runtime.pump();
  EXPECT_EQ(env.backend.presents(), presents);  // nothing changed, nothing presented
  env.backend.expose();
  env.runtime.pump();
  EXPECT_EQ(env.backend.presents(), presents + 1);
  EXPECT_EQ(env.backend.lastDirty(), (Rect{0, 0, 800, 600}));
}

}  // namespace
}  // namespace platform
