// @file The menu's own state: what the menu shows and which page was opened last.
#pragma once

#include <cstdint>

namespace menu {

// Lives as long as the menu screen, for the whole run; a game leaves it as it was.
struct MenuState {
  std::int32_t menuMode = 0;  // 1 main menu, 2 a page is shown; 0 before the menu loads
  std::int32_t menuPage = 0;  // page opened last: 0 none yet, 1 new game, 2 settings, 3 help
};

}  // namespace menu
