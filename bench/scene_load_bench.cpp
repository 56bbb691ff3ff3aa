// Loading the shipped scenes into an engine, as a run does at start and on every scene change:
// the build list, the scene file with the templates it lists, and the engine's teardown when
// the run ends. The gameplay scene also runs its first frame, in which the level layout copies
// the mission's city model in; the menu scenes are loaded only. The second argument 1 makes
// every load the process's first (no file parsed before); 0 loads again what the process has
// read, as the menu after a mission does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/registration.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/scene/build_list.h"
#include "platform/scene/internal/load_context.h"
#include "platform/scene/registry.h"

namespace {

using namespace platform;

// The game's components, registered by the program's own function.
const Registry& gameRegistry() {
  sniper::registerAllComponents();
  return componentRegistry();
}

// One run's worth of a scene: a fresh engine, the load, the first frame if asked, the teardown.
void loadScene(benchmark::State& state, const char* scene, int frames) {
  const Registry& reg = gameRegistry();
  EngineOptions options;
  options.assetsDir = SNIPER_ASSETS;
  for (auto _ : state) {
    sniper::GlobalScripts::CurrLevelIndex = static_cast<int>(state.range(0));
    if (state.range(1) != 0) {
      // A process that starts has nothing to forget: that is not part of its load.
      state.PauseTiming();
      scene_internal::forgetParsedFiles();
      state.ResumeTiming();
    }
    Engine engine(options);
    std::string error;
    if (!addBuildList(engine, reg, options.assetsDir / "build_list.json", error) ||
        !engine.scenes().loadNow(scene)) {
      state.SkipWithError("the scene did not load");
      return;
    }
    for (int i = 0; i < frames; ++i) engine.step(1.0 / 60.0);
  }
}

void BM_LoadGameplayScene(benchmark::State& state) { loadScene(state, "demo_bank_01_QV38", 1); }
BENCHMARK(BM_LoadGameplayScene)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({9, 0})
    ->Unit(benchmark::kMillisecond);

void BM_LoadMainMenuScene(benchmark::State& state) { loadScene(state, "MainScene_QV38", 0); }
BENCHMARK(BM_LoadMainMenuScene)->Args({0, 1})->Args({0, 0})->Unit(benchmark::kMillisecond);

void BM_LoadStartScene(benchmark::State& state) { loadScene(state, "start", 0); }
BENCHMARK(BM_LoadStartScene)->Args({0, 1})->Args({0, 0})->Unit(benchmark::kMillisecond);

}  // namespace
