/*
 * Checks the mission countdown: how seconds become label text, when the clock runs, when the label
 * turns red and what happens at zero. The timer tests build mission 0 and step the engine; play
 * has to be started through the manager before the clock moves. After that, the GameStarted flag
 * or a time scale of 0 can still hold it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gameplay_scene.h"

namespace sniper::testing {
namespace {

struct FormatCase {
  float time;
  const char* timerText;
  const char* bestTime;
};

TEST(CountdownFormat, MinutesAndRoundedSecondsWithAndWithoutThePaddingZero) {
  // A rest that rounds to 60 seconds carries into the minutes: 59.7 shows 1:00, while 59.2 stays
  // 0:59. In 125.4 the rest of 5.4 rounds to 5, written 05 on the timer and 5 in the best time.
  // Hours are not split off, so 3600 reads 60:00.
  const FormatCase cases[] = {
      {600.0f, "10:00", "10:0"}, {65.0f, "1:05", "1:5"},     {59.7f, "1:00", "1:0"},
      {125.4f, "2:05", "2:5"},   {59.2f, "0:59", "0:59"},    {119.5f, "2:00", "2:0"},
      {359.6f, "6:00", "6:0"},   {59.4f, "0:59", "0:59"},    {0.5f, "0:01", "0:1"},
      {0.01f, "0:00", "0:0"},    {3600.0f, "60:00", "60:0"},
  };
  for (const FormatCase& c : cases) {
    CountdownLabels labels = formatCountdown(c.time);
    EXPECT_EQ(labels.timerText, c.timerText) << c.time;
    EXPECT_EQ(labels.bestTime, c.bestTime) << c.time;
  }
}

class TimerTest : public GameplayFixture {
 protected:
  // Mission 0 with one enemy: 120 s, play started from the play control.
  void startPlay() {
    buildScene(0);
    engine.step(0.01);
    manager->StartTheGamePlay();
  }
  const std::string& shown() { return timer->timerText->text(); }
};

TEST_F(TimerTest, CountsOnlyWhilePlayRunsAndShowsTheValueFromBeforeTheStep) {
  buildScene(0);
  engine.step(0.01);
  EXPECT_FLOAT_EQ(timer->time, 120);
  run(5, 0.25);
  EXPECT_FLOAT_EQ(timer->time, 120) << "nothing counts before play starts";
  EXPECT_EQ(shown(), "");

  manager->StartTheGamePlay();
  // The label is written before the frame is taken off, so it shows 120 s as 2:00 although time is
  // already 119.75.
  engine.step(0.25);
  EXPECT_EQ(shown(), "2:00");
  EXPECT_EQ(timer->BestTime->text(), "2:0");
  EXPECT_FLOAT_EQ(timer->time, 119.75f);
  EXPECT_EQ(timer->timerText->color(), platform::Color::white());

  GlobalScripts::GameStarted = false;  // the kill camera
  run(3, 0.25);
  EXPECT_FLOAT_EQ(timer->time, 119.75f);
  GlobalScripts::GameStarted = true;
  engine.time().timeScale = 0;
  run(3, 0.25);
  EXPECT_FLOAT_EQ(timer->time, 119.75f) << "paused at time scale 0";
}

TEST_F(TimerTest, TheLastMinuteTurnsRedForGood) {
  startPlay();
  // Drawn at 60.1 and still white; the frame then leaves about 60, which turns the next one red.
  timer->time = 60.1f;
  engine.step(0.1);
  EXPECT_EQ(timer->timerText->color(), platform::Color::white());
  engine.step(0.25);
  EXPECT_EQ(shown(), "1:00");
  EXPECT_EQ(timer->timerText->color(), platform::Color::red());
  timer->time = 59.7f;
  engine.step(0.01);
  EXPECT_EQ(shown(), "1:00") << "the rounded seconds make a whole minute";
  EXPECT_EQ(timer->BestTime->text(), "1:0");
  timer->time = 500;
  engine.step(0.01);
  EXPECT_EQ(timer->timerText->color(), platform::Color::red());
}

TEST_F(TimerTest, ReachingZeroTimesTheMissionOutAndFailsItOneSecondLater) {
  startPlay();
  timer->time = 0.01f;
  engine.step(0.02);
  EXPECT_EQ(shown(), "0:00");
  EXPECT_TRUE(GlobalScripts::timeOver);
  EXPECT_TRUE(dialogs->timefailedtext->activeSelf());
  EXPECT_FALSE(dialogs->failedPanel->activeSelf());
  float left = timer->time;
  // Looks at 0.9 s and then at 1.1 s, on both sides of the one-second delay.
  run(0.9, 0.1);
  EXPECT_FALSE(dialogs->failedPanel->activeSelf());
  run(0.2, 0.1);
  EXPECT_TRUE(dialogs->failedPanel->activeSelf());
  EXPECT_EQ(manager->State, GameStates::Paused);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.01);
  timer->timerText->setText("untouched");
  run(2, 0.1);
  EXPECT_EQ(shown(), "untouched");
  EXPECT_FLOAT_EQ(timer->time, left);
}

TEST_F(TimerTest, AFirstObjectiveThatIsNoKillTimesOutOnTheFirstCountedFrame) {
  // Without a kill objective in first place, no enemy adds seconds and the countdown starts at 0.
  buildScene(0,
             [](ObjectiveHandler& h) { h.AllObjectives[0].All[0].type = ObjectiveTypes::Secure; });
  engine.step(0.01);
  EXPECT_FLOAT_EQ(timer->time, 0);
  manager->StartTheGamePlay();
  engine.step(0.01);
  EXPECT_EQ(shown(), "0:00");
  EXPECT_TRUE(GlobalScripts::timeOver);
}

}  // namespace
}  // namespace sniper::testing
