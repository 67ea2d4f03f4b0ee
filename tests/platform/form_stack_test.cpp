// @file The form stack: the front form and its focus as forms show, hide and unload; what counts
// as a change in front; objects retired inside handlers; the pressed control's lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/inputbox.h"
#include "support.h"

namespace platform {
namespace {

using testing::design;

// Each form gets one picture box named Picture1, so any loaded, shown form has a box to take
// focus.
FormDesign withBox() {
  FormDesign f;
  f.controls = {design(ControlKind::PictureBox, "Picture1", 0, 0, 100, 100)};
  return f;
}

// One action on form a or b, then the form expected in front and whether the stack's frontChanges
// counter must have moved.
struct Step {
  const char* what;
  char form;  // 'a' or 'b'
  enum { Show, Hide, Unload } action;
  const char* front;  // "a", "b" or "" for none
  bool frontChanged;
};

TEST(FormStack, TheFrontIsTheLastShownOfTheVisibleLoadedForms) {
  testing::Parts parts;
  const FormDesign d = withBox();
  Form a(parts, d);
  Form b(parts, d);
  // Maps a form pointer to its letter, or "" for null.
  auto name = [&](const Form* f) { return f == &a ? "a" : f == &b ? "b" : ""; };
  // The first row hides a form that was never loaded, and nothing counts as a change. Once a is
  // unloaded, b is loaded but hidden, so no form is in front.
  const Step steps[] = {
      {"a hidden form before any load", 'a', Step::Hide, "", false},
      {"a shown", 'a', Step::Show, "a", true},
      {"b shown over it", 'b', Step::Show, "b", true},
      {"a shown again comes to the front", 'a', Step::Show, "a", true},
      {"a hidden uncovers b", 'a', Step::Hide, "b", true},
      {"b hidden leaves none", 'b', Step::Hide, "", true},
      {"a shown again, still loaded", 'a', Step::Show, "a", true},
      {"a unloaded uncovers nothing hidden", 'a', Step::Unload, "", true},
      {"b unloaded while hidden", 'b', Step::Unload, "", true},
  };
  // After every step the focused box must be the front form's Picture1, or null when no form is in
  // front.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Form& f = s.form == 'a' ? a : b;
    // Taken before the action, so only a change made by this step is seen.
    const std::uint64_t before = parts.stack.frontChanges();
    if (s.action == Step::Show) f.Show();
    if (s.action == Step::Hide) f.Hide();
    if (s.action == Step::Unload) f.Unload();
    EXPECT_STREQ(name(parts.stack.frontForm()), s.front);
    EXPECT_EQ(parts.stack.frontChanges() != before, s.frontChanged);
    Form* front = parts.stack.frontForm();
    EXPECT_EQ(parts.stack.focusedBox(), front ? &front->pictureBox("Picture1") : nullptr);
  }
}

// A control that says when it is freed.
class Watched final : public Label {
 public:
  // A Label made with no parent and a 1 × 1 design. `freed_` refers to the caller's bool, which
  // must outlive this object.
  Watched(ControlHost& form, bool& freed)
      : Label(form, nullptr, design(ControlKind::Label, "w", 0, 0, 1, 1)), freed_(freed) {}
  ~Watched() override { freed_ = true; }

 private:
  bool& freed_;
};

TEST(FormStack, RetiredObjectsLiveUntilTheOutermostHandlerReturns) {
  testing::Parts parts;
  const FormDesign d = withBox();
  Form form(parts, d);
  bool freed = false;
  {
    // Nested DispatchScopes stand for a handler running inside another. An object retired in the
    // inner scope survives the inner scope's end and is freed only when the outer one closes.
    FormStack::DispatchScope outer(parts.stack);
    {
      FormStack::DispatchScope inner(parts.stack);
      parts.stack.retire(std::make_unique<Watched>(form, freed));
    }
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);

  bool freedAtOnce = false;
  // With no scope open, retire frees the object before it returns.
  parts.stack.retire(std::make_unique<Watched>(form, freedAtOnce));  // outside any handler
  EXPECT_TRUE(freedAtOnce);
}

TEST(FormStack, ThePressedControlIsForgottenWithItsFormOrAPrompt) {
  testing::Parts parts;
  const FormDesign d = withBox();
  Form a(parts, d);
  Form b(parts, d);
  a.Show();
  b.Show();
  Control* pressed = &a.pictureBox("Picture1");

  // The pressed control stays set while other forms unload and is cleared when its own form
  // unloads.
  parts.stack.setPressed(pressed);
  // The unloads counter moves once for each unload, so b's unload adds exactly one.
  const std::uint64_t unloads = parts.stack.unloads();
  b.Unload();  // another form
  EXPECT_EQ(parts.stack.pressed(), pressed);
  EXPECT_EQ(parts.stack.unloads(), unloads + 1);
  a.Unload();
  EXPECT_EQ(parts.stack.pressed(), nullptr);

  a.Show();
  parts.stack.setPressed(&a.pictureBox("Picture1"));
  const std::uint64_t front = parts.stack.frontChanges();
  // Opening a prompt clears the pressed control and counts as a change in front.
  parts.stack.openPrompt(std::make_unique<InputDialog>("?", "t", 800, 600));
  EXPECT_EQ(parts.stack.pressed(), nullptr);
  EXPECT_NE(parts.stack.frontChanges(), front);
  EXPECT_NE(parts.stack.prompt(), nullptr);
  parts.stack.closePrompt();
  EXPECT_EQ(parts.stack.prompt(), nullptr);
}

}  // namespace
}  // namespace platform
