// One frame of the largest mission in play: the shipped gameplay scene at the mission whose
// first wave puts the most enemies in the level, every enemy alive, the player's view held on
// one of them so the sensing rays meet a body each frame. Logic and physics only (nothing is
// drawn). Reports the heap allocations of a steady frame (every malloc, operator new or not) as
// "allocs/frame" (the aim is zero), the frames that allocated at all as "allocating frames",
// and the live enemies as "enemies".
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "allocation_count.h"
#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "character/character_health.h"
#include "character/third_person_camera.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/object/game_object.h"

namespace {

using namespace sniper;

constexpr double kFrame = 1.0 / 60;

int liveEnemies(platform::Engine& engine) {
  int n = 0;
  for (platform::GameObject* o : engine.findObjectsWithTag("Enemy"))
    if (o->activeInHierarchy() && o->name() != "Civilian") ++n;
  return n;
}

// A mission of the gameplay scene loaded and played for a moment, the player too tough to fall
// while the benchmark runs.
struct MissionInPlay {
  std::unique_ptr<platform::Engine> engine;
  int enemies = 0;

  explicit MissionInPlay(int mission) {
    platform::EngineOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "sniper-mission-frame-bench";
    std::error_code ignored;
    std::filesystem::create_directories(o.dataDir, ignored);
    o.assetsDir = findGameAssets().value_or("assets");
    o.seed = 1;
    engine = std::make_unique<platform::Engine>(o);
    registerGameScenes(*engine);
    GlobalScripts::CurrLevelIndex = mission;
    if (!engine->scenes().loadNow("demo_bank_01_QV38")) return;
    for (int i = 0; i < 15; ++i) engine->step(kFrame);
    if (!GameManager_QV38::instance) return;
    GameManager_QV38::instance->StartTheGamePlay();
    for (int i = 0; i < 30; ++i) engine->step(kFrame);
    if (platform::GameObject* player = engine->findWithTag("Player"))
      if (auto* health = player->getComponentInChildren<CharacterHealth>(true))
        health->Health = 1e9f;
    enemies = liveEnemies(*engine);
  }

  // Holds the view on the nearest enemy, as a player studying a target does.
  void aimAtNearest() {
    ThirdPersonCamera* cam = ThirdPersonCamera::thirdpersoncam.get();
    if (!cam) return;
    platform::Vec3 eye = cam->transform().position();
    const platform::GameObject* best = nullptr;
    float nearest = 1e9f;
    for (platform::GameObject* o : engine->findObjectsWithTag("Enemy")) {
      float d = platform::distance(o->transform().position(), eye);
      if (o->activeInHierarchy() && d < nearest) nearest = d, best = o;
    }
    if (!best) return;
    platform::Vec3 d = best->transform().position() + platform::Vec3{0, 1.2f, 0} - eye;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    cam->setAngles(std::atan2(d.x, d.z) * 57.29578f, -std::atan2(d.y, flat) * 57.29578f);
  }
};

// The mission whose play starts with the most enemies in the level.
int largestMission() {
  int best = 0, most = -1;
  for (int m = 0; m < kMissionCount; ++m) {
    MissionInPlay probe(m);
    if (probe.enemies > most) most = probe.enemies, best = m;
  }
  return best;
}

void BM_MissionFrame(benchmark::State& state) {
  static const int mission = largestMission();
  MissionInPlay play(mission);
  play.aimAtNearest();
  platform::Engine& engine = *play.engine;
  // Buffers that grow on first use settle before anything is counted.
  for (int i = 0; i < 600; ++i) engine.step(kFrame);
  bench::AllocationCounter counter;
  std::size_t allocations = 0, allocatingFrames = 0;
  for (auto _ : state) {
    std::size_t before = counter.count();
    engine.step(kFrame);
    std::size_t made = counter.count() - before;
    allocations += made;
    allocatingFrames += made > 0;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
  state.counters["enemies"] = liveEnemies(engine);
  state.counters["mission"] = mission;
  state.counters["playing"] =
      GameManager_QV38::instance && GameManager_QV38::instance->State == GameStates::Start;
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
