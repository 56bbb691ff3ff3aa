// A test fixture: the shipped gameplay scene at mission 0 on a test's own data folder, played
// past the briefing so the sniper holds the rifle and the aiming camera is live.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "character/third_person_camera.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "support/temp_folder.h"

namespace testsupport {

class MissionInPlay : public ::testing::Test {
 protected:
  explicit MissionInPlay(const std::string& folderName) : folder(folderName) {}

  void SetUp() override {
    platform::EngineOptions o;
    o.dataDir = folder.path();
    o.assetsDir = sniper::findGameAssets().value_or("assets");
    o.seed = 1;
    engine = std::make_unique<platform::Engine>(o);
    sniper::registerGameScenes(*engine);
    sniper::GlobalScripts::CurrLevelIndex = 0;
    ASSERT_TRUE(engine->scenes().loadNow("demo_bank_01_QV38")) << engine->scenes().lastError();
    run(15);
    sniper::GameManager_QV38::instance->StartTheGamePlay();
    run(30);
    cam = sniper::ThirdPersonCamera::thirdpersoncam.get();
    ASSERT_TRUE(cam);
  }
  void TearDown() override { sniper::GlobalScripts::CurrLevelIndex = 0; }

  // Frames of 1/60 s.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine->step(1.0 / 60);
  }

  TempFolder folder;
  std::unique_ptr<platform::Engine> engine;
  sniper::ThirdPersonCamera* cam = nullptr;
};

}  // namespace testsupport
