// A small gameplay scene built in code: the gameplay manager on "UI", the dialogs on the main
// camera, the player, the cut-scenes, panels, sounds and the rate prompt. The build list holds a
// start scene, "MainScene_QV38" at index 1 and the mission scene, so restarts, Next and Main
// load real scenes. The data folder is a fresh temporary one, so the preference store and the
// analytics event log start empty.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/character_health.h"
#include "character/player_controller.h"
#include "combat/cut_scen_changing.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "levels/mission_controller.h"
#include "menus/main_scene_qv38.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/custom_analytics.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"

namespace sniper::testing {

constexpr const char* kMissionScene = "demo_bank_01_QV38";

using testsupport::optionsFor;

// The constructor registers three scenes but loads none; a test stores its prefs first and then
// calls loadMission, which builds the scene and runs a frame. manager(), dialogs() and obj() look
// things up anew at each call and need the mission scene loaded.
class MissionSceneTest : public ::testing::Test {
 protected:
  // Shared statics are cleared before any scene can read them, and log capture starts here so that
  // messages from the first load are kept too.
  MissionSceneTest() : engine(optionsFor(data.path())) {
    resetShared();
    engine.log().startCapture();
    engine.scenes().add("Start", [](platform::Engine& e, std::string&) {
      e.createObject("Splash");
      return true;
    });
    engine.scenes().add("MainScene_QV38", [this](platform::Engine& e, std::string& error) {
      // Read at each load through the captured this, so a test can set menuBroken at any time
      // before the menu is loaded. Returning false with a text in error reports the failed build.
      if (menuBroken) {
        error = "the menu is broken";
        return false;
      }
      e.createObject("Menu").addComponent<MainScene_QV38>();
      return true;
    });
    engine.scenes().add(kMissionScene, [this](platform::Engine&, std::string&) {
      buildMission();
      return true;
    });
  }
  // Cleared again on the way out, so tests with other fixtures in the same process don't inherit
  // this one's mission or flags.
  ~MissionSceneTest() override { resetShared(); }

  // These are static and outlive the engine, so a fresh engine alone does not give a fresh start.
  static void resetShared() {
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    MainScene_QV38::levelNext = false;
    CustomAnalytics::resetForTests();
  }

  // Loads the mission scene for `mission` and runs its first frame.
  void loadMission(int mission) {
    // The index is set before the load because the scene start reads it to pick the cut-scene.
    GlobalScripts::CurrLevelIndex = mission;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(engine.scenes().loadNow(kMissionScene));
    engine.step(kFrame);
  }

  // The menu scene fails to build, as a missing or broken menu would.
  bool menuBroken = false;

  GameManager_QV38& manager() { return *GameManager_QV38::instance; }
  GameDialogs_QV38& dialogs() { return *GameDialogs_QV38::instance; }
  platform::GameObject& obj(const char* path) {
    platform::GameObject* o = nullptr;
    // Takes the first object with this path that is not destroyed, active or not; a child is named
    // through its parent, as in "Stars/Star0".
    for (std::size_t i = 0; i < engine.objectCount() && !o; ++i)
      if (engine.objectAt(i).path() == path && !engine.objectAt(i).isDestroyed())
        o = &engine.objectAt(i);
    if (!o) throw std::runtime_error(std::string("no object ") + path);
    return *o;
  }
  bool active(const char* path) { return obj(path).activeSelf(); }
  CharacterHealth& playerHealth() { return *obj("Player").getComponent<CharacterHealth>(); }
  platform::PrefStore& prefs() { return engine.prefs(); }
  double scale() const { return engine.time().timeScale; }

  // Runs frames of `dt` real seconds until `seconds` have passed.
  void run(double seconds, double dt = kFrame) {
    // Adding up dt rounds, and the small margin keeps a sum just short of the target from costing
    // one more frame. A span that is no multiple rounds up: 0.55 s at 0.02 s runs 28 frames, 0.56
    // s in all.
    for (double t = 0; t < seconds - 1e-9; t += dt) engine.step(dt);
  }

  std::vector<std::string> debugLines() {
    std::vector<std::string> out;
    for (const auto& l : engine.log().captured())
      if (l.level == platform::LogLevel::Debug) out.push_back(l.text);
    return out;
  }
  // The names in the analytics event log, oldest first.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    // Without a file the stream fails to open, the loop body never runs and the list is empty.
    // Otherwise each line is parsed as one JSON object.
    std::ifstream in(data.path() / "analytics_events.jsonl");
    for (std::string line; std::getline(in, line);)
      out.push_back(nlohmann::json::parse(line)["name"]);
    return out;
  }
  long count(const std::vector<std::string>& list, const std::string& item) const {
    return std::count(list.begin(), list.end(), item);
  }

  static constexpr double kFrame = 1.0 / 50.0;

  // Must stay above engine: the constructor hands its path to the engine, and the folder has to
  // outlast it.
  testsupport::TempFolder data{"sniper-core"};
  platform::Engine engine;

 private:
  platform::GameObject& make(const char* name, platform::GameObject* parent = nullptr,
                             bool activeAtStart = true) {
    platform::GameObject& o = engine.createObject(name, parent ? &parent->transform() : nullptr);
    o.setActive(activeAtStart);
    return o;
  }
  void buildMission();
};

// Builds what the manager and the dialogs point to and wires the fields by hand. Components are
// added first and filled in afterwards, so the wiring has to be complete before the first frame.
inline void MissionSceneTest::buildMission() {
  platform::GameObject& ui = make("UI");
  ui.setTag("UI");
  auto& m = ui.addComponent<GameManager_QV38>();

  platform::GameObject& cam = make("MainCamera");
  cam.setTag("MainCamera");
  cam.addComponent<platform::AudioSource>();
  auto& d = cam.addComponent<GameDialogs_QV38>();

  platform::GameObject& player = make("Player");
  player.setTag("Player");
  player.addComponent<CharacterHealth>();
  player.addComponent<PlayerController>();

  for (const char* name : {"Hud", "Scope"}) m.Panels.push_back(&make(name));
  platform::GameObject& cuts = make("CutScenes");
  // The child's position is the mission index, so the ten must be made in order; all start
  // inactive.
  for (int i = 0; i < 10; ++i) make(("Cut" + std::to_string(i)).c_str(), &cuts, false);
  m.AllCutScenes = &cuts;
  m.PlayButton = &make("PlayButton", nullptr, false);
  m.Deactive_Obj.push_back(&make("CutSceneCivilian"));
  m.Dummy_Cam = &make("DummyCam");
  m.Dummy_player = &make("DummyPlayer");
  m.playerpanel = &make("PlayerPanel");
  platform::GameObject& soldier = make("Soldier");
  make("Body", &soldier).addComponent<platform::SkinnedMeshRenderer>().setEnabled(false);
  make("Hands", &soldier);
  make("Rifle", &soldier, false);
  m.Player_Soldier = &soldier;
  m.Main_Camera = &make("GameCamera", nullptr, false);
  platform::GameObject& handler = make("Missionhandler");
  auto& missions = handler.addComponent<MissionController>();
  m.Missionhandler = &handler;
  // Fifteen of each here, but only ten cut-scenes above, so a mission index over 9 has enemies and
  // an intro yet no cut-scene.
  for (int i = 0; i < 15; ++i) {
    missions.EnemyinLevels.push_back(
        &make(("Enemies" + std::to_string(i)).c_str(), &handler, false));
    missions.IntroLevels.push_back(&make(("Intro" + std::to_string(i)).c_str(), &handler, false));
  }
  for (const char* name : {"Sound0", "Sound1", "Sound2"})
    m.sounds.push_back(&make(name, nullptr, false));
  auto& controls = make("MobileControls").addComponent<platform::Canvas>();
  m.MobileControls = &controls;
  // The manager and the dialogs share one canvas and, below, one GameControls object, so what
  // either does to them the other sees.
  d.mobileControls = &controls;
  m.GameControls = &make("GameControls");
  d.GameControls = m.GameControls;
  m.CAdd = &make("CAdd");
  m.OnSuccesTxt = &make("SuccessText").addComponent<platform::Text>();
  m.ContinueBtn = &make("ContinueBtn");
  m.LoadingPanel = &make("LoadingPanel", nullptr, false);
  m.Tutorial = &make("Tutorial", nullptr, false);
  m.rateText = &make("RateText", nullptr, false).addComponent<platform::Text>();
  platform::GameObject& row = make("Stars");
  // White differs from the lit colour, so an untouched star counts as unlit. The stars go into the
  // list in order: feedbackStar3 lights entries 0 to 2.
  for (int i = 0; i < 5; ++i) {
    platform::GameObject& star = make(("Star" + std::to_string(i)).c_str(), &row);
    star.addComponent<platform::Image>().setColor(platform::Color::white());
    m.feedbackStars.push_back(&star);
  }
  m.stars = &row;

  d.successPanel = &make("SuccessPanel", nullptr, false);
  d.failedPanel = &make("FailedPanel", nullptr, false);
  d.pausedPanel = &make("PausedPanel", nullptr, false);
  d.RateUsPanel = &make("RateUsPanel", nullptr, false);
  d.PauseBtn = &make("PauseBtn");

  make("CutScene").addComponent<Cut_scen_changing>();
}

}  // namespace sniper::testing
