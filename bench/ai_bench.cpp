// A thousand enemies against the largest environment: one frame in which every enemy, still
// unaware, tests its sight with a line-of-sight ray through the level, and one in which all
// of them are engaged (aim lag, distance band, look and fire targets).
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/product.h"
#include "character/ai_controller.h"
#include "character/character_motor.h"
#include "character/character_registry.h"
#include "character/player_controller.h"
#include "platform/app/data_dirs.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/platform_components.h"
#include "platform/random/random.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

namespace {

constexpr int kEnemies = 1000;

// Builds each environment once in its own engine and keeps the one with the most colliders.
std::string largestEnvironment(const Registry& reg) {
  std::string best;
  std::size_t most = 0;
  for (const char* name : {"arabic_city", "indoor_city", "forest"}) {
    Engine probe;
    auto load = loadTemplate(
        probe, reg,
        resolveAssetsDir(sniper::kProduct) / "templates" / (std::string(name) + ".template.json"));
    if (!load.tmpl) continue;
    probe.instantiate(*load.tmpl);
    std::size_t n = probe.module<PhysicsWorld>().colliderCount();
    if (n > most) {
      most = n;
      best = name;
    }
  }
  return best;
}

struct Battlefield {
  Engine engine;
  Registry reg;
  std::vector<sniper::AIController*> enemies;
  std::size_t levelColliders = 0;

  explicit Battlefield(bool engaged) {
    registerPlatformComponents(reg);
    sniper::registerCharacterComponents(reg);
    std::string env = largestEnvironment(reg);
    auto load = loadTemplate(
        engine, reg, resolveAssetsDir(sniper::kProduct) / "templates" / (env + ".template.json"));
    if (load.tmpl) engine.instantiate(*load.tmpl);
    levelColliders = engine.module<PhysicsWorld>().colliderCount();

    GameObject& player = engine.createObject("Player");
    player.setTag("Player");
    player.transform().setPosition({0, 14, 0});
    player.addComponent<CapsuleCollider>().setCenter({0, 0.9f, 0});
    player.addComponent<sniper::CharacterMotor>();
    player.addComponent<sniper::PlayerController>();
    Random& rng = engine.random();
    for (int i = 0; i < kEnemies; ++i) {
      GameObject& e = engine.createObject("Enemy");
      e.setTag("Enemy");
      float angle = rng.range(0.0f, 6.2831853f), r = rng.range(8.0f, 38.0f);
      Vec3 at{r * std::cos(angle), 0, r * std::sin(angle)};
      e.transform().setPosition(at);
      e.transform().lookAt({0, 0, 0});
      e.addComponent<CapsuleCollider>().setCenter({0, 0.9f, 0});
      e.addComponent<sniper::CharacterMotor>();
      auto& ai = e.addComponent<sniper::AIController>();
      ai.SightDistance = 60;
      ai.Fire = false;
      ai._isAware = engaged;
      enemies.push_back(&ai);
    }
    engine.log().setTerminal(false);
    for (int i = 0; i < 3; ++i) engine.step(1.0 / 60.0);
  }
};

// Every enemy looks for the player each frame: its awareness is taken back before the frame,
// so that each one casts its line-of-sight ray.
void BM_EnemiesLookingWithSightRays(benchmark::State& state) {
  Battlefield field(false);
  for (auto _ : state) {
    for (sniper::AIController* ai : field.enemies) {
      ai->_isAware = false;
      ai->_isGettingAware = false;
    }
    field.engine.step(1.0 / 60.0);
  }
  state.counters["level colliders"] = static_cast<double>(field.levelColliders);
}
BENCHMARK(BM_EnemiesLookingWithSightRays)->Unit(benchmark::kMillisecond);

void BM_EnemiesEngaged(benchmark::State& state) {
  Battlefield field(true);
  for (auto _ : state) field.engine.step(1.0 / 60.0);
}
BENCHMARK(BM_EnemiesEngaged)->Unit(benchmark::kMillisecond);

}  // namespace
