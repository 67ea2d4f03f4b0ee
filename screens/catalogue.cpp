// @file The picture catalogue: each picture names its embedded PNG.
#include "screens/catalogue.h"

#include <cstddef>

namespace screens {
namespace data {
// Each picture's PNG comes as two extern constants, its bytes and their count, named after the
// picture with _png and _png_size added. VOLTARIS_PICTURE below pastes those suffixes onto its
// argument, so a new picture needs both declarations spelled exactly this way.
extern const unsigned char picAppIcon_png[];
extern const std::size_t picAppIcon_png_size;
extern const unsigned char picMenuBackground_png[];
extern const std::size_t picMenuBackground_png_size;
extern const unsigned char picEntryNewGame_png[];
extern const std::size_t picEntryNewGame_png_size;
extern const unsigned char picEntrySettings_png[];
extern const std::size_t picEntrySettings_png_size;
extern const unsigned char picEntryHelp_png[];
extern const std::size_t picEntryHelp_png_size;
extern const unsigned char picEntryEnd_png[];
extern const std::size_t picEntryEnd_png_size;
extern const unsigned char picOkHighlight_png[];
extern const std::size_t picOkHighlight_png_size;
extern const unsigned char picPagePanel_png[];
extern const std::size_t picPagePanel_png_size;
extern const unsigned char picFieldBackground_png[];
extern const std::size_t picFieldBackground_png_size;
extern const unsigned char picHead_png[];
extern const std::size_t picHead_png_size;
extern const unsigned char picSegment_png[];
extern const std::size_t picSegment_png_size;
extern const unsigned char picZone_png[];
extern const std::size_t picZone_png_size;
extern const unsigned char picBurst_png[];
extern const std::size_t picBurst_png_size;
// Battery pictures numbered 00 to 16 in two digits, seventeen in all; picBattery lists them in
// this order.
extern const unsigned char picBattery00_png[];
extern const std::size_t picBattery00_png_size;
extern const unsigned char picBattery01_png[];
extern const std::size_t picBattery01_png_size;
extern const unsigned char picBattery02_png[];
extern const std::size_t picBattery02_png_size;
extern const unsigned char picBattery03_png[];
extern const std::size_t picBattery03_png_size;
extern const unsigned char picBattery04_png[];
extern const std::size_t picBattery04_png_size;
extern const unsigned char picBattery05_png[];
extern const std::size_t picBattery05_png_size;
extern const unsigned char picBattery06_png[];
extern const std::size_t picBattery06_png_size;
extern const unsigned char picBattery07_png[];
extern const std::size_t picBattery07_png_size;
extern const unsigned char picBattery08_png[];
extern const std::size_t picBattery08_png_size;
extern const unsigned char picBattery09_png[];
extern const std::size_t picBattery09_png_size;
extern const unsigned char picBattery10_png[];
extern const std::size_t picBattery10_png_size;
extern const unsigned char picBattery11_png[];
extern const std::size_t picBattery11_png_size;
extern const unsigned char picBattery12_png[];
extern const std::size_t picBattery12_png_size;
extern const unsigned char picBattery13_png[];
extern const std::size_t picBattery13_png_size;
extern const unsigned char picBattery14_png[];
extern const std::size_t picBattery14_png_size;
extern const unsigned char picBattery15_png[];
extern const std::size_t picBattery15_png_size;
extern const unsigned char picBattery16_png[];
extern const std::size_t picBattery16_png_size;
}  // namespace data

// clang-format off
#define VOLTARIS_PICTURE(id) const platform::Picture id{#id, data::id##_png, data::id##_png_size}
// clang-format on
VOLTARIS_PICTURE(picAppIcon);
// Each use defines a Picture whose name is its own identifier as a string: this line gives
// picMenuBackground{"picMenuBackground", data::picMenuBackground_png,
// data::picMenuBackground_png_size}. An identifier with no matching data pair fails to compile.
VOLTARIS_PICTURE(picMenuBackground);
VOLTARIS_PICTURE(picEntryNewGame);
VOLTARIS_PICTURE(picEntrySettings);
VOLTARIS_PICTURE(picEntryHelp);
VOLTARIS_PICTURE(picEntryEnd);
VOLTARIS_PICTURE(picOkHighlight);
VOLTARIS_PICTURE(picPagePanel);
VOLTARIS_PICTURE(picFieldBackground);
VOLTARIS_PICTURE(picHead);
VOLTARIS_PICTURE(picSegment);
VOLTARIS_PICTURE(picZone);
VOLTARIS_PICTURE(picBurst);
// These are namespace-scope constants, so the addresses that picBattery and allPictures keep below
// stay valid for the whole run.
VOLTARIS_PICTURE(picBattery00);
VOLTARIS_PICTURE(picBattery01);
VOLTARIS_PICTURE(picBattery02);
VOLTARIS_PICTURE(picBattery03);
VOLTARIS_PICTURE(picBattery04);
VOLTARIS_PICTURE(picBattery05);
VOLTARIS_PICTURE(picBattery06);
VOLTARIS_PICTURE(picBattery07);
VOLTARIS_PICTURE(picBattery08);
VOLTARIS_PICTURE(picBattery09);
VOLTARIS_PICTURE(picBattery10);
VOLTARIS_PICTURE(picBattery11);
VOLTARIS_PICTURE(picBattery12);
VOLTARIS_PICTURE(picBattery13);
VOLTARIS_PICTURE(picBattery14);
VOLTARIS_PICTURE(picBattery15);
// picBattery16 is the last battery picture. A further one needs its data pair above, a line here,
// and an entry in both arrays below.
VOLTARIS_PICTURE(picBattery16);
#undef VOLTARIS_PICTURE

// Index i holds the picture whose two-digit suffix is i, so picBattery[7] is &picBattery07 and the
// last of the seventeen entries is &picBattery16. A caller can pick a level by number instead of
// by name.
const std::array<const platform::Picture*, kBatteryPictures> picBattery{
    &picBattery00, &picBattery01, &picBattery02, &picBattery03, &picBattery04, &picBattery05,
    &picBattery06, &picBattery07, &picBattery08, &picBattery09, &picBattery10, &picBattery11,
    &picBattery12, &picBattery13, &picBattery14, &picBattery15, &picBattery16};

// Every picture appears once: first the thirteen before picBattery00 in declaration order, then
// the batteries in index order, thirty pointers in all. The 13 in the size counts only the
// pictures that are not batteries, so adding one means raising it as well as appending its
// pointer.
const std::array<const platform::Picture*, 13 + kBatteryPictures> allPictures{
    &picAppIcon,   &picMenuBackground, &picEntryNewGame, &picEntrySettings,   &picEntryHelp,
    &picEntryEnd,  &picOkHighlight,    &picPagePanel,    &picFieldBackground, &picHead,
    &picSegment,   &picZone,           &picBurst,        &picBattery00,       &picBattery01,
    &picBattery02, &picBattery03,      &picBattery04,    &picBattery05,       &picBattery06,
    &picBattery07, &picBattery08,      &picBattery09,    &picBattery10,       &picBattery11,
    &picBattery12, &picBattery13,      &picBattery14,    &picBattery15,       &picBattery16};

}  // namespace screens
