// @file Forms: load once, hide keeps state, unload inside a handler, lookups, stacking on screen.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support.h"

namespace platform {
namespace {

using testing::design;
using testing::makePicture;

// Colours are laid out as 0xRRGGBB: kBlue is compared against a form painted with rgb(0, 0, 255).
constexpr Pixel kRed = 0xFF0000;
constexpr Pixel kBlue = 0x0000FF;

// The timer is listed first and starts disabled. The box holds a label and an image with index 0,
// making that image an indexed member that must be looked up with its index.
FormDesign sampleDesign(const char* name, ColorRef back) {
  FormDesign f;
  f.name = name;
  f.caption = name;
  f.backColor = back;
  ControlDesign box = design(ControlKind::PictureBox, "Picture1", 0, 0, 400, 300);
  ControlDesign label = design(ControlKind::Label, "Label1", 10, 10, 100, 30);
  label.caption = "design";
  ControlDesign image = design(ControlKind::Image, "img", 50, 50, 20, 20);
  image.index = 0;
  image.tag = "1,2";
  box.children = {label, image};
  f.controls = {testing::timerDesign("Timer1", 100, false), box};
  return f;
}

TEST(FormLifecycle, LoadsOnceHideKeepsStateUnloadStartsAfresh) {
  testing::Headless env;
  const FormDesign d = sampleDesign("Form2", 0);
  Form form(env.runtime, d);
  int loads = 0;
  // Counts onLoad calls, to show that Show loads only a form that is not yet loaded.
  form.onLoad = [&] { ++loads; };

  form.Unload();  // harmless before any load
  EXPECT_FALSE(form.loaded());
  form.Show();
  form.Show();
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(form.visible());
  // Showing a form focuses its picture box.
  EXPECT_EQ(form.focus(), &form.pictureBox("Picture1"));

  form.label("Label1").setCaption("changed");
  // These changes to live objects survive Hide and must be lost on Unload.
  form.timer("Timer1").setEnabled(true);
  form.Hide();
  EXPECT_TRUE(form.loaded());
  EXPECT_FALSE(form.visible());
  form.Show();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(form.label("Label1").caption(), "changed");
  EXPECT_TRUE(form.timer("Timer1").enabled());

  // Unload throws away the controls: find returns null, and the next Show builds them again from
  // the design, so the caption is back to "design" and the timer is disabled again.
  form.Unload();
  EXPECT_FALSE(form.loaded());
  EXPECT_FALSE(form.visible());
  EXPECT_EQ(form.find("Label1"), nullptr);
  form.Unload();
  form.Show();
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(form.label("Label1").caption(), "design");
  EXPECT_FALSE(form.timer("Timer1").enabled());
}

TEST(FormLifecycle, UnloadInsideItsOwnHandlerKeepsObjectsUntilItReturns) {
  testing::Headless env;
  const FormDesign gameDesign = sampleDesign("Form2", 0);
  const FormDesign menuDesign = sampleDesign("Form1", 0);
  Form game(env.runtime, gameDesign);
  Form menu(env.runtime, menuDesign);
  std::string tagAfterUnload;
  bool finished = false;
  game.onLoad = [&] {
    PictureBox& box = game.pictureBox("Picture1");
    box.onKeyDown = [&](int, int) {
      // References are taken before Unload; the test checks they still work after it.
      Image& img = game.image("img", 0);
      Label& label = game.label("Label1");
      // Unloading its own form from inside the handler retires the objects instead of freeing
      // them, so img, label and box remain usable until the handler returns.
      game.Unload();
      // The handler goes on with its own form's objects, as the game's end button does.
      tagAfterUnload = img.tag();
      label.setCaption("still here");
      box.Cls();
      menu.Show();
      finished = true;
    };
  };
  menu.Show();
  menu.Hide();
  game.Show();
  // The key is only queued here; pump delivers it to the focused box's onKeyDown.
  env.backend.keyDown(key::Escape);
  env.runtime.pump();
  EXPECT_TRUE(finished);
  EXPECT_EQ(tagAfterUnload, "1,2");
  EXPECT_FALSE(game.loaded());
  EXPECT_TRUE(menu.visible());
  // After the handler, the screen is exactly the menu form rendered on its own.
  EXPECT_EQ(env.runtime.frame(), env.runtime.render(menu));
}

TEST(FormLookup, AMissingControlIsAProgrammingError) {
  testing::Headless env;
  const FormDesign d = sampleDesign("Form2", 0);
  Form form(env.runtime, d);
  form.Show();
  EXPECT_EQ(form.image("img", 0).tag(), "1,2");
  // Returns the logic_error's text, or "no exception" when the lookup succeeds.
  const auto message = [&](auto lookup) {
    try {
      lookup();
    } catch (const std::logic_error& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  // The message names both the control and the index, as "imgb(3)".
  EXPECT_NE(message([&] { form.image("imgb", 3); }).find("imgb(3)"), std::string::npos);
  // "img" has index 0, so a lookup without an index fails too.
  EXPECT_NE(message([&] { form.image("img"); }).find("img"), std::string::npos);  // no index
  // Picture1 exists but is a picture box, so asking for it as a label fails.
  EXPECT_NE(message([&] { form.label("Picture1"); }).find("Picture1"), std::string::npos);
  EXPECT_NE(message([&] { form.timer("Timer2"); }).find("Timer2"), std::string::npos);
}

TEST(FormStacking, TheFrontFormShowsAndControlsListedFirstDrawOnTop) {
  testing::Headless env;
  // With no form shown, the frame is an 800 × 600 canvas of 0, black.
  EXPECT_EQ(env.runtime.frame(), Canvas(800, 600, 0));  // no form: black

  FormDesign a;
  a.backColor = rgb(0, 0, 255);
  ControlDesign front = design(ControlKind::Image, "front", 10, 10, 20, 20);
  front.picture = &makePicture(Canvas(20, 20, kRed));
  ControlDesign back = design(ControlKind::Image, "back", 20, 20, 20, 20);
  back.picture = &makePicture(Canvas(20, 20, 0x00FF00));
  ControlDesign hidden = design(ControlKind::Image, "hidden", 0, 0, 40, 40);
  hidden.picture = &makePicture(Canvas(40, 40, 0xFFFFFF));
  hidden.visible = false;
  // Controls listed earlier draw on top. "front" covers 10 to 30 and "back" covers 20 to 40, so
  // they overlap from 20 to 30.
  a.controls = {hidden, front, back};
  FormDesign b;
  b.backColor = rgb(255, 255, 0);
  Form formA(env.runtime, a);
  Form formB(env.runtime, b);

  formA.Show();
  const Canvas& screen = env.runtime.frame();
  // Only the invisible image covers (5, 5), so the form's blue shows through.
  EXPECT_EQ(screen.at(5, 5), kBlue);   // the hidden image shows nothing
  EXPECT_EQ(screen.at(25, 25), kRed);  // overlap: the front image wins
  // (35, 35) lies in "back" alone.
  EXPECT_EQ(screen.at(35, 35), 0x00FF00u);
  formB.Show();
  EXPECT_EQ(env.runtime.frame().at(25, 25), 0xFFFF00u);  // form B covers form A
  EXPECT_EQ(env.runtime.frame().at(5, 5), 0xFFFF00u);
  formB.Hide();
  // Hiding B uncovers A without reloading it.
  EXPECT_EQ(env.runtime.frame().at(5, 5), kBlue);
  formB.Show();
  formA.Show();  // showing a shown form brings it to the front
  EXPECT_EQ(env.runtime.frame().at(5, 5), kBlue);
}

}  // namespace
}  // namespace platform
