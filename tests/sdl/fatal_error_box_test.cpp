// @file When a fatal error is shown in a message box besides stderr.
#include "platform/sdl/fatal_error_box.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MessageBoxWanted, WindowsAlwaysLinuxOnlyInADesktopSessionWithoutATerminal) {
  struct Case {
    const char* where;
    SessionFacts facts;
    bool wanted;
  };
  const Case cases[] = {
      {"Windows, even from a console", {.windows = true, .stderrIsTerminal = true}, true},
      {"desktop menu", {.display = true, .desktopSession = true}, true},
      {"terminal in a desktop",
       {.display = true, .desktopSession = true, .stderrIsTerminal = true},
       false},
      {"Xvfb under a test", {.display = true}, false},
      {"no display", {.desktopSession = true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(messageBoxWanted(c.facts), c.wanted) << c.where;
}

}  // namespace
}  // namespace platform
