// The intro cut-scene's viewpoints and civilian, the alert zones, the path finder and the
// slow-motion recovery.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/cut_scen_changing.h"
#include "combat/find_enemy.h"
#include "combat/game_play_handler.h"
#include "combat/time_manager.h"
#include "combat/voice_alert.h"
#include "levels/gameplay_scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace sniper::testing {
namespace {

using ::testing::ElementsAre;

// Plays the scripted moments around a mission: the cut scene's camera and its civilian, alert
// zones, the runner that leads to an enemy, and the return from slow motion. Trigger contacts are
// delivered by calling the component hook directly, so no body has to move into a zone, while
// delays and repeats run on the frames a test steps. The helpers here build the cut scene and the
// colliders that enter triggers; the path finder's fixture adds a HUD, a button and the runner.
class IntroTest : public GameplayFixture {
 protected:
  Cut_scen_changing& cutScene(int viewpoints) {
    GameObject& root = object("Cut Scene");
    auto& cut = root.addComponent<Cut_scen_changing>();
    cut.CutSceneCam = &object("CutCam").addComponent<platform::Camera>();
    // View i stands at x = i, so the camera's position tells which view it is on.
    for (int i = 0; i < viewpoints; ++i)
      cut.CameraPositons.push_back(&place("View " + std::to_string(i), {float(i), 5, 0}));
    cut.Empty_panel = &object("EmptyPanel");
    cut.Empty_panel->setActive(false);
    return cut;
  }
  platform::Collider& collider(const std::string& name, const std::string& tag) {
    GameObject& o = object(name);
    o.setTag(tag);
    return o.addComponent<platform::SphereCollider>();
  }
};

TEST_F(IntroTest, TheCameraHopsAtTheDelayThenEveryFiveSecondsAndRestsOnTheLastView) {
  Cut_scen_changing& cut = cutScene(4);
  std::vector<std::pair<double, int>> seen;
  int last = -1;
  for (double t = 0; t < 20; t += 0.25) {
    engine.step(0.25);
    // Records the time of each change of view; starting from -1 makes the first view count as one.
    if (cut.pos_no != last) seen.emplace_back(engine.time().time, last = cut.pos_no);
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].second, 0);
  // A delay of 3 s, then 5 s apart: 3, 8 and 13. The tolerance is one 0.25 s step and a little
  // more.
  EXPECT_NEAR(seen[1].first, 3, 0.26);
  EXPECT_NEAR(seen[2].first, 8, 0.26);
  EXPECT_NEAR(seen[3].first, 13, 0.26);
  EXPECT_EQ(cut.pos_no, 3);
  // A further hop would have been due at 18 s, within the 20 s played; the repeating call has
  // ended instead.
  EXPECT_FALSE(cut.isInvoking(Cut_scen_changing::ChangePosCall));
  EXPECT_EQ(cut.CutSceneCam->transform().position(), (platform::Vec3{3, 5, 0}));
  EXPECT_TRUE(cut.Empty_panel->activeSelf());
}

TEST_F(IntroTest, OnlyTheCivilianReachingTheTriggerStartsPlayAndOnlyOnce) {
  buildScene(2);
  Cut_scen_changing& cut = cutScene(2);
  engine.step(0.25);
  platform::ComponentHooks::triggerEnter(cut, collider("Dog", "Untagged"));
  EXPECT_EQ(manager->State, GameStates::Start);
  EXPECT_FALSE(GlobalScripts::GameStarted);
  EXPECT_THAT(debugLines(), ::testing::Contains("Colleded"));

  // The play control first; the civilian arrives later and must not restart the mission.
  manager->StartGame();
  auto& health = *player->getComponent<CharacterHealth>();
  ASSERT_FLOAT_EQ(health.Health, 2000);
  // A mark: the start of play gave 2000, so a second start would show as a value other than 700.
  health.Health = 700;
  GameObject& civilian = object("Civilian");
  civilian.setTag("Civilian");
  auto& walker = civilian.addComponent<platform::PathFollower>();
  auto& animator = civilian.addComponent<platform::Animator>();
  platform::ComponentHooks::triggerEnter(cut, civilian.addComponent<platform::CapsuleCollider>());
  EXPECT_TRUE(walker.isStopped());
  EXPECT_TRUE(animator.getBool("Shoot"));
  EXPECT_FALSE(cut.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(health.Health, 700) << "play started once";
}

TEST_F(IntroTest, AnAlertZoneShowsItsTextFourSecondsForThePlayerOnlyThenGoes) {
  GameObject& zone = object("Zone");
  auto& alert = zone.addComponent<Voice_Alert>();
  GameObject& text = object("AlertText");
  alert.AlertText = &text;
  text.setActive(false);
  engine.step(0.1);
  platform::ComponentHooks::triggerEnter(alert, collider("Guard", "Enemy"));
  EXPECT_THAT(debugLines(), ElementsAre("Enemy", "Guard"));
  EXPECT_FALSE(text.activeSelf());

  engine.log().clearCapture();
  platform::Collider& me = collider("Me", "Player");
  platform::ComponentHooks::triggerEnter(alert, me);
  // A second entry at the same moment logs its lines again, yet the text still goes after 4 s,
  // between the checks at 3.9 and 4.2 s.
  platform::ComponentHooks::triggerEnter(alert, me);
  EXPECT_TRUE(text.activeSelf());
  run(3.9, 0.1);
  EXPECT_TRUE(text.activeSelf());
  run(0.3, 0.1);
  EXPECT_FALSE(text.activeSelf());
  EXPECT_EQ(engine.find("Zone"), nullptr);
  EXPECT_THAT(debugLines(),
              ElementsAre("Player", "Me", "Played Sound", "Player", "Me", "Played Sound"));
}

// The runner sits under the Sniper object and starts inactive, since switching it on is what
// begins a search. The HUD is inactive too and ms is set by hand; the destructor clears this
// static pointer so that it does not carry over into the next test.
class PathFinderTest : public IntroTest {
 protected:
  PathFinderTest() {
    GameObject& hud = object("HUD");
    hud.setActive(false);
    GamePlay_Handler::ms = &hud.addComponent<GamePlay_Handler>();
    GameObject& pathButton = object("Path");
    button = &pathButton.addComponent<platform::Button>();
    GamePlay_Handler::ms->Pathbutton = &pathButton;
    GameObject& sniper = object("Sniper");
    runner = &object("Runner", &sniper);
    runner->setActive(false);
    runner->addComponent<FindEnemy>();
    runner->addComponent<platform::NavAgent>();
    runner->addComponent<platform::SphereCollider>().setTrigger(true);
  }
  ~PathFinderTest() override { GamePlay_Handler::ms.reset(); }

  // An AI character tagged "Enemy" at `at`; `alive` false gives a dead one.
  GameObject& character(const std::string& name, platform::Vec3 at, bool alive = true) {
    GameObject& o = place(name, at);
    o.setTag("Enemy");
    o.addComponent<AIController>().setEnabled(false);
    o.addComponent<CharacterMotor>().IsAlive = alive;
    o.addComponent<platform::CapsuleCollider>();
    return o;
  }

  platform::Button* button = nullptr;
  GameObject* runner = nullptr;
};

TEST_F(PathFinderTest, TheRunnerLeadsToALivingEnemyPastCiviliansAndTheButtonWaitsFiveSeconds) {
  // From the runner's start at z 2.5 the civilian is about 20.2 m away, the fallen one 22.5 m and
  // the enemy 27.5 m, so the right target is the farthest. All three carry the tag Enemy; the
  // civilian is set up like the living enemy except for its name and place.
  GameObject& civilian = character("Civilian", {-20, 0, 0});
  character("Fallen", {0, 0, -20}, false);
  GameObject& enemy = character("Enemy", {0, 0, 30});
  engine.step(0.1);
  runner->setActive(true);
  EXPECT_EQ(runner->transform().localPosition(), (platform::Vec3{0, 0, 2.5f}));
  EXPECT_FALSE(button->interactable());
  run(1, 0.1);
  EXPECT_EQ(runner->getComponent<FindEnemy>()->target.get(), &enemy);
  EXPECT_GT(runner->transform().position().z, 4) << "it heads for the living enemy";

  auto& finder = *runner->getComponent<FindEnemy>();
  platform::ComponentHooks::triggerEnter(finder, *civilian.getComponent<platform::Collider>());
  EXPECT_TRUE(runner->activeSelf()) << "a civilian does not stop it";
  platform::ComponentHooks::triggerEnter(finder, *enemy.getComponent<platform::Collider>());
  EXPECT_FALSE(runner->activeSelf());
  EXPECT_THAT(debugLines(), ::testing::Contains("Hitted"));
  EXPECT_EQ(runner->transform().localPosition(), (platform::Vec3{0, 0, 2.5f}));
  // The 5 s count from the activation, not from the hit: 1 + 3.7 = 4.7 s is too early, and another
  // 0.4 s makes 5.1 s. The wait goes on although the runner is inactive by now.
  run(3.7, 0.1);
  EXPECT_FALSE(button->interactable()) << "the button waits the whole 5 s";
  run(0.4, 0.1);
  EXPECT_TRUE(button->interactable());
}

TEST_F(PathFinderTest, WithNoLivingEnemyTheRunnerStopsAndGivesTheButtonBack) {
  character("Civilian", {-20, 0, 0});
  character("Fallen", {0, 0, -20}, false);
  engine.step(0.1);
  runner->setActive(true);
  engine.step(0.1);
  EXPECT_FALSE(runner->activeSelf());
  EXPECT_TRUE(button->interactable());
  // No delayed release may stay pending, or it could fire during a later run.
  EXPECT_FALSE(runner->getComponent<FindEnemy>()->isInvoking("PathHide"));
}

class TimeManagerTest : public GameplayFixture {
 protected:
  TimeManager& manager_() { return object("Time").addComponent<TimeManager>(); }
};

// At 1 / 2 per real second, 0.35 needs 0.65 / 0.5 = 1.3 s to reach 1: after 1.2 s it is about
// 0.95, after 1.4 s it rests at 1.
TEST_F(TimeManagerTest, ASlowMotionRecoversAtOnePerLengthOfRealTime) {
  TimeManager& tm = manager_();
  tm.slowDownLength = 2;
  engine.step(0.1);
  engine.time().timeScale = 0.35;
  run(1.2, 0.1);
  EXPECT_LT(engine.time().timeScale, 1);
  run(0.2, 0.1);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
}

TEST_F(TimeManagerTest, ADialogOrThePauseKeepsItsScaleAndAZeroLengthOrFactorIsSafe) {
  buildScene(0);
  TimeManager& tm = manager_();
  engine.step(0.1);
  manager->StartTheGamePlay();
  manager->OnTapPause();
  // A whole second of frames, in which the recovery would otherwise have raised the scale above
  // 0.01.
  run(1, 0.1);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.01);
  tm.DoSlowotion(0.2f, 1);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 0.01) << "the pause keeps its scale";
  manager->OnTapResume();

  // With both arguments at zero the scale and the physics step must still be above zero, and one
  // frame is enough to bring them back to normal.
  tm.DoSlowotion(0, 0);
  EXPECT_GT(engine.time().timeScale, 0);
  EXPECT_GT(engine.time().fixedDeltaTime, 0);
  engine.step(0.1);
  EXPECT_DOUBLE_EQ(engine.time().timeScale, 1);
  EXPECT_DOUBLE_EQ(engine.time().fixedDeltaTime, 0.02) << "the physics step is back too";
}

}  // namespace
}  // namespace sniper::testing
