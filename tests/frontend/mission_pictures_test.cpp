// The gameplay scene in a real window, looked at the way a player would: the raised scope's
// dark ring over the screen's edges, thermal vision's cold scene with hot enemies, and the
// crosshair (or the scope's reticle) turning red over an enemy. Pictures are judged by the share
// of pixels of a kind in a region, so small differences in rendering do not matter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frontend/front_end.h"
#include "app/game_scenes.h"
#include "app/session.h"
#include "character/third_person_camera.h"
#include "combat/game_play_handler.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"
#include "support/temp_folder.h"

using namespace sniper;

namespace {

struct Rgb {
  int r, g, b;
};

struct Region {
  int x0, y0, x1, y1;  // pixels, the far edges excluded
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // The share of the region's pixels that are of the kind asked.
  double share(Region r, const std::function<bool(Rgb)>& kind) const {
    int n = 0, of = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x, ++of)
        if (kind(at(x, y))) ++n;
    return of ? static_cast<double>(n) / of : 0;
  }
  // The region's mean of blue minus red: above 0 for a cold picture.
  double coldness(Region r) const {
    double sum = 0;
    int of = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x, ++of) sum += at(x, y).b - at(x, y).r;
    return of ? sum / of : 0;
  }
};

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

class MissionWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SNIPER_ASSETS_DIR", SNIPER_ASSETS, 1);
    frontend::FrontEndOptions o;
    o.display.vsync = false;
    o.mute = true;
    bool noDisplay = false;
    std::ostringstream err;
    ASSERT_TRUE(frontEnd.open(o, err, noDisplay)) << err.str();
    RunOptions run;
    run.scene = "demo_bank_01_QV38";
    run.mission = 0;
    run.seed = 1;
    run.dataDir = (folder.path() / "data").string();
    ASSERT_EQ(openSession(run, registerGameScenes, true, session, log, err), 0) << err.str();
    for (int i = 0; i < 600 && !(GameManager_QV38::instance &&
                                 GameManager_QV38::instance->State == GameStates::Start);
         ++i)
      frames(1);
    ASSERT_TRUE(GameManager_QV38::instance);
    GameManager_QV38::instance->StartTheGamePlay();
    frames(30);
    ASSERT_TRUE(GlobalScripts::GameStarted);
  }
  void TearDown() override { GlobalScripts::CurrLevelIndex = 0; }

  platform::Engine& engine() { return *session.engine; }

  // Frames stepped as the window steps them; only the picture is left out until it is wanted.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      frontEnd.beginFrame(engine());
      if (enemy_) aimAt(*enemy_);
      engine().step(1.0 / 60);
    }
  }
  void press(platform::Key key) {
    engine().input().setKey(key, true);
    frames(1);
    engine().input().setKey(key, false);
    frames(1);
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
    frames(20);
    ASSERT_TRUE(cam->onEnemy()) << "the view is on the enemy";
  }
  void lookAway() {
    enemy_ = nullptr;
    ThirdPersonCamera::thirdpersoncam->setAngles(
        ThirdPersonCamera::thirdpersoncam->horizontalAngle(), -40);
    frames(5);
  }

  Picture picture() {
    frontEnd.render(engine());
    std::string path = (folder.path() / ("shot" + std::to_string(++shots) + ".png")).string();
    std::string error;
    EXPECT_TRUE(frontEnd.saveScreenshot(path, error)) << error;
    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 3);
    if (!data) return pic;
    pic.rgb.assign(data, data + static_cast<std::size_t>(pic.width) * pic.height * 3);
    stbi_image_free(data);
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 720);
    return pic;
  }

  testsupport::TempFolder folder{"sniper-mission-pictures"};
  frontend::FrontEnd frontEnd;
  Session session;
  std::ostringstream log;
  int shots = 0;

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
  Picture lowered = picture();
  EXPECT_LT(lowered.share(kLeftEdge, dark), 0.2);
  EXPECT_LT(lowered.share(kRightEdge, dark), 0.2);

  press(platform::Key::Z);
  ASSERT_TRUE(GamePlay_Handler::iszoomed);
  frames(10);
  Picture raised = picture();
  EXPECT_GT(raised.share(kLeftEdge, dark), 0.95);
  EXPECT_GT(raised.share(kRightEdge, dark), 0.95);
  EXPECT_LT(raised.share(kMiddle, dark), 0.2) << "the city is seen through the scope";

  press(platform::Key::Z);
  frames(10);
  EXPECT_LT(picture().share(kLeftEdge, dark), 0.2) << "lowered again";
}

TEST_F(MissionWindow, ThermalVisionShowsEnemiesHotInAColdSceneAndItsTimerOnlyWhileOn) {
  followAnEnemy();
  Picture normal = picture();
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  ASSERT_TRUE(hud && hud->Thermaltimer);
  EXPECT_FALSE(hud->Thermaltimer->enabled()) << "no timer bar before thermal vision is on";

  press(platform::Key::T);
  ASSERT_TRUE(hud->thermal);
  EXPECT_TRUE(hud->Thermaltimer->enabled());
  frames(2);
  Picture thermal = picture();
  EXPECT_LT(normal.coldness(kMiddle), 0) << "the city in daylight is warm-coloured";
  EXPECT_GT(thermal.coldness(kMiddle), 40) << "and cold in thermal vision";
  // The aimed body lies at the centre, about 60 pixels tall.
  constexpr Region kAimedBody{625, 335, 655, 385};
  EXPECT_GT(thermal.share(kAimedBody, hot), 0.2) << "the enemy glows";
  EXPECT_LT(normal.share(kAimedBody, hot), thermal.share(kAimedBody, hot));
}

TEST_F(MissionWindow, OverAnEnemyTheCrosshairAndTheScopesReticleTurnRed) {
  lookAway();
  EXPECT_EQ(picture().share(kCrosshairArm, red), 0) << "a white crosshair over the sky";
  followAnEnemy();
  EXPECT_GT(picture().share(kCrosshairArm, red), 0.3);

  press(platform::Key::Z);
  frames(5);
  EXPECT_GT(picture().share(kReticleLine, red), 0.3) << "the reticle's lines, scoped";
  lookAway();
  EXPECT_EQ(picture().share(kReticleLine, red), 0);
}

}  // namespace
