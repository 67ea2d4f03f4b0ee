// @file The platform tests draw text as the headless backend does, also where a test makes no
// backend (a label, a dialog laid out alone).
#include <gtest/gtest.h>

#include "platform/font_engine.h"
#include "platform/sdl_shared/ttf_text.h"

namespace {

class DesktopText : public ::testing::Environment {
 public:
  void SetUp() override { platform::useFontEngine(platform::sdl::ttfFontEngine()); }
};

const ::testing::Environment* const kDesktopText =
    ::testing::AddGlobalTestEnvironment(new DesktopText);

}  // namespace
