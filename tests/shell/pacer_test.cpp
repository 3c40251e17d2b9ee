#include "shell/pacer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

// A clock the test moves by hand: each frame "works" for a given time, the
// pacer's sleep advances the clock by what it asked for.
struct FakeClock {
  int now = 0;
  std::vector<int> sleeps;
  PacerHooks Hooks() {
    PacerHooks h;
    h.now = [this] { return now; };
    h.sleep = [this](int ms) {
      sleeps.push_back(ms);
      now += ms;
    };
    return h;
  }
};

struct PacerRun {
  PacerState state;
  FakeClock clock;
  PaceTrace trace;
  PacerRun() { trace.path = "/dev/null"; }
  int Frame(int workMs) {
    clock.now += workMs;
    const int wait = PaceWait(state, clock.now);
    PaceFrame(state, clock.Hooks(), trace);
    return wait;
  }
};

TEST(Pacer, FirstFrameWaitsNothingAndSetsTheBase) {
  PacerRun run;
  run.clock.now = 5000;
  EXPECT_EQ(run.Frame(3), 0);
  EXPECT_EQ(run.state.PaceBaseTime, 5003);
  EXPECT_EQ(run.state.FrameDurations[0], 5003);  // counted from a last time of 0
  EXPECT_EQ(run.state.PaceIndex, 1);
}

TEST(Pacer, FramesAreDueOnTheTruncatedSixtiethsOfTheCycle) {
  PacerRun run;
  run.clock.now = 1000;
  run.Frame(0);  // frame 0 anchors the cycle at 1000
  std::vector<int> due;
  for (int n = 1; n < 60; ++n) {
    run.Frame(2);
    due.push_back(run.clock.now - 1000);
  }
  EXPECT_EQ(due[0], 16);
  EXPECT_EQ(due[1], 33);
  EXPECT_EQ(due[2], 50);
  EXPECT_EQ(due[58], 983);
  EXPECT_EQ(run.state.PaceIndex, 0);
  // The next cycle's frame 0 is due exactly 1000 ms after this cycle's.
  EXPECT_EQ(run.Frame(2), 2000 - (1000 + 983 + 2));
  EXPECT_EQ(run.clock.now, 2000);
}

TEST(Pacer, LateFrameGetsNoSleepAndTheCycleCatchesUp) {
  PacerRun run;
  run.Frame(0);  // frame 0 at t=0 (the first call)
  run.Frame(0);  // frame 1 sleeps to 16
  const size_t sleepsBefore = run.clock.sleeps.size();
  const int lateWait = run.Frame(40);  // frame 2 due at 33, arrives at 56
  EXPECT_LT(lateWait, 0);
  EXPECT_EQ(run.clock.sleeps.size(), sleepsBefore);  // no sleep for a late frame
  // Frame 3 is due at 50 but it is 56 already: no sleep either; frame 4 at 66.
  EXPECT_LT(run.Frame(0), 0);
  EXPECT_EQ(run.Frame(0), 66 - 56);
}

TEST(Pacer, LatenessIsNotCarriedIntoTheNextCycle) {
  PacerRun run;
  for (int n = 0; n < 60; ++n) run.Frame(n == 30 ? 2000 : 1);  // one very late frame
  // Frame 0 of the next cycle is due 1000 ms after the first cycle's frame 0;
  // it is long past, so no sleep, and the new cycle is anchored at its own end.
  const int wait = run.Frame(1);
  EXPECT_LT(wait, 0);
  EXPECT_EQ(run.state.PaceBaseTime, run.clock.now);
  EXPECT_EQ(run.Frame(1), 16 - 1);
}

TEST(Pacer, AverageAppearsAfterTheFirstCycleOnly) {
  PacerRun run;
  run.clock.now = 100000;  // the first duration counts from 0: a huge first figure
  for (int n = 0; n < 59; ++n) {
    run.Frame(1);
    EXPECT_EQ(run.state.AverageFrameTime, 0) << n;
  }
  run.Frame(1);
  EXPECT_GT(run.state.AverageFrameTime, 1000);  // includes the frame from 0
  for (int n = 0; n < 60; ++n) run.Frame(1);
  EXPECT_NEAR(run.state.AverageFrameTime, 1000.0 / 60, 0.5);
}

TEST(Pacer, UnpacedRunComputesTheWaitButDoesNotSleep) {
  PacerRun run;
  PacerHooks hooks = run.clock.Hooks();
  hooks.sleepEnabled = false;
  PaceFrame(run.state, hooks, run.trace);
  PaceFrame(run.state, hooks, run.trace);
  EXPECT_TRUE(run.clock.sleeps.empty());
  EXPECT_EQ(run.state.PaceIndex, 2);
}

TEST(Pacer, TraceHasOneLinePerFrame) {
  char path[] = "/tmp/pelune_pacer_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    PacerRun run;
    run.trace.path = path;
    for (int n = 0; n < 3; ++n) run.Frame(1);
  }
  std::FILE* f = std::fopen(path, "r");
  ASSERT_NE(f, nullptr);
  char text[256] = {};
  const size_t got = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  std::remove(path);
  text[got] = 0;
  EXPECT_STREQ(text, "0:0\n1:15\n2:16\n");
}

}  // namespace
