// @file The second press of a double-click (or of a double tap) presses and clicks nothing; its
// release is a release as before. Presses count as the system counts them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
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
const Log kPressed = {"page press 1", "page release 1", "page click"};

// What a press on the page does: only what it logs, or it opens a prompt too, as the settings
// page's description does. A prompt between a press and its release makes that no click.
enum class PagePress { Logs, Prompts };

// A menu in small: clicking the entry opens a page over the same place, as "Nastavení" opens
// the settings page with its description.
class Menu {
 public:
  explicit Menu(PagePress press = PagePress::Logs) : press_(press) {
    ControlDesign entry = design(ControlKind::Image, "entry", 100, 100, 60, 30);
    entry.picture = &makePicture(Canvas(60, 30, 0x00FF00));
    ControlDesign page = design(ControlKind::Label, "page", 90, 90, 200, 100);
    page.visible = false;
    ControlDesign box = design(ControlKind::PictureBox, "Picture1", 0, 0, 800, 600);
    box.children = {entry, page};
    formDesign_.controls = {box};
    form_.onLoad = [this] { bind(); };
    form_.Show();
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
      if (press_ == PagePress::Logs) return;
      const std::string answer = env.runtime.InputBox("?", "");
      if (!answer.empty()) log_.push_back("answered " + answer);
    };
    page.onMouseUp = [this](const MouseArgs& a) {
      log_.push_back("page release " + std::to_string(a.button));
    };
    page.onClick = [this] { log_.push_back("page click"); };
  }

  PagePress press_;
  FormDesign formDesign_;
  Form form_{env.runtime, formDesign_};
  Log log_;
};

// What the second press does when it presses: its release clicks the page.
Log pressedBy(int button) {
  const std::string b = std::to_string(button);
  return {"page press " + b, "page release " + b, "page click"};
}

// The window system counts the presses; the run time acts on the count. A press on the page
// opens its prompt, answered at once: the release comes after it and clicks nothing.
TEST(DoubleClick, TheSecondPressPressesNothingWhereTheFirstClickOpenedAPage) {
  struct Case {
    const char* what;
    int first, button, clicks;
    Log second;
  };
  const Log left = {"page press 1", "page release 1"};
  const Log right = {"page press 2", "page release 2"};
  const Case cases[] = {
      {"a double-click", button::Left, button::Left, 2, {"page release 1"}},
      {"a third press in a row is a press again", button::Left, button::Left, 3, left},
      {"a press after the double-click time", button::Left, button::Left, 1, left},
      {"a double-click of the right button", button::Right, button::Right, 2, {"page release 2"}},
      {"the right button after the left", button::Left, button::Right, 1, right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu menu(PagePress::Prompts);
    menu.env.backend.queueAnswer("");
    menu.env.backend.click(kEntryX, kEntryY, c.first);
    EXPECT_EQ(menu.drain(), (Log{"entry press", "entry click"}));
    menu.env.backend.mouseDown(kEntryX, kEntryY, c.button, c.clicks);
    menu.env.backend.mouseUp(kEntryX, kEntryY, c.button);
    EXPECT_EQ(menu.drain(), c.second);
    EXPECT_EQ(menu.env.backend.prompts().size(), c.second.size() > 1 ? 1u : 0u);
  }
}

// A form that unloads takes its windows with it: a press on the form again after it unloaded and
// came back is a first press, whatever the window system counts.
TEST(DoubleClick, AFormUnloadedBetweenTwoPressesMakesTheNextAFirstPress) {
  testing::Headless env;
  FormDesign d;
  d.controls = {design(ControlKind::Image, "img", 100, 100, 60, 30)};  // the form is its window
  Form form(env.runtime, d);
  Log log;
  form.onLoad = [&] {
    form.image("img").onMouseDown = [&](const MouseArgs&) {
      log.push_back("press");
      if (log.size() > 1) return;
      form.Unload();
      form.Show();
    };
  };
  form.Show();
  env.backend.click(kEntryX, kEntryY);
  env.backend.mouseDown(kEntryX, kEntryY, button::Left, 2);
  env.backend.mouseUp(kEntryX, kEntryY);
  env.runtime.pump();
  EXPECT_EQ(log, (Log{"press", "press"}));
}

// The window system's count (here always 2: soon and near enough by its own rule) is held to
// the system's double-click time and rectangle, and to the same button.
TEST(DoubleClick, TwoPressesMakeOneOnlyWithinTheSystemsTimeAndRectangle) {
  const std::optional<DoubleClickRule> usual = DoubleClickRule{};
  const std::optional<DoubleClickRule> wide = DoubleClickRule{900, 10, 6};
  struct Case {
    const char* what;
    std::optional<DoubleClickRule> rule;
    std::int64_t afterMs;
    int dx, dy, button, clicks;
    bool pressed;
  };
  const Case cases[] = {
      {"on the same spot at once", usual, 0, 0, 0, button::Left, 2, false},
      {"at the double-click time", usual, 500, 0, 0, button::Left, 2, false},
      {"later, though counted twice", usual, 501, 0, 0, button::Left, 2, true},
      {"in a corner of the rectangle", usual, 100, 2, -2, button::Left, 2, false},
      {"in the opposite corner", usual, 100, -2, 2, button::Left, 2, false},
      {"a pixel right of it", usual, 100, 3, 0, button::Left, 2, true},
      {"a pixel above it", usual, 100, 0, -3, button::Left, 2, true},
      {"22 pixels lower", usual, 100, 0, 22, button::Left, 2, true},
      {"by the other button", usual, 0, 0, 0, button::Right, 2, true},
      {"counted once", usual, 0, 0, 0, button::Left, 1, true},
      {"the player's wider settings", wide, 900, 5, -3, button::Left, 2, false},
      {"outside them across", wide, 0, 6, 0, button::Left, 2, true},
      {"outside them down", wide, 0, 0, 4, button::Left, 2, true},
      {"where the count follows the rule itself", std::nullopt, 2000, 0, 22, button::Left, 2,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu menu;
    menu.env.backend.setDoubleClickRule(c.rule);
    menu.env.backend.click(kEntryX, kEntryY);
    EXPECT_EQ(menu.drain(), (Log{"entry press", "entry click"}));
    menu.env.runtime.runFor(c.afterMs);
    menu.env.backend.mouseDown(kEntryX + c.dx, kEntryY + c.dy, c.button, c.clicks);
    menu.env.backend.mouseUp(kEntryX + c.dx, kEntryY + c.dy, c.button);
    EXPECT_EQ(menu.drain(), c.pressed ? pressedBy(c.button) : Log{"page release 1"});
  }
}

TEST(DoubleClick, APressAfterADoubleClickIsAPressAgain) {
  struct Press {
    int dy, clicks;
    bool pressed;
  };
  struct Case {
    const char* what;
    std::vector<Press> after;  // presses after a click on the entry, each as counted
  };
  const Case cases[] = {
      {"the third and the fourth", {{0, 2, false}, {0, 3, true}, {0, 4, false}}},
      // The second is a first press again, which the third makes a double-click.
      {"counted on from a press 22 pixels lower", {{22, 2, true}, {22, 3, false}, {22, 4, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu menu;
    menu.env.backend.click(kEntryX, kEntryY);
    menu.drain();
    for (const Press& p : c.after) {
      menu.env.backend.mouseDown(kEntryX, kEntryY + p.dy, button::Left, p.clicks);
      menu.env.backend.mouseUp(kEntryX, kEntryY + p.dy);
      EXPECT_EQ(menu.drain(), p.pressed ? kPressed : Log{"page release 1"}) << p.clicks;
    }
  }
}

// The prompt is a window of its own, and its buttons take every press: a quick press there
// after the press that opened it, or the second press of a double-click on its OK button.
TEST(DoubleClick, ThePromptTakesEveryPress) {
  struct Case {
    const char* what;
    bool firstOnOk;  // a press on OK released beside it (no click) before the quick one
  };
  const Case cases[] = {
      {"a quick press after the press that opened it", false},
      {"a double-click on OK", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu menu(PagePress::Prompts);
    // Where the prompt's OK button is: under its text field, left of Storno.
    menu.env.backend.keyDown(key::Escape);
    menu.env.runtime.InputBox("?", "");
    const Rect field = *menu.env.backend.promptField();
    const int okX = field.x + field.w - 150, okY = field.y + field.h + 28;

    menu.env.backend.click(kEntryX, kEntryY);
    menu.drain();
    // The press on the page opens the prompt, whose loop then takes what follows.
    menu.env.backend.mouseDown(kEntryX, kEntryY);
    menu.env.backend.mouseUp(kEntryX, kEntryY);
    menu.env.backend.typeText("x");
    if (c.firstOnOk) {
      menu.env.backend.mouseDown(okX, okY);
      menu.env.backend.mouseUp(field.x, field.y);
    }
    menu.env.backend.mouseDown(okX, okY, button::Left, 2);
    menu.env.backend.mouseUp(okX, okY);
    menu.env.backend.keyDown(key::Escape);  // cancels, if the prompt is still open
    EXPECT_EQ(menu.drain(), (Log{"page press 1", "answered x"}));
  }
}

// A picture box is a window of its own; an image or a label is drawn on its container's.
TEST(DoubleClick, PressesOnTwoWindowsAreTwoPresses) {
  struct Case {
    const char* what;
    int firstX, secondX;  // two pixels apart
    Log pressed;
  };
  const Case cases[] = {
      {"the form, then the picture box beside it", 99, 101, {"Picture1"}},
      {"the picture box, then the label on it", 101, 103, {"Picture1"}},  // a double-click
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Headless env;
    ControlDesign box = design(ControlKind::PictureBox, "Picture1", 100, 100, 200, 100);
    box.children = {design(ControlKind::Label, "lbl", 2, 0, 50, 50)};
    FormDesign formDesign;
    formDesign.controls = {box};
    Form form(env.runtime, formDesign);
    form.Show();
    Log pressed;
    form.pictureBox("Picture1").onMouseDown = [&](const MouseArgs&) {
      pressed.push_back("Picture1");
    };
    form.label("lbl").onMouseDown = [&](const MouseArgs&) { pressed.push_back("lbl"); };
    env.backend.click(c.firstX, 120);
    env.backend.mouseDown(c.secondX, 120, button::Left, 2);
    env.backend.mouseUp(c.secondX, 120);
    env.runtime.pump();
    EXPECT_EQ(pressed, c.pressed);
  }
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
