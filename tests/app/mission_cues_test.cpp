// The cues a player meets in the shipped gameplay scene: each mission's alert zone at the
// sniper's post, and the path finder that the HUD's FIND button sends toward an enemy.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "character/player_controller.h"
#include "combat/find_enemy.h"
#include "combat/game_play_handler.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/custom_analytics.h"
#include "support/temp_folder.h"

using namespace sniper;

namespace {

// Steps the shipped gameplay scene frame by frame and checks what the player is shown at set
// moments. `play` builds a new engine on a chosen mission and starts the game, `run` advances it
// in frames of this length, and the tests look at the state between runs. The waits are chosen to
// fall just before and just after the moment a cue should end. Mission number and game flags are
// process-wide statics, so the fixture resets them around each test.
constexpr double kFrame = 1.0 / 60;

class MissionCuesTest : public ::testing::Test {
 protected:
  MissionCuesTest() {
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    CustomAnalytics::resetForTests();
  }
  ~MissionCuesTest() override { GlobalScripts::CurrLevelIndex = 0; }

  // Loads the gameplay scene on `mission` and presses Play.
  void play(int mission) {
    // The old engine is destroyed before the new one is built; assigning alone would have both
    // alive for a moment, while the scene's objects are reached through statics such as
    // GameManager_QV38::instance.
    engine.reset();
    platform::EngineOptions o;
    o.dataDir = folder.path();
    o.assetsDir = findGameAssets().value_or("assets");
    o.seed = 3;
    engine = std::make_unique<platform::Engine>(o);
    engine->log().startCapture();
    registerGameScenes(*engine);
    // Set before the load, so the scene comes up on this mission.
    GlobalScripts::CurrLevelIndex = mission;
    // A failed ASSERT here leaves `play` but not the test that called it.
    ASSERT_TRUE(engine->scenes().loadNow("demo_bank_01_QV38")) << engine->scenes().lastError();
    run(0.25);
    ASSERT_EQ(GameManager_QV38::instance->State, GameStates::Start);
    GameManager_QV38::instance->StartTheGamePlay();
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) engine->step(kFrame);
  }
  platform::GameObject* find(const std::string& path) { return engine->find(path); }

  testsupport::TempFolder folder{"sniper-cues"};
  std::unique_ptr<platform::Engine> engine;
};

TEST_F(MissionCuesTest, EveryMissionWarnsThePlayerAtThePostForFourSecondsOnce) {
  for (int mission = 0; mission < kMissionCount; ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    play(mission);
    const std::string zonePath =
        "Missions/Enemy Group " + std::to_string(mission) + "/Alert Zones/Parapet";
    platform::Transform* shown =
        find("Canvas")->transform().find("Alerts/Alert " + std::to_string(mission));
    ASSERT_NE(shown, nullptr);
    platform::GameObject* alert = &shown->gameObject();
    run(0.1);
    EXPECT_TRUE(alert->activeInHierarchy()) << "the sniper starts in the zone";
    auto* text = alert->getComponentInChildren<platform::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text().rfind("ALERT: ", 0), 0u);
    // The alerts of all missions are siblings, so this shows that no other mission's text is up at
    // the same time.
    for (platform::Transform* other : alert->parentObject()->transform().children())
      if (&other->gameObject() != alert) {
        EXPECT_FALSE(other->gameObject().activeSelf()) << other->gameObject().name();
      }
    run(3.8);
    EXPECT_TRUE(alert->activeSelf());
    run(0.3);
    EXPECT_FALSE(alert->activeSelf());
    // Once used, the zone can no longer be found by its path, so walking back in can't raise the
    // alert again.
    EXPECT_EQ(find(zonePath), nullptr) << "each zone fires once";
  }
}

TEST_F(MissionCuesTest, TheFindButtonSendsTheRunnerTowardAnEnemyAndComesBackAfterFiveSeconds) {
  play(0);
  // By now the four-second alert at the post has closed.
  run(4.5);
  auto* button = find("MobileControls/GameControls/Path")->getComponent<platform::Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(GamePlay_Handler::ms->Pathbutton.get(), &button->gameObject());
  ASSERT_TRUE(button->interactable());

  platform::GameObject* sniper = &engine->findObjectOfType<PlayerController>()->gameObject();
  platform::GameObject* runner = &sniper->transform().find("Path Finder")->gameObject();
  ASSERT_NE(runner, nullptr);
  ASSERT_FALSE(runner->activeSelf());
  ASSERT_TRUE(button->click());
  EXPECT_TRUE(runner->activeInHierarchy());
  EXPECT_FALSE(button->interactable());
  EXPECT_FALSE(button->click()) << "one runner at a time";

  platform::GameObject* enemy = firstLivingEnemy(*engine);
  ASSERT_NE(enemy, nullptr);
  // Drops the height, so the distance measures progress over the ground and not the difference in
  // level between the sniper's post and the enemy.
  auto flat = [](platform::Vec3 v) { return platform::Vec3{v.x, 0, v.z}; };
  const float before =
      platform::distance(flat(runner->transform().position()), flat(enemy->transform().position()));
  run(2);
  const float after =
      platform::distance(flat(runner->transform().position()), flat(enemy->transform().position()));
  // Two seconds of running must bring it more than 5 units closer, which a runner standing still
  // or circling would fail.
  EXPECT_LT(after, before - 5) << "it leads the way";

  // 2 + 3.1 = 5.1 s after the click, just past the five seconds.
  run(3.1);
  EXPECT_FALSE(runner->activeSelf());
  EXPECT_TRUE(button->interactable());
  // Back at its starting offset from the sniper, so the next click sends it from there and not
  // from where the last run ended.
  EXPECT_EQ(runner->transform().localPosition(), (platform::Vec3{0, 0, 2.5f}));
  EXPECT_TRUE(button->click()) << "and it can be sent again";
  EXPECT_TRUE(runner->activeInHierarchy());
}

}  // namespace
