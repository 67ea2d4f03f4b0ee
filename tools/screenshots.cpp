// @file Renders the screens headless into PNGs for the README (docs/): menu, pages, a game.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/convert.h"
#include "platform/keys.h"
#include "tests/soak/program.h"

namespace {

namespace key = platform::key;

constexpr std::uint64_t kSeed = 2026;
int failures = 0;

void save(soak::Program& p, const std::string& path) {
  if (platform::savePng(p.rt.frame(), path)) return;
  std::fprintf(stderr, "could not write %s\n", path.c_str());
  ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "docs";
  platform::setDecimalSeparator(',');
  {
    soak::Program p(kSeed, 800, 600);
    save(p, dir + "/menu-800x600.png");
    p.press(key::Down);
    save(p, dir + "/menu-highlight.png");
    p.press(key::Enter);
    save(p, dir + "/page-new-game.png");
  }
  {
    // OK on the new-game page would start a game: the other pages get a menu of their own.
    soak::Program p(kSeed, 800, 600);
    p.press(key::Down);
    p.press(key::Down);
    p.press(key::Enter);
    save(p, dir + "/page-settings.png");
    p.press(key::Enter);
    p.press(key::Up);
    p.press(key::Up);
    p.press(key::Enter);
    save(p, dir + "/page-help.png");
  }
  {
    soak::Program p(kSeed, 1280, 1024);
    save(p, dir + "/menu-1280x1024.png");
    p.press(key::Enter);
    p.press(key::Enter);
    // A game in progress: a few turns, steered towards the batteries now and then.
    for (int tick = 0; tick < 60 && !p.m.gameOver; ++tick) {
      const bool turn = (tick / 6) % 3 == 1;
      if (turn) {
        p.backend.keyDown(key::Left);
      } else {
        p.backend.keyUp(key::Left);
      }
      p.rt.runFor(100);
    }
    save(p, dir + "/game-in-progress.png");
    p.backend.keyUp(key::Left);
    for (int tick = 0; tick < 200 && !p.m.gameOver; ++tick) p.rt.runFor(100);
    save(p, dir + "/game-over.png");
  }
  {
    soak::Program p(kSeed, 800, 600);
    p.press(key::Enter);
    p.press(key::Enter);
    p.rt.runFor(500);
    p.press('P');
    save(p, dir + "/game-paused.png");
  }
  return failures == 0 ? 0 : 1;
}
