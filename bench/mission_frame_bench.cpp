// One frame of the largest mission in play: the shipped gameplay scene at the mission whose
// first wave puts the most enemies in the level, every enemy alive, the player's view held on
// one of them so the sensing rays meet a body each frame. Logic and physics only (nothing is
// drawn). Reports every heap allocation (every malloc, operator new or not) made in the steady
// frames measured as "steady allocs", a plain count where zero is the aim, the frames that
// allocated at all as "allocating frames", the slowest frame measured as "worst us" (a hitch
// hides in a mean) and the live enemies as "enemies".
//
// The events of a mission get benchmarks of their own, each reporting its allocations: the
// switch to the second wave under the fading overlay (its worst frame, where the wave is
// copied from its templates), a kill counted by the objective handler, an enemy hidden and
// shown again, and log lines as the headless runner captures and prints them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "allocation_count.h"
#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "app/session.h"
#include "character/character_health.h"
#include "character/third_person_camera.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "levels/objective_handler.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/log/log.h"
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

// The mission whose play starts with the most enemies in the level, found once a run: each
// probe loads a whole mission.
int largestMission() {
  static const int found = [] {
    int best = 0, most = -1;
    for (int m = 0; m < kMissionCount; ++m) {
      MissionInPlay probe(m);
      if (probe.enemies > most) most = probe.enemies, best = m;
    }
    return best;
  }();
  return found;
}

void BM_MissionFrame(benchmark::State& state) {
  const int mission = largestMission();
  MissionInPlay play(mission);
  play.aimAtNearest();
  platform::Engine& engine = *play.engine;
  // Buffers that grow on first use settle before anything is counted.
  for (int i = 0; i < 600; ++i) engine.step(kFrame);
  auto playing = [] {
    return GameManager_QV38::instance && GameManager_QV38::instance->State == GameStates::Start;
  };
  bench::AllocationCounter counter;
  std::size_t allocations = 0, allocatingFrames = 0, framesAfterPlay = 0;
  std::chrono::steady_clock::duration worst{};
  for (auto _ : state) {
    std::size_t before = counter.count();
    const auto start = std::chrono::steady_clock::now();
    engine.step(kFrame);
    const auto took = std::chrono::steady_clock::now() - start;
    std::size_t made = counter.count() - before;
    // The frame that ends the mission, and those after, are not play.
    if (!playing()) {
      ++framesAfterPlay;
      continue;
    }
    worst = std::max(worst, took);
    allocations += made;
    allocatingFrames += made > 0;
  }
  state.counters["worst us"] = std::chrono::duration<double, std::micro>(worst).count();
  // Totals, not means: one allocation in tens of thousands of frames would show as a mean of
  // a few millionths, easily read as none.
  state.counters["steady allocs"] = static_cast<double>(allocations);
  state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
  state.counters["enemies"] = liveEnemies(engine);
  state.counters["mission"] = mission;
  state.counters["playing"] = playing();
  state.counters["frames after play"] = static_cast<double>(framesAfterPlay);
}
// A fixed count of frames, about fourteen minutes of play: the mission plays itself out after
// some 90,000, and a quicker frame would otherwise run the count past that.
BENCHMARK(BM_MissionFrame)->Iterations(50000)->Unit(benchmark::kMicrosecond);

double perEach(std::size_t total, std::int64_t n) {
  return n > 0 ? static_cast<double>(total) / static_cast<double>(n) : 0.0;
}

// The first objective done (as its checkpoint or last kill says), the overlay fades in, the
// second wave is copied in while the screen is covered, and the overlay fades out. The time is
// the switch frame's; "switch allocs" are that frame's allocations, "fade allocs/frame" those
// of the other frames of the fade.
void BM_SecondWaveSwitch(benchmark::State& state) {
  const int mission = largestMission();
  std::size_t switchAllocs = 0, fadeAllocs = 0;
  std::int64_t fadeFrames = 0;
  for (auto _ : state) {
    MissionInPlay play(mission);
    ObjectiveHandler* handler = ObjectiveHandler::instance.get();
    if (!handler || !handler->toFade) {
      state.SkipWithError("the mission has no objective handler with an overlay");
      return;
    }
    handler->Progressed();
    double switchSeconds = 0;
    bench::AllocationCounter counter;
    for (int frame = 0; frame < 600 && handler->fadingNow(); ++frame) {
      const bool switching = handler->toFade->color().a >= 1 && switchSeconds == 0;
      const std::size_t before = counter.count();
      const auto start = std::chrono::steady_clock::now();
      play.engine->step(kFrame);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      const std::size_t made = counter.count() - before;
      if (switching) {
        switchSeconds = took.count();
        switchAllocs += made;
      } else {
        fadeAllocs += made;
        ++fadeFrames;
      }
    }
    state.SetIterationTime(switchSeconds);
  }
  state.counters["switch allocs"] =
      benchmark::Counter(static_cast<double>(switchAllocs), benchmark::Counter::kAvgIterations);
  state.counters["fade allocs/frame"] = perEach(fadeAllocs, fadeFrames);
}
BENCHMARK(BM_SecondWaveSwitch)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);

// One kill counted: the handler looks up the current objective and shows the new count.
void BM_EnemyKilled(benchmark::State& state) {
  const int mission = largestMission();
  MissionInPlay play(mission);
  ObjectiveHandler* handler = ObjectiveHandler::instance.get();
  if (!handler) {
    state.SkipWithError("the mission has no objective handler");
    return;
  }
  bench::AllocationCounter counter;
  std::size_t allocations = 0;
  for (auto _ : state) {
    handler->Enemies = 5;
    handler->KilledEnem = 7;
    const std::size_t before = counter.count();
    handler->EnemyKilled();
    allocations += counter.count() - before;
  }
  state.counters["allocs/kill"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnemyKilled);

// An enemy of the wave hidden and shown again, with every object under it: "allocs" counts
// every allocation of all the hides and shows (zero is the aim), "allocating hide+shows" those
// that allocated at all.
void BM_HideAndShowEnemy(benchmark::State& state) {
  const int mission = largestMission();
  MissionInPlay play(mission);
  platform::GameObject* enemy = nullptr;
  for (platform::GameObject* o : play.engine->findObjectsWithTag("Enemy"))
    if (o->activeInHierarchy() && o->transform().childCount() > 0) enemy = o;
  if (!enemy) {
    state.SkipWithError("no enemy with parts in play");
    return;
  }
  bench::AllocationCounter counter;
  std::size_t allocations = 0, allocating = 0;
  for (auto _ : state) {
    const std::size_t before = counter.count();
    enemy->setActive(false);
    enemy->setActive(true);
    const std::size_t made = counter.count() - before;
    allocations += made;
    allocating += made > 0;
  }
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["allocating hide+shows"] = static_cast<double>(allocating);
}
BENCHMARK(BM_HideAndShowEnemy)->Unit(benchmark::kMicrosecond);

// Three lines of a frame logged with the capture on (with the run's log file when the argument
// is 1), then printed as the headless runner prints them.
void BM_CapturedLogLines(benchmark::State& state) {
  platform::Log log;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "sniper-mission-frame-bench.log";
  if (state.range(0) == 1) log.setFile(file);
  log.startCapture();
  std::ostringstream out;
  bench::AllocationCounter counter;
  std::size_t allocations = 0;
  std::int64_t frame = 0;
  for (auto _ : state) {
    out.seekp(0);
    const std::size_t before = counter.count();
    log.debug("Bot: takes aim at Enemy 18 m away");
    log.debug("in: 0.122499995");
    log.warning("Alive true");
    sniper::printLogLines(log, ++frame, out);
    allocations += counter.count() - before;
  }
  state.counters["allocs/line"] =
      benchmark::Counter(static_cast<double>(allocations) / 3, benchmark::Counter::kAvgIterations);
  log.closeFile();
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}
BENCHMARK(BM_CapturedLogLines)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
