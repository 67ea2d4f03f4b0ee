// @file The whole program on the headless backend: menu, game screen and shared state.
#pragma once

#include <gtest/gtest.h>

#include "menu/menu_screen.h"
#include "platform/convert.h"
#include "platform/headless/headless_backend.h"
#include "tests/soak/program.h"

namespace menu::testing {

using soak::kAreaX;
using soak::kAreaY;

// Numbers read and written with a decimal comma for the life of a test.
struct DecimalComma {
  DecimalComma() { platform::setDecimalSeparator(','); }
  ~DecimalComma() { platform::setDecimalSeparator('\0'); }
};

// The whole program on a 1024 × 768 screen, the menu shown. The comma is set before the
// program is built, so bases in this order.
class MenuFixture : public ::testing::Test, private DecimalComma, protected soak::Program {
 protected:
  MenuFixture() : soak::Program(platform::HeadlessBackend::kDefaultSeed) {}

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
  bool pageShown() { return menu.form().image("imgmenu").visible(); }
};

}  // namespace menu::testing
