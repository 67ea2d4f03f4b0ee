// @file A scripted session for memory checkers: menu, a game to its crash, back to the menu,
// both settings (one through the run time's own prompt), a faster game left with Escape, end.
// Exits non-zero, naming the step, when the program does not go where the script expects.
#include <cstdio>
#include <cstdlib>

#include "platform/convert.h"
#include "program.h"
#include "screens/texts.h"

namespace {

namespace key = platform::key;

constexpr int kCrashWaitMs = 10000;  // heading right from the start, the wall comes in ~3 s
constexpr int kCircleMs = 3000;      // a held arrow circles without hitting anything
constexpr int kHardInterval = 70;

int failures = 0;

void expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "session: FAIL %s\n", what);
    ++failures;
  }
}

}  // namespace

int main() {
  platform::setDecimalSeparator(',');
  {
    soak::Program p(7);
    expect(p.menu.state().menuMode == menu::kMainMenu && p.menu.form().visible(),
           "the menu shows first");

    // Hover and keys over the entries, then the new-game page and its OK.
    p.backend.mouseMove(soak::kAreaX + 600, soak::kAreaY + 220);
    p.rt.pump();
    p.press(key::Down);
    p.press(key::Up);
    p.backend.mouseMove(5, 5);
    p.rt.pump();
    p.press(key::Enter);
    expect(p.menu.state().menuPage == menu::kPageNewGame, "Enter opens the new-game page");
    p.press(key::Enter);
    expect(p.playing(), "OK starts a game");

    // Straight on into the wall.
    p.rt.runFor(kCrashWaitMs);
    expect(p.m.gameOver, "the game ends at the wall");
    p.press(key::Enter);
    expect(!p.game.form().loaded() && p.menu.form().visible(), "Enter returns to the menu");

    // Settings: the difficulty by a scripted answer, the sound typed into the real prompt.
    p.press(key::Down);
    p.press(key::Down);
    p.press(key::Enter);
    expect(p.menu.state().menuPage == menu::kPageSettings, "the settings page opens");
    p.backend.queueAnswer("4");
    p.backend.click(soak::kDescriptionX, soak::kDifficultyLineY);
    p.rt.pump();
    expect(p.m.difficulty == texts::settings::kHard, "the difficulty prompt chooses Obtížná");
    p.backend.mouseDown(soak::kDescriptionX, soak::kSoundLineY);
    p.backend.typeText("9");
    p.backend.keyDown(key::Backspace);
    p.backend.typeText("1");
    p.backend.keyDown(key::Enter);
    p.backend.mouseUp(soak::kDescriptionX, soak::kSoundLineY);
    p.rt.pump();
    expect(p.m.soundMode == texts::settings::kSilent, "the typed answer chooses Bez zvuku");
    p.press(key::Enter);

    // A game at the fastest speed, circling on a held arrow, left with Escape.
    p.press(key::Enter);
    p.press(key::Enter);
    expect(p.playing() && p.game.form().timer("Timer1").interval() == kHardInterval,
           "the next game runs at 70 ms");
    p.backend.keyDown(key::Left);
    p.rt.runFor(kCircleMs);
    p.backend.keyUp(key::Left);
    p.rt.pump();
    expect(p.playing(), "circling keeps the game going");
    p.press(key::Escape);
    expect(p.menu.form().visible() && !p.game.form().loaded(), "Escape leaves the game");

    p.press(key::Escape);
    expect(p.rt.ended(), "Escape on the menu ends the program");
  }
  platform::setDecimalSeparator('\0');
  if (failures == 0) std::printf("session: ok\n");
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
