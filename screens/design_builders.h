// @file Short builders that keep the screen designs readable as tables.
#pragma once

#include <string>
#include <utility>

#include "platform/design.h"

namespace screens::build {

using platform::ColorRef;
using platform::ControlDesign;
using platform::ControlKind;

// Named values for the builders' visible argument, so the design tables read as words instead of
// bare true and false.
inline constexpr bool kVisible = true;
inline constexpr bool kHidden = false;

// What every control has: kind, name and index, place and size, visibility.
inline ControlDesign control(ControlKind kind, std::string name, int index, double left,
                             double top, double width, double height, bool visible) {
  // Only the fields every kind shares are set here; everything else keeps ControlDesign's defaults
  // until a kind-specific builder below adds its own fields.
  ControlDesign d;
  d.kind = kind;
  d.name = std::move(name);
  d.index = index;
  d.left = left, d.top = top, d.width = width, d.height = height;
  d.visible = visible;
  return d;
}

// A null picture with kVisible gives an empty but clickable area, which is how the menu's "imgmap"
// hot areas are made. The tag is empty unless given; the game screen passes each battery's volts
// in it.
inline ControlDesign image(std::string name, int index, double left, double top, double width,
                           double height, bool visible, const platform::Picture* picture,
                           std::string tag = {}) {
  ControlDesign d =
      control(ControlKind::Image, std::move(name), index, left, top, width, height, visible);
  d.picture = picture;
  d.tag = std::move(tag);
  return d;
}

// Labels always get index -1 and an Arial font at the given points; alignment is left unless
// given.
inline ControlDesign label(std::string name, double left, double top, double width, double height,
                           bool visible, std::string caption, double points, ColorRef foreColor,
                           platform::Alignment alignment = platform::Alignment::Left) {
  ControlDesign d =
      control(ControlKind::Label, std::move(name), -1, left, top, width, height, visible);
  d.caption = std::move(caption);
  d.font = {"Arial", points};
  d.foreColor = foreColor;
  d.alignment = alignment;
  return d;
}

// The index lets one name form a numbered set; the game screen's frame rings are "shp" 1 to 8.
inline ControlDesign shape(std::string name, int index, double left, double top, double width,
                           double height, bool visible, ColorRef borderColor, int borderWidth) {
  ControlDesign d =
      control(ControlKind::Shape, std::move(name), index, left, top, width, height, visible);
  d.borderColor = borderColor;
  d.borderWidth = borderWidth;
  return d;
}

}  // namespace screens::build
