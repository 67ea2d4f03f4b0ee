// @file The pages with their texts, OK, the settings prompts, and the whole program's flow.
#include <string>

#include "golden.h"
#include "menu_fixture.h"
#include "platform/keys.h"

namespace menu::testing {
namespace {

namespace key = platform::key;
using PagesTest = MenuFixture;

// Written out here independently of the catalogue, so a stray byte shows up.
constexpr char kNewGameText[] =
    "Vítejte ve hře Voltaris!\n\r\n\r"
    "- Vaším úkolem bude jezdit v herním poli s kladně nabitým hadem.\n\r"
    "- Musíte sbírat baterie, po kterých přibývají články vašeho těla.\n\r"
    "- V hře se postupně objevují i záporné oblasti, těm se musíte vyhýbat.\n\r"
    "- Také nesmíte narazit do vlastního ocasu nebo bočních stěn.\n\r"
    "- Úkolem hry je co nejvíce vyrůst a nasbírat co nejvíc napětí z baterií.\n\r"
    "- V hlavním menu v nastavení si můžete zvolit ze čtyřech obtížností. \n\r"
    "- Hada ovládáte na šipkách. Pro novou hru stiskněte OK!";
constexpr char kHelpText[] =
    "Voltaris ...nabitá hra\n\r\n\r"
    "V herním menu se můžete pohybovat šipkami, nebo klikat myší.\n\r"
    "Hra se ovládá na šipkách, stáčíte hada vždy o 30° doprava, nebo doleva.\n\r"
    "Podrobný popis hry se Vám zobrazuje vždy při každé nové hře.\n\r\n\r"
    "Podpořili: Článkárna Ampérov a dílna Kladný pól - www.voltaris.example\n\r"
    "Hru naprogramoval tým Voltaris, prosinec 2026";

std::string settingsText(const std::string& difficulty, const std::string& sound) {
  return "Základní nastavení hry:\n\r\n\rObtížnost hry: " + difficulty +
         "\n\r  - klikněte zde pro nastavení obtížnosti hry\n\r\n\rZvuky hry: " + sound +
         "\n\r  - klikněte zde pro nastavení ozvučení hry";
}

// Lines of a description: one more than its line breaks (line feed + carriage return).
int lineCount(const std::string& text) {
  int lines = 1;
  for (std::size_t at = text.find("\n\r"); at != std::string::npos;
       at = text.find("\n\r", at + 2)) {
    ++lines;
  }
  return lines;
}

TEST_F(PagesTest, EachEntryOpensItsPageWithItsTexts) {
  struct Case {
    int index;
    const char* heading;
    std::string text;
    int page;
  };
  const Case cases[] = {
      {0, "Nová hra", kNewGameText, 1},
      {1, "Nastavení", settingsText("Normální", "Pípání"), 2},
      {2, "Nápověda", kHelpText, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    menu.img_Click(c.index);
    EXPECT_TRUE(pageShown());
    EXPECT_EQ(menu.form().label("lblnadpis").caption(), c.heading);
    EXPECT_EQ(menu.form().label("lblpopis").caption(), c.text);
    EXPECT_EQ(menu.state().menuPage, c.page);
    EXPECT_EQ(menu.state().menuMode, 2);
    for (int i = 0; i < kEntries; ++i) {
      EXPECT_FALSE(menu.form().image("img", i).visible());
      EXPECT_FALSE(menu.form().image("imgmap", i).visible());
    }
    menu.imgOK_Click();
    EXPECT_EQ(menu.state().menuMode, 1);
    for (int i = 0; i < kEntries; ++i) EXPECT_TRUE(menu.form().image("imgmap", i).visible());
  }
}

TEST_F(PagesTest, HelpTextHasItsEightLines) {
  const std::string text = MenuScreen::helpText();
  EXPECT_EQ(text.rfind("Voltaris ...nabitá hra\n\r\n\rV herním menu se můžete pohybovat šipkami, "
                       "nebo klikat myší.\n\rHra se ovládá na šipkách, stáčíte hada vždy o 30° "
                       "doprava, nebo doleva.\n\rPodrobný popis hry se Vám zobrazuje vždy při "
                       "každé nové hře.\n\r\n\r",
                       0),
            0u);
  EXPECT_EQ(lineCount(text), 8);
  EXPECT_NE(text.find("2026"), std::string::npos);
}

TEST_F(PagesTest, DescriptionShowsEveryLineOfEachPage) {
  for (int index : {0, 1, 2}) {
    menu.img_Click(index);
    const platform::Label& description = menu.form().label("lblpopis");
    const std::string& text = description.caption();
    EXPECT_GE(static_cast<int>(description.visibleLines().size()), lineCount(text)) << index;
    EXPECT_NE(description.visibleLines().back().find(index == 0   ? "OK!"
                                                     : index == 1 ? "ozvučení"
                                                                  : "2026"),
              std::string::npos)
        << index;
    menu.imgOK_Click();
  }
}

TEST_F(PagesTest, ClicksOutOfTheirModeChangeNothing) {
  menu.imgOK_Click();
  EXPECT_EQ(menu.state().menuMode, 1);
  EXPECT_FALSE(game.form().loaded());
  menu.img_Click(2);
  menu.img_Click(0);
  menu.img_Click(3);  // the end entry, under the page, ends nothing either
  EXPECT_FALSE(rt.ended());
  EXPECT_TRUE(menu.form().loaded());
  EXPECT_EQ(menu.state().menuPage, 3);
  EXPECT_EQ(menu.form().label("lblnadpis").caption(), "Nápověda");
}

TEST_F(PagesTest, PressOnTheDescriptionAsksOnlyOnTheSettingsPageAndNotOnTheBoundary) {
  menu.img_Click(1);
  menu.lblpopis_MouseDown(platform::button::Left, 0, 100, 1700);
  EXPECT_TRUE(backend.prompts().empty());
  menu.lblpopis_MouseDown(platform::button::Right, 0, 100, 1699.5);
  ASSERT_EQ(backend.prompts().size(), 1u);
  EXPECT_EQ(backend.prompts()[0].first,
            "Zadejte obtížnost hry. Napište číslo 1 pro Nejlehčí, 2 pro Lehkou, 3 pro Normální a "
            "4 pro Obtížnou.");
  EXPECT_EQ(backend.prompts()[0].second, "VOLTARIS ...nabitá hra");
  menu.lblpopis_MouseDown(platform::button::Middle, platform::shift::Shift, 9000, 1700.5);
  ASSERT_EQ(backend.prompts().size(), 2u);
  EXPECT_EQ(backend.prompts()[1].first,
            "Zadejte nastavení zvuků. Napište číslo 1 pro Bez zvuku, nebo číslo 2 pro Pípání.");
  EXPECT_EQ(backend.prompts()[1].second, "VOLTARIS ...nabitá hra");
  menu.imgOK_Click();

  menu.img_Click(2);
  menu.lblpopis_MouseDown(platform::button::Left, 0, 100, 100);
  EXPECT_EQ(backend.prompts().size(), 2u) << "no prompt on the help page";
}

TEST_F(PagesTest, PressOnTheRealLabelReachesTheHandlerWithLabelTwips) {
  menu.img_Click(1);
  // The description starts at pixel (56, 96) of the area: 10 pixels down is 150 twips.
  backend.queueAnswer("4");
  backend.mouseDown(soak::kDescriptionX, soak::kDifficultyLineY, platform::button::Right);
  rt.pump();
  EXPECT_EQ(m.difficulty, "Obtížná");
  backend.queueAnswer("1");
  backend.mouseDown(soak::kDescriptionX, soak::kSoundLineY);  // below the boundary line
  rt.pump();
  EXPECT_EQ(m.soundMode, "Bez zvuku");
  EXPECT_EQ(menu.form().label("lblpopis").caption(), settingsText("Obtížná", "Bez zvuku"));
}

#if defined(_WIN32)
// Windows' SDL2_ttf kerns with FreeType alone (no HarfBuzz): the prompt's long first line comes
// out one pixel apart from Linux's from "hry." on, so it has a reference of its own.
constexpr const char* kPromptReference = "difficulty_prompt-win64";
#else
constexpr const char* kPromptReference = "difficulty_prompt";
#endif

TEST_F(PagesTest, PromptAsDrawnMatchesTheReference) {
  // The difficulty prompt with "3" typed and no answer given: the input runs out, the program
  // is closed, and the screen keeps the prompt as last drawn: its title, the prompt wrapped in
  // its box, the typed text and the buttons.
  menu.img_Click(1);
  backend.typeText("3");
  menu.lblpopis_MouseDown(platform::button::Left, 0, 100, 100);
  ASSERT_TRUE(rt.ended());
  voltaris_testing::expectMatchesReference(backend.screen(), kPromptReference);
}

// The menu, its page and the prompt drawn for twice as many pixels each way: averaged, the same
// screen (the dialog, its texts and the frame at their places and sizes).
TEST_F(PagesTest, PromptAtScaleTwoAveragesToTheReference) {
  backend.setPixelScale(2);
  menu.img_Click(1);
  backend.typeText("3");
  menu.lblpopis_MouseDown(platform::button::Left, 0, 100, 100);
  ASSERT_TRUE(rt.ended());
  voltaris_testing::expectAveragesToReference(backend.screen(), kPromptReference, 2, 12);
}

struct AnswerCase {
  bool difficultyPrompt;
  const char* answer;
  const char* expected;  // the setting afterwards
};

TEST_F(PagesTest, PromptAnswers) {
  const AnswerCase cases[] = {
      {true, "1", "Nejlehčí"},   {true, "2", "Lehká"},      {true, "3", "Normální"},
      {true, "4", "Obtížná"},    {true, " 04 ", "Obtížná"}, {true, "2,0", "Lehká"},
      {true, "7", "Normální"},   {true, "0", "Normální"},   {true, "2,5", "Normální"},
      {true, "", "Normální"},    {true, "abc", "Normální"}, {true, "1 2", "Normální"},
      {false, "1", "Bez zvuku"}, {false, "2", "Pípání"},    {false, "3", "Pípání"},
      {false, "", "Pípání"},     {false, "x", "Pípání"},
  };
  // Each answer given twice: by the test backend's script, and typed into the program's own
  // dialog and confirmed with Enter.
  for (const AnswerCase& c : cases)
    for (bool typed : {false, true}) {
      SCOPED_TRACE(std::string(typed ? "typed " : "scripted ") +
                   (c.difficultyPrompt ? "difficulty " : "sound ") + "'" + c.answer + "'");
      m.difficulty = "Normální";
      m.soundMode = "Pípání";
      menu.img_Click(1);
      if (typed) {
        backend.typeText(c.answer);
        backend.keyDown(key::Enter);
      } else {
        backend.queueAnswer(c.answer);
      }
      menu.lblpopis_MouseDown(platform::button::Left, 0, 0, c.difficultyPrompt ? 100 : 3000);
      EXPECT_EQ(c.difficultyPrompt ? m.difficulty : m.soundMode, c.expected);
      EXPECT_EQ(c.difficultyPrompt ? m.soundMode : m.difficulty,
                c.difficultyPrompt ? "Pípání" : "Normální");
      EXPECT_EQ(menu.form().label("lblpopis").caption(), settingsText(m.difficulty, m.soundMode));
      menu.imgOK_Click();
    }
}

TEST_F(PagesTest, CancelledPromptKeepsAChosenSetting) {
  menu.img_Click(1);
  backend.queueAnswer("1");
  menu.lblpopis_MouseDown(platform::button::Left, 0, 0, 100);
  ASSERT_EQ(m.difficulty, "Nejlehčí");
  menu.lblpopis_MouseDown(platform::button::Left, 0, 0, 100);  // no answer queued: Cancel
  EXPECT_EQ(m.difficulty, "Nejlehčí");
}

TEST_F(PagesTest, WholeFlowFromSettingsThroughAGameBackToTheMenuAndOut) {
  // Settings: two arrows down, Enter, a press on the difficulty lines answered "1", OK.
  press(key::Down);
  press(key::Down);
  press(key::Enter);
  ASSERT_EQ(menu.state().menuPage, 2);
  backend.queueAnswer("1");
  backend.click(kAreaX + 200, kAreaY + 110);
  rt.pump();
  EXPECT_EQ(m.difficulty, "Nejlehčí");
  press(key::Enter);
  EXPECT_FALSE(pageShown());

  // New game: Enter opens its page, Enter again is OK and starts the game.
  press(key::Enter);
  ASSERT_EQ(menu.state().menuPage, 1);
  press(key::Enter);
  ASSERT_TRUE(game.form().loaded());
  EXPECT_TRUE(game.form().visible());
  EXPECT_FALSE(menu.form().visible());
  EXPECT_EQ(game.form().timer("Timer1").interval(), 300);

  // Heading right, the snake meets a wall (or a zone) well within 30 ticks.
  const int startX = m.headX;
  rt.runFor(300 + 150);
  EXPECT_EQ(m.headX, startX + 300) << "one tick after 300 ms";
  rt.runFor(30 * 300);
  ASSERT_TRUE(m.gameOver);
  const int beepsAtEnd = backend.beeps();
  // A beep for each battery collected on the way, and one for the crash.
  EXPECT_EQ(beepsAtEnd, (m.snakeLength - 3) + 1);

  press(key::Enter);
  EXPECT_FALSE(game.form().loaded());
  EXPECT_TRUE(menu.form().visible());
  EXPECT_EQ(menu.state().menuMode, 1);
  EXPECT_EQ(menu.state().menuPage, 1);
  EXPECT_EQ(highlighted(), -1);
  menu.img_Click(1);
  EXPECT_EQ(menu.form().label("lblpopis").caption(), settingsText("Nejlehčí", "Pípání"));
  menu.imgOK_Click();

  press(key::Escape);
  EXPECT_TRUE(rt.ended());
}

// Escape or Enter held a little too long: the auto-repeat goes on after the screen changed.
TEST_F(PagesTest, AKeyHeldOnFromTheGameDoesNothingOnTheMenu) {
  auto hold = [&](int keyCode) {
    backend.keyDown(keyCode);
    for (int i = 0; i < 10; ++i) backend.keyDown(keyCode, true);
    backend.keyUp(keyCode);
    rt.pump();
  };
  struct Case {
    const char* what;
    bool crashFirst;
    int keyCode;
  };
  for (const Case& c : {Case{"Escape out of a running game", false, key::Escape},
                        Case{"Enter after the crash", true, key::Enter}}) {
    SCOPED_TRACE(c.what);
    menu.img_Click(0);
    menu.imgOK_Click();
    ASSERT_TRUE(playing());
    if (c.crashFirst) game.EndGame();
    hold(c.keyCode);
    EXPECT_FALSE(rt.ended());
    EXPECT_FALSE(game.form().loaded());
    EXPECT_TRUE(menu.form().visible());
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(highlighted(), -1);
  }
  // A fresh press works as before.
  press(key::Enter);
  EXPECT_EQ(menu.state().menuPage, 1);
  press(key::Enter);
  EXPECT_TRUE(playing());
  press(key::Escape);
  press(key::Escape);
  EXPECT_TRUE(rt.ended());
}

TEST_F(PagesTest, AGameWithTheSoundSetOffNeverBeeps) {
  menu.img_Click(1);
  backend.queueAnswer("1");
  backend.click(soak::kDescriptionX, soak::kSoundLineY);
  rt.pump();
  ASSERT_EQ(m.soundMode, "Bez zvuku");
  menu.imgOK_Click();
  press(key::Enter);
  press(key::Enter);
  ASSERT_TRUE(playing());
  rt.runFor(60 * 300);
  ASSERT_TRUE(m.gameOver);
  EXPECT_EQ(backend.beeps(), 0);
}

TEST(WholeProgram, RunEndsWithSuccessHoweverThePlayerLeaves) {
  // main() returns what the loop returns; the player leaves from the menu or closes the window,
  // in a game too, and every way is a clean end.
  struct Case {
    const char* what;
    bool inGame;
    void (*leave)(soak::Program&);
  };
  const Case cases[] = {
      {"Escape on the menu", false,
       [](soak::Program& p) { p.backend.keyDown(platform::key::Escape); }},
      {"a click on the end entry", false,
       [](soak::Program& p) {
         p.backend.mouseMove(kAreaX + 620, kAreaY + 305);
         p.backend.click(kAreaX + 620, kAreaY + 305);
       }},
      {"the window closed on the menu", false, [](soak::Program& p) { p.backend.quit(); }},
      {"the window closed in a game", true, [](soak::Program& p) { p.backend.quit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    soak::Program p(platform::HeadlessBackend::kDefaultSeed);
    if (c.inGame) {
      p.press(platform::key::Enter);
      p.press(platform::key::Enter);
      p.rt.runFor(1000);
      ASSERT_TRUE(p.playing());
    }
    c.leave(p);
    // Ended by what the player did, not by input running out (which the test backend turns
    // into a closed window).
    p.rt.pump();
    EXPECT_TRUE(p.rt.ended());
    EXPECT_EQ(p.rt.run(), 0);
  }
}

}  // namespace
}  // namespace menu::testing
