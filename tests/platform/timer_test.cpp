// @file Timers on the headless clock: the beat, enabling, no burst after a stall, no nesting.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "support.h"

namespace platform {
namespace {

using testing::design;

// A form holding only a picture box and Timer1, loaded and shown; ticks records the clock.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    formDesign.controls = {testing::timerDesign("Timer1", 100, true),
                           design(ControlKind::PictureBox, "Picture1", 0, 0, 100, 100)};
    form.onLoad = [this] {
      form.timer("Timer1").onTimer = [this] {
        EXPECT_FALSE(inTick) << "a tick inside a tick";
        inTick = true;
        ticks.push_back(env.backend.nowMs());
        if (during) during();
        inTick = false;
      };
    };
    form.Show();
  }
  Timer& timer() { return form.timer("Timer1"); }

  FormDesign formDesign;
  testing::Headless env;
  Form form{env.runtime, formDesign};
  std::vector<std::int64_t> ticks;
  std::function<void()> during;
  bool inTick = false;
};

using Ticks = std::vector<std::int64_t>;

TEST_F(TimerTest, FiresEveryIntervalWhileEnabled) {
  env.runtime.runFor(450);
  EXPECT_EQ(ticks, (Ticks{100, 200, 300, 400}));
  timer().setEnabled(false);
  env.runtime.runFor(300);
  EXPECT_EQ(ticks.size(), 4u);
  // Enabling starts a fresh interval from now.
  timer().setEnabled(true);
  env.runtime.runFor(250);
  EXPECT_EQ(ticks, (Ticks{100, 200, 300, 400, 850, 950}));
}

TEST_F(TimerTest, ChangingTheIntervalRestartsIt) {
  env.runtime.runFor(150);
  timer().setInterval(40);
  env.runtime.runFor(100);
  EXPECT_EQ(ticks, (Ticks{100, 190, 230}));
  timer().setInterval(0);  // never fires
  env.runtime.runFor(500);
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerTest, AStallGivesOneTickNotABurst) {
  env.runtime.runFor(100);
  env.backend.stall(1000);  // now 1100: ten ticks are overdue
  env.runtime.runFor(250);
  EXPECT_EQ(ticks, (Ticks{100, 1100, 1200, 1300}));
}

TEST_F(TimerTest, ASlowTickIsNeverNestedAndTheNextStartsAfterIt) {
  during = [this] {
    if (ticks.size() == 1) env.backend.stall(250);  // the handler itself takes 250 ms
  };
  env.runtime.runFor(600);
  EXPECT_EQ(ticks, (Ticks{100, 450, 550}));
}

TEST_F(TimerTest, AHandlerThatReschedulesItsOwnTimerKeepsItsNewSchedule) {
  during = [this] {
    if (ticks.size() != 1) return;
    env.backend.stall(30);    // now 130
    timer().setInterval(40);  // due at 170, not at the old beat's 100 + 40
  };
  env.runtime.runFor(250);
  EXPECT_EQ(ticks, (Ticks{100, 170, 210, 250}));
}

TEST_F(TimerTest, NoTickWhileAnInputBoxIsOpen) {
  during = [this] {
    if (ticks.size() != 1) return;
    env.backend.stall(500);
    env.backend.typeText("x");
    env.backend.keyDown(key::Enter);
    EXPECT_EQ(env.runtime.InputBox("?", "Voltaris"), "x");
  };
  env.runtime.runFor(700);
  EXPECT_EQ(ticks, (Ticks{100, 700}));
}

TEST_F(TimerTest, UnloadingItsFormInsideTheTickStopsIt) {
  during = [this] { form.Unload(); };
  env.runtime.runFor(500);
  EXPECT_EQ(ticks, (Ticks{100}));
  form.Show();  // reloaded from the design: enabled again, from now
  env.runtime.runFor(100);
  EXPECT_EQ(ticks, (Ticks{100, 600}));
}

TEST_F(TimerTest, RunWaitsForTheNextTickAndStopsAtEnd) {
  during = [this] {
    if (ticks.size() == 3) env.runtime.End();
  };
  EXPECT_EQ(env.runtime.run(), 0);
  EXPECT_EQ(ticks, (Ticks{100, 200, 300}));
}

}  // namespace
}  // namespace platform
