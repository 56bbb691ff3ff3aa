// The player's rifle in the shipped gameplay scene: auto fire shoots by itself with the view held
// on an enemy, with the scope lowered and raised alike, and never at a view of nothing; a shot is
// heard at the muzzle, and a hit on an enemy is heard too, flat, as the player's sign it told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "character/character_motor.h"
#include "character/gun.h"
#include "character/third_person_camera.h"
#include "combat/game_play_handler.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "mission_in_play.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"

using namespace sniper;

namespace {

// Searches depth first below `t`, whose own name is not tested. Returns null when nothing there is
// called "Body", so callers must check.
const platform::Transform* bodyOf(const platform::Transform& t) {
  for (const platform::Transform* c : t.children()) {
    if (c->gameObject().name() == "Body") return c;
    if (const platform::Transform* found = bodyOf(*c)) return found;
  }
  return nullptr;
}

class RifleTest : public testsupport::MissionInPlay {
 protected:
  RifleTest() : MissionInPlay("sniper-rifle") {}
  void SetUp() override {
    // Static, so it is cleared before the mission loads, and again in TearDown for whichever test
    // follows.
    GamePlay_Handler::Auto_Fire = false;
    MissionInPlay::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function. Without this check the
    // lines below would go on with a mission that did not load.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cam && cam->Target);
    motor = cam->Target->getComponentInChildren<CharacterMotor>(true);
    ASSERT_TRUE(motor && motor->currentGun());
    ASSERT_EQ(motor->CurrentWeapon, 3) << "the rifle's slot is the one auto fire uses";
  }
  void TearDown() override {
    GamePlay_Handler::Auto_Fire = false;
    MissionInPlay::TearDown();
  }
  // Steps the game, turning the camera to the target's body again before every frame because
  // either may have moved. With no target, or one without a body, the view is left as it is.
  void run(int frames, const platform::GameObject* aimedAt = nullptr) {
    for (int i = 0; i < frames; ++i) {
      if (aimedAt)
        if (const platform::Transform* body = bodyOf(aimedAt->transform())) {
          // Turns the line from camera to body into degrees, 57.29578 to the radian. Yaw is 0
          // along +z, and pitch is negated so that positive looks down: a body 5 below and 5 ahead
          // gives yaw 0, pitch 45. The tests' -40 therefore looks up.
          platform::Vec3 d = body->position() - cam->transform().position();
          float flat = std::sqrt(d.x * d.x + d.z * d.z);
          cam->setAngles(std::atan2(d.x, d.z) * 57.29578f, -std::atan2(d.y, flat) * 57.29578f);
        }
      engine->step(1.0 / 60);
    }
  }
  // The nearest live enemy in plain sight that is not a civilian.
  platform::GameObject* nearestEnemy() {
    platform::GameObject* best = nullptr;
    float nearest = 1e9f;
    platform::Vec3 eye = cam->transform().position();
    for (platform::GameObject* o : engine->findObjectsWithTag("Enemy")) {
      const platform::Transform* body = bodyOf(o->transform());
      if (!o->activeInHierarchy() || o->name() == "Civilian" || !body) continue;
      float d = platform::distance(body->position(), eye);
      // The ray reaches 40 units and must strike the tagged object itself, so an enemy further
      // off, behind cover or behind another is passed over. The distance is compared first, which
      // spares the ray for those no nearer than the best so far.
      platform::RaycastHit hit;
      if (d >= nearest ||
          !engine->module<platform::PhysicsWorld>().raycast(
              eye, platform::normalized(body->position() - eye), hit, 40, cam->HitLayer) ||
          hit.hitObject() != o)
        continue;
      nearest = d;
      best = o;
    }
    return best;
  }

  CharacterMotor* motor = nullptr;
};

// The parameter is added here and not in RifleTest, so that plain TEST_F tests can still use that
// fixture.
class AutoFireTest : public RifleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoFireTest, TheRifleShootsByItselfOverAnEnemyScopedOrNot) {
  const bool scoped = GetParam();
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  ASSERT_TRUE(hud);
  hud->AutoShoot();
  if (scoped) hud->Zoom();
  ASSERT_EQ(GamePlay_Handler::iszoomed, scoped);
  Gun* gun = motor->currentGun();

  cam->setAngles(cam->horizontalAngle(), -40);  // the sky
  run(30);
  EXPECT_EQ(gun->shotsFired(), 0u) << "nothing under the crosshair";

  platform::GameObject* enemy = nearestEnemy();
  ASSERT_TRUE(enemy);
  // Allows up to a second for the first shot and stops at it, aiming afresh each frame.
  for (int i = 0; i < 60 && gun->shotsFired() == 0; ++i) run(1, enemy);
  EXPECT_TRUE(cam->onEnemy());
  EXPECT_GE(gun->shotsFired(), 1u);
  EXPECT_GE(gun->hitsLanded(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ScopeLoweredAndRaised, AutoFireTest, ::testing::Values(false, true));

// The sounds asked for since the last look, by clip name, with how positional each was.
std::vector<std::pair<std::string, float>> soundsSince(platform::Audio& audio) {
  std::vector<std::pair<std::string, float>> out;
  for (const platform::AudioRequest& r : audio.history())
    if (r.clip && r.kind == platform::AudioRequestKind::PlayAtPoint)
      out.emplace_back(r.clip->name, r.spatialBlend);
  // Emptied after reading, so the next call reports only newer sounds. Requests of other kinds,
  // skipped above, are dropped too.
  audio.clearHistory();
  return out;
}

TEST_F(RifleTest, AShotIsHeardAtTheMuzzleAndAHitOnAnEnemyFlat) {
  using ::testing::Pair;
  auto& audio = engine->module<platform::Audio>();
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  ASSERT_TRUE(hud);
  cam->setAngles(cam->horizontalAngle(), -40);
  run(2);
  // Drops whatever the mission played before the shot, since the check below demands exactly one
  // sound.
  audio.clearHistory();
  hud->Fire();
  run(2);
  EXPECT_THAT(soundsSince(audio), ::testing::ElementsAre(Pair("rifle_shot", 1.0f)))
      << "a shot at the sky hits nothing";

  platform::GameObject* enemy = nearestEnemy();
  ASSERT_TRUE(enemy);
  run(90, enemy);  // the bolt is worked again
  audio.clearHistory();
  hud->Fire();
  run(2, enemy);
  // The count covers the gun's whole mission, so 1 also confirms that the shot at the sky landed
  // nowhere.
  EXPECT_EQ(motor->currentGun()->hitsLanded(), 1u);
  // The aimed shot may come among other sounds of the mission, so only these two are required. A
  // blend of 1 is fully positional, 0 is flat.
  EXPECT_THAT(soundsSince(audio),
              ::testing::IsSupersetOf({Pair("rifle_shot", 1.0f), Pair("hit_marker", 0.0f)}));
}

}  // namespace
