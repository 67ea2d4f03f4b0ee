// @file The menu screen's behaviour: load, hover, keys, pages with OK, settings prompts.
#include "menu/menu_screen.h"

#include <cmath>
#include <iterator>

#include "platform/keys.h"
#include "screens/designs.h"
#include "screens/texts.h"

namespace menu {

namespace key = platform::key;
namespace names = texts::settings;

namespace {

constexpr platform::ColorRef kFrameColor = 7287592;  // dark blue, red 40 green 51 blue 111
constexpr double kFrameOffset = 15;                  // one pixel outside the picture area

// The options of the two prompts, in the order of the numbers typed for them.
constexpr std::string_view kDifficulties[] = {names::kEasiest, names::kEasy, names::kNormal,
                                              names::kHard};
constexpr std::string_view kSounds[] = {names::kSilent, names::kBeeping};

std::string joinLines(std::span<const std::string_view> lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += texts::menu::kLineBreak;
    text += lines[i];
  }
  return text;
}

// What OK does once it has closed a page.
enum class OnOk { StayOnMenu, StartGame };

// A page over the menu: its heading and description, its number in menuPage, and what OK does.
struct Page {
  std::string_view heading;
  std::string (*description)(const MenuScreen& menu);
  std::int32_t menuPage;
  OnOk ok;
};

// The pages, by the index of the entry that opens them; the end entry after them opens none.
constexpr Page kPages[] = {
    {texts::menu::kNewGameHeading, [](const MenuScreen&) { return MenuScreen::newGameText(); },
     kPageNewGame, OnOk::StartGame},
    {texts::menu::kSettingsHeading, [](const MenuScreen& menu) { return menu.settingsText(); },
     kPageSettings, OnOk::StayOnMenu},
    {texts::menu::kHelpHeading, [](const MenuScreen&) { return MenuScreen::helpText(); },
     kPageHelp, OnOk::StayOnMenu},
};
static_assert(std::size(kPages) == kEntryEnd, "every entry before the end entry opens a page");

// The page an entry opens; nothing for an index of no entry.
const Page* pageOfEntry(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kPages))) return nullptr;
  return &kPages[index];
}

// The page with this number; nothing before any page was opened.
const Page* pageNumbered(std::int32_t menuPage) {
  for (const Page& page : kPages) {
    if (page.menuPage == menuPage) return &page;
  }
  return nullptr;
}

}  // namespace

MenuScreen::MenuScreen(platform::Runtime& runtime, Settings settings)
    : rt_(runtime), settings_(settings), form_(runtime, screens::form1Design()) {
  form_.onLoad = [this] {
    bindControls();
    Form_Load();
  };
}

void MenuScreen::bindControls() {
  Picture1 = &form_.pictureBox("Picture1");
  Shape1 = &form_.shape("Shape1");
  lblpopis = &form_.label("lblpopis");
  lblnadpis = &form_.label("lblnadpis");
  imgOK = &form_.image("imgOK");
  imgmap2 = &form_.image("imgmap2");
  imgmenu = &form_.image("imgmenu");
  for (int i = 0; i < kEntries; ++i) {
    img[i] = &form_.image("img", i);
    imgmap[i] = &form_.image("imgmap", i);
    img[i]->onClick = [this, i] { img_Click(i); };
    imgmap[i]->onMouseMove = [this, i](const platform::MouseArgs& a) { imgmap_MouseMove(i, a); };
  }
  form_.onMouseMove = [this](const platform::MouseArgs& a) { Form_MouseMove(a); };
  Picture1->onMouseMove = [this](const platform::MouseArgs& a) { Picture1_MouseMove(a); };
  Picture1->onKeyDown = [this](int k, int s) { Picture1_KeyDown(k, s); };
  imgmap2->onMouseMove = [this](const platform::MouseArgs& a) { imgmap2_MouseMove(a); };
  imgmenu->onMouseMove = [this](const platform::MouseArgs& a) { imgmenu_MouseMove(a); };
  lblpopis->onMouseMove = [this](const platform::MouseArgs& a) { lblpopis_MouseMove(a); };
  imgOK->onClick = [this] { imgOK_Click(); };
  lblpopis->onMouseDown = [this](const platform::MouseArgs& a) {
    lblpopis_MouseDown(a.button, a.shift, a.x, a.y);
  };
}

// ---------------------------------------------------------------------------------------------
// Menu screen and navigation

void MenuScreen::Form_Load() {
  state_.menuMode = kMainMenu;
  state_.menuPage = kNoPage;
  settings_.difficulty = names::kNormal;
  settings_.soundMode = names::kBeeping;
  form_.WindowState = platform::kWindowMaximized;
  // Centred on the whole screen, not the window; on a small screen the area runs off its edges.
  Picture1->move((rt_.ScreenWidth() - screens::kAreaWidth) / 2,
                 (rt_.ScreenHeight() - screens::kAreaHeight) / 2, screens::kAreaWidth,
                 screens::kAreaHeight);
  Shape1->setBorderColor(kFrameColor);
  Shape1->move(Picture1->left() - kFrameOffset, Picture1->top() - kFrameOffset,
               Picture1->width() + 2 * kFrameOffset, Picture1->height() + 2 * kFrameOffset);
}

void MenuScreen::Form_MouseMove(const platform::MouseArgs& /*args*/) { clearHover(); }

void MenuScreen::Picture1_MouseMove(const platform::MouseArgs& /*args*/) { clearHover(); }

void MenuScreen::clearHover() {
  if (state_.menuMode == kMainMenu) {
    for (platform::Image* picture : img) {
      if (picture->visible()) picture->setVisible(false);
    }
  }
  if (state_.menuMode == kPageShown) imgOK->setVisible(false);
}

void MenuScreen::imgmap_MouseMove(int Index, const platform::MouseArgs& /*args*/) {
  if (state_.menuMode != kMainMenu) return;
  for (int i = 0; i < kEntries; ++i) {
    if (i == Index) {
      img[i]->setVisible(true);
    } else if (img[i]->visible()) {
      img[i]->setVisible(false);
    }
  }
}

void MenuScreen::imgmap2_MouseMove(const platform::MouseArgs& /*args*/) {
  if (state_.menuMode == kPageShown) imgOK->setVisible(true);
}

void MenuScreen::imgmenu_MouseMove(const platform::MouseArgs& /*args*/) {
  if (state_.menuMode == kPageShown) imgOK->setVisible(false);
}

void MenuScreen::lblpopis_MouseMove(const platform::MouseArgs& /*args*/) {
  if (state_.menuMode == kPageShown) imgOK->setVisible(false);
}

int MenuScreen::highlighted(std::span<const int> order) const {
  for (int i : order) {
    if (img[i]->visible()) return i;
  }
  return -1;
}

void MenuScreen::moveHighlight(int from, int to) {
  img[from]->setVisible(false);
  img[to]->setVisible(true);
}

void MenuScreen::Picture1_KeyDown(int keyCode, int /*shift*/) {
  static constexpr int kForward[] = {0, 1, 2, 3};
  static constexpr int kBackward[] = {3, 2, 1, 0};
  if (state_.menuMode == kMainMenu) {
    switch (keyCode) {
      case key::Right:
      case key::Down: {
        const int at = highlighted(kForward);
        if (at < 0) {
          img[0]->setVisible(true);
        } else {
          moveHighlight(at, (at + 1) % kEntries);
        }
        break;
      }
      case key::Left:
      case key::Up: {
        const int at = highlighted(kBackward);
        if (at < 0) {
          img[kEntryEnd]->setVisible(true);
        } else {
          moveHighlight(at, (at + kEntries - 1) % kEntries);
        }
        break;
      }
      case key::Enter: {
        const int at = highlighted(kForward);
        if (at == kEntryEnd) {
          endProgram();
        } else {
          img_Click(at < 0 ? 0 : at);
        }
        break;
      }
      case key::Escape:
        endProgram();
        break;
      default:
        break;
    }
  } else if (state_.menuMode == kPageShown && keyCode == key::Enter) {
    imgOK_Click();
  }
}

void MenuScreen::endProgram() {
  // The game screen is normally not loaded here; unloading it then does nothing.
  if (unloadGame) unloadGame();
  form_.Unload();
  rt_.End();
}

// ---------------------------------------------------------------------------------------------
// Menu pages

std::string MenuScreen::newGameText() { return joinLines(texts::menu::kNewGameLines); }

std::string MenuScreen::helpText() { return joinLines(texts::menu::kHelpLines); }

std::string MenuScreen::settingsText() const {
  namespace t = texts::menu;
  const std::string difficulty = std::string(t::kDifficultyPrefix) + settings_.difficulty;
  const std::string sound = std::string(t::kSoundPrefix) + settings_.soundMode;
  const std::string_view lines[] = {
      t::kSettingsTitleLine, "", difficulty, t::kDifficultyHint, "", sound, t::kSoundHint};
  return joinLines(lines);
}

void MenuScreen::img_Click(int Index) {
  if (state_.menuMode != kMainMenu) return;
  if (Index == kEntryEnd) {
    endProgram();
    return;
  }
  const Page* page = pageOfEntry(Index);
  if (page == nullptr) return;  // an index of no entry opens nothing
  imgmenu->setVisible(true);
  lblnadpis->setVisible(true);
  lblpopis->setVisible(true);
  lblnadpis->setCaption(std::string(page->heading));
  lblpopis->setCaption(page->description(*this));
  state_.menuPage = page->menuPage;
  for (int i = 0; i < kEntries; ++i) {
    img[i]->setVisible(false);
    imgmap[i]->setVisible(false);
  }
  state_.menuMode = kPageShown;
}

void MenuScreen::imgOK_Click() {
  if (state_.menuMode != kPageShown) return;
  for (platform::Image* area : imgmap) area->setVisible(true);
  imgOK->setVisible(false);
  lblnadpis->setVisible(false);
  lblpopis->setVisible(false);
  imgmenu->setVisible(false);
  state_.menuMode = kMainMenu;
  const Page* page = pageNumbered(state_.menuPage);
  if (page != nullptr && page->ok == OnOk::StartGame) {
    if (showGame) showGame();
    form_.Hide();
  }
}

// ---------------------------------------------------------------------------------------------
// Settings prompts

void MenuScreen::lblpopis_MouseDown(int /*Button*/, int /*Shift*/, double /*X*/, double Y) {
  // Any button works; a press exactly on the boundary asks for nothing.
  if (Y < kPromptBoundary && state_.menuPage == kPageSettings) {
    askSetting(texts::menu::kDifficultyPrompt, kDifficulties, settings_.difficulty);
  } else if (Y > kPromptBoundary && state_.menuPage == kPageSettings) {
    askSetting(texts::menu::kSoundPrompt, kSounds, settings_.soundMode);
  }
}

// Cancel, an empty answer or text that is no number keeps the setting, like a number that is not
// offered: a cancelled prompt must never change what the player had chosen.
void MenuScreen::askSetting(std::string_view question, std::span<const std::string_view> options,
                            std::string& setting) {
  const std::string answer =
      rt_.InputBox(std::string(question), std::string(texts::menu::kPromptTitle));
  if (auto chosen = settingForAnswer(answer, options)) setting = *chosen;
  lblpopis->setCaption(settingsText());
}

}  // namespace menu
