// @file The menu screen: load, hover and keys over the four entries, pages, settings prompts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "menu/menu_state.h"
#include "menu/prompt_answer.h"
#include "platform/form.h"
#include "platform/runtime.h"

namespace menu {

inline constexpr int kEntries = 4;  // new game, settings, help, end
inline constexpr int kEntryEnd = 3;
// A press above this line of the settings text asks for the difficulty, below it for the sound.
inline constexpr double kPromptBoundary = 1700;

// The two settings the menu writes and shows. They live in the game state, which the game reads
// them from; the program hands the menu these two and nothing else of it.
struct Settings {
  std::string& difficulty;
  std::string& soundMode;
};

class MenuScreen {
 public:
  MenuScreen(platform::Runtime& runtime, Settings settings);

  platform::Form& form() { return form_; }
  const MenuState& state() const { return state_; }

  // The game screen, as the program connects it: shown by OK on the new-game page (showing it
  // loads it, and its load starts a game), and unloaded when the menu ends the program.
  std::function<void()> showGame;
  std::function<void()> unloadGame;

  // Handlers, in the order the menu describes them.
  void Form_Load();
  void Form_MouseMove(const platform::MouseArgs& args);
  void Picture1_MouseMove(const platform::MouseArgs& args);
  void imgmap_MouseMove(int Index, const platform::MouseArgs& args);
  void imgmap2_MouseMove(const platform::MouseArgs& args);
  void imgmenu_MouseMove(const platform::MouseArgs& args);
  void lblpopis_MouseMove(const platform::MouseArgs& args);
  void Picture1_KeyDown(int keyCode, int shift);
  void img_Click(int Index);
  void imgOK_Click();
  void lblpopis_MouseDown(int Button, int Shift, double X, double Y);

  // The pages' descriptions, lines joined by line feed + carriage return.
  static std::string newGameText();
  static std::string helpText();
  std::string settingsText() const;

 private:
  void bindControls();
  void clearHover();
  void moveHighlight(int from, int to);
  int highlighted(std::span<const int> order) const;
  void endProgram();
  // A settings prompt: the question, the options in the order of the numbers typed for them, and
  // the setting the answer chooses.
  void askSetting(std::string_view question, std::span<const std::string_view> options,
                  std::string& setting);

  platform::Runtime& rt_;
  Settings settings_;
  platform::Form form_;
  MenuState state_;

  // Controls of the loaded screen, by their design names.
  platform::PictureBox* Picture1 = nullptr;  // the picture area: title and entries; holds the keys
  platform::Shape* Shape1 = nullptr;         // the frame one pixel outside the picture area
  platform::Label* lblpopis = nullptr;       // a page's description; presses on it open prompts
  platform::Label* lblnadpis = nullptr;      // a page's heading
  platform::Image* imgOK = nullptr;          // the page's OK mark, highlighted
  platform::Image* imgmap2 = nullptr;        // the OK mark's hot area (no picture)
  platform::Image* imgmenu = nullptr;        // the page panel over the entries
  std::array<platform::Image*, kEntries> img{};     // each entry's highlight picture
  std::array<platform::Image*, kEntries> imgmap{};  // each entry's hot area (no picture)
};

}  // namespace menu
