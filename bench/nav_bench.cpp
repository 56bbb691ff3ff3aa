// A crowd of walking agents: N agents with capsule colliders cross a square among static crates,
// each to its own destination, at the same density for every N (the ground grows with the
// crowd), so that a frame should cost N times one agent's walk. One frame of 1/60 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Square metres of ground per agent, and crates per agent.
constexpr float kAreaPerAgent = 25.0f;
constexpr int kAgentsPerCrate = 4;

struct Crowd {
  Engine engine;
  std::vector<NavAgent*> agents;
  float half = 0;  // half the side of the square
};

void buildCrowd(Crowd& crowd, int count) {
  Engine& engine = crowd.engine;
  Random& rng = engine.random();
  crowd.half = std::sqrt(kAreaPerAgent * static_cast<float>(count)) * 0.5f;
  const float h = crowd.half;
  engine.build([&] {
    for (int i = 0; i < count / kAgentsPerCrate; ++i) {
      GameObject& crate = engine.createObject("Crate");
      crate.transform().setPosition({rng.range(-h, h), 1, rng.range(-h, h)});
      crate.transform().setEulerAngles({0, rng.range(0.0f, 90.0f), 0});
      crate.addComponent<BoxCollider>().setSize({2, 2, 2});
    }
    for (int i = 0; i < count; ++i) {
      GameObject& walker = engine.createObject("Walker");
      walker.transform().setPosition({rng.range(-h, h), 0, rng.range(-h, h)});
      CapsuleCollider& body = walker.addComponent<CapsuleCollider>();
      body.setCenter({0, 1, 0});
      NavAgent& agent = walker.addComponent<NavAgent>();
      crowd.agents.push_back(&agent);
    }
  });
  for (NavAgent* agent : crowd.agents)
    agent->setDestination({rng.range(-h, h), 0, rng.range(-h, h)});
  // The first second: the crowd sets off and the scenery settles into its broad phase.
  for (int i = 0; i < 60; ++i) engine.step(kFrame);
}

void BM_NavAgentsFrame(benchmark::State& state) {
  Crowd crowd;
  buildCrowd(crowd, static_cast<int>(state.range(0)));
  Random& rng = crowd.engine.random();
  const float h = crowd.half;
  for (auto _ : state) {
    crowd.engine.step(kFrame);
    // Arrivals set off again, so the crowd keeps walking however long the benchmark runs.
    state.PauseTiming();
    for (NavAgent* agent : crowd.agents)
      if (agent->reached()) agent->setDestination({rng.range(-h, h), 0, rng.range(-h, h)});
    state.ResumeTiming();
  }
  state.counters["agents"] = static_cast<double>(crowd.agents.size());
}
BENCHMARK(BM_NavAgentsFrame)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Ending the crowd's scene: every agent leaves the passes and the physics world, which should
// cost each of them the same however many walk beside it.
void BM_NavCrowdTeardown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto crowd = std::make_unique<Crowd>();
    buildCrowd(*crowd, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    crowd.reset();
  }
}
BENCHMARK(BM_NavCrowdTeardown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
