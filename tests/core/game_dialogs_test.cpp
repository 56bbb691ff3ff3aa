// The in-game dialogs: payment and stored progress on success, the failure guard, time-up and
// the buttons' time scales.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "core/mission_scene.h"

namespace sniper::testing {
namespace {

using ::testing::ElementsAre;

// The fallback passed to getInt is 0, so a key missing from a fresh store reads as 0. A key fails
// here only if setting up the scene has already written a nonzero value under it.
TEST_F(MissionSceneTest, AFirstRunReadsEveryProgressKeyAsItsDefault) {
  for (const char* key : {"CurrentMission", "Unlocked", "cashin", "Selection", "Pistol1", "Pistol2",
                          "Gun1", "Gun2", "Rifle1", "Rifle2", "RateSeen", "Rated", "rateCheck",
                          "Tank1", "ConsentValue", "ConsentAd", "SelectedTexture"})
    EXPECT_EQ(prefs().getInt(key, 0), 0) << key;
  EXPECT_EQ(prefs().getString("GameId"), "");
}

// A win raises "Unlocked" only when the mission won equals the stored number: winning 6 with 6
// stored gives 7, while winning 6 with 9 stored, or 2 with 4 stored, leaves it alone.
// "CurrentMission" takes the mission won in either case.
TEST_F(MissionSceneTest, SuccessStoresTheMissionAndUnlocksOnlyFromTheTop) {
  struct Case {
    int mission, unlockedBefore, unlockedAfter;
  };
  for (Case c : {Case{6, 6, 7}, Case{6, 9, 9}, Case{4, 4, 5}, Case{2, 4, 4}, Case{0, 0, 1}}) {
    SCOPED_TRACE(::testing::Message()
                 << "mission " << c.mission << ", Unlocked " << c.unlockedBefore);
    prefs().deleteAll();
    // The row with 0 leaves the key absent instead of storing a 0, which covers the very first win
    // on a fresh store.
    if (c.unlockedBefore) prefs().setInt("Unlocked", c.unlockedBefore);
    loadMission(c.mission);
    dialogs().Dia_Success();
    EXPECT_EQ(prefs().getInt("Unlocked"), c.unlockedAfter);
    EXPECT_EQ(prefs().getInt("CurrentMission"), c.mission);
    EXPECT_TRUE(active("SuccessPanel"));
    EXPECT_FALSE(active("PauseBtn"));
  }
}

// In these steps "Tank1" becomes the won mission plus one as long as that mission is not above the
// mark. With the mark at 3, winning 5 is out of order and changes nothing, and winning 0 then
// pulls the mark back to 1.
TEST_F(MissionSceneTest, TheProgressMarkClimbsWithWinsInOrderAndDropsOnAnEarlierWin) {
  loadMission(0);
  struct Step {
    int mission, tank1;
  };
  for (Step s : {Step{0, 1}, Step{1, 2}, Step{2, 3}, Step{5, 3}, Step{0, 1}}) {
    // Dia_Success takes the mission from this static at the time of the call, so one loaded scene
    // can serve all five wins.
    GlobalScripts::CurrLevelIndex = s.mission;
    dialogs().Dia_Success();
    EXPECT_EQ(prefs().getInt("Tank1"), s.tank1) << "after winning " << s.mission;
  }
  engine.step(kFrame);
  engine.prefs().waitForWriter();
  // A second store built on the same path has to read the file itself, so these values cannot come
  // from the first store's memory. The frame step and the wait for the writer must come first, or
  // the file could still be behind.
  platform::PrefStore reread(data.path(), engine.log());
  reread.load();
  EXPECT_EQ(reread.getInt("Tank1"), 1) << "the writes of the frame reach the disk";
  EXPECT_EQ(reread.getInt("CurrentMission"), 0);
}

TEST_F(MissionSceneTest, EveryWinPaysFiftyToOneHundredNinetyNine) {
  loadMission(1);
  std::set<int> seen;
  // With 150 possible amounts drawn evenly, 3000 wins leave some amount unseen less than once in a
  // million runs, so the size check below is steady. "cashin" keeps growing, which is why each
  // payment is measured as a difference.
  for (int i = 0; i < 3000; ++i) {
    int before = prefs().getInt("cashin");
    dialogs().Dia_Success();
    seen.insert(prefs().getInt("cashin") - before);
  }
  EXPECT_EQ(*seen.begin(), 50);
  EXPECT_EQ(*seen.rbegin(), 199);
  EXPECT_EQ(seen.size(), 150u) << "every amount occurs";
}

// A store carried over from an old or hand-edited file can hold any int: the counters the
// success path raises stop at the top instead of wrapping round to a negative value.
TEST_F(MissionSceneTest, RaisedCountersStopAtTheTopOfTheirRange) {
  constexpr int kTop = std::numeric_limits<int>::max();
  // The three starts cover no room at all, room for 49, which is less than the smallest payment of
  // 50, and room for 120, where payments of 50 to 120 fit and larger ones have to be cut at the
  // top.
  for (int cash : {kTop, kTop - 49, kTop - 120}) {
    SCOPED_TRACE(cash);
    prefs().setInt("cashin", cash);
    loadMission(3);
    dialogs().Dia_Success();
    EXPECT_LE(prefs().getInt("cashin"), kTop);
    // A sum that wrapped round would be negative and so fall below the cash held before the win.
    EXPECT_GE(prefs().getInt("cashin"), cash);
  }
  prefs().setInt("Unlocked", kTop);
  prefs().setInt("Tank1", kTop);
  loadMission(3);
  // The index is raised only after the scene has loaded as mission 3. Both counters work with the
  // mission plus one, which does not fit in an int here, while "CurrentMission" stores the index
  // unchanged.
  GlobalScripts::CurrLevelIndex = kTop;
  dialogs().Dia_Success();
  EXPECT_EQ(prefs().getInt("Unlocked"), kTop);
  EXPECT_EQ(prefs().getInt("Tank1"), kTop);
  EXPECT_EQ(prefs().getInt("CurrentMission"), kTop);
}

TEST_F(MissionSceneTest, TheFailureDialogOpensOncePerScene) {
  loadMission(5);
  obj("MainCamera")
      .getComponent<platform::AudioSource>()
      ->setClip(platform::makeAudioClip("wind", 60));
  obj("MainCamera").getComponent<platform::AudioSource>()->play();
  engine.log().clearCapture();
  dialogs().Dia_Failed();
  EXPECT_EQ(scale(), 0.01);
  // The scale, the sound and the panel are all moved away from what the first call left. A second
  // call that ran the whole dialog again would set 0.01 and show the panel, so each effect can be
  // told apart.
  engine.time().timeScale = 0.5;
  obj("MainCamera").getComponent<platform::AudioSource>()->play();
  obj("FailedPanel").setActive(false);
  dialogs().Dia_Failed();
  EXPECT_FALSE(obj("MainCamera").getComponent<platform::AudioSource>()->isPlaying())
      << "the camera's sound is stopped on every call";
  EXPECT_FALSE(active("FailedPanel")) << "the second call opens nothing";
  EXPECT_EQ(scale(), 0.5);
  EXPECT_THAT(events(), ElementsAre("level_started_GamePlay_Fail_5"));
}

TEST_F(MissionSceneTest, TimeUpStopsScaledTimeUntilAButtonRestoresIt) {
  loadMission(3);
  bool fired = false;
  // The probe waits on scaled time. Five seconds at scale 0 add nothing to its 0.5 s, and the 0.6
  // s run after the resume is enough to fire it.
  manager().invoke("Probe", 0.5, [&] { fired = true; });
  dialogs().Dia_TimesUp();
  EXPECT_EQ(scale(), 0);
  EXPECT_TRUE(active("FailedPanel"));
  EXPECT_FALSE(active("PauseBtn"));
  EXPECT_FALSE(active("GameControls"));
  run(5);
  EXPECT_FALSE(fired);
  dialogs().Btn_Resume();
  EXPECT_EQ(scale(), 1);
  EXPECT_TRUE(active("PauseBtn"));
  EXPECT_TRUE(active("GameControls"));
  run(0.6);
  EXPECT_TRUE(fired);
  EXPECT_THAT(events(), ElementsAre("level_started_GamePlay_Fail_3"));
}

// Time-up is a screen of its own: it keeps the camera's sound and leaves the failure guard, so
// a failure reported afterwards still opens its dialog once, and a second time-up opens again.
TEST_F(MissionSceneTest, TimeUpLeavesTheSoundAndTheFailureGuardAlone) {
  loadMission(4);
  platform::AudioSource& cameraAudio = *obj("MainCamera").getComponent<platform::AudioSource>();
  cameraAudio.setClip(platform::makeAudioClip("wind", 60));
  cameraAudio.play();
  dialogs().Dia_TimesUp();
  EXPECT_TRUE(cameraAudio.isPlaying());
  EXPECT_FALSE(dialogs().failureShown());
  // Hiding the panel by hand before each further call means that finding it active proves that
  // this call opened it.
  obj("FailedPanel").setActive(false);
  dialogs().Dia_TimesUp();
  EXPECT_TRUE(active("FailedPanel"));
  obj("FailedPanel").setActive(false);
  dialogs().Dia_Failed();
  EXPECT_TRUE(active("FailedPanel"));
  EXPECT_FALSE(cameraAudio.isPlaying());
  // Two time-ups and one failure each report the same event, so the guard that limits Dia_Failed
  // does not limit the reports of Dia_TimesUp.
  EXPECT_EQ(count(events(), "level_started_GamePlay_Fail_4"), 3);
  dialogs().Btn_Resume();
  EXPECT_TRUE(cameraAudio.isPlaying()) << "resume starts the camera's sound again";
}

TEST_F(MissionSceneTest, DialogButtonsRestoreFullSpeedAndTheControls) {
  loadMission(8);
  obj("SuccessPanel").setActive(true);
  // ClearUI takes the controls away first, so the checks after the button show that the button
  // brought them back.
  dialogs().ClearUI();
  engine.time().timeScale = 0.01;
  engine.log().clearCapture();
  dialogs().Btn_Next();
  EXPECT_EQ(scale(), 1);
  EXPECT_FALSE(active("SuccessPanel"));
  EXPECT_TRUE(active("PauseBtn"));
  EXPECT_TRUE(obj("MobileControls").getComponent<platform::Canvas>()->enabled());

  obj("FailedPanel").setActive(true);
  dialogs().ClearUI();
  engine.time().timeScale = 0.01;
  dialogs().Dia_Restart_Custom();
  EXPECT_EQ(scale(), 1);
  EXPECT_FALSE(active("FailedPanel"));
  EXPECT_TRUE(active("GameControls"));
  dialogs().Btn_Main();
  dialogs().Btn_Restart();
  // The capture was cleared before Btn_Next, so the list covers exactly the four calls made since,
  // and the order counts: the level line comes last.
  EXPECT_THAT(debugLines(), ElementsAre("Ad", "Ad", "Ad", "Ad", "currentlevel :8"));
  EXPECT_TRUE(events().empty()) << "buttons report nothing of their own";
}

TEST_F(MissionSceneTest, TheDialogsWorkWithoutTheOptionalControls) {
  loadMission(1);
  engine.log().clearCapture();
  dialogs().GameControls = nullptr;
  dialogs().mobileControls = nullptr;
  dialogs().Dia_Paused();
  dialogs().Dia_Resume();
  dialogs().Dia_Failed();
  // The success dialog still has to open although a failure was shown in the same scene, as the
  // failure guard does not hold it back.
  dialogs().Dia_Success();
  for (const auto& line : engine.log().captured())
    EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
  EXPECT_TRUE(active("SuccessPanel"));
}

}  // namespace
}  // namespace sniper::testing
