// @file The run time's services and key dispatch: keys to the front form's focus, held keys
// across a change of screen, held keys released on focus loss, random numbers, screen size,
// beep and the end of the loop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace platform {
namespace {

using testing::design;

struct KeyLog {
  std::vector<std::string> events;
  // What a handler does besides logging, by its log line ("menu down 27").
  std::map<std::string, std::function<void()>> actions;
  void bind(Form& form, const std::string& who) {
    PictureBox& box = *form.focus();
    box.onKeyDown = [this, who](int k, int) {
      const std::string line = who + " down " + std::to_string(k);
      events.push_back(line);
      if (const auto it = actions.find(line); it != actions.end()) it->second();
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

// Held keys across a change of screen made by anything but the key itself (a click, a timer):
// each repeat reaches whichever screen is in front, whether the old one was hidden or unloaded.
TEST_F(KeysTest, RepeatsOfAHeldKeyFollowTheScreenInFront) {
  env.backend.keyDown(key::Escape, true);  // a repeat without any press seen: not ours
  EXPECT_EQ(drain(), Log{});

  env.backend.keyDown(key::Left);
  EXPECT_EQ(drain(), (Log{"menu down 37"}));
  game.Show();
  env.backend.keyDown(key::Left, true);
  EXPECT_EQ(drain(), (Log{"game down 37"}));
  game.Unload();
  env.backend.keyDown(key::Left, true);
  EXPECT_EQ(drain(), (Log{"menu down 37"}));
  game.Show();
  game.Hide();
  env.backend.keyDown(key::Left, true);
  env.backend.keyUp(key::Left);
  env.backend.keyDown(key::Left, true);  // released: a repeat of it now is no longer ours
  EXPECT_EQ(drain(), (Log{"menu down 37", "menu up 37"}));
}

// A key whose own press or repeat changed the screen in front does nothing on the new screen
// until it is let go; the other held keys go on.
TEST_F(KeysTest, AKeyThatChangedTheScreenStaysSilentUntilReleased) {
  log.actions["menu down 13"] = [this] { game.Show(); };
  log.actions["game down 27"] = [this] { game.Unload(); };

  env.backend.keyDown(key::Up);
  env.backend.keyDown(key::Enter);  // starts the game
  env.backend.keyDown(key::Enter, true);
  env.backend.keyDown(key::Up, true);
  EXPECT_EQ(drain(), (Log{"menu down 38", "menu down 13", "game down 38"}));

  env.backend.keyDown(key::Escape);  // leaves the game
  env.backend.keyDown(key::Escape, true);
  env.backend.keyDown(key::Enter, true);
  env.backend.keyDown(key::Up, true);
  EXPECT_EQ(drain(), (Log{"game down 27", "menu down 38"}));

  // The release still reaches the screen in front; pressed afresh, the key acts again.
  env.backend.keyUp(key::Escape);
  env.backend.keyDown(key::Escape);
  EXPECT_EQ(drain(), (Log{"menu up 27", "menu down 27"}));

  // A repeat that changes the screen spends its key just as a press does.
  env.backend.keyDown(key::Enter);  // a fresh press of the spent Enter: the game again
  EXPECT_EQ(drain(), (Log{"menu down 13"}));
  env.backend.keyUp(key::Enter);
  env.backend.keyDown(key::Right);
  EXPECT_EQ(drain(), (Log{"game up 13", "game down 39"}));
  log.actions["game down 39"] = [this] { game.Hide(); };
  env.backend.keyDown(key::Right, true);
  env.backend.keyDown(key::Right, true);
  env.backend.keyDown(key::Up, true);
  EXPECT_EQ(drain(), (Log{"game down 39", "menu down 38"}));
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

// A window the run time composes into, which the window system fills black, as the desktop's
// does. It starts in a colour next to black: a pixel still of that colour was never composed.
class BlackWindow : public HeadlessBackend {
 public:
  static constexpr Pixel kUntouched = 0x010101;
  BlackWindow() : HeadlessBackend(800, 600), window_(800, 600, kUntouched) {}
  Canvas* screenCanvas() override { return &window_; }
  std::optional<Pixel> windowBackground() const override { return Pixel{0}; }
  const Canvas& window() const { return window_; }

 private:
  Canvas window_;
};

// Forms keep their design: the test holds it.
FormDesign formOn(ColorRef back, std::vector<ControlDesign> controls) {
  FormDesign d;
  d.backColor = back;
  d.controls = std::move(controls);
  return d;
}

ControlDesign filledBox(int x, int y, int w, int h, ColorRef color) {
  ControlDesign d = design(ControlKind::PictureBox, "box", x, y, w, h);
  d.backColor = color;
  return d;
}

ControlDesign outline(int x, int y, int w, int h, int width) {
  ControlDesign d = design(ControlKind::Shape, "frame", x, y, w, h);
  d.borderColor = rgb(200, 200, 0);
  d.borderWidth = width;
  return d;
}

// Every pixel is the form's as a full render paints it, or was never composed where that is the
// window's own black.
void expectShows(const BlackWindow& backend, const Canvas& expected) {
  int wrong = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const Pixel got = backend.window().at(x, y), want = expected.at(x, y);
      if (got != want && !(got == BlackWindow::kUntouched && want == 0)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(RuntimeComposing, OnTheWindowsOwnBlackOnlyWhatWasEverPaintedIsComposed) {
  BlackWindow backend;
  Runtime rt(backend);
  const FormDesign a = formOn(0, {filledBox(100, 100, 200, 100, rgb(255, 0, 0))});
  const FormDesign b =
      formOn(0, {outline(400, 300, 200, 150, 3), filledBox(50, 400, 100, 100, rgb(0, 255, 0))});
  Form first(rt, a);
  Form second(rt, b);
  first.Show();
  rt.pump();
  second.Show();
  rt.pump();
  expectShows(backend, rt.render(second));
  // The first form's box is black again; inside the outline and in the margins nothing was
  // written at all.
  EXPECT_EQ(backend.window().at(150, 150), Pixel{0});
  for (auto [x, y] : {std::pair{500, 375}, std::pair{790, 10}, std::pair{10, 590}}) {
    EXPECT_EQ(backend.window().at(x, y), BlackWindow::kUntouched) << x << "," << y;
  }
}

TEST(RuntimeComposing, AFormOfAnotherColourIsComposedWholeAndCoveredWholeAfter) {
  BlackWindow backend;
  Runtime rt(backend);
  const FormDesign a = formOn(rgb(0, 0, 255), {});
  const FormDesign b = formOn(0, {filledBox(100, 100, 50, 50, rgb(255, 0, 0))});
  Form blue(rt, a);
  Form black(rt, b);
  blue.Show();
  rt.pump();
  EXPECT_EQ(backend.window().at(790, 10), toPixel(rgb(0, 0, 255)));
  black.Show();
  rt.pump();
  expectShows(backend, rt.render(black));
  EXPECT_EQ(backend.window().at(790, 10), Pixel{0});
}

}  // namespace
}  // namespace platform
