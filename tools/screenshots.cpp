// @file Renders the screens headless into PNGs for the README (docs/): menu, pages, a game.
#include <cstdio>
#include <string>

#include "game/game_screen.h"
#include "game/module1.h"
#include "menu/menu_screen.h"
#include "platform/convert.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/runtime.h"

namespace {

namespace key = platform::key;

struct Program {
  Program(int w, int h) : backend(w, h) {
    backend.setSeed(2026);
    menu.form().Show();
  }
  void save(const std::string& path) {
    const platform::Canvas& frame = rt.frame();
    if (!platform::savePng(frame, path)) std::fprintf(stderr, "could not write %s\n", path.c_str());
  }
  void press(int k) {
    backend.keyDown(k);
    backend.keyUp(k);
    rt.pump();
  }
  platform::HeadlessBackend backend;
  platform::Runtime rt{backend};
  game::Module1 m;
  game::GameScreen game{rt, m};
  menu::MenuScreen menu{rt, m, game};
};

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "docs";
  platform::setDecimalSeparator(',');
  {
    Program p(800, 600);
    p.save(dir + "/menu-800x600.png");
    p.press(key::Down);
    p.save(dir + "/menu-highlight.png");
    p.press(key::Enter);
    p.save(dir + "/page-new-game.png");
  }
  {
    // OK on the new-game page would start a game: the other pages get a menu of their own.
    Program p(800, 600);
    p.press(key::Down);
    p.press(key::Down);
    p.press(key::Enter);
    p.save(dir + "/page-settings.png");
    p.press(key::Enter);
    p.press(key::Up);
    p.press(key::Up);
    p.press(key::Enter);
    p.save(dir + "/page-help.png");
  }
  {
    Program p(1280, 1024);
    p.save(dir + "/menu-1280x1024.png");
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
    p.save(dir + "/game-in-progress.png");
    p.backend.keyUp(key::Left);
    for (int tick = 0; tick < 200 && !p.m.gameOver; ++tick) p.rt.runFor(100);
    p.save(dir + "/game-over.png");
  }
  return 0;
}
