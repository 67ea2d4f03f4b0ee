// @file A fatal error reaches stderr and the presenter in the same words.
#include "platform/fatal_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_name.h"

namespace platform {
namespace {

// Messages the presenter was handed, in order. The vector lives at namespace scope so the
// capture-less lambda can reach it, and it outlives the test body.
std::vector<std::string> shown;

TEST(ReportFatalError, StderrNamesTheGivenProgramAndThePresenterGetsTheSameWords) {
  setProgramName({.title = "Snake", .command = "snake"});
  setFatalErrorPresenter([](const std::string& message) { shown.push_back(message); });
  testing::internal::CaptureStderr();
  reportFatalError("stopped by an error: no font");
  // Stderr gets the program's command name, not its title, then ": ", the message and a newline;
  // the presenter gets the bare message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "snake: stopped by an error: no font\n");
  EXPECT_EQ(shown, std::vector<std::string>{"stopped by an error: no font"});

  // Passing nullptr removes the presenter, but the message still goes to stderr, so `shown` keeps
  // its single entry.
  setFatalErrorPresenter(nullptr);
  testing::internal::CaptureStderr();
  reportFatalError("again");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "snake: again\n");
  EXPECT_EQ(shown.size(), 1u) << "no presenter, nothing shown";
}

}  // namespace
}  // namespace platform
