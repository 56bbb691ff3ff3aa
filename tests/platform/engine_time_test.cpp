/*
 * Steps an engine in frames of a hundredth of a second and checks delayed calls, coroutine
 * routines and fixed steps against scaled and real time. The fixture creates one owner component,
 * on which the tests start calls and routines. A helper then steps the engine until a condition
 * holds or a limit passes, and its count of real seconds is compared with the expected delay. The
 * routines report through references to locals of the test, which must outlive them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

constexpr double kFrame = 0.01;  // 100 frames per real second keep the arithmetic readable

// Adds nothing of its own; it gives the tests a component to start calls and routines on.
struct Owner : Component {};

class TimeTest : public ::testing::Test {
 protected:
  TimeTest() {
    // The engine owns the component, so this pointer must not be used once its object is
    // destroyed.
    engine.build([&] { owner = &engine.createObject("Owner").addComponent<Owner>(); });
  }
  // Steps until `done` holds or `limit` real seconds pass; returns the real seconds taken.
  double runUntil(const std::function<bool()>& done, double limit = 200) {
    double t = 0;
    // The condition is checked before each step, so one that already holds returns 0. Reaching the
    // limit is not reported as a failure, so callers check the condition themselves. A condition
    // that is always false simply runs the engine for the given time.
    while (!done() && t < limit) {
      engine.step(kFrame);
      t += kFrame;
    }
    return t;
  }
  Engine engine;
  Owner* owner = nullptr;
};

struct ScaleCase {
  double scale;
  double expectedRealSeconds;  // for a 1-second scaled delay; < 0 means never
};

class TimedCallScale : public TimeTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimedCallScale, OneSecondDelayStretchesWithTheTimeScale) {
  engine.time().timeScale = GetParam().scale;
  bool fired = false;
  owner->invoke("Go", 1.0, [&] { fired = true; });
  // The limit lies above the longest expected delay, 100 seconds at scale 0.01. At scale 0 all 150
  // seconds pass without the call firing.
  double took = runUntil([&] { return fired; }, 150);
  if (GetParam().expectedRealSeconds < 0) {
    EXPECT_FALSE(fired);
    EXPECT_TRUE(owner->isInvoking("Go"));
  } else {
    EXPECT_TRUE(fired);
    EXPECT_NEAR(took, GetParam().expectedRealSeconds, 2 * kFrame);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, TimedCallScale,
                         ::testing::Values(ScaleCase{1, 1}, ScaleCase{0.35, 1 / 0.35},
                                           ScaleCase{0.01, 100}, ScaleCase{0, -1}));

TEST_F(TimeTest, RepeatingCallUsesFirstDelayThenIntervalAndCancelsByName) {
  std::vector<double> at;
  owner->invokeRepeating("Tick", 0.5, 0.25, [&] { at.push_back(engine.time().time); });
  // The extra half frame makes sure the step that reaches 1.0 is taken despite rounding, while the
  // next call at 1.25 stays out of reach.
  runUntil([] { return false; }, 1.005);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.5, 1e-6);
  EXPECT_NEAR(at[1], 0.75, 1e-6);
  EXPECT_NEAR(at[2], 1.0, 1e-6);
  owner->cancelInvoke("Tick");
  EXPECT_FALSE(owner->isInvoking("Tick"));
  // Runs well past 1.25, when a call that was still scheduled would have fired.
  runUntil([] { return false; }, 1);
  EXPECT_EQ(at.size(), 3u);
}

TEST_F(TimeTest, CallsOfADestroyedOwnerAreDropped) {
  bool fired = false;
  owner->invoke("Later", 0.1, [&] { fired = true; });
  engine.destroy(owner->gameObject());
  runUntil([] { return false; }, 0.5);
  EXPECT_FALSE(fired);
}

Routine countScaledSeconds(std::vector<std::string>& log, Engine& e) {
  log.push_back("begin");
  co_await waitSeconds(1);
  // Rounding to whole hundredths hides floating-point drift, so one second reads as 100.
  log.push_back("scaled@" + std::to_string(static_cast<int>(std::lround(e.time().time * 100))));
  co_await waitRealSeconds(0.5);
  log.push_back("real");
  co_await nextFrame();
  log.push_back("frame");
}

TEST_F(TimeTest, RoutineRunsToItsFirstWaitAtOnceThenFollowsItsWaits) {
  std::vector<std::string> log;
  // The body runs up to its first wait inside this call, before any step.
  RoutineId id = owner->startRoutine(countScaledSeconds(log, engine));
  EXPECT_THAT(log, ElementsAre("begin"));
  EXPECT_TRUE(engine.routines().isRunning(id));
  runUntil([&] { return log.size() == 4; }, 5);
  EXPECT_THAT(log, ElementsAre("begin", "scaled@100", "real", "frame"));
  EXPECT_FALSE(engine.routines().isRunning(id));
}

Routine waitReal(bool& done) {
  co_await waitRealSeconds(0.3);
  done = true;
}

TEST_F(TimeTest, RealTimeWaitPassesWhileTheScaleIsZero) {
  engine.time().timeScale = 0;
  bool done = false;
  owner->startRoutine(waitReal(done));
  double took = runUntil([&] { return done; }, 2);
  EXPECT_TRUE(done);
  EXPECT_NEAR(took, 0.3, 2 * kFrame);
}

Routine waitScaled(bool& done, double seconds) {
  co_await waitSeconds(seconds);
  done = true;
}

TEST_F(TimeTest, ScaledWaitsStretchUnderPointZeroOneAndStopAtZero) {
  engine.time().timeScale = 0.01;
  bool done = false;
  owner->startRoutine(waitScaled(done, 0.2));
  // Each frame adds 0.01 * 0.01 = 0.0001 scaled seconds, so 0.2 takes 2000 frames, or 20 real
  // seconds.
  EXPECT_NEAR(runUntil([&] { return done; }, 30), 20, 2 * kFrame);

  engine.time().timeScale = 0;
  done = false;
  owner->startRoutine(waitScaled(done, 0.01));
  runUntil([&] { return done; }, 3);
  EXPECT_FALSE(done);
}

Routine inner(std::vector<std::string>& log) {
  log.push_back("inner");
  co_await nextFrame();
  log.push_back("inner done");
}

Routine outer(std::vector<std::string>& log) {
  log.push_back("outer");
  // The inner routine starts at once, and when it ends this one goes on within the same step.
  co_await inner(log);
  log.push_back("outer done");
}

TEST_F(TimeTest, NestedRoutineResumesItsCallerWhenItEnds) {
  std::vector<std::string> log;
  owner->startRoutine(outer(log));
  EXPECT_THAT(log, ElementsAre("outer", "inner"));
  engine.step(kFrame);
  EXPECT_THAT(log, ElementsAre("outer", "inner", "inner done", "outer done"));
}

Routine forever(int& ticks) {
  // Has no exit of its own and ends only when stopped from outside. It counts once at the start
  // and once per frame after that.
  while (true) {
    ++ticks;
    co_await nextFrame();
  }
}

TEST_F(TimeTest, StopOneStopAllAndDeactivationEndRoutines) {
  int a = 0, b = 0, c = 0;
  RoutineId first = owner->startRoutine(forever(a));
  owner->startRoutine(forever(b));
  engine.step(kFrame);
  // Both counters stand at 2 here: one from the start, one from the step. The next step raises
  // only b, to 3.
  owner->stopRoutine(first);
  engine.step(kFrame);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  owner->stopAllRoutines();
  engine.step(kFrame);
  EXPECT_EQ(b, 3);

  owner->startRoutine(forever(c));
  // The start made c 1, and the step below still raises it to 2.
  owner->setEnabled(false);
  engine.step(kFrame);
  EXPECT_EQ(c, 2) << "disabling only the component keeps its routines";
  owner->gameObject().setActive(false);
  engine.step(kFrame);
  EXPECT_EQ(c, 2) << "deactivating the object ends them";
  EXPECT_EQ(engine.routines().count(owner), 0u);
}

Routine stopsItself(Owner& o, int& ticks) {
  ++ticks;
  co_await nextFrame();
  // Stopping does not cut the body off here: the second count still happens, and the routine ends
  // at the wait after it, so the third is never reached.
  o.stopAllRoutines();
  ++ticks;
  co_await nextFrame();
  ++ticks;
}

TEST_F(TimeTest, RoutineThatStopsItselfEndsAtItsNextWait) {
  int ticks = 0;
  owner->startRoutine(stopsItself(*owner, ticks));
  for (int i = 0; i < 4; ++i) engine.step(kFrame);
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimeTest, WaitUntilChecksItsConditionOncePerFrame) {
  bool open = false;
  bool passed = false;
  // The captures live in the lambda object and not in the coroutine, so the lambda is kept in a
  // named local that outlasts the steps. Calling a temporary lambda would leave the resumed body
  // with dangling captures.
  auto gate = [&]() -> Routine {
    co_await waitUntil([&] { return open; });
    passed = true;
  };
  owner->startRoutine(gate());
  engine.step(kFrame);
  EXPECT_FALSE(passed);
  open = true;
  engine.step(kFrame);
  EXPECT_TRUE(passed);
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
  struct Counter : Component {
    int steps = 0;
    void onFixedStep() override { ++steps; }
  };
  Counter* counter = nullptr;
  engine.build([&] { counter = &engine.createObject("C").addComponent<Counter>(); });
  // A fixed step is due every second frame, so 100 frames of 0.01 give 1.0 / 0.02 = 50 steps. At
  // scale 0 no scaled time builds up and the count stays there.
  engine.time().fixedDeltaTime = 0.02;
  for (int i = 0; i < 100; ++i) engine.step(kFrame);  // one scaled second
  EXPECT_EQ(counter->steps, 50);
  engine.time().timeScale = 0;
  for (int i = 0; i < 100; ++i) engine.step(kFrame);
  EXPECT_EQ(counter->steps, 50);
}

}  // namespace
