// @file The input box: scripted answers, and the run time's own dialog driven by queued input.
#include "platform/inputbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "support.h"

namespace platform {
namespace {

using Prompts = std::vector<std::pair<std::string, std::string>>;
constexpr char kPrompt[] = "Zadejte obtížnost (Nejlehčí, Lehká, Normální, Obtížná):";
constexpr char kTitle[] = "Nastavení";

TEST(InputBoxScripted, AnswersInOrderThenCancelsAndRecordsEveryPrompt) {
  testing::Headless env;
  env.backend.queueAnswer("Lehká");
  EXPECT_EQ(env.runtime.InputBox(kPrompt, kTitle), "Lehká");
  EXPECT_EQ(env.runtime.InputBox("Zvuk?", kTitle), "");  // nothing queued: cancelled at once
  EXPECT_EQ(env.backend.prompts(), (Prompts{{kPrompt, kTitle}, {"Zvuk?", kTitle}}));
  EXPECT_FALSE(env.runtime.ended());
}

// What the user does in the dialog, and what the box returns.
struct DialogCase {
  const char* what;
  std::function<void(HeadlessBackend&, const InputDialog&)> input;
  std::string result;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.what; }

class InputBoxDialog : public ::testing::TestWithParam<DialogCase> {};

void press(HeadlessBackend& b, int k) {
  b.keyDown(k);
  b.keyUp(k);
}
void clickIn(HeadlessBackend& b, Rect r) { b.click(r.x + r.w / 2, r.y + r.h / 2); }

TEST_P(InputBoxDialog, ReturnsWhatWasTypedOrNothing) {
  testing::Headless env;
  const InputDialog layout(kPrompt, kTitle, 800, 600);
  GetParam().input(env.backend, layout);
  EXPECT_EQ(env.runtime.InputBox(kPrompt, kTitle), GetParam().result);
  EXPECT_EQ(env.backend.prompts(), (Prompts{{kPrompt, kTitle}}));
  EXPECT_GE(env.backend.presents(), 1);  // the dialog was on the screen
}

const std::string k70(70, 'x');

INSTANTIATE_TEST_SUITE_P(
    Input, InputBoxDialog,
    ::testing::Values(DialogCase{"Enter",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   b.typeText("Obtí");
                                   b.typeText("žná");
                                   press(b, key::Enter);
                                 },
                                 "Obtížná"},
                      DialogCase{"BackspaceTakesAWholeCharacter",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   b.typeText("Obtížná");
                                   press(b, key::Backspace);
                                   press(b, key::Backspace);
                                   b.typeText("a");
                                   press(b, key::Enter);
                                 },
                                 "Obtíža"},
                      DialogCase{"BackspaceOnNothing",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   press(b, key::Backspace);
                                   b.typeText("ok");
                                   press(b, key::Enter);
                                 },
                                 "ok"},
                      DialogCase{"EscapeCancels",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   b.typeText("Lehká");
                                   press(b, key::Escape);
                                 },
                                 ""},
                      DialogCase{"StopsAtTheLimit",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   b.typeText(k70);
                                   press(b, key::Enter);
                                 },
                                 std::string(InputDialog::kMaxBytes, 'x')},
                      DialogCase{"NeverCutsACharacterAtTheLimit",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   b.typeText("x");
                                   for (int i = 0; i < 40; ++i) b.typeText("č");
                                   press(b, key::Enter);
                                 },
                                 "x" +
                                     [] {
                                       std::string s;
                                       for (std::size_t i = 0; i < (InputDialog::kMaxBytes - 1) / 2;
                                            ++i)
                                         s += "č";
                                       return s;
                                     }()},
                      DialogCase{"ControlCharactersAreDropped",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   b.typeText("a\tb\x7f\n");
                                   press(b, key::Enter);
                                 },
                                 "ab"},
                      DialogCase{"ClickOk",
                                 [](HeadlessBackend& b, const InputDialog& d) {
                                   b.typeText("Pípání");
                                   clickIn(b, d.okButton());
                                 },
                                 "Pípání"},
                      DialogCase{"ClickCancel",
                                 [](HeadlessBackend& b, const InputDialog& d) {
                                   b.typeText("Pípání");
                                   clickIn(b, d.cancelButton());
                                 },
                                 ""},
                      DialogCase{"PressOkReleaseElsewhereDoesNothing",
                                 [](HeadlessBackend& b, const InputDialog& d) {
                                   b.typeText("a");
                                   b.mouseDown(d.okButton().x + 2, d.okButton().y + 2);
                                   b.mouseUp(d.cancelButton().x + 2, d.cancelButton().y + 2);
                                   b.typeText("b");
                                   b.click(d.okButton().x + 2, d.okButton().y + 2, button::Right);
                                   press(b, key::Enter);
                                 },
                                 "ab"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(InputBoxDialogWindow, ClosingTheWindowCancelsAndEnds) {
  testing::Headless env;
  env.backend.typeText("abc");
  env.backend.quit();
  EXPECT_EQ(env.runtime.InputBox(kPrompt, kTitle), "");
  EXPECT_TRUE(env.runtime.ended());

  // Input that runs out without an answer cannot wait for ever either.
  testing::Headless env2;
  env2.backend.typeText("abc");
  EXPECT_EQ(env2.runtime.InputBox(kPrompt, kTitle), "");
}

TEST(InputBoxDialogWindow, IsDrawnOverTheFrameAndTheScreenIsWholeAfterwards) {
  testing::Headless env;
  FormDesign d;
  d.backColor = rgb(0, 128, 0);
  d.controls = {testing::design(ControlKind::PictureBox, "Picture1", 0, 0, 800, 600)};
  d.controls[0].backColor = rgb(0, 128, 0);
  Form form(env.runtime, d);
  std::string answer;
  Canvas shown;
  form.onLoad = [&] {
    form.pictureBox("Picture1").onKeyDown = [&](int, int) {
      env.backend.typeText("Normální");
      env.backend.keyDown(key::Enter);
      answer = env.runtime.InputBox(kPrompt, kTitle);
    };
  };
  form.Show();
  env.backend.keyDown(key::Space);
  env.runtime.pump();
  EXPECT_EQ(answer, "Normální");
  // The dialog is gone from the screen: the whole screen was painted again.
  EXPECT_EQ(env.backend.lastDirty(), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(env.backend.screen(), env.runtime.render(form));
}

}  // namespace
}  // namespace platform
