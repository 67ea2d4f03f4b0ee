// @file The second press of a double-click (or of a double tap) presses and clicks nothing; its
// release is a release as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace platform {
namespace {

using testing::design;
using testing::makePicture;
using Log = std::vector<std::string>;

constexpr int kEntryX = 120, kEntryY = 110;  // on the entry, and on the page that replaces it
const Log kPressed = {"page press 1", "page release 1", "page click"};  // the page's prompt cancelled

// A menu in small: clicking the entry opens a page over the same place whose press opens a
// prompt, as "Nastavení" opens the settings page with its description.
class Menu {
 public:
  explicit Menu(bool promptsCancelled = true) {
    ControlDesign entry = design(ControlKind::Image, "entry", 100, 100, 60, 30);
    entry.picture = &makePicture(Canvas(60, 30, 0x00FF00));
    ControlDesign page = design(ControlKind::Label, "page", 90, 90, 200, 100);
    page.visible = false;
    ControlDesign box = design(ControlKind::PictureBox, "Picture1", 0, 0, 800, 600);
    box.children = {entry, page};
    formDesign_.controls = {box};
    form_.onLoad = [this] { bind(); };
    form_.Show();
    // A prompt the page opens is cancelled at once, or else the run time's own dialog shows.
    if (promptsCancelled) env.backend.queueAnswer("");
  }

  Log drain() {
    env.runtime.pump();
    return std::exchange(log_, {});
  }

  // A tap after ms more on the run time's clock.
  void tapAfter(std::int64_t ms, int x, int y) {
    env.runtime.runFor(ms);
    env.backend.fingerDown(1, x, y);
    env.backend.fingerUp(1, x, y);
  }

  testing::Headless env;

 private:
  void bind() {
    Image& entry = form_.image("entry");
    Label& page = form_.label("page");
    entry.onMouseDown = [this](const MouseArgs&) { log_.push_back("entry press"); };
    entry.onClick = [this, &entry, &page] {
      log_.push_back("entry click");
      entry.setVisible(false);
      page.setVisible(true);
    };
    page.onMouseDown = [this](const MouseArgs& a) {
      log_.push_back("page press " + std::to_string(a.button));
      const std::string answer = env.runtime.InputBox("?", "");
      if (!answer.empty()) log_.push_back("answered " + answer);
    };
    page.onMouseUp = [this](const MouseArgs& a) {
      log_.push_back("page release " + std::to_string(a.button));
    };
    page.onClick = [this] { log_.push_back("page click"); };
  }

  FormDesign formDesign_;
  Form form_{env.runtime, formDesign_};
  Log log_;
};

// The window system counts the presses; the run time acts on the count.
TEST(DoubleClick, TheSecondPressPressesNothingWhereTheFirstClickOpenedAPage) {
  struct Case {
    const char* what;
    int button, clicks;
    Log second;
  };
  const Case cases[] = {
      {"a double-click", button::Left, 2, {"page release 1"}},
      {"a third press in a row is a press again", button::Left, 3,
       {"page press 1", "page release 1", "page click"}},
      {"a press after the double-click time", button::Left, 1,
       {"page press 1", "page release 1", "page click"}},
      {"a double-click of the right button", button::Right, 2, {"page release 2"}},
      {"the right button after the left", button::Right, 1,
       {"page press 2", "page release 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu menu;
    menu.env.backend.click(kEntryX, kEntryY);
    EXPECT_EQ(menu.drain(), (Log{"entry press", "entry click"}));
    menu.env.backend.mouseDown(kEntryX, kEntryY, c.button, c.clicks);
    menu.env.backend.mouseUp(kEntryX, kEntryY, c.button);
    EXPECT_EQ(menu.drain(), c.second);
    EXPECT_EQ(menu.env.backend.prompts().size(), c.second.size() > 1 ? 1u : 0u);
  }
}

TEST(DoubleClick, TheSecondPressNeverReachesAPromptTheFirstPressOpened) {
  Menu menu(false);
  // Where the prompt's OK button is: under its text field, left of Storno.
  menu.env.backend.keyDown(key::Escape);
  menu.env.runtime.InputBox("?", "");
  const Rect field = *menu.env.backend.promptField();
  const int okX = field.x + field.w - 150, okY = field.y + field.h + 28;

  menu.env.backend.click(kEntryX, kEntryY);
  menu.drain();
  // The first press opens the prompt, whose loop then takes what follows: "x" typed, the
  // double-click's second press and its release on OK, and Escape.
  menu.env.backend.mouseDown(kEntryX, kEntryY);
  menu.env.backend.mouseUp(kEntryX, kEntryY);
  menu.env.backend.typeText("x");
  menu.env.backend.mouseDown(okX, okY, button::Left, 2);
  menu.env.backend.mouseUp(okX, okY);
  menu.env.backend.keyDown(key::Escape);
  EXPECT_EQ(menu.drain(), (Log{"page press 1"}));  // cancelled, not answered "x")
}

// For fingers the run time counts the taps itself.
TEST(DoubleTap, ASecondTapSoonAndNearPressesNothing) {
  struct Case {
    const char* what;
    std::int64_t afterMs;
    int dx, dy;
    bool pressed;
  };
  const Case cases[] = {
      {"at once, on the same spot", 50, 0, 0, false},
      {"at the last moment", kDoubleTapMs, 0, 0, false},
      {"too late", kDoubleTapMs + 1, 0, 0, true},
      {"a fingertip away", 50, kDoubleTapDistance, kDoubleTapDistance, false},
      {"further right", 50, kDoubleTapDistance + 1, 0, true},
      {"further down", 50, 0, kDoubleTapDistance + 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu menu;
    menu.tapAfter(0, kEntryX, kEntryY);
    EXPECT_EQ(menu.drain(), (Log{"entry press", "entry click"}));
    menu.tapAfter(c.afterMs, kEntryX + c.dx, kEntryY + c.dy);
    EXPECT_EQ(menu.drain(), c.pressed ? kPressed : Log{"page release 1"});
  }
}

TEST(DoubleTap, TapsCountByWhenTheyCameNotWhenABusyLoopHandlesThem) {
  Menu menu;
  const std::int64_t start = menu.env.backend.nowMs();
  menu.env.backend.fingerDown(1, kEntryX, kEntryY, start);
  menu.env.backend.fingerUp(1, kEntryX, kEntryY);
  menu.drain();
  menu.env.runtime.runFor(2 * kDoubleTapMs);
  menu.env.backend.fingerDown(1, kEntryX, kEntryY, start + 100);
  menu.env.backend.fingerUp(1, kEntryX, kEntryY);
  EXPECT_EQ(menu.drain(), (Log{"page release 1"}));
}

TEST(DoubleTap, AThirdTapInARowPressesAgain) {
  Menu menu;
  menu.tapAfter(0, kEntryX, kEntryY);
  menu.tapAfter(100, kEntryX, kEntryY);
  menu.drain();
  menu.tapAfter(100, kEntryX, kEntryY);
  EXPECT_EQ(menu.drain(), kPressed);
}

}  // namespace
}  // namespace platform
