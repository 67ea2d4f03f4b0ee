// @file The program's name, which app/ gives the platform once at the start: the window's title
// until a form names it, the word before each error on stderr, the error box's title.
#pragma once

#include <string>

namespace platform {

struct ProgramName {
  std::string title = "program";    // for people: the window's and the error box's title
  std::string command = "program";  // before each error on stderr, as a command names itself
};

void setProgramName(ProgramName name);
const ProgramName& programName();

}  // namespace platform
