// @file The game screen in its design state: field, template labels, hidden sources, frame.
#include "screens/catalogue.h"
#include "screens/design_builders.h"
#include "screens/designs.h"
#include "screens/texts.h"

namespace screens {

using namespace build;
using platform::ControlDesign;
using platform::ControlKind;
using platform::FormDesign;

namespace {

// The playing field with what lies inside it, front first. The labels are never shown: the game
// copies their places, colours and fonts when it prints the status and end texts.
ControlDesign field() {
  ControlDesign d;
  d.kind = ControlKind::PictureBox;
  d.name = "Picture1";
  d.left = 3000, d.top = -840, d.width = kAreaWidth, d.height = kAreaHeight;
  d.picture = &picFieldBackground;
  d.backColor = 0x822E22;
  d.foreColor = platform::kSystemWindowText;
  d.fontTransparent = true;
  d.children = {
      label("Label8", 4200, 4160, 3375, 270, kHidden, std::string(texts::game::kContinue), 12,
            0xFFFFFF),
      label("Label7", 2520, 3880, 6480, 270, kHidden,
            "Máte 0 článků dlouhého hada a celkově jste nasbíral napětí 0 V", 12, 0xC0FFC0),
      label("Label6", 4920, 3480, 1755, 405, kHidden, std::string(texts::game::kGameOver), 18,
            0xC0FFFF),
      image("imgend", -1, 11400, 8400, 615, 615, kVisible, nullptr),
      label("Label4", 9240, 8160, 1680, 240, kHidden, "Získané napětí: 0 V", 9.75, 0x000040),
      label("Label3", 240, 8400, 1020, 405, kHidden, std::string(texts::game::kLengthWord), 18,
            0x000040),
      label("Label1", 1440, 8160, 1230, 825, kHidden, "003", 36, 0x622C22),
      label("Label2", 1455, 8175, 1230, 825, kHidden, "003", 36, 0xE7B6BC),
  };
  return d;
}

struct BatteryDesign {
  const char* tag;  // volts, written with a decimal comma
  double left, top;
};
constexpr BatteryDesign kBatteries[kBatteryPictures] = {
    {"9", 480, 4560},    {"1,5", 360, 5280},  {"4,5", 360, 6000},  {"1,2", 360, 6960},
    {"1,2", 480, 7680},  {"1,2", 840, 7680},  {"1,2", 720, 6960},  {"1,2", 720, 6000},
    {"1,2", 720, 5280},  {"1,2", 1200, 5280}, {"1,2", 1200, 6000}, {"1,5", 1200, 6960},
    {"1,2", 1320, 7680}, {"1,2", 1680, 5400}, {"1,2", 1680, 6120}, {"1,2", 1680, 7080},
    {"4,5", 1800, 7800},
};

struct RingDesign {
  ColorRef color;
  double left, top;
};
// The frame's outer rings, shp(1) to shp(8), fading from the panels' lavender to black.
constexpr RingDesign kRings[8] = {
    {0xC89393, 1080, 0},   {0xAD7F7F, 1200, 120}, {0x946D6D, 1320, 240}, {0x7B5B5B, 1440, 360},
    {0x614747, 1560, 480}, {0x473434, 1680, 600}, {0x2D2121, 1800, 720}, {0x150F0F, 1920, 840},
};

FormDesign makeForm2() {
  FormDesign f;
  f.name = "Form2";
  f.caption = std::string(texts::kCaption);
  f.backColor = 0x000000;

  ControlDesign timer;
  timer.kind = ControlKind::Timer;
  timer.name = "Timer1";
  timer.interval = 100;
  timer.enabled = false;
  f.controls.push_back(timer);

  f.controls.push_back(field());
  f.controls.push_back(image("imgBum", -1, 720, 3720, 615, 615, kHidden, &picBurst));
  f.controls.push_back(shape("Shape2", -1, 2040, 3960, 855, 855, kHidden, 0x945743, 1));
  f.controls.push_back(image("imgMinus", -1, 1680, 3120, 615, 615, kHidden, &picZone));
  // No font of its own: the window's small default face.
  f.controls.push_back(label("Label5", 1800, 1920, 1800, 195, kVisible,
                             std::string(texts::kFieldTitle), 8.25, 0x6D4E4E));
  for (int i = kBatteryPictures - 1; i >= 0; --i) {
    const BatteryDesign& b = kBatteries[i];
    f.controls.push_back(image("imgb", i, b.left, b.top, 750, 750, kHidden, picBattery[i], b.tag));
  }
  f.controls.push_back(image("Image2", -1, 360, 3240, 300, 300, kHidden, &picSegment));
  f.controls.push_back(image("Image1", -1, 840, 3000, 615, 615, kHidden, &picHead));
  for (int i = 8; i >= 1; --i) {
    const RingDesign& r = kRings[i - 1];
    f.controls.push_back(shape("shp", i, r.left, r.top, 855, 855, kVisible, r.color, 3));
  }
  f.controls.push_back(shape("Shape1", -1, 480, 1680, 855, 855, kVisible, 0xD3A4A4, 21));
  return f;
}

}  // namespace

const FormDesign& form2Design() {
  static const FormDesign design = makeForm2();
  return design;
}

}  // namespace screens
