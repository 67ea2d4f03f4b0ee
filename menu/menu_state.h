// @file The menu's own state: what the menu shows and which page was opened last.
#pragma once

#include <cstdint>

namespace menu {

// What the menu shows (menuMode).
inline constexpr std::int32_t kNotLoaded = 0;  // before the menu screen loads
inline constexpr std::int32_t kMainMenu = 1;
inline constexpr std::int32_t kPageShown = 2;

// The page opened last (menuPage).
inline constexpr std::int32_t kNoPage = 0;
inline constexpr std::int32_t kPageNewGame = 1;
inline constexpr std::int32_t kPageSettings = 2;
inline constexpr std::int32_t kPageHelp = 3;

// Lives as long as the menu screen, for the whole run; a game leaves it as it was.
struct MenuState {
  std::int32_t menuMode = kNotLoaded;
  std::int32_t menuPage = kNoPage;
};

}  // namespace menu
