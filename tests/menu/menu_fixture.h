// @file The whole program on the headless backend: menu, game screen and shared state.
#pragma once

#include <gtest/gtest.h>

#include "game/game_screen.h"
#include "game/module1.h"
#include "menu/menu_screen.h"
#include "platform/convert.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"

namespace menu::testing {

// The picture area on a 1024 × 768 screen starts at pixel (112, 84).
inline constexpr int kAreaX = 112;
inline constexpr int kAreaY = 84;

class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() {
    platform::setDecimalSeparator(',');
    menu.form().Show();
  }
  ~MenuFixture() override { platform::setDecimalSeparator('\0'); }

  // Highlighted entry, or -1.
  int highlighted() {
    int found = -1;
    for (int i = 0; i < kEntries; ++i) {
      if (menu.form().image("img", i).visible()) {
        EXPECT_EQ(found, -1) << "two entries highlighted";
        found = i;
      }
    }
    return found;
  }
  // Pointer to a pixel of the picture area, then let the run time deliver it.
  void pointAt(int x, int y) {
    backend.mouseMove(kAreaX + x, kAreaY + y);
    rt.pump();
  }
  void press(int keyCode) {
    backend.keyDown(keyCode);
    backend.keyUp(keyCode);
    rt.pump();
  }
  bool pageShown() { return menu.form().image("imgmenu").visible(); }

  platform::HeadlessBackend backend{1024, 768};
  platform::Runtime rt{backend};
  game::Module1 m;
  game::GameScreen game{rt, m};
  MenuScreen menu{rt, m, game};
};

}  // namespace menu::testing
