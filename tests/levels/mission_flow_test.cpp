// Whole missions, headless, through the gameplay manager, the objective handler and the
// countdown: the win, the time-out, pause and resume, and a failure from two causes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gameplay_scene.h"
#include "levels/check_point.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "services/custom_analytics.h"

namespace sniper::testing {
namespace {

using ::testing::ElementsAre;

class MissionFlowTest : public GameplayFixture {
 protected:
  // Runs before each test's scene is built, so that analytics left by an earlier test do not carry
  // over.
  MissionFlowTest() { CustomAnalytics::resetForTests(); }

  // The first frame (intro ended), then the play control.
  void playMission(int mission, const std::function<void(ObjectiveHandler&)>& fill = {}) {
    // fill is handed to buildScene so that a test can replace objectives before the first frame
    // reads them. An empty function leaves the scene's own objectives.
    buildScene(mission, fill);
    engine.step(0.25);
    EXPECT_EQ(manager->State, GameStates::Start);
    EXPECT_FALSE(GlobalScripts::GameStarted);
    manager->StartTheGamePlay();
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_TRUE(active("HUD"));
    // Drops the lines logged during the intro, so the exact lists compared later start when play
    // does.
    engine.log().clearCapture();
  }
  // Calls the collision hook directly with the player as the other object, so no bodies have to
  // meet in the physics world.
  void touchCheckpoint(CheckPoint& checkpoint) {
    platform::Collision hit;
    hit.gameObject = player;
    platform::ComponentHooks::collisionEnter(checkpoint, hit);
  }
  // A missing key reads as -1, so expecting -1 means that nothing was stored under it.
  int pref(const char* key) { return engine.prefs().getInt(key, -1); }
};

TEST_F(MissionFlowTest, AWinThroughKillsAndACheckpointPaysAndStoresTheMission) {
  engine.prefs().setInt("Unlocked", 3);
  engine.prefs().setInt("cashin", 10);
  playMission(3, [&](ObjectiveHandler& h) {
    // Two kills complete objective 0; the Secure objective after it is completed by the
    // checkpoint. The mission is therefore won only after both.
    h.AllObjectives[3].All[0] = objective(ObjectiveTypes::Kill, 2);
    h.AllObjectives[3].All.push_back(objective(ObjectiveTypes::Secure, 0));
  });
  EXPECT_FLOAT_EQ(player->getComponent<CharacterHealth>()->Health, 3000);
  EXPECT_TRUE(active("Music 1"));
  // A quarter second is exact in binary, so 40 frames add up to exactly 10 s.
  run(10, 0.25);
  EXPECT_EQ(timer->timerText->text(), "3:50");
  EXPECT_EQ(handler->killedEnemies->text(), "0/2");

  handler->EnemyKilled();
  handler->EnemyKilled();
  // The scene has no bullet to fly: the shot lands at once, with an objective left, and play
  // goes on.
  EXPECT_FALSE(Slow_Motion_Eft::BulletActive);
  EXPECT_EQ(handler->Progress, 1);
  // Progress must still be 1 after this wait: the two kills advance the mission by one objective,
  // not by one each.
  run(2.5, 0.25);
  EXPECT_FALSE(handler->toFade->gameObject().activeSelf());
  EXPECT_EQ(handler->Progress, 1);

  CheckPoint& checkpoint = object("FinalCheckPoint").addComponent<CheckPoint>();
  touchCheckpoint(checkpoint);
  EXPECT_EQ(manager->State, GameStates::Start) << "the dialog waits 5 s";
  // 4.75 s is the last frame before the 5 s are over. The next 0.5 s passes that moment with one
  // frame to spare.
  run(4.75, 0.25);
  EXPECT_FALSE(dialogs->successPanel->activeSelf());
  run(0.5, 0.25);
  EXPECT_TRUE(dialogs->successPanel->activeSelf());
  EXPECT_EQ(manager->State, GameStates::Paused);
  // A win pauses through the state alone and leaves time at full speed, unlike a failure or a
  // pause, which set the scale to 0.01.
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(dialogs->PauseBtn->activeSelf());
  // The mission started with 10 in cashin, so these bounds mean a reward from 50 to 199.
  EXPECT_GE(pref("cashin"), 60);
  EXPECT_LE(pref("cashin"), 209);
  EXPECT_EQ(pref("CurrentMission"), 3);
  // Winning mission 3 with 3 unlocked raises the stored value to 4, while CurrentMission keeps the
  // mission just played.
  EXPECT_EQ(pref("Unlocked"), 4);
  EXPECT_EQ(pref("Tank1"), -1);
  EXPECT_THAT(
      debugLines(),
      ElementsAre("Bullet Instantiated", "in: 0", "in: 0.25", "in: 0.5", "in: 0.75", "in: 1",
                  "out: 1", "out: 0.75", "out: 0.5", "out: 0.25", "out: 0", "checkpoint",
                  "success3", "level  GamePlay_Success",
                  "Analytics: level_startedGamePlay_Success_3",
                  "Analytics: logLevelStarted:GamePlay_Success:3",
                  " Unlocked Level No After Succcess4", " Selected Level No After Succcess3"));
  EXPECT_THAT(errors(), ::testing::IsEmpty());
}

TEST_F(MissionFlowTest, TheCountdownRunningOutFailsTheMissionASecondLater) {
  playMission(0);
  // 479 frames leave a quarter second of the 120 s. The label still shows 0:01, so it rounds the
  // remaining time up.
  run(119.75, 0.25);
  EXPECT_FALSE(GlobalScripts::timeOver);
  EXPECT_EQ(timer->timerText->text(), "0:01");
  engine.step(0.25);
  EXPECT_TRUE(GlobalScripts::timeOver);
  EXPECT_EQ(timer->timerText->text(), "0:00");
  EXPECT_EQ(timer->BestTime->text(), "0:0");
  EXPECT_EQ(timer->timerText->color(), platform::Color::red());
  EXPECT_TRUE(dialogs->timefailedtext->activeSelf());
  // Running out of time does not pause at once: the state stays Start for the second that passes
  // before the panel opens.
  EXPECT_EQ(manager->State, GameStates::Start);
  run(1, 0.25);
  EXPECT_TRUE(dialogs->failedPanel->activeSelf());
  EXPECT_EQ(manager->State, GameStates::Paused);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.01);
  EXPECT_FALSE(manager->MobileControls->enabled());
  EXPECT_FALSE(dialogs->PauseBtn->activeSelf());
  EXPECT_THAT(debugLines(),
              ElementsAre("level  GamePlay_Fail", "Analytics: level_startedGamePlay_Fail_0",
                          "Analytics: logLevelStarted:GamePlay_Fail:0"));
  EXPECT_EQ(pref("CurrentMission"), -1) << "a failure stores nothing";
}

TEST_F(MissionFlowTest, PauseSlowsEverythingToAHundredthAndResumeBringsPlayBack) {
  playMission(0);
  run(1, 0.25);
  float before = timer->time;
  manager->OnTapPause();
  EXPECT_EQ(manager->State, GameStates::Paused);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.01);
  EXPECT_TRUE(dialogs->pausedPanel->activeSelf());
  EXPECT_FALSE(active("GameControls"));
  // run counts real seconds, so these 10 s are only 0.1 s for the countdown. The later 1 s at full
  // speed brings the total to 1.1 s.
  run(10, 0.25);
  EXPECT_NEAR(timer->time, before - 0.1f, 1e-3) << "10 s at a hundredth";
  manager->OnTapResume();
  EXPECT_EQ(manager->State, GameStates::Start);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(dialogs->pausedPanel->activeSelf());
  EXPECT_TRUE(active("GameControls"));
  EXPECT_TRUE(dialogs->PauseBtn->activeSelf());
  run(1, 0.25);
  EXPECT_NEAR(timer->time, before - 1.1f, 1e-3);
  EXPECT_THAT(debugLines(),
              ElementsAre("level  GamePlay_Pause", "Analytics: level_startedGamePlay_Pause_0",
                          "Analytics: logLevelStarted:GamePlay_Pause:0", "Ad",
                          "level  GamePlay_Resume", "Analytics: level_startedGamePlay_Resume_0",
                          "Analytics: logLevelStarted:GamePlay_Resume:0", "Ad"));
}

// A civilian hit fails the mission 3 s later; the player dying a second after it fails it
// 0.9 s after that death, so the dialog opens at 1.9 s and the later failure changes nothing.
TEST_F(MissionFlowTest, TheEarlierOfTwoFailuresOpensTheDialogOnce) {
  playMission(0);
  manager->OnFailAfter(3.0f);
  run(1, 0.25);
  manager->OnFailAfter(0.9f);
  // The frames at 1.75 s and 2.0 s lie on either side of the 1.9 s at which the second failure is
  // due.
  run(0.75, 0.25);
  EXPECT_FALSE(dialogs->failedPanel->activeSelf());
  run(0.25, 0.25);
  EXPECT_TRUE(dialogs->failedPanel->activeSelf());
  EXPECT_EQ(manager->State, GameStates::Paused);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.01);
  EXPECT_FALSE(GlobalScripts::timeOver);
  // About 1 s of game time is left until the first failure, which would take some 100 real seconds
  // at a hundredth. At full speed the 2 s below cover it.
  engine.time().timeScale = 1;  // let the civilian's failure come due
  run(2, 0.25);
  EXPECT_EQ(manager->State, GameStates::Paused);
  std::vector<std::string> lines = debugLines();
  // The state is Paused whether the dialog opened once or twice, so the log lines are counted
  // instead.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "level  GamePlay_Fail"), 1);
}

}  // namespace
}  // namespace sniper::testing
