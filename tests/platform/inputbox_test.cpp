// @file The input box: answers typed as it opens, the run time's own dialog driven by queued
// input, its look as handed in, and the prompt as the screen in front while the one loop runs on.
#include "platform/inputbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace platform {
namespace {

using Prompts = std::vector<std::pair<std::string, std::string>>;
// The prompt and title contain letters that take two bytes in UTF-8, so byte counts and character
// counts differ.
constexpr char kPrompt[] = "Zadejte obtížnost (Nejlehčí, Lehká, Normální, Obtížná):";
constexpr char kTitle[] = "Nastavení";

TEST(InputBoxQueuedAnswers, AnswersInOrderThenCancelsAndRecordsEveryPrompt) {
  testing::Headless env;
  // Only one answer is queued, so the second InputBox finds none.
  env.backend.queueAnswer("Lehká");
  EXPECT_EQ(env.runtime.InputBox(kPrompt, kTitle), "Lehká");
  EXPECT_EQ(env.runtime.InputBox("Zvuk?", kTitle), "");  // nothing queued: cancelled at once
  // prompts() records every call's prompt and title, answered or cancelled.
  EXPECT_EQ(env.backend.prompts(), (Prompts{{kPrompt, kTitle}, {"Zvuk?", kTitle}}));
  // A cancel does not end the run time; closing the window does.
  EXPECT_FALSE(env.runtime.ended());
}

// What the user does in the dialog, and what the box returns.
struct DialogCase {
  const char* what;
  // Queues input on the backend before InputBox runs. It gets a dialog laid out the same way, so
  // clicks can aim at its buttons.
  std::function<void(HeadlessBackend&, const InputDialog&)> input;
  std::string result;
};

// Lets gtest print a case by its `what`.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.what; }

class InputBoxDialog : public ::testing::TestWithParam<DialogCase> {};

void press(HeadlessBackend& b, int k) {
  b.keyDown(k);
  b.keyUp(k);
}
// Clicks the rectangle's centre using integer halves: x 100, w 81 gives 140.
void clickIn(HeadlessBackend& b, Rect r) { b.click(r.x + r.w / 2, r.y + r.h / 2); }

TEST_P(InputBoxDialog, ReturnsWhatWasTypedOrNothing) {
  testing::Headless env;
  // Built with the same prompt, title and 800 × 600 screen that InputBox uses, so its button
  // rectangles are the ones the run time's dialog draws.
  const InputDialog layout(kPrompt, kTitle, 800, 600);
  GetParam().input(env.backend, layout);
  EXPECT_EQ(env.runtime.InputBox(kPrompt, kTitle), GetParam().result);
  EXPECT_EQ(env.backend.prompts(), (Prompts{{kPrompt, kTitle}}));
  // At least one frame was presented while the dialog ran.
  EXPECT_GE(env.backend.presents(), 1);  // the dialog was on the screen
}

// Seventy bytes are typed in one piece; only the first kMaxBytes are kept.
const std::string k70(70, 'x');

INSTANTIATE_TEST_SUITE_P(
    Input, InputBoxDialog,
    ::testing::Values(DialogCase{"Enter",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   // Text arriving in two events is appended in order.
                                   b.typeText("Obtí");
                                   b.typeText("žná");
                                   press(b, key::Enter);
                                 },
                                 "Obtížná"},
                      DialogCase{"BackspaceTakesAWholeCharacter",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   // "Obtížná" ends in "n" and the two-byte "á". Two backspaces
                                   // remove "á" and then "n", leaving "Obtíž", and "a" makes
                                   // "Obtíža".
                                   b.typeText("Obtížná");
                                   press(b, key::Backspace);
                                   press(b, key::Backspace);
                                   b.typeText("a");
                                   press(b, key::Enter);
                                 },
                                 "Obtíža"},
                      DialogCase{"BackspaceOnNothing",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   // Backspace on an empty field leaves it empty and keeps the
                                   // dialog open.
                                   press(b, key::Backspace);
                                   b.typeText("ok");
                                   press(b, key::Enter);
                                 },
                                 "ok"},
                      DialogCase{"EscapeCancels",
                                 [](HeadlessBackend& b, const InputDialog&) {
                                   b.typeText("Lehká");
                                   // Escape returns "" even though text was typed.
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
                                   // Each "č" takes two bytes. After the one-byte "x", only whole
                                   // characters fit: with a limit of 10 bytes, x and four č use 9
                                   // bytes, and a fifth č would need 11, so it is refused rather
                                   // than split.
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
                                   // Tab, DEL and newline are all dropped. The newline does not
                                   // answer the dialog; the Enter press does.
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
                                   // Pressing on OK and releasing on Cancel fires neither, so
                                   // typing goes on afterwards.
                                   b.mouseDown(d.okButton().x + 2, d.okButton().y + 2);
                                   b.mouseUp(d.cancelButton().x + 2, d.cancelButton().y + 2);
                                   b.typeText("b");
                                   // A right-button click on OK is ignored as well.
                                   b.click(d.okButton().x + 2, d.okButton().y + 2, button::Right);
                                   press(b, key::Enter);
                                 },
                                 "ab"}),
    [](const auto& info) { return std::string(info.param.what); });

// A pad's up and down step the number in the field; the keyboard's arrows leave it alone.
TEST(InputBoxDialogPad, UpAndDownStepTheWholeNumberFromOne) {
  // One starting text, the up and down keys pressed, and the text expected after them.
  struct Case {
    const char* typed;
    std::vector<int> keys;  // Up or Down, from the pad unless keyboard is set
    const char* result;
    bool keyboard = false;
  };
  // Stepping starts from 1 and never goes below it. "007" reads as 7. Text that is not a positive
  // number gives 1 here. The top is 999999999: Up stays there, and a larger number is held to it
  // before Down takes one off.
  const Case cases[] = {
      {"", {key::Up}, "1"},
      {"", {key::Down}, "1"},
      {"3", {key::Up, key::Up}, "5"},
      {"3", {key::Down}, "2"},
      {"1", {key::Down}, "1"},
      {"007", {key::Up}, "8"},
      {"Lehká", {key::Up}, "1"},
      {"-4", {key::Down}, "1"},
      {"999999999", {key::Up}, "999999999"},
      {"12345678901", {key::Down}, "999999998"},
      {"3", {key::Up, key::Down}, "3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.keyboard ? " on the keyboard" : " on the pad"));
    InputDialog dialog(kPrompt, kTitle, 800, 600);
    // The dialog is driven directly, without a run time: a Text event fills the field first.
    Event typed;
    typed.type = Event::Type::Text;
    typed.text = c.typed;
    dialog.handle(typed);
    for (int k : c.keys) {
      Event e;
      e.type = Event::Type::KeyDown;
      e.key = k;
      // Only pad keys step; with fromPad false the same keys leave the text alone.
      e.fromPad = !c.keyboard;
      dialog.handle(e);
    }
    EXPECT_EQ(dialog.text(), c.result);
    // Stepping never closes the dialog.
    EXPECT_EQ(dialog.outcome(), InputDialog::Outcome::Open);
  }
}

TEST(InputBoxDialogWindow, ClosingTheWindowCancelsAndEnds) {
  testing::Headless env;
  env.backend.typeText("abc");
  // Closing the window while the dialog is up cancels it with "" and ends the run time.
  env.backend.quit();
  EXPECT_EQ(env.runtime.InputBox(kPrompt, kTitle), "");
  EXPECT_TRUE(env.runtime.ended());

  // Input that runs out without an answer cannot wait for ever either.
  testing::Headless env2;
  env2.backend.typeText("abc");
  // Input runs out before any Enter or Escape, so the box returns "" instead of waiting.
  EXPECT_EQ(env2.runtime.InputBox(kPrompt, kTitle), "");
}

// The headless screen as it stood after each present.
class RecordingBackend : public HeadlessBackend {
 public:
  RecordingBackend() : HeadlessBackend(800, 600) {}
  using HeadlessBackend::present;
  void present(const Canvas& frame, std::span<const Rect> dirty) override {
    HeadlessBackend::present(frame, dirty);
    // A copy of the whole screen is kept after each present.
    shown.push_back(screen());
  }
  std::vector<Canvas> shown;
};

// A form whose one picture box fills the screen in green.
FormDesign greenScreen() {
  // The form and its full-screen box are both green, so every non-green pixel belongs to the
  // dialog.
  FormDesign d;
  d.backColor = rgb(0, 128, 0);
  d.controls = {testing::design(ControlKind::PictureBox, "Picture1", 0, 0, 800, 600)};
  d.controls[0].backColor = rgb(0, 128, 0);
  return d;
}

TEST(InputBoxDialogWindow, IsComposedOverTheFormAndOnlyItsPlaceIsRepaintedAfterwards) {
  RecordingBackend backend;
  DialogLook look;
  // A panel colour far from green, so its pixels can be told from the form's.
  look.panel = makePixel(200, 10, 10);
  Runtime runtime(backend, look);
  const FormDesign d = greenScreen();
  Form form(runtime, d);
  std::string answer;
  form.onLoad = [&] {
    // Input is queued before InputBox is called, so the dialog's own loop, running inside this
    // handler, finds the text and Enter waiting.
    form.pictureBox("Picture1").onKeyDown = [&](int, int) {
      backend.typeText("Normální");
      backend.keyDown(key::Enter);
      answer = runtime.InputBox(kPrompt, kTitle);
    };
  };
  form.Show();
  backend.keyDown(key::Space);
  // The queued Space reaches the box's handler, which opens the dialog and returns only once it is
  // answered.
  runtime.pump();
  EXPECT_EQ(answer, "Normální");

  // While it was up, the dialog lay over the form in the look it was given, the form all around.
  const InputDialog layout(kPrompt, kTitle, 800, 600, look);
  const Rect box = layout.bounds();
  ASSERT_GE(backend.shown.size(), 3u);
  // The last present comes after the dialog has closed, so the one before it is the last frame
  // with the dialog up.
  const Canvas& up = backend.shown[backend.shown.size() - 2];
  // The bounding box of the non-green pixels is exactly the dialog's bounds.
  EXPECT_EQ(testing::inkBox(up, up.bounds(), toPixel(rgb(0, 128, 0))), box);
  EXPECT_EQ(up.at(box.x + 4, box.y + box.h - 4), look.panel);
  // Answered, only its place was composed again, and the screen is the form's.
  EXPECT_EQ(backend.lastDirty(), box);
  EXPECT_EQ(backend.screen(), runtime.render(form));
}

TEST(InputBoxDialogLook, ColoursFontsAndWordsAreTheOnesHandedIn) {
  const DialogLook plain;
  // Paints a dialog onto a fresh 800 × 600 canvas.
  const auto painted = [](const InputDialog& d) {
    Canvas c(800, 600);
    d.paint(c);
    return c;
  };
  // True when every pixel inside r matches between the two canvases.
  const auto same = [](const Canvas& a, const Canvas& b, Rect r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) {
        if (a.at(x, y) != b.at(x, y)) return false;
      }
    }
    return true;
  };
  const InputDialog plainDialog(kPrompt, kTitle, 800, 600, plain);
  const Canvas plainCanvas = painted(plainDialog);

  DialogLook coloured = plain;
  coloured.panel = makePixel(1, 2, 3);
  coloured.fieldBack = makePixel(4, 5, 6);
  const InputDialog colouredDialog(kPrompt, kTitle, 800, 600, coloured);
  const Canvas c = painted(colouredDialog);
  const Rect box = colouredDialog.bounds();
  const Rect field = colouredDialog.field();
  EXPECT_EQ(c.at(box.x + 4, box.y + box.h - 4), coloured.panel);
  EXPECT_EQ(c.at(field.x + 2, field.y + 2), coloured.fieldBack);

  DialogLook worded = plain;
  worded.cancelLabel = "Storno";
  const Canvas w = painted(InputDialog(kPrompt, kTitle, 800, 600, worded));
  // Changing only the Cancel label leaves the OK button's pixels untouched and changes the Cancel
  // button's.
  EXPECT_TRUE(same(w, plainCanvas, plainDialog.okButton()));
  EXPECT_FALSE(same(w, plainCanvas, plainDialog.cancelButton()));

  DialogLook large = plain;
  // A larger prompt font makes the dialog taller.
  large.promptFont.sizePoints = 2 * plain.promptFont.sizePoints;
  EXPECT_GT(InputDialog(kPrompt, kTitle, 800, 600, large).bounds().h, plainDialog.bounds().h);
}

// While the prompt is up it is the screen in front: the form hears nothing, and the key that
// answers it does nothing more after; a key held from before goes on to the form.
struct PromptedForm {
  PromptedForm() {
    // Key handlers log "down" and "up" with the key code; a click opens the prompt inside the
    // handler and logs its answer when it returns.
    form.onLoad = [this] {
      PictureBox& box = form.pictureBox("Picture1");
      box.onKeyDown = [this](int k, int) { log.push_back("down " + std::to_string(k)); };
      box.onKeyUp = [this](int k, int) { log.push_back("up " + std::to_string(k)); };
      box.onClick = [this] { log.push_back("answer " + env.runtime.InputBox(kPrompt, kTitle)); };
    };
    form.Show();
  }
  // Members are initialised in declaration order: env and design must exist before form is built
  // from them. The constructor body, which shows the form, runs after all three.
  testing::Headless env;
  FormDesign design = greenScreen();
  Form form{env.runtime, design};
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST(InputBoxInTheLoop, TakesAllInputWhileUpAndItsAnsweringKeyStaysSilentAfter) {
  PromptedForm p;
  HeadlessBackend& b = p.env.backend;
  // Left goes down before the prompt, so it is logged as "down 37". The click opens the prompt,
  // and everything queued after it goes to the prompt until Enter answers "x".
  b.keyDown(key::Left);
  b.click(400, 300);  // opens the prompt
  b.keyDown(key::Left, true);
  b.typeText("x");
  b.keyDown(key::Enter);  // answers it
  // After the answer, Enter's repeat is dropped. Left, still held from before, reaches the form
  // again, and so do both key-ups: 13 for Enter and 37 for Left.
  b.keyDown(key::Enter, true);
  b.keyDown(key::Left, true);
  b.keyUp(key::Enter);
  b.keyUp(key::Left);
  p.env.runtime.pump();
  EXPECT_EQ(p.log, (Log{"down 37", "answer x", "down 37", "up 13", "up 37"}));
}

TEST(InputBoxInTheLoop, KeysLetGoWhileTheKeyboardIsElsewhereReachNoForm) {
  PromptedForm p;
  HeadlessBackend& b = p.env.backend;
  b.keyDown(key::Left);
  b.click(400, 300);
  // Focus is lost while the prompt is up. Escape then cancels, logging an empty answer, and the
  // later Left never reaches the form.
  b.focusLost();
  b.keyDown(key::Escape);
  b.keyDown(key::Left, true);  // released by the focus loss: no longer ours
  p.env.runtime.pump();
  EXPECT_EQ(p.log, (Log{"down 37", "answer "}));
}

}  // namespace
}  // namespace platform
