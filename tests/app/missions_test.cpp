// The ten missions of the shipped gameplay scene, each played headless from its
// first frame to its end dialog: the objectives in their order, the checkpoints
// met by the player's move, the scripted steps' messages, and the success paid
// once; and the countdown's failure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "character/character_health.h"
#include "character/character_motor.h"
#include "character/hit_record.h"
#include "combat/slow_motion_eft.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "levels/objective_handler.h"
#include "levels/timer.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text.h"
#include "services/custom_analytics.h"
#include "support/temp_folder.h"

using namespace sniper;
using ::testing::Contains;

namespace {

// Plays whole missions in the shipped gameplay scene without a window and checks how they end.
// `start` loads a mission and caches its ObjectiveHandler, `finish` ends one objective through the
// same calls and messages that play uses, and `run` and `settle` let frames pass between them. The
// first test walks the ten missions against a table of expected steps; the others each provoke one
// event, such as a hit, an expired clock or a move, and time or measure its effect. Calls must
// follow that order, because `handler` points into the scene that `start` loaded.
constexpr double kFrame = 1.0 / 60;

// What one finished objective looked like as it ended.
struct Step {
  std::string kind;       // "kill N", "mission object", "checkpoint", "by itself"
  std::string highlight;  // the highlighted message once the objective has ended
};

// Entry i of `steps` describes objective i, so the list must be as long as the mission's own list
// of objectives.
struct Expected {
  int mission;
  std::vector<Step> steps;
};

class MissionsTest : public ::testing::Test {
 protected:
  MissionsTest() {
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = false;
    // The countdown test leaves this flag set, and statics outlive the engine, so a later test in
    // the same process would otherwise begin with its time already over.
    GlobalScripts::timeOver = false;
    CustomAnalytics::resetForTests();
  }
  ~MissionsTest() override { GlobalScripts::CurrLevelIndex = 0; }

  void start(int mission) {
    platform::EngineOptions o;
    o.dataDir = folder.path();
    o.assetsDir = findGameAssets().value_or("assets");
    o.seed = 7;
    engine = std::make_unique<platform::Engine>(o);
    engine->log().startCapture();
    registerGameScenes(*engine);
    // A known starting balance: with 100 here, a success paid once leaves between 150 and 299.
    engine->prefs().setInt("cashin", 100);
    GlobalScripts::CurrLevelIndex = mission;
    ASSERT_TRUE(engine->scenes().loadNow("demo_bank_01_QV38")) << engine->scenes().lastError();
    run(0.25);
    ASSERT_EQ(GameManager_QV38::instance->State, GameStates::Start);
    // No frame runs after this inside `start`, so a test sees the mission at its very beginning.
    GameManager_QV38::instance->StartTheGamePlay();
    handler = ObjectiveHandler::instance.get();
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) engine->step(kFrame);
  }
  // Waits for the handler's fade to finish, for at most 600 frames (10 s), so a fade that never
  // ends fails a later check instead of hanging the test.
  void settle() {
    for (int i = 0; i < 600 && handler->fadingNow(); ++i) engine->step(kFrame);
  }
  // A reference into the handler's live list, not a copy, so what play changes in the objective
  // shows through it.
  Objective &objective(int k) { return handler->AllObjectives[handler->currentLevel].All[k]; }
  std::string highlight() { return handler->lastcheckpointtext->text(); }

  // Ends objective k the way play does and says how it ended. Checkpoints meet
  // the player as the objective switch moves them, so such an objective may be
  // over before this is called.
  std::string finish(int k) {
    Objective &o = objective(k);
    // Enemies and mission objects are both Kill objectives; a Prefab in the first entry marks
    // enemies. The Progress test skips an objective that has already ended, which then drops
    // through to the naming at the bottom.
    if (handler->Progress == k && o.type == ObjectiveTypes::Kill && !o.AsociatedObjects.empty() &&
        o.AsociatedObjects[0].Prefab) {
      int killed = 0;
      for (AssociatedObject &a : o.AsociatedObjects) {
        EXPECT_TRUE(a.Instanced && a.Instanced->activeInHierarchy());
        if (!a.Instanced) continue;
        // A fatal hit as the damage rules report it.
        a.Instanced->getComponentInChildren<CharacterHealth>(true)->Health = 0;
        // Health and IsAlive are set directly, with no bullet fired, so the handler has to be told
        // of the kill by the next call.
        a.Instanced->getComponentInChildren<CharacterMotor>(true)->IsAlive = false;
        handler->EnemyKilled();
        a.Instanced->setActive(false);
        ++killed;
        // Half a second of play between kills, so each is handled by itself and not all in one
        // frame.
        run(0.5);
      }
      EXPECT_TRUE(Slow_Motion_Eft::BulletActive);
      // The kill shot's bullet lands and moves the objective on by itself.
      auto *shot = engine->findObjectOfType<Slow_Motion_Eft>();
      // Up to 600 frames for the bullet to land. Nothing here advances the objective; if the
      // flight didn't do it, the Progress check below fails.
      for (int i = 0; i < 600 && shot && shot->shot() == Slow_Motion_Eft::Shot::Flying; ++i)
        engine->step(kFrame);
      EXPECT_EQ(handler->Progress, k + 1) << "the bullet landed";
      return "kill " + std::to_string(killed);
    }
    if (handler->Progress == k && o.type == ObjectiveTypes::Kill) {
      // The target is an object already placed in the scene (AObject), not an enemy instantiated
      // from a prefab.
      GameObject *drum = o.AsociatedObjects[0].AObject.get();
      EXPECT_TRUE(drum && drum->activeInHierarchy() && drum->compareTag("MissionObj"));
      // A shot on the drum blows it up together with the mission's object (the tank, the van).
      HitRecord hit;
      hit.Damage = 10;
      drum->sendMessage(kOnHit, platform::MessageArg::of(hit));
      // Checked without stepping a frame: the hit has to blow the drum up and move the objective
      // on within the sendMessage call.
      EXPECT_FALSE(drum->activeSelf());
      EXPECT_EQ(handler->Progress, k + 1);
      return "mission object";
    }
    // Nothing is done to the objective from here on; it gets 300 frames (5 s) to end by itself. If
    // it was over before the call, the loop doesn't run at all.
    for (int i = 0; i < 300 && handler->Progress == k; ++i) engine->step(kFrame);
    if (handler->Progress == k) return "nothing ended it";
    // Tells the two remaining endings apart by the name of the associated objects. In mission 2,
    // objective 2 has a Check Point and gives "checkpoint", while objective 3 has none and gives
    // "by itself".
    for (AssociatedObject &a : o.AsociatedObjects)
      if (a.AObject && a.AObject->name().rfind("Check Point", 0) == 0) return "checkpoint";
    return "by itself";
  }

  using GameObject = platform::GameObject;
  testsupport::TempFolder folder{"sniper-missions"};
  std::unique_ptr<platform::Engine> engine;
  ObjectiveHandler *handler = nullptr;
};

// The debug messages in the order they were logged. Capturing begins in `start`, before the scenes
// are registered, so messages from loading are included.
std::vector<std::string> debugLines(platform::Engine &e) {
  std::vector<std::string> out;
  for (const platform::LogLine &l : e.log().captured())
    if (l.level == platform::LogLevel::Debug) out.push_back(l.text);
  return out;
}

TEST_F(MissionsTest, EveryMissionPlaysItsObjectivesInOrderAndPaysItsSuccessOnce) {
  // The messages are compared whole, so the spaces at both ends and the spelling must match the
  // scene's text exactly.
  const std::string barrel = " Now Shoot Barral to Destroy Tank ";
  const std::string final = " Go to the Final Check Point. ";
  const std::string freed = "Congratulations All prisoners are free Now";
  // An empty highlight means the message is not checked for that step. In mission 1 the text after
  // the third kill step asks for the barrel, and the one after the barrel stays up through the
  // checkpoint.
  const Expected missions[] = {
      {0, {{"kill 3", ""}, {"kill 2", ""}}},
      {1,
       {{"kill 3", ""},
        {"kill 2", ""},
        {"kill 2", barrel},
        {"mission object", final},
        {"checkpoint", final}}},
      {2, {{"kill 2", ""}, {"kill 3", ""}, {"checkpoint", freed}, {"by itself", freed}}},
      {3, {{"kill 4", ""}, {"mission object", ""}, {"kill 2", ""}}},
      {4, {{"kill 13", ""}, {"kill 17", ""}}},
      {5, {{"kill 5", ""}, {"kill 3", ""}}},
      {6, {{"kill 4", ""}, {"kill 3", ""}, {"checkpoint", ""}}},
      {7, {{"kill 5", ""}, {"mission object", ""}, {"kill 2", ""}}},
      {8, {{"kill 5", ""}, {"kill 3", ""}, {"checkpoint", ""}}},
      {9, {{"kill 6", ""}, {"kill 1", ""}, {"checkpoint", ""}}},
  };
  for (const Expected &m : missions) {
    SCOPED_TRACE("mission " + std::to_string(m.mission));
    start(m.mission);
    ASSERT_NE(handler, nullptr);
    const auto count = handler->AllObjectives[m.mission].All.size();
    ASSERT_EQ(count, m.steps.size());
    std::vector<Step> seen;
    for (int k = 0; k < static_cast<int>(count); ++k) {
      // The switch from one objective to the next can fade, so the next one is ended only once
      // that is over.
      settle();
      std::string how = finish(k);
      // Stops at the first objective that doesn't end. `seen` is then too short and the size check
      // below reports it, without playing later objectives out of turn.
      if (how == "nothing ended it") break;
      seen.push_back({how, highlight()});
    }
    ASSERT_EQ(seen.size(), m.steps.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].kind, m.steps[i].kind) << "objective " << i;
      if (!m.steps[i].highlight.empty()) {
        EXPECT_EQ(seen[i].highlight, m.steps[i].highlight) << "objective " << i;
      }
    }
    // Time for the success dialog to open and the payment to be stored, and for a second, unwanted
    // success to show up in the count below.
    run(12);
    auto lines = debugLines(*engine);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "success" + std::to_string(m.mission)), 1);
    if (m.mission == 1) {
      EXPECT_THAT(lines, Contains("Current Progress 1"));
    }
    EXPECT_TRUE(GameDialogs_QV38::instance->successPanel->activeSelf());
    int cash = engine->prefs().getInt("cashin", 0);
    // 100 from `start` plus a payment of 50 to 199. A second payment could still fall within this
    // range, so paying once rests on the count of the success line above.
    EXPECT_GE(cash, 150);
    EXPECT_LE(cash, 299);
    EXPECT_EQ(engine->prefs().getInt("CurrentMission", -1), m.mission);
    // Winning mission m must unlock at least m + 1, so mission 0 stores 1 or more.
    EXPECT_GE(engine->prefs().getInt("Unlocked", 0), m.mission + 1);
    // The engine goes first, so none is alive on the preferences file when it is removed. Without
    // the removal the next mission would find the CurrentMission and Unlocked values of this one.
    engine.reset();
    std::filesystem::remove_all(folder.path() / "sniper.prefs");
  }
}

// Seconds of game time until the failure dialog opens, or -1 when it does not
// within `limit`.
double secondsToFailure(platform::Engine &e, double limit) {
  const double from = e.time().time;
  // Two bounds: `limit` counts game time, while the 1200 frames end the loop even if game time
  // slows down or stands still.
  for (int i = 0; i < 60 * 20 && e.time().time - from < limit; ++i) {
    // Tested before stepping, so a dialog that is already open gives 0.
    if (GameDialogs_QV38::instance->failedPanel->activeSelf()) return e.time().time - from;
    e.step(kFrame);
  }
  return -1;
}

TEST_F(MissionsTest, TheCountdownRunningOutFailsTheMissionASecondLater) {
  start(3);
  Timer *timer = Timer::timemanager.get();
  ASSERT_NE(timer, nullptr);
  // 4 * 120 = 480 s, still full because no frame has run since the mission was started.
  EXPECT_FLOAT_EQ(timer->time, 4 * 120.0f) << "four enemies, 120 s each";
  // Leaves two frames on the clock, which the next line uses up, instead of playing through eight
  // minutes.
  timer->time = 2 * kFrame;
  run(2 * kFrame);
  EXPECT_TRUE(GlobalScripts::timeOver);
  double after = secondsToFailure(*engine, 3);
  EXPECT_NEAR(after, 1.0, 2 * kFrame);
  EXPECT_TRUE(GameDialogs_QV38::instance->timefailedtext->activeSelf());
  // The default comes back, so a failed mission has stored no CurrentMission.
  EXPECT_EQ(engine->prefs().getInt("CurrentMission", -1), -1);
}

TEST_F(MissionsTest, ACivilianHitFailsTheMissionThreeSecondsLater) {
  start(0);
  GameObject *civilian = engine->find("Missions/Enemy Group 0/Civilian Walk/Walker/Civilian");
  ASSERT_NE(civilian, nullptr);
  ASSERT_TRUE(civilian->activeInHierarchy()) << "the civilian walks among the enemies";
  HitRecord hit;
  hit.Damage = 1;
  run(0.5);
  const platform::Vec3 walking = civilian->transform().position();
  // Shows that the civilian really moves, more than 0.05 units in 0.1 s; otherwise the check at
  // the end, that the walker has stopped, would prove nothing.
  run(0.1);
  ASSERT_GT(platform::distance(civilian->transform().position(), walking), 0.05f);
  civilian->sendMessage(kOnHit, platform::MessageArg::of(hit));
  const platform::Vec3 hitAt = civilian->transform().position();
  double after = secondsToFailure(*engine, 5);
  // Within two frames (about 0.03 s) of three seconds, as the dialog can only be seen on a frame.
  EXPECT_NEAR(after, 3.0, 2 * kFrame);
  EXPECT_TRUE(GameDialogs_QV38::instance->Civiliankilledtext->activeSelf());
  // Compares against the position at the hit after the three seconds have passed, so even slow
  // drifting would show.
  EXPECT_LT(platform::distance(civilian->transform().position(), hitAt), 0.01f)
      << "the walker carrying the hit civilian stops";
}

TEST_F(MissionsTest, AHealthPackOnAVantagePointHealsThePlayerMovedThere) {
  start(6);
  GameObject *player = engine->findWithTag("Player");
  GameObject *pack = engine->find("Missions/Enemy Group 6/Health Packs/Health Pack 2");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(pack, nullptr);
  ASSERT_TRUE(pack->activeInHierarchy());
  run(0.5);
  // Half a second in, health is still at this mission's starting 1500, so the rise to 1700 below
  // comes from the pack's 200.
  EXPECT_FLOAT_EQ(player->getComponent<CharacterHealth>()->Health, 1500) << "not there yet";
  // Where the objective switch puts the player.
  player->transform().setPosition(pack->transform().position());
  run(0.1);
  EXPECT_FLOAT_EQ(player->getComponent<CharacterHealth>()->Health, 1700);
  // The pack is used up, so standing on the point can't heal a second time.
  EXPECT_FALSE(pack->activeSelf());
}

TEST_F(MissionsTest, TheForestCampLightsItsSignalFiresWhenThePlayerReachesTheRidge) {
  start(1);
  GameObject *player = engine->findWithTag("Player");
  ASSERT_NE(player, nullptr);
  GameObject *fires = engine->find("Missions/Enemy Group 1/Signal Fires");
  ASSERT_NE(fires, nullptr);
  platform::Transform *flame = fires->transform().find("Fire 1/Flame");
  ASSERT_NE(flame, nullptr);
  // Checked after half a second of play, so the flame is not merely unlit because no frame has run
  // yet.
  run(0.5);
  EXPECT_FALSE(flame->gameObject().activeSelf()) << "unlit while the player holds the tower";
  // Where the last objective's move may put the player.
  player->transform().setPosition({30, 12, 10.6f});
  run(0.1);
  EXPECT_TRUE(flame->gameObject().activeSelf());
  // Reaching the ridge once lights both fires, not just the first.
  EXPECT_TRUE(fires->transform().find("Fire 2/Flame")->gameObject().activeSelf());
}

TEST_F(MissionsTest, ThePlayersDeathFailsTheMissionAfterNineTenthsOfASecond) {
  start(0);
  GameObject *player = engine->findWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_FLOAT_EQ(player->getComponent<CharacterHealth>()->Health, 1000);
  HitRecord hit;
  hit.Damage = 2000;  // the player takes half of it
  player->sendMessage(kOnHit, platform::MessageArg::of(hit));
  // Half of 2000 is 1000, exactly the player's health, so the hit is just enough to bring it to 0.
  EXPECT_LE(player->getComponent<CharacterHealth>()->Health, 0);
  double after = secondsToFailure(*engine, 3);
  EXPECT_NEAR(after, 0.9, 2 * kFrame);
  // The failure dialog is shared with the countdown, so its time-over text must stay hidden when
  // the player has died.
  EXPECT_FALSE(GameDialogs_QV38::instance->timefailedtext->activeSelf());
}

}  // namespace
