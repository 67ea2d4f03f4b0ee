// @file Every text the player reads, in Czech (UTF-8), grouped by screen.
#pragma once

#include <string_view>

namespace texts {

// Window captions and the title over the field.
inline constexpr std::string_view kCaption = "Voltaris ...nabitá hra";
// Differs from kCaption only in the upper-case name; the game screen prints it in Label5 over the
// field.
inline constexpr std::string_view kFieldTitle = "VOLTARIS ...nabitá hra";

namespace settings {
// The fixture stores these strings directly in Module1's difficulty and soundMode, so changing
// their wording changes the setting values themselves.
inline constexpr std::string_view kEasiest = "Nejlehčí";
inline constexpr std::string_view kEasy = "Lehká";
inline constexpr std::string_view kNormal = "Normální";
inline constexpr std::string_view kHard = "Obtížná";
inline constexpr std::string_view kSilent = "Bez zvuku";
inline constexpr std::string_view kBeeping = "Pípání";
}  // namespace settings

namespace menu {
// Lines of a page description are joined by line feed + carriage return, in that order.
inline constexpr std::string_view kLineBreak = "\n\r";

// kNewGameHeading is the same text as the menu heading label's design caption.
inline constexpr std::string_view kNewGameHeading = "Nová hra";
inline constexpr std::string_view kSettingsHeading = "Nastavení";
inline constexpr std::string_view kHelpHeading = "Nápověda";

// The empty entries become blank lines once the lines are joined with kLineBreak.
inline constexpr std::string_view kNewGameLines[] = {
    "Vítejte ve hře Voltaris!",
    "",
    "- Vaším úkolem bude jezdit v herním poli s kladně nabitým hadem.",
    "- Musíte sbírat baterie, po kterých přibývají články vašeho těla.",
    "- V hře se postupně objevují i záporné oblasti, těm se musíte vyhýbat.",
    "- Také nesmíte narazit do vlastního ocasu nebo bočních stěn.",
    "- Úkolem hry je co nejvíce vyrůst a nasbírat co nejvíc napětí z baterií.",
    "- V hlavním menu v nastavení si můžete zvolit ze čtyřech obtížností. ",
    "- Hada ovládáte na šipkách. Pro novou hru stiskněte OK!",
};

// Each prefix ends in a space and each hint starts with two, so they join straight onto the text
// before them with no separator added.
inline constexpr std::string_view kSettingsTitleLine = "Základní nastavení hry:";
inline constexpr std::string_view kDifficultyPrefix = "Obtížnost hry: ";
inline constexpr std::string_view kDifficultyHint = "  - klikněte zde pro nastavení obtížnosti hry";
inline constexpr std::string_view kSoundPrefix = "Zvuky hry: ";
inline constexpr std::string_view kSoundHint = "  - klikněte zde pro nastavení ozvučení hry";

// The empty entries become blank lines once joined with kLineBreak, as on the new-game page.
inline constexpr std::string_view kHelpLines[] = {
    "Voltaris ...nabitá hra",
    "",
    "V herním menu se můžete pohybovat šipkami, nebo klikat myší.",
    "Hra se ovládá na šipkách, stáčíte hada vždy o 30° doprava, nebo doleva.",
    "Podrobný popis hry se Vám zobrazuje vždy při každé nové hře.",
    "",
    "Podpořili: Článkárna Ampérov a dílna Kladný pól - www.voltaris.example",
    "Hru naprogramoval tým Voltaris, prosinec 2026",
};

// The same text as kFieldTitle.
inline constexpr std::string_view kPromptTitle = "VOLTARIS ...nabitá hra";
// The prompt's two buttons.
inline constexpr std::string_view kPromptOk = "OK";
// promptLook uses this as the cancel button's label, next to kPromptOk.
inline constexpr std::string_view kPromptCancel = "Storno";
// The numbers asked for follow the order of the settings names: 1 to 4 for the difficulties, 1 and
// 2 for the sound modes.
inline constexpr std::string_view kDifficultyPrompt =
    "Zadejte obtížnost hry. Napište číslo 1 pro Nejlehčí, 2 pro Lehkou, 3 pro Normální a 4 pro "
    "Obtížnou.";
inline constexpr std::string_view kSoundPrompt =
    "Zadejte nastavení zvuků. Napište číslo 1 pro Bez zvuku, nebo číslo 2 pro Pípání.";
}  // namespace menu

namespace game {
// The game screen's design uses this as Label3's caption.
inline constexpr std::string_view kLengthWord = "Délka:";
// These go around the collected voltage, giving for 9 volts "Získané napětí: 9 V", the form of
// Label4's design caption.
inline constexpr std::string_view kVoltagePrefix = "Získané napětí: ";
inline constexpr std::string_view kVoltageSuffix = " V";
inline constexpr std::string_view kGameOver = "Konec hry!";
// The end summary is built as start + length + middle + voltage + end; for a length of 3 and 9
// volts that reads "Máte 3 článků … napětí 9 V".
inline constexpr std::string_view kSummaryStart = "Máte ";
inline constexpr std::string_view kSummaryMiddle =
    " článků dlouhého hada a celkově jste nasbírali napětí ";
inline constexpr std::string_view kSummaryEnd = " V";
// The game screen's design uses this as Label8's caption.
inline constexpr std::string_view kContinue = "Pro pokračování stiskněte Enter!";
// The pause, in the end text's places.
inline constexpr std::string_view kPaused = "Pauza";
// The paused field shows this line only on a touch screen, at Label7's place; without one,
// kPausedHow moves up one line into that place, so no gap is left below it.
inline constexpr std::string_view kPausedByTouch = "Na dotykové obrazovce klepněte do hracího pole.";
inline constexpr std::string_view kPausedHow = "Pro pokračování stiskněte P!";
}  // namespace game

}  // namespace texts
