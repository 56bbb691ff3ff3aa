// Sight lines on the built levels of the shipped missions: from wherever the player stands in
// an objective, every enemy spot, enemy post and object to blow up is in clear sight; and a
// truck parked in front of a post is named with the mission and the objective.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "levels/objective_handler.h"
#include "levels/sight_lines.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "support/temp_folder.h"

using namespace sniper;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

struct Problems : platform::CheckReport {
  std::vector<std::string> lines;
  void problem(std::string_view, std::string_view message) override { lines.emplace_back(message); }
};

class SightLinesTest : public ::testing::Test {
 protected:
  ~SightLinesTest() override {
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = false;
  }

  // The mission's level as the player first sees it once play has started: built, its
  // props shown, the first wave on its spots.
  ObjectiveHandler& build(int mission) {
    platform::EngineOptions o;
    o.dataDir = folder.path();
    o.assetsDir = findGameAssets().value_or("assets");
    engine = std::make_unique<platform::Engine>(o);
    engine->log().startCapture();
    registerGameScenes(*engine);
    GlobalScripts::CurrLevelIndex = mission;
    EXPECT_TRUE(engine->scenes().loadNow("demo_bank_01_QV38")) << engine->scenes().lastError();
    for (int i = 0; i < 15; ++i) engine->step(1.0 / 60);
    GameManager_QV38::instance->StartTheGamePlay();
    for (int i = 0; i < 600 && !GlobalScripts::GameStarted; ++i) engine->step(1.0 / 60);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    return *ObjectiveHandler::instance;
  }

  testsupport::TempFolder folder{"sniper-sight-lines"};
  std::unique_ptr<platform::Engine> engine;
};

TEST_F(SightLinesTest, EveryMissionsTargetsAreInSightOfThePlayer) {
  for (int mission = 0; mission < 10; ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    Problems problems;
    checkSightLines(build(mission), problems);
    EXPECT_THAT(problems.lines, IsEmpty());
  }
}

TEST_F(SightLinesTest, ATruckInFrontOfAPostIsNamed) {
  ObjectiveHandler& handler = build(0);
  platform::GameObject* post = handler.AllObjectives[0].All[1].AsociatedObjects[0].AObject.get();
  ASSERT_TRUE(post);
  platform::Transform* truck = post->transform().parent()->parent()->find("Truck");
  ASSERT_TRUE(truck);
  // A fifth of the way from the post up to the rooftop, at the height of the line.
  platform::Vec3 feet = post->transform().position();
  platform::Vec3 line = feet + platform::Vec3{0, 1.2f, 0};
  platform::Vec3 eye = engine->find("Player")->transform().position() + platform::Vec3{0, 1.6f, 0};
  platform::Vec3 across = line + (eye - line) * 0.2f;
  truck->setPosition(across - platform::Vec3{0, 1, 0});
  engine->step(1.0 / 60);
  Problems problems;
  checkSightLines(handler, problems);
  EXPECT_THAT(problems.lines,
              Contains(HasSubstr("mission 0, objective 1: the enemy post Post 1 is hidden "
                                 "from the player at (0, 14, 3) by Truck")));
}

}  // namespace
