// @file The menu screen in its design state: picture area, entries, page, labels, frame.
#include "screens/catalogue.h"
#include "screens/design_builders.h"
#include "screens/designs.h"
#include "screens/texts.h"

namespace screens {

using namespace build;
using platform::Alignment;
using platform::ControlDesign;
using platform::ControlKind;
using platform::FormDesign;

namespace {

// The picture area; its children front first. Each highlight picture lies above its entry's hot
// area, and the OK hot area lies above entry 3's, so clicks reach the right control.
ControlDesign pictureArea() {
  ControlDesign d;
  d.kind = ControlKind::PictureBox;
  d.name = "Picture1";
  d.left = 840, d.top = 2040, d.width = 12975, d.height = 7455;
  d.picture = &picMenuBackground;
  d.backColor = platform::kSystemWindowBackground;
  d.foreColor = platform::kSystemWindowText;
  d.children = {
      label("lblpopis", 840, 1440, 10335, 3255, kHidden, "Popis hry Voltaris", 15.75, 0x800000),
      label("lblnadpis", 480, 720, 10935, 615, kHidden, "Nová hra", 26.25, 0x400000,
            Alignment::Center),
      image("imgOK", -1, 9900, 4680, 1485, 885, kHidden, &picOkHighlight),
      image("imgmap2", -1, 9900, 4680, 1485, 885, kVisible, nullptr),
      image("img", 0, 8370, 2295, 3630, 690, kHidden, &picEntryNewGame),
      image("img", 3, 8370, 4300, 3630, 630, kHidden, &picEntryEnd),
      image("imgmap", 3, 8475, 4200, 3555, 810, kVisible, nullptr),
      image("img", 2, 8370, 3615, 3630, 690, kHidden, &picEntryHelp),
      image("imgmap", 2, 8475, 3600, 3555, 690, kVisible, nullptr),
      image("img", 1, 8370, 2985, 3630, 630, kHidden, &picEntrySettings),
      image("imgmap", 1, 8475, 3000, 3555, 690, kVisible, nullptr),
      image("imgmap", 0, 8445, 2295, 3555, 690, kVisible, nullptr),
      image("imgmenu", -1, 0, 0, 12000, 5955, kHidden, &picPagePanel),
  };
  return d;
}

FormDesign makeForm1() {
  FormDesign f;
  f.name = "Form1";
  f.caption = std::string(texts::kCaption);
  f.backColor = 0x000000;
  f.icon = &picAppIcon;
  f.controls.push_back(pictureArea());
  f.controls.push_back(shape("Shape1", -1, 8280, 600, 855, 855, kVisible, 0x808080, 1));
  return f;
}

}  // namespace

const FormDesign& form1Design() {
  static const FormDesign design = makeForm1();
  return design;
}

}  // namespace screens
