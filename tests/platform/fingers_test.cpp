// @file The fingers on their own: what each finger's events are heard as, from where it lands.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fingers.h"
#include "platform/inputbox.h"
#include "support.h"

namespace platform {
namespace {

using testing::design;

// What came out, in short: "key down 37", "mouse down 2 at 120,130" (the count of clicks).
std::string heard(const Event& e) {
  using T = Event::Type;
  // The position suffix is built once, but only the mouse cases use it.
  const std::string at = " at " + std::to_string(e.x) + "," + std::to_string(e.y);
  switch (e.type) {
    case T::KeyDown:
      return "key down " + std::to_string(e.key);
    case T::KeyUp:
      return "key up " + std::to_string(e.key);
    case T::MouseMove:
      return "mouse move" + at;
    case T::MouseDown:
      // The click count is printed, so the second press of a double-click reads "mouse down 2".
      return "mouse down " + std::to_string(e.clicks) + at;
    case T::MouseUp:
      return "mouse up" + at;
    default:
      return "other";
  }
}

// One raw finger event as a case lists it; the test copies each field into an Event before
// translating it.
struct Touch {
  Event::Type type;
  std::int64_t finger;
  int x, y;
  std::int64_t timeMs;
};

// With `prompt` set, an input dialog is opened on the stack before the Fingers object is made, so
// the fingers meet a prompt already in front.
struct FingersCase {
  const char* what;
  std::vector<Touch> touches;
  std::vector<std::string> heard;
  bool prompt = false;
};

// Lets gtest name a failing case by its `what` text.
std::ostream& operator<<(std::ostream& os, const FingersCase& c) { return os << c.what; }

class FingersHeardAs : public ::testing::TestWithParam<FingersCase> {};

constexpr auto kDown = Event::Type::FingerDown;
constexpr auto kMove = Event::Type::FingerMove;
constexpr auto kUp = Event::Type::FingerUp;

// The field: a focused box at (100, 100), 400 × 300, with no mouse handler; a clickable image of
// 30 × 30 at (460, 110) inside it, its centre at (475, 125).
TEST_P(FingersHeardAs, TheMouseOnWhatListensAndArrowsOnTheField) {
  const FingersCase& c = GetParam();
  testing::Parts parts;
  FormDesign d;
  // The image's position is relative to the box: 100 + 360 = 460 and 100 + 10 = 110 on screen.
  ControlDesign box = design(ControlKind::PictureBox, "Picture1", 100, 100, 400, 300);
  box.children = {design(ControlKind::Image, "imgend", 360, 10, 30, 30)};
  d.controls = {box};
  Form form(parts, d);
  // The handler is set in onLoad because the image exists only once the form has loaded; having an
  // onClick is what makes the image a target for taps.
  form.onLoad = [&] { form.image("imgend").onClick = [] {}; };
  form.Show();
  if (c.prompt) parts.stack.openPrompt(std::make_unique<InputDialog>("?", "t", 800, 600));
  Fingers fingers(parts.backend, parts.stack);
  std::vector<std::string> out;
  // One touch may translate to none, one or several events; all of them are kept in order.
  for (const Touch& t : c.touches) {
    Event e;
    e.type = t.type;
    e.finger = t.finger;
    e.x = t.x;
    e.y = t.y;
    e.timeMs = t.timeMs;
    for (const Event& m : fingers.translate(e)) out.push_back(heard(m));
  }
  EXPECT_EQ(out, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, FingersHeardAs,
    ::testing::Values(
        FingersCase{"a finger on the field's left half holds Left",
                    {{kDown, 1, 150, 250, 0}, {kMove, 1, 450, 250, 10}, {kUp, 1, 450, 250, 20}},
                    {"key down 37", "key up 37"}},
        FingersCase{"two fingers on one half hold its key once, till the last lifts",
                    {{kDown, 1, 450, 250, 0},
                     {kDown, 2, 460, 260, 0},
                     {kUp, 1, 450, 250, 10},
                     {kUp, 2, 460, 260, 20}},
                    {"key down 39", "key up 39"}},
        FingersCase{"a tap beside the image is the mouse on its centre, moved there first",
                    {{kDown, 1, 480, 142, 0}, {kMove, 1, 482, 144, 10}, {kUp, 1, 482, 144, 20}},
                    {"mouse move at 475,125", "mouse down 1 at 475,125", "mouse move at 477,127",
                     "mouse up at 477,127"}},
        FingersCase{"a second tap soon after is a double-click's second press; a second finger "
                    "while one is the mouse is nothing",
                    {{kDown, 1, 475, 125, 0},
                     {kUp, 1, 475, 125, 50},
                     {kDown, 2, 475, 125, 100},
                     {kDown, 3, 475, 125, 110},
                     {kUp, 3, 475, 125, 120}},
                    {"mouse move at 475,125", "mouse down 1 at 475,125", "mouse up at 475,125",
                     "mouse move at 475,125", "mouse down 2 at 475,125"}},
        FingersCase{"with a prompt up, a finger on the field is the mouse",
                    {{kDown, 1, 150, 250, 0}},
                    {"mouse move at 150,250", "mouse down 1 at 150,250"},
                    true},
        FingersCase{"outside the focused box a finger is nothing", {{kDown, 1, 20, 20, 0}}, {}}));

}  // namespace
}  // namespace platform
