// A bare engine for the levels' tests: the shared game state reset around each test, the log
// captured, and small builders for the scene objects the levels' components point at.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "combat/slow_motion_eft.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"
#include "support/temp_folder.h"

namespace sniper::testing {

// The engine's data folder (preference file, log, event log): a fresh one per test, so that no
// test touches the player's real progress.
inline platform::EngineOptions optionsWithData(const testsupport::TempFolder& folder) {
  platform::EngineOptions o;
  o.dataDir = folder.path();
  return o;
}

class LevelsFixture : public ::testing::Test {
 protected:
  LevelsFixture() {
    resetShared();
    engine.log().startCapture();
  }
  ~LevelsFixture() override { resetShared(); }

  static void resetShared() {
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    Slow_Motion_Eft::BulletActive = false;
  }

  platform::GameObject& object(const std::string& name, platform::GameObject* parent = nullptr) {
    return engine.createObject(name, parent ? &parent->transform() : nullptr);
  }
  platform::Text& label(const std::string& name, platform::GameObject* parent = nullptr) {
    return object(name, parent).addComponent<platform::Text>();
  }
  // A holder with `count` children named "<name> 0", "<name> 1", ... placed 10 m apart on x.
  platform::GameObject& holder(const std::string& name, int count) {
    platform::GameObject& h = object(name);
    for (int i = 0; i < count; ++i)
      object(name + " " + std::to_string(i), &h).transform().setPosition({10.0f * i, 0, 0});
    return h;
  }

  // Runs frames of `dt` until `seconds` of real time have passed.
  void run(double seconds, double dt = 0.01) {
    for (double t = 0; t < seconds - 1e-9; t += dt) engine.step(dt);
  }

  std::vector<std::string> lines(platform::LogLevel level) {
    std::vector<std::string> out;
    for (const auto& l : engine.log().captured())
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  std::vector<std::string> errors() { return lines(platform::LogLevel::Error); }
  std::vector<std::string> debugLines() { return lines(platform::LogLevel::Debug); }

  // The problems the registered checks of `component` report, as "field: message".
  template <class C>
  std::vector<std::string> checkProblems(const platform::Registry& reg, const C& component) {
    struct Collect : platform::CheckReport {
      std::vector<std::string> out;
      void problem(std::string_view field, std::string_view message) override {
        out.push_back(std::string(field) + ": " + std::string(message));
      }
    } report;
    const platform::ComponentInfo* info = reg.componentOf(typeid(C));
    if (!info) {
      ADD_FAILURE() << "not registered";
      return {};
    }
    for (const auto& check : info->checks) check(&component, report);
    return report.out;
  }

  testsupport::TempFolder data{"sniper-levels"};
  platform::Engine engine{optionsWithData(data)};
};

}  // namespace sniper::testing
