// The rate prompt: stars lit at once and thanked on real time, and the two answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "core/mission_scene.h"

namespace sniper::testing {
namespace {

// The colour a lit star gets, compared exactly in lit(); a value only close to it counts as unlit.
constexpr platform::Color kLit{1, 0.9215686f, 0.01568628f, 1};

class RatePromptTest : public MissionSceneTest {
 protected:
  bool lit(int i) {
    platform::Color c =
        obj(("Stars/Star" + std::to_string(i)).c_str()).getComponent<platform::Image>()->color();
    return c.r == kLit.r && c.g == kLit.g && c.b == kLit.b && c.a == kLit.a;
  }
};

TEST_F(RatePromptTest, AStarLightsItselfAndThoseBeforeItAndThanksAfterARealSecond) {
  loadMission(2);
  // At this scale 1.1 real seconds are only 0.011 game seconds, so the stars can vanish in time
  // only if the wait runs on real time.
  engine.time().timeScale = 0.01;
  manager().feedbackStar3();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lit(i), i < 3) << i;
  EXPECT_EQ(prefs().getInt("rateCheck"), 1);
  run(0.9);
  EXPECT_TRUE(active("Stars"));
  run(0.2);
  EXPECT_FALSE(active("Stars"));
  EXPECT_TRUE(active("RateText"));
}

TEST_F(RatePromptTest, ASecondTapWithinTheSecondKeepsEveryStarLit) {
  loadMission(2);
  manager().feedbackStar5();
  run(0.5);
  manager().feedbackStar2();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(lit(i)) << i;
  // This counts taps, not stars: one tap on the third star gave 1 in the test above, and two taps
  // give 2 here.
  EXPECT_EQ(prefs().getInt("rateCheck"), 2);
  // Now 1.05 s have passed since the first tap but only 0.55 s since the second, so it is the
  // first tap's wait that hides the stars.
  run(0.55);
  EXPECT_FALSE(active("Stars")) << "the first routine's second is up";
  run(1);
  EXPECT_TRUE(active("RateText"));
}

TEST_F(RatePromptTest, LaterOpensTheSuccessDialogAtOnceAndCountsIt) {
  prefs().setInt("RateSeen", 1);
  loadMission(3);
  obj("RateUsPanel").setActive(true);
  manager().OnLater();
  EXPECT_FALSE(active("RateUsPanel"));
  EXPECT_TRUE(active("SuccessPanel"));
  EXPECT_EQ(manager().State, GameStates::Paused);
  EXPECT_EQ(prefs().getInt("RateSeen"), 2);
}

TEST_F(RatePromptTest, TheTapAndLaterCountsStopAtTheTop) {
  // Adding 1 to the largest int would overflow, so both counters have to stay where they are.
  constexpr int kTop = std::numeric_limits<int>::max();
  prefs().setInt("RateSeen", kTop);
  prefs().setInt("rateCheck", kTop);
  loadMission(3);
  manager().feedbackStar1();
  manager().OnLater();
  EXPECT_EQ(prefs().getInt("RateSeen"), kTop);
  EXPECT_EQ(prefs().getInt("rateCheck"), kTop);
}

TEST_F(RatePromptTest, RateRecordsItAndPaysThroughTheDialogAlone) {
  loadMission(3);
  obj("RateUsPanel").setActive(true);
  manager().OnRated();
  EXPECT_FALSE(active("RateUsPanel"));
  EXPECT_TRUE(active("SuccessPanel"));
  EXPECT_EQ(prefs().getInt("Rated"), 1);
  EXPECT_GE(prefs().getInt("cashin"), 50);
  EXPECT_EQ(manager().State, GameStates::None) << "the manager's success step is skipped";
  EXPECT_EQ(prefs().getInt("Unlocked"), 1) << "the dialog applies the unlock rule itself";
}

TEST_F(RatePromptTest, ThePromptIsOnlyNotedAfterMissionTwoWhileTheConditionsHold) {
  struct Case {
    int mission, rateSeen, rated;
    bool noted;
  };
  // The note needs mission 2, a RateSeen below 2 and Rated at 0: a RateSeen of 1 still passes, 2
  // does not.
  for (Case c : {Case{2, 0, 0, true}, Case{2, 1, 0, true}, Case{2, 2, 0, false},
                 Case{2, 0, 1, false}, Case{5, 0, 0, false}, Case{3, 0, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.mission << " " << c.rateSeen << " " << c.rated);
    prefs().setInt("RateSeen", c.rateSeen);
    prefs().setInt("Rated", c.rated);
    loadMission(c.mission);
    // The cases share one engine and log, so the capture is emptied to count only this case's
    // lines.
    engine.log().clearCapture();
    manager().OnSuccessAfter();
    EXPECT_EQ(count(debugLines(), "rateShow"), c.noted ? 1 : 0);
    EXPECT_TRUE(manager().isInvoking("OnSuccess")) << "the dialog comes either way";
  }
}

TEST_F(RatePromptTest, CloseAndTheSpareRateButton) {
  loadMission(0);
  obj("RateUsPanel").setActive(true);
  manager().rateButton();
  EXPECT_TRUE(active("RateUsPanel"));
  // An empty store shows that the button recorded nothing; the panel stays open until
  // OnSuccessRate closes it.
  EXPECT_EQ(prefs().size(), 0u);
  manager().OnSuccessRate();
  EXPECT_FALSE(active("RateUsPanel"));
}

}  // namespace
}  // namespace sniper::testing
