// The gameplay scene in a real window, looked at the way a player would: the raised scope's
// dark ring over the screen's edges, thermal vision's cold scene with hot enemies, and the
// crosshair (or the scope's reticle) turning red over an enemy. Pictures are judged by the share
// of pixels of a kind in a region, so small differences in rendering do not matter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/session.h"
#include "character/third_person_camera.h"
#include "combat/game_play_handler.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"
#include "window_fixture.h"

using namespace sniper;

namespace {

using windowtest::Rgb;
using windowtest::Shot;

struct Region {
  int x0, y0, x1, y1;  // pixels, the far edges excluded
};

// The share of the region's pixels that are of the kind asked.
double share(const Shot& shot, Region r, const std::function<bool(Rgb)>& kind) {
  int n = 0, of = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x, ++of)
      if (kind(shot.at(x, y))) ++n;
  return of ? static_cast<double>(n) / of : 0;
}

// The region's mean of blue minus red: above 0 for a cold picture.
double coldness(const Shot& shot, Region r) {
  double sum = 0;
  int of = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x, ++of) sum += shot.at(x, y).b - shot.at(x, y).r;
  return of ? sum / of : 0;
}

bool dark(Rgb c) { return c.r < 30 && c.g < 30 && c.b < 30; }
bool red(Rgb c) { return c.r > 180 && c.g < 70 && c.b < 70; }
bool hot(Rgb c) { return c.r > 200 && c.g > 110 && c.r > c.b + 40; }

// On a 1280 x 720 window: the screen's left and right edges at mid height (clear of the HUD's
// panels and buttons), its middle, and the crosshair's arms and the reticle's left line, just
// beside the screen's centre.
constexpr Region kLeftEdge{0, 160, 160, 480}, kRightEdge{1120, 160, 1280, 480};
constexpr Region kMiddle{440, 160, 840, 560};
constexpr Region kCrosshairArm{623, 358, 636, 363};
constexpr Region kReticleLine{440, 358, 600, 363};

constexpr float kDegrees = 57.29578f;

class MissionWindow : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    RunOptions run;
    run.scene = "demo_bank_01_QV38";
    run.mission = 0;
    run.seed = 1;
    open(run);
    for (int i = 0; i < 600 && !(GameManager_QV38::instance &&
                                 GameManager_QV38::instance->State == GameStates::Start);
         ++i)
      play(1);
    ASSERT_TRUE(GameManager_QV38::instance);
    GameManager_QV38::instance->StartTheGamePlay();
    play(30);
    ASSERT_TRUE(GlobalScripts::GameStarted);
  }
  void TearDown() override { GlobalScripts::CurrLevelIndex = 0; }

  // Frames as the window steps them, the view first turned onto the enemy followed, if any.
  // Only the screenshots draw: a picture a frame would make these tests several times slower.
  void play(int n) {
    for (int i = 0; i < n; ++i) {
      if (enemy_) aimAt(*enemy_);
      frontEnd.beginFrame(engine());
      engine().step(kHeadlessFrameSeconds);
    }
  }
  void press(platform::Key key) {
    engine().input().setKey(key, true);
    play(1);
    engine().input().setKey(key, false);
    play(1);
  }

  // The nearest enemy in plain sight, whose body the view then follows.
  void followAnEnemy() {
    ThirdPersonCamera* cam = ThirdPersonCamera::thirdpersoncam.get();
    ASSERT_TRUE(cam);
    platform::Vec3 eye = cam->transform().position();
    float best = 1e9f;
    for (platform::GameObject* o : engine().findObjectsWithTag("Enemy")) {
      if (!o->activeInHierarchy() || o->name() == "Civilian") continue;
      platform::Vec3 body = bodyOf(*o);
      float d = platform::distance(body, eye);
      platform::RaycastHit hit;
      if (d > 38 || d >= best) continue;
      if (!engine().module<platform::PhysicsWorld>().raycast(eye, platform::normalized(body - eye),
                                                             hit, 40, cam->HitLayer) ||
          hit.hitObject() != o)
        continue;
      best = d;
      enemy_ = o;
    }
    ASSERT_TRUE(enemy_) << "no enemy in sight";
    play(20);
    ASSERT_TRUE(cam->onEnemy()) << "the view is on the enemy";
  }
  void lookAway() {
    enemy_ = nullptr;
    ThirdPersonCamera::thirdpersoncam->setAngles(
        ThirdPersonCamera::thirdpersoncam->horizontalAngle(), -40);
    play(5);
  }

 private:
  static platform::Vec3 bodyOf(const platform::GameObject& o) {
    std::function<const platform::Transform*(const platform::Transform&)> find =
        [&](const platform::Transform& t) -> const platform::Transform* {
      for (const platform::Transform* c : t.children()) {
        if (c->gameObject().name() == "Body") return c;
        if (const platform::Transform* f = find(*c)) return f;
      }
      return nullptr;
    };
    const platform::Transform* body = find(o.transform());
    return body ? body->position() : o.transform().position();
  }
  void aimAt(const platform::GameObject& o) {
    ThirdPersonCamera* cam = ThirdPersonCamera::thirdpersoncam.get();
    platform::Vec3 d = bodyOf(o) - cam->transform().position();
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    cam->setAngles(std::atan2(d.x, d.z) * kDegrees, -std::atan2(d.y, flat) * kDegrees);
  }

  platform::GameObject* enemy_ = nullptr;
};

TEST_F(MissionWindow, TheRaisedScopeDarkensTheScreensEdgesAndKeepsItsMiddleInView) {
  Shot lowered = screenshot("lowered.png");
  EXPECT_LT(share(lowered, kLeftEdge, dark), 0.2);
  EXPECT_LT(share(lowered, kRightEdge, dark), 0.2);

  press(platform::Key::Z);
  ASSERT_TRUE(GamePlay_Handler::iszoomed);
  play(10);
  Shot raised = screenshot("raised.png");
  EXPECT_GT(share(raised, kLeftEdge, dark), 0.95);
  EXPECT_GT(share(raised, kRightEdge, dark), 0.95);
  EXPECT_LT(share(raised, kMiddle, dark), 0.2) << "the city is seen through the scope";

  press(platform::Key::Z);
  play(10);
  EXPECT_LT(share(screenshot("lowered-again.png"), kLeftEdge, dark), 0.2) << "lowered again";
}

TEST_F(MissionWindow, ThermalVisionShowsEnemiesHotInAColdSceneAndItsTimerOnlyWhileOn) {
  followAnEnemy();
  Shot normal = screenshot("daylight.png");
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  ASSERT_TRUE(hud && hud->Thermaltimer);
  EXPECT_FALSE(hud->Thermaltimer->enabled()) << "no timer bar before thermal vision is on";

  press(platform::Key::T);
  ASSERT_TRUE(hud->thermal);
  EXPECT_TRUE(hud->Thermaltimer->enabled());
  play(2);
  Shot thermal = screenshot("thermal.png");
  EXPECT_LT(coldness(normal, kMiddle), 0) << "the city in daylight is warm-coloured";
  EXPECT_GT(coldness(thermal, kMiddle), 40) << "and cold in thermal vision";
  // The aimed body lies at the centre, about 60 pixels tall.
  constexpr Region kAimedBody{625, 335, 655, 385};
  EXPECT_GT(share(thermal, kAimedBody, hot), 0.2) << "the enemy glows";
  EXPECT_LT(share(normal, kAimedBody, hot), share(thermal, kAimedBody, hot));
}

TEST_F(MissionWindow, OverAnEnemyTheCrosshairAndTheScopesReticleTurnRed) {
  lookAway();
  EXPECT_EQ(share(screenshot("crosshair-on-sky.png"), kCrosshairArm, red), 0)
      << "a white crosshair over the sky";
  followAnEnemy();
  EXPECT_GT(share(screenshot("crosshair-on-enemy.png"), kCrosshairArm, red), 0.3);

  press(platform::Key::Z);
  play(5);
  EXPECT_GT(share(screenshot("reticle-on-enemy.png"), kReticleLine, red), 0.3)
      << "the reticle's lines, scoped";
  lookAway();
  EXPECT_EQ(share(screenshot("reticle-on-sky.png"), kReticleLine, red), 0);
}

}  // namespace
