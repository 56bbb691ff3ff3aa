// The gameplay manager's mission states: scene start, play, pause, failure, success, restarts,
// Next and Main, with the time scale and panels after each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/mission_scene.h"
#include "platform/audio/audio.h"

namespace sniper::testing {
namespace {

using ::testing::ElementsAre;

// The scale and GameStarted are given leftover values before each load, because a static keeps its
// value from one scene to the next. The checks then show that scene start itself puts them back.
TEST_F(MissionSceneTest, SceneStartShowsTheMissionsCutSceneAndWaits) {
  struct Case {
    int mission;
    int cutScene;
  };
  // Mission 12 lies beyond the ten cut scenes, Cut0 to Cut9, and is expected to show number 3. The
  // loop at the end checks all ten, so a second one left active would fail too.
  for (Case c : {Case{7, 7}, Case{0, 0}, Case{12, 3}}) {
    SCOPED_TRACE(c.mission);
    engine.time().timeScale = 0.3;
    GlobalScripts::GameStarted = true;
    loadMission(c.mission);
    EXPECT_EQ(manager().State, GameStates::None);
    EXPECT_EQ(scale(), 1);
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_FALSE(active("Hud"));
    EXPECT_FALSE(active("Scope"));
    EXPECT_TRUE(active("PlayButton"));
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(active(("CutScenes/Cut" + std::to_string(i)).c_str()), i == c.cutScene) << i;
    EXPECT_EQ(manager().player.get(), &obj("Player"));
  }
}

TEST_F(MissionSceneTest, PlayStartsWithTheMissionsHealthAndSound) {
  struct Case {
    int mission;
    float health;
    int sound;  // -1: none
  };
  // The last row is a mission past the tenth: it gets 100 health and no sound. Its -1 matches no
  // index in the loop below, so all three sounds must then be inactive.
  for (Case c : {Case{0, 1000, 0}, Case{3, 3000, 1}, Case{4, 3000, 0}, Case{6, 1500, 1},
                 Case{7, 2000, 2}, Case{12, 100, -1}}) {
    SCOPED_TRACE(c.mission);
    loadMission(c.mission);
    manager().StartTheGamePlay();
    EXPECT_EQ(manager().State, GameStates::Start);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_EQ(playerHealth().Health, c.health);
    // Both values must be raised together; with only Health set, a later refill to MaxHealth would
    // give the wrong amount.
    EXPECT_EQ(playerHealth().MaxHealth, c.health);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(active(("Sound" + std::to_string(i)).c_str()), i == c.sound) << i;
    EXPECT_TRUE(active("Hud"));
    EXPECT_FALSE(active("CutSceneCivilian"));
    EXPECT_FALSE(active("DummyCam"));
    EXPECT_FALSE(active("DummyPlayer"));
    EXPECT_FALSE(active("PlayerPanel"));
    EXPECT_TRUE(obj("Soldier/Body").getComponent<platform::SkinnedMeshRenderer>()->enabled());
    EXPECT_TRUE(active("Soldier/Rifle"));
    EXPECT_TRUE(active("GameCamera"));
    EXPECT_TRUE(active("PauseBtn"));
    EXPECT_TRUE(obj("MobileControls").getComponent<platform::Canvas>()->enabled());
    EXPECT_EQ(active(("Missionhandler/Enemies" + std::to_string(c.mission)).c_str()), true);
  }
}

TEST_F(MissionSceneTest, StartGameStopsTheCutScenesCameraMovesAndTheIntroEndKeepsGameStarted) {
  loadMission(2);
  // An empty repeating call takes the place of the cut scene's camera moves. It is first due after
  // 3 s and no frame is run, so only a cancel can end it: StartPlay must leave it and StartGame
  // must stop it.
  Cut_scen_changing::instance->invokeRepeating(Cut_scen_changing::ChangePosCall, 3, 3, [] {});
  // The sound is paused by hand to give StartPlay something to undo.
  engine.module<platform::Audio>().pauseAll();
  manager().StartPlay();
  EXPECT_EQ(manager().State, GameStates::Start);
  EXPECT_FALSE(engine.module<platform::Audio>().paused()) << "the intro's end lets sound play";
  EXPECT_FALSE(GlobalScripts::GameStarted) << "the intro's end does not start the countdown";
  EXPECT_TRUE(Cut_scen_changing::instance->isInvoking("ChangePos"));
  manager().StartGame();
  EXPECT_FALSE(Cut_scen_changing::instance->isInvoking("ChangePos"));
  EXPECT_TRUE(GlobalScripts::GameStarted);
}

// Pausing touches four things that the resume has to undo: the time scale, the state that freezes
// the characters, the pause panel, and the controls with their canvas. Each is checked in both
// positions.
TEST_F(MissionSceneTest, PauseFreezesAtAHundredthAndResumeBringsTheControlsBack) {
  loadMission(3);
  manager().StartTheGamePlay();
  engine.log().clearCapture();
  manager().OnTapPause();
  EXPECT_EQ(scale(), 0.01) << "the pause dialog overrides the manager's 0.001";
  EXPECT_EQ(manager().State, GameStates::Paused);
  EXPECT_TRUE(GameManager_QV38::charactersFrozen());
  EXPECT_TRUE(active("PausedPanel"));
  EXPECT_FALSE(active("PauseBtn"));
  EXPECT_FALSE(active("GameControls"));
  EXPECT_FALSE(obj("MobileControls").getComponent<platform::Canvas>()->enabled());

  manager().OnTapResume();
  EXPECT_EQ(scale(), 1);
  EXPECT_EQ(manager().State, GameStates::Start);
  EXPECT_FALSE(GameManager_QV38::charactersFrozen());
  EXPECT_FALSE(active("PausedPanel"));
  EXPECT_TRUE(active("PauseBtn"));
  EXPECT_TRUE(active("GameControls"));
  EXPECT_TRUE(obj("MobileControls").getComponent<platform::Canvas>()->enabled());
  EXPECT_THAT(events(),
              ElementsAre("level_started_GamePlay_Pause_3", "level_started_GamePlay_Resume_3"));
  // The capture was cleared after play began, so these eight lines are the pause's four followed
  // by the resume's four, in the exact order they are logged.
  EXPECT_THAT(debugLines(),
              ElementsAre("level  GamePlay_Pause", "Analytics: level_startedGamePlay_Pause_3",
                          "Analytics: logLevelStarted:GamePlay_Pause:3", "Ad",
                          "level  GamePlay_Resume", "Analytics: level_startedGamePlay_Resume_3",
                          "Analytics: logLevelStarted:GamePlay_Resume:3", "Ad"));
}

TEST_F(MissionSceneTest, TheEarlierDueFailureOpensTheDialogOnceAndTheLaterChangesNothing) {
  loadMission(1);
  manager().StartTheGamePlay();
  // This failure falls due at t + 3. The second is asked for at t + 1 with 0.9 s to wait, so it
  // falls due at t + 1.9 and overtakes the first. A later request therefore must not replace or
  // cancel one that is already waiting.
  manager().OnFailAfter(3.0f);  // a civilian hit at t
  run(1.0);
  manager().OnFailAfter(0.9f);  // the player's death at t + 1
  // 1.0 + 0.84 = 1.84 s is just short of 1.9, and the next 0.1 s passes it.
  run(0.84);
  EXPECT_FALSE(active("FailedPanel")) << "not before t + 1.9";
  run(0.1);
  EXPECT_TRUE(active("FailedPanel"));
  EXPECT_EQ(scale(), 0.01);
  EXPECT_EQ(manager().State, GameStates::Paused);
  EXPECT_FALSE(active("PauseBtn"));
  EXPECT_FALSE(obj("MobileControls").getComponent<platform::Canvas>()->enabled());

  // The civilian's failure falls due 1.1 s of scaled time later: 330 frames at 0.01.
  obj("MobileControls").getComponent<platform::Canvas>()->setEnabled(true);
  // At scale 0.01 the remaining 1.1 s take 110 s of real time, so 120 s are enough to reach the
  // second OnFail.
  run(120);
  EXPECT_FALSE(manager().isInvoking("OnFail"));
  // The canvas was switched on again by hand above, so finding it off shows that the second OnFail
  // ran, even though the guard kept it from opening or reporting anything.
  EXPECT_FALSE(obj("MobileControls").getComponent<platform::Canvas>()->enabled())
      << "each OnFail still disables the touch controls";
  EXPECT_EQ(count(events(), "level_started_GamePlay_Fail_1"), 1);
  EXPECT_EQ(scale(), 0.01);
}

TEST_F(MissionSceneTest, SuccessOpensFiveSecondsLaterAtTheScaleOfPlay) {
  // The stored number equals the mission to be won, which is the case that unlocks the next one: 4
  // becomes 5 below.
  prefs().setInt("Unlocked", 4);
  loadMission(4);
  manager().StartTheGamePlay();
  engine.log().clearCapture();
  manager().OnSuccessAfter();
  EXPECT_FALSE(active("PauseBtn"));
  // 4.9 s and then 0.2 s bracket the 5 s delay. Until it ends the state stays Start, so play goes
  // on although the pause button is already gone.
  run(4.9);
  EXPECT_FALSE(active("SuccessPanel"));
  EXPECT_EQ(manager().State, GameStates::Start);
  run(0.2);
  EXPECT_TRUE(active("SuccessPanel"));
  EXPECT_EQ(manager().State, GameStates::Paused);
  // Unlike the pause and failure dialogs, the success dialog leaves time at full speed and relies
  // on the Paused state instead.
  EXPECT_EQ(scale(), 1);
  EXPECT_FALSE(obj("MobileControls").getComponent<platform::Canvas>()->enabled())
      << "the success dialog clears the controls";
  EXPECT_EQ(prefs().getInt("Unlocked"), 5);
  EXPECT_EQ(prefs().getInt("CurrentMission"), 4);
  int cash = prefs().getInt("cashin");
  EXPECT_GE(cash, 50);
  EXPECT_LE(cash, 199);
  EXPECT_THAT(obj("SuccessText").getComponent<platform::Text>()->text(),
              ::testing::AnyOf("Good Work !", "Nice Work!"));
  // "success4" is logged when the dialog opens, then the report goes out, and the two lines with
  // the stored numbers come last, after the win has been written.
  EXPECT_THAT(debugLines(), ElementsAre("success4", "level  GamePlay_Success",
                                        "Analytics: level_startedGamePlay_Success_4",
                                        "Analytics: logLevelStarted:GamePlay_Success:4",
                                        " Unlocked Level No After Succcess5",
                                        " Selected Level No After Succcess4"));
}

TEST_F(MissionSceneTest, AWinOfTheLastMissionStoresTheOneBeforeAndHidesNext) {
  prefs().setInt("Unlocked", 9);
  loadMission(9);
  manager().StartTheGamePlay();
  manager().OnSuccessAfter(true);
  // The index steps back from 9 to 8 at once, before the 5 s delay. The dialog therefore counts
  // the win as one of mission 8: it stores 8 and, with 9 already unlocked, raises nothing.
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 8);
  EXPECT_FALSE(active("ContinueBtn"));
  EXPECT_FALSE(obj("MobileControls").getComponent<platform::Canvas>()->enabled());
  manager().OnTapPause();  // a pause during the delay stretches it
  // Under the pause, 5.2 s of real time use up only 0.052 s of the delay. The 5.2 s after the
  // resume cover the rest.
  run(5.2);
  EXPECT_FALSE(active("SuccessPanel"));
  manager().OnTapResume();
  run(5.2);
  EXPECT_TRUE(active("SuccessPanel"));
  EXPECT_EQ(prefs().getInt("CurrentMission"), 8);
  EXPECT_EQ(prefs().getInt("Unlocked"), 9) << "8 is below the stored 9";
}

// The three restart buttons run as one table, through pointers to the manager's methods. They
// share the loading panel, the full speed and the held-back reload, and differ in the panel they
// hide and in what they do to the mission number.
TEST_F(MissionSceneTest, EachRestartHidesItsDialogAndReloadsTheSceneAfterTwoSeconds) {
  struct Case {
    const char* name;
    void (GameManager_QV38::*restart)();
    const char* panel;
    int mission, missionAfter;
    // A restart after success goes back one mission and stores it, so 4 becomes 3. Mission 0 has
    // nothing before it: the index stays 0 and the key is not written.
    int storedAfter;  // -1: "CurrentMission" untouched
  };
  const Case cases[] = {
      {"pause", &GameManager_QV38::OnTapRestart, "PausedPanel", 5, 5, -1},
      {"failure", &GameManager_QV38::RestartOnFail, "FailedPanel", 2, 2, -1},
      {"success", &GameManager_QV38::OnTapRestartAfterSuccess, "SuccessPanel", 4, 3, 3},
      {"success on mission 0", &GameManager_QV38::OnTapRestartAfterSuccess, "SuccessPanel", 0, 0,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a "CurrentMission" stored by an earlier row would break the hasKey check of a
    // later one.
    prefs().deleteAll();
    loadMission(c.mission);
    // Kept to tell the old manager from the reloaded one. It may be dereferenced only while the
    // reload is still held back; after that its address serves for comparison alone.
    GameManager_QV38* old = &manager();
    obj(c.panel).setActive(true);
    engine.time().timeScale = 0.01;
    engine.log().clearCapture();
    (manager().*c.restart)();
    EXPECT_FALSE(active(c.panel));
    EXPECT_TRUE(active("LoadingPanel"));
    EXPECT_EQ(scale(), 1);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.missionAfter);
    if (c.storedAfter < 0) EXPECT_FALSE(prefs().hasKey("CurrentMission"));
    else EXPECT_EQ(prefs().getInt("CurrentMission"), c.storedAfter);
    const std::string level = "currentlevel :" + std::to_string(c.missionAfter);
    // The restart from the pause logs the level line twice, the other two once.
    EXPECT_EQ(count(debugLines(), level), c.restart == &GameManager_QV38::OnTapRestart ? 2 : 1);
    EXPECT_EQ(events().back(), "level_started_GamePlay_Restart_" + std::to_string(c.missionAfter));

    run(1.9);
    EXPECT_EQ(&manager(), old) << "activation is held back for 2 s";
    EXPECT_FALSE(old->pendingReload()->isDone());
    // A progress of 0.9 or more on a load that is not done means the scene is ready and only its
    // activation is being held back.
    EXPECT_GE(old->pendingReload()->progress(), 0.9f);
    run(0.2);
    ASSERT_NE(GameManager_QV38::instance.get(), nullptr);
    EXPECT_NE(&manager(), old);
    EXPECT_EQ(engine.scenes().activeName(), kMissionScene);
    EXPECT_FALSE(active("LoadingPanel")) << "the reloaded scene starts without it";
    // The new manager waits at the cut scene again, so a restart does not drop the player straight
    // into play.
    EXPECT_EQ(manager().State, GameStates::None);
  }
}

TEST_F(MissionSceneTest, ASecondRestartDuringTheReloadKeepsTheOneReload) {
  loadMission(2);
  GameManager_QV38* old = &manager();
  manager().OnTapRestart();
  run(1.0);
  // The second restart comes at 1.0 s. At 2.1 s the first one's 2 s are over but only 1.1 s of the
  // second's have passed, so a wait that began again would leave the old scene standing at the
  // check below.
  manager().RestartOnFail();  // a failure dialog that opened over the loading panel
  run(1.1);
  ASSERT_NE(GameManager_QV38::instance.get(), nullptr);
  EXPECT_NE(&manager(), old) << "the scene reloads 2 s after the first restart";
  GameManager_QV38* reloaded = &manager();
  // A third restart, now in the reloaded scene, can finish only if nothing from the two earlier
  // ones is still queued in front of it.
  manager().RestartOnFail();
  run(2.1);
  EXPECT_NE(&manager(), reloaded) << "no load is left held back in front of later ones";
}

// A reload held back for the loading panel blocks every later scene load until it is let
// through, and only this scene's restart routine lets it through: leaving the scene, or asking
// for the reload as the scene is left, must not strand it, or the menu could never load a
// mission again.
TEST_F(MissionSceneTest, LeavingAndRestartingTogetherStrandNoHeldBackReload) {
  using Op = void (GameManager_QV38::*)();
  struct Case {
    const char* name;
    Op first, second;
    double between;
  };
  // The first two rows leave the scene while a reload is held back; the last two ask for a reload
  // when leaving has already been requested. Both orders are needed, since the routine that lets
  // the reload through belongs to the scene being left.
  const Case cases[] = {
      {"Main a second into the reload", &GameManager_QV38::OnTapRestart,
       &GameManager_QV38::OnTapMain, 1.0},
      {"Next a second into the reload", &GameManager_QV38::RestartOnFail,
       &GameManager_QV38::OnTapNext, 1.0},
      {"restart in the frame of Main", &GameManager_QV38::OnTapMain,
       &GameManager_QV38::OnTapRestart, 0},
      {"restart in the frame of Next", &GameManager_QV38::OnTapNext,
       &GameManager_QV38::OnTapRestartAfterSuccess, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadMission(2);
    (manager().*c.first)();
    run(c.between);
    // The first call may already have taken the manager away with its scene, so the second button
    // is pressed only if there still is one.
    if (GameManager_QV38::instance) (manager().*c.second)();
    // Three seconds outlast the 2 s hold, so a load still pending after them has been stranded.
    run(3.0);
    EXPECT_FALSE(engine.scenes().loadPending());
    // An ordinary load is the real proof: it would wait behind a stranded one and not be done
    // within the second given to it.
    auto start = engine.scenes().loadAsync(kMissionScene);  // the menu's start control
    run(1.0);
    EXPECT_TRUE(start->isDone());
    EXPECT_EQ(engine.scenes().activeName(), kMissionScene);
  }
}

// A failed move to the menu must not leave the manager believing that it is on its way out, or the
// restart that follows would be refused or its reload never let through.
TEST_F(MissionSceneTest, AMenuThatCannotLoadLeavesTheRestartsWorking) {
  menuBroken = true;
  loadMission(2);
  manager().OnTapMain();
  engine.step(kFrame);
  EXPECT_EQ(engine.scenes().activeName(), kMissionScene);
  // Taken after the failed load, so the comparison at the end concerns the restart alone.
  GameManager_QV38* old = &manager();
  manager().OnTapRestart();
  run(3.0);
  EXPECT_FALSE(engine.scenes().loadPending()) << "the restart's reload went through";
  ASSERT_NE(GameManager_QV38::instance.get(), nullptr);
  EXPECT_NE(&manager(), old);
}

// A menu that fails to build puts the screen back as it was before Main or Next was pressed:
// the pause stays a pause, the success dialog comes back with its buttons.
TEST_F(MissionSceneTest, AMenuThatFailsToBuildPutsThePauseOrTheSuccessDialogBack) {
  menuBroken = true;
  loadMission(3);
  manager().StartTheGamePlay();
  manager().OnTapPause();
  manager().OnTapMain();
  run(0.5);
  EXPECT_EQ(engine.scenes().activeName(), kMissionScene);
  EXPECT_TRUE(active("PausedPanel"));
  // OnTapMain sets full speed before the load is tried, so the failure has to bring back the
  // pause's 0.01 as well as its panel.
  EXPECT_DOUBLE_EQ(scale(), 0.01) << "the countdown would run behind the pause panel";
  EXPECT_TRUE(engine.log().capturedContains(
      "The mission stays: the menu 'MainScene_QV38' could not be loaded"));

  manager().OnTapResume();
  obj("SuccessPanel").setActive(true);
  // Next on a mission below 10 sets this flag for the menu to read. It is static and would outlive
  // the failed load, so it is cleared here and must be false again at the end.
  MainScene_QV38::levelNext = false;
  manager().OnTapNext();
  EXPECT_FALSE(active("SuccessPanel"));
  run(0.5);
  EXPECT_EQ(engine.scenes().activeName(), kMissionScene);
  EXPECT_TRUE(active("SuccessPanel"));
  EXPECT_FALSE(MainScene_QV38::levelNext) << "a later menu load would open on the levels";
}

TEST_F(MissionSceneTest, NextOpensTheLevelSelectionBelowMissionTenAndTheMenuPanelAbove) {
  for (int mission : {9, 10}) {
    SCOPED_TRACE(mission);
    prefs().setInt("Unlocked", 6);
    // The flag starts at the opposite of what is expected, false for mission 9 and true for
    // mission 10, so the check below passes only if OnTapNext really writes it both ways.
    MainScene_QV38::levelNext = mission >= 10;
    loadMission(mission);
    manager().StartTheGamePlay();
    // A health below the maximum makes the refill by OnTapNext visible.
    playerHealth().Health = 12;
    obj("SuccessPanel").setActive(true);
    engine.time().timeScale = 0.01;
    engine.log().clearCapture();
    manager().OnTapNext();
    EXPECT_EQ(playerHealth().Health, playerHealth().MaxHealth);
    EXPECT_FALSE(active("SuccessPanel"));
    EXPECT_EQ(scale(), 1);
    EXPECT_EQ(MainScene_QV38::levelNext, mission < 10);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, mission);
    std::vector<std::string> lines = debugLines();
    EXPECT_EQ(lines.front(), "next_0");
    // The second line shows which way was taken: 9 is the last mission that leads to the level
    // selection, 10 the first that leads to the menu panel.
    EXPECT_EQ(lines[1], mission < 10 ? "NextButton9" : "main menu10");
    EXPECT_EQ(count(lines, "next_2"), 1);
    // The 6 at the end of this line is the "Unlocked" number stored above, so Next has left it
    // unchanged.
    EXPECT_EQ(count(lines, "Unlock Levevels NO Main End6"), 1);
    EXPECT_EQ(events().back(), "level_started_GamePlay_Next_" + std::to_string(mission));
    engine.step(kFrame);
    EXPECT_EQ(engine.scenes().activeName(), "MainScene_QV38");
  }
}

TEST_F(MissionSceneTest, MainLoadsTheMenuAtFullSpeed) {
  loadMission(6);
  // The time scale belongs to the engine, not to the scene, so a pause's 0.01 would follow the
  // player into the menu unless OnTapMain resets it before the load.
  engine.time().timeScale = 0.01;
  manager().OnTapMain();
  EXPECT_EQ(scale(), 1);
  EXPECT_EQ(events().back(), "level_started_GamePlay_Home_6");
  engine.step(kFrame);
  EXPECT_EQ(engine.scenes().activeIndex(), 1);
  // The menu gets half a second of its own frames, so the scale is checked after its start and not
  // only at the moment of the change. The message checked last belongs to the failed load and must
  // not appear on a normal one.
  run(0.5);
  EXPECT_EQ(scale(), 1) << "the menu took the pause's time scale";
  EXPECT_FALSE(engine.log().capturedContains("The mission stays"));
}

TEST_F(MissionSceneTest, PromotionalPanelAndTutorial) {
  loadMission(0);
  // The controls, the button and the scale are put by hand into the state of an open panel, so
  // each check after closeCAdds shows something that this call has restored.
  obj("MobileControls").getComponent<platform::Canvas>()->setEnabled(false);
  obj("GameControls").setActive(false);
  obj("PauseBtn").setActive(false);
  engine.time().timeScale = 0.01;
  manager().closeCAdds();
  EXPECT_TRUE(obj("MobileControls").getComponent<platform::Canvas>()->enabled());
  EXPECT_TRUE(active("GameControls"));
  EXPECT_TRUE(active("PauseBtn"));
  EXPECT_FALSE(active("CAdd"));
  EXPECT_EQ(scale(), 1);
  manager().TutorialPlay();
  EXPECT_TRUE(active("Tutorial"));
}

// Both flags are statics that a reload does not reset by itself. They are true before the restart,
// so the new scene's start has to clear them, or the next attempt would begin as already running
// and out of time.
TEST_F(MissionSceneTest, AFreshGameplaySceneClearsGameStartedAndTimeOver) {
  loadMission(2);
  manager().StartTheGamePlay();
  GlobalScripts::timeOver = true;
  manager().RestartOnFail();
  // The run goes past the 2 s hold, so the checks look at the new scene; before that the old one
  // would still be standing.
  run(2.2);
  EXPECT_FALSE(GlobalScripts::GameStarted);
  EXPECT_FALSE(GlobalScripts::timeOver);
  EXPECT_FALSE(dialogs().failureShown());
}

}  // namespace
}  // namespace sniper::testing
