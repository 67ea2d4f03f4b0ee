// @file Helpers for the platform tests: pictures made from canvases, tiny designs, ink finding.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/compositor.h"
#include "platform/design.h"
#include "platform/form.h"
#include "platform/form_stack.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"

namespace platform::testing {

// A built-in picture holding the given pixels; it lives for the whole test run, as real ones do.
inline const Picture& makePicture(const Canvas& pixels) {
  static std::deque<std::vector<std::uint8_t>> bytes;
  static std::deque<Picture> pictures;
  // Encoded in memory: tests run as parallel processes, and a shared file would mix them up.
  bytes.push_back(encodePng(pixels));
  if (bytes.back().empty()) throw std::runtime_error("cannot encode a test picture");
  pictures.push_back(Picture{"test", bytes.back().data(), bytes.back().size()});
  return pictures.back();
}

// Designs in pixels, converted to twips, since tests think in pixels.
inline ControlDesign design(ControlKind kind, std::string name, int x, int y, int w, int h) {
  ControlDesign d;
  d.kind = kind;
  d.name = std::move(name);
  d.left = pixelsToTwips(x);
  d.top = pixelsToTwips(y);
  d.width = pixelsToTwips(w);
  d.height = pixelsToTwips(h);
  return d;
}

inline ControlDesign timerDesign(std::string name, int interval, bool enabled) {
  ControlDesign d;
  d.kind = ControlKind::Timer;
  d.name = std::move(name);
  d.interval = interval;
  d.enabled = enabled;
  return d;
}

// A run time on the headless backend, 800 × 600 unless told otherwise.
struct Headless {
  explicit Headless(int w = 800, int h = 600) : backend(w, h), runtime(backend) {}
  HeadlessBackend backend;
  Runtime runtime;
};

// The run time's parts without its loop: a form stack and a compositor over a headless backend,
// handed to forms as the run time hands its own.
struct Parts final : FormHost {
  explicit Parts(int w = 800, int h = 600) : backend(w, h) {}
  FormStacking& stacking() override { return stack; }
  Composing& composing() override { return compositor; }
  std::int64_t nowMs() const override { return backend.nowMs(); }
  void setCaption(const std::string&, const Picture*) override {}

  mutable HeadlessBackend backend;
  FormStack stack;
  Compositor compositor{backend, stack};
};

// The bounding box of the pixels in area that differ from background.
inline Rect inkBox(const Canvas& c, Rect area, Pixel background) {
  Rect box;
  area = area.intersect(c.bounds());
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (c.at(x, y) != background) box = box.unite({x, y, 1, 1});
    }
  }
  return box;
}

}  // namespace platform::testing
