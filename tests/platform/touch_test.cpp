// @file Touch: a finger is the mouse where the screen listens for it (and on a prompt), and
// elsewhere on the focused picture box the arrow key of the half it holds down.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/inputbox.h"
#include "support.h"

namespace platform {
namespace {

using testing::design;
using testing::makePicture;
using Log = std::vector<std::string>;

// Places on the fixture's screen below.
constexpr int kLeftHalf = 150, kRightHalf = 450, kMiddle = 300;  // of the focused box
constexpr int kInBox = 250;
constexpr int kLabelX = 120, kLabelY = 120;
constexpr int kImageX = 470, kImageY = 120;
constexpr int kOtherBoxX = 600;

// A focused box at (100, 100), 400 × 300, holding a label nobody listens to and a clickable
// image; a second box beside it, not focused. Whether the focused box itself listens for the
// mouse is up to the test: the game's field does not, the menu's picture does.
class TouchTest : public ::testing::Test {
 protected:
  explicit TouchTest(bool boxListens = false) {
    ControlDesign image = design(ControlKind::Image, "imgend", 360, 10, 30, 30);
    image.picture = &makePicture(Canvas(30, 30, 0xFF0000));
    ControlDesign box = design(ControlKind::PictureBox, "Picture1", 100, 100, 400, 300);
    box.children = {design(ControlKind::Label, "quiet", 10, 10, 60, 30), image};
    formDesign.controls = {box, design(ControlKind::PictureBox, "Picture2", 550, 100, 200, 300)};
    form.onLoad = [this, boxListens] { bind(boxListens); };
    form.Show();
  }

  void bind(bool boxListens) {
    PictureBox& box = form.pictureBox("Picture1");
    box.onKeyDown = [this](int k, int) { log.push_back("down " + std::to_string(k)); };
    box.onKeyUp = [this](int k, int) { log.push_back("up " + std::to_string(k)); };
    Image& end = form.image("imgend");
    end.onMouseMove = [this](const MouseArgs& a) { log.push_back(mouse("image move", a)); };
    end.onMouseDown = [this](const MouseArgs& a) { log.push_back(mouse("image press", a)); };
    end.onMouseUp = [this](const MouseArgs& a) { log.push_back(mouse("image release", a)); };
    end.onClick = [this] { log.push_back("image click"); };
    if (boxListens) {
      box.onMouseMove = [this](const MouseArgs& a) { log.push_back(mouse("box move", a)); };
    }
  }

  static std::string mouse(const char* what, const MouseArgs& a) {
    return std::string(what) + " " + std::to_string(a.button);
  }

  Log drain() {
    env.runtime.pump();
    return std::exchange(log, {});
  }

  FormDesign formDesign;
  testing::Headless env;
  Form form{env.runtime, formDesign};
  Log log;
};

struct TapCase {
  const char* where;
  int x, y;
  Log heard;
};

std::ostream& operator<<(std::ostream& os, const TapCase& c) { return os << c.where; }

// The game's field: no mouse handler on the box.
class TouchOnAField : public TouchTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TouchOnAField, ATapIsHeardAsTheMouseOrAsAnArrowKey) {
  const TapCase& c = GetParam();
  env.backend.fingerDown(7, c.x, c.y);
  env.backend.fingerUp(7, c.x, c.y);
  EXPECT_EQ(drain(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Touch, TouchOnAField,
    ::testing::Values(TapCase{"left half", kLeftHalf, kInBox, {"down 37", "up 37"}},
                      TapCase{"right half", kRightHalf, kInBox, {"down 39", "up 39"}},
                      TapCase{"the middle counts as right", kMiddle, kInBox, {"down 39", "up 39"}},
                      // A control nobody listens to is part of the field.
                      TapCase{"quiet label", kLabelX, kLabelY, {"down 37", "up 37"}},
                      // Moved there first (so hot areas light up), then pressed: a click.
                      TapCase{"clickable image",
                              kImageX,
                              kImageY,
                              {"image move 0", "image press 1", "image release 1", "image click"}},
                      TapCase{"another box", kOtherBoxX, kInBox, {}},
                      TapCase{"the form outside the boxes", 20, 20, {}}));

// A small target takes a finger within reach of its centre: the image above is 30 px wide, its
// centre at (475, 125); the reach is a square of 44 CSS pixels, however large a pixel shows.
struct ReachCase {
  const char* where;
  double cssPerPixel;
  int x, y;
  bool clicks;  // otherwise the finger steers, as on the field
};

std::ostream& operator<<(std::ostream& os, const ReachCase& c) { return os << c.where; }

class TouchBesideATarget : public TouchTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(TouchBesideATarget, TakesTheFingerWithinReachOfItsCentre) {
  const ReachCase& c = GetParam();
  env.backend.setCssPixelsPerPixel(c.cssPerPixel);
  env.backend.fingerDown(1, c.x, c.y);
  env.backend.fingerUp(1, c.x, c.y);
  // Pressed and released on the image itself: the finger's events follow it onto the target.
  const Log click{"image move 0", "image press 1", "image release 1", "image click"};
  EXPECT_EQ(drain(), c.clicks ? click : (Log{"down 39", "up 39"}));
}

INSTANTIATE_TEST_SUITE_P(
    Touch, TouchBesideATarget,
    ::testing::Values(ReachCase{"left of it, within 22 px", 1, 455, 125, true},
                      ReachCase{"left of it, out of reach", 1, 452, 125, false},
                      ReachCase{"below it, within reach", 1, 475, 146, true},
                      ReachCase{"a corner of the square", 1, 453, 147, true},
                      // A picture shown at half size: 44 CSS pixels are 88 of the screen's.
                      ReachCase{"a pixel shows at half a CSS pixel", 0.5, 435, 125, true},
                      // Shown twice as large the image alone is big enough: only it takes a finger.
                      ReachCase{"a pixel shows at two CSS pixels", 2, 455, 125, false}));

TEST_F(TouchTest, AHotAreaThatOnlyFollowsThePointerIsWithinReachToo) {
  // As the menu's OK area: the pointer over it shows the button that then takes the click.
  Image& area = form.image("imgend");
  area.onClick = nullptr;
  area.onMouseDown = area.onMouseUp = nullptr;
  env.backend.fingerDown(1, 455, 125);
  env.backend.fingerUp(1, 455, 125);
  EXPECT_EQ(drain(), Log{"image move 0"});
}

TEST_F(TouchTest, AHiddenTargetTakesNoFingerAndAMouseHasNoReach) {
  form.image("imgend").setVisible(false);
  env.backend.fingerDown(1, 455, 125);
  env.backend.fingerUp(1, 455, 125);
  EXPECT_EQ(drain(), (Log{"down 39", "up 39"}));
  form.image("imgend").setVisible(true);
  env.backend.click(455, 125);
  EXPECT_EQ(drain(), Log{});
}

// The menu's picture: the box listens for the mouse, so a finger anywhere on it is the mouse.
class TouchOnAListeningBox : public TouchTest {
 protected:
  TouchOnAListeningBox() : TouchTest(true) {}
};

TEST_F(TouchOnAListeningBox, AFingerIsTheMouseFollowedUntilItLifts) {
  env.backend.fingerDown(1, kLeftHalf, kInBox);
  env.backend.fingerMove(1, kRightHalf, kInBox);
  env.backend.fingerMove(1, kImageX, kImageY);
  env.backend.fingerUp(1, kImageX, kImageY);
  // Pressed on the box and let go on the image: a drag, no click.
  EXPECT_EQ(drain(), (Log{"box move 0", "box move 1", "image move 1", "image release 1"}));
  // A label on a listening box takes the mouse itself: it hears nothing, and no key goes down.
  env.backend.fingerDown(2, kLabelX, kLabelY);
  env.backend.fingerUp(2, kLabelX, kLabelY);
  EXPECT_EQ(drain(), Log{});
}

TEST_F(TouchOnAListeningBox, AFingerBesideASmallTargetTakesItThoughTheBoxFollowsThePointer) {
  // The menu's page panel follows the pointer only: beside the OK mark a finger takes the mark.
  env.backend.fingerDown(1, 455, 125);
  env.backend.fingerUp(1, 455, 125);
  EXPECT_EQ(drain(), (Log{"image move 0", "image press 1", "image release 1", "image click"}));
}

TEST_F(TouchTest, EachFingerIsTrackedOnItsOwn) {
  // Two fingers on one half hold one key until both have lifted; the other half's key goes
  // down beside it.
  env.backend.fingerDown(1, kLeftHalf, kInBox);
  env.backend.fingerDown(2, kLeftHalf + 10, kInBox);
  env.backend.fingerDown(3, kRightHalf, kInBox);
  env.backend.fingerUp(1, kLeftHalf, kInBox);
  EXPECT_EQ(drain(), (Log{"down 37", "down 39"}));
  env.runtime.runFor(500);  // held over time: no repeats
  env.backend.fingerUp(2, kLeftHalf, kInBox);
  env.backend.fingerUp(3, kRightHalf, kInBox);
  EXPECT_EQ(drain(), (Log{"up 37", "up 39"}));

  // A finger keeps the role it got where it landed, wherever it moves; there is one mouse, so a
  // second finger on the image while one presses it does nothing.
  env.backend.fingerDown(4, kImageX, kImageY);
  env.backend.fingerDown(5, kImageX, kImageY);
  env.backend.fingerUp(5, kImageX, kImageY);
  env.backend.fingerMove(4, kLeftHalf, kInBox);
  env.backend.fingerUp(4, kLeftHalf, kInBox);
  EXPECT_EQ(drain(), (Log{"image move 0", "image press 1"}));

  // Lifts and moves of fingers never seen down are nobody's.
  env.backend.fingerMove(6, kImageX, kImageY);
  env.backend.fingerUp(6, kImageX, kImageY);
  EXPECT_EQ(drain(), Log{});
}

TEST_F(TouchTest, LosingTheFocusReleasesAHeldFingerOnce) {
  env.backend.fingerDown(1, kLeftHalf, kInBox);
  env.backend.focusLost();
  env.backend.fingerUp(1, kLeftHalf, kInBox);
  env.backend.fingerDown(2, kLeftHalf, kInBox);  // a fresh touch afterwards holds it again
  EXPECT_EQ(drain(), (Log{"down 37", "up 37", "down 37"}));
}

// While a prompt is up every finger is the mouse on it, and the backend knows where its field is.
TEST_F(TouchTest, APromptTakesFingersAsTheMouseAndTellsTheBackendWhereItsFieldIs) {
  const InputDialog shape("?", "t", 800, 600);
  std::string answer = "none";
  form.pictureBox("Picture1").onKeyDown = [&](int, int) {
    answer = env.runtime.InputBox("?", "t");
  };
  env.backend.keyDown(key::Left);
  env.backend.typeText("3");
  // On the field's side of the screen, where a finger would otherwise hold Left.
  env.backend.fingerDown(1, kLeftHalf, kInBox);
  env.backend.fingerUp(1, kLeftHalf, kInBox);
  const Rect ok = shape.okButton();
  env.backend.fingerDown(2, ok.x + 2, ok.y + 2);
  env.backend.fingerUp(2, ok.x + 2, ok.y + 2);
  env.runtime.pump();
  EXPECT_EQ(answer, "3");
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(env.backend.promptField(), shape.field());
  EXPECT_FALSE(env.backend.promptOpen());
}

}  // namespace
}  // namespace platform
