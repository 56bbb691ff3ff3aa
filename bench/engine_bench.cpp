// One engine frame of a scene of 1,000 objects with 3 components each: empty updates, and every
// tenth object with a repeating timed call and a routine. Reports the heap allocations of a
// steady frame (every malloc, operator new or not) as the counter "allocs/frame" (the aim is
// zero).
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "platform/engine/engine.h"

namespace {

using namespace platform;

struct Empty : Component {
  void onUpdate() override {}
};

struct Ticker : Component {
  int ticks = 0;
  int resumed = 0;
  void onStart() override {
    invokeRepeating("Tick", 0.05, 0.05, [this] { ++ticks; });
    startRoutine(loop());
  }
  Routine loop() {
    while (true) {
      ++resumed;
      co_await nextFrame();
    }
  }
};

void buildScene(Engine& engine, int objects) {
  engine.build([&] {
    for (int i = 0; i < objects; ++i) {
      GameObject& o = engine.createObject("Object");
      o.addComponent<Empty>();
      o.addComponent<Empty>();
      if (i % 10 == 0) o.addComponent<Ticker>();
      else o.addComponent<Empty>();
    }
  });
}

void BM_EngineFrame(benchmark::State& state) {
  Engine engine;
  buildScene(engine, static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) engine.step(1.0 / 60.0);  // warm up: starts, first timers
  bench::AllocationCounter counter;
  std::int64_t frames = 0;
  for (auto _ : state) {
    engine.step(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(counter.count()) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
