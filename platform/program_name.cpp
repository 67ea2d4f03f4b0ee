// @file The program's name, as app/ gave it.
#include "platform/program_name.h"

#include <utility>

namespace platform {
namespace {

ProgramName& named() {
  static ProgramName name;
  return name;
}

}  // namespace

void setProgramName(ProgramName name) { named() = std::move(name); }

const ProgramName& programName() { return named(); }

}  // namespace platform
