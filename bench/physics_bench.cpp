// Ray casts against scenes of static colliders, and one physics step of a busy level.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/nav/path_follower.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/random/random.h"

using namespace platform;

namespace {

// A level of `count` boxes, spheres and capsules scattered over 200 x 200 m in front of the
// shooter, some of them triggers.
void buildLevel(Engine& engine, int count) {
  Random& rng = engine.random();
  for (int i = 0; i < count; ++i) {
    GameObject& o = engine.createObject("Prop");
    o.transform().setPosition(
        {rng.range(-100.0f, 100.0f), rng.range(0.0f, 10.0f), rng.range(5.0f, 205.0f)});
    o.transform().setEulerAngles({0, rng.range(0.0f, 360.0f), 0});
    switch (i % 3) {
      case 0: o.addComponent<BoxCollider>().setSize({2, 3, 2}); break;
      case 1: o.addComponent<SphereCollider>().setRadius(1); break;
      default: o.addComponent<CapsuleCollider>(); break;
    }
    if (i % 10 == 0) o.getComponent<Collider>()->setTrigger(true);
  }
}

// Directions fanning out over the level, so that some rays hit and some miss.
Vec3 aim(int i) {
  float yaw = static_cast<float>(i % 64) / 64.0f - 0.5f;
  float pitch = static_cast<float>(i % 7) * 0.01f;
  return normalized(Vec3{yaw, pitch, 1});
}

void BM_RaycastClosest(benchmark::State& state) {
  Engine engine;
  buildLevel(engine, static_cast<int>(state.range(0)));
  PhysicsWorld& world = engine.module<PhysicsWorld>();
  RaycastHit hit;
  int i = 0, hits = 0;
  for (auto _ : state) {
    hits += world.raycast({0, 1.5f, 0}, aim(i++), hit, 2000) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastClosest)->Arg(100)->Arg(1000);

void BM_RaycastAll(benchmark::State& state) {
  Engine engine;
  buildLevel(engine, static_cast<int>(state.range(0)));
  PhysicsWorld& world = engine.module<PhysicsWorld>();
  std::array<RaycastHit, 64> hits;
  int i = 0;
  for (auto _ : state) {
    int n = world.raycastAll({0, 1.5f, 0}, aim(i++), hits, 2000, kDefaultRaycastLayers,
                             TriggerInteraction::Collide);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_RaycastAll)->Arg(100)->Arg(1000);

// The sniper camera's sensing each frame: two casts within 40 m and one out to 2 km along the
// same line, answered in one walk.
void BM_CameraSenseCasts(benchmark::State& state) {
  Engine engine;
  buildLevel(engine, static_cast<int>(state.range(0)));
  PhysicsWorld& world = engine.module<PhysicsWorld>();
  std::array<PhysicsWorld::RayQuery, 3> rays{};
  int i = 0, hits = 0;
  for (auto _ : state) {
    rays[0].maxDistance = rays[1].maxDistance = 40;
    rays[2].maxDistance = 2000;
    world.raycastEach({0, 1.5f, 0}, aim(i++), rays);
    hits += rays[2].found ? 1 : 0;
    benchmark::DoNotOptimize(rays);
  }
  state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CameraSenseCasts)->Arg(100)->Arg(1000);

// The same casts in a street where a crowd walked since the physics step, as the camera's casts
// find it each frame: the walkers' bodies and heads are brought up to date before the walk.
void BM_CameraSenseCastsAfterCrowdMoved(benchmark::State& state) {
  Engine engine;
  buildLevel(engine, 1000);
  std::vector<Transform*> walkers;
  Random& rng = engine.random();
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& walker = engine.createObject("Walker");
    walker.transform().setPosition({rng.range(-50.0f, 50.0f), 0, rng.range(10.0f, 100.0f)});
    walker.addComponent<PathFollower>();
    walker.addComponent<CapsuleCollider>().setCenter({0, 1, 0});
    GameObject& head = engine.createObject("Head", &walker.transform());
    head.transform().setLocalPosition({0, 1.7f, 0});
    head.addComponent<SphereCollider>().setRadius(0.15f);
    walkers.push_back(&walker.transform());
  }
  engine.step(0.02);
  PhysicsWorld& world = engine.module<PhysicsWorld>();
  std::array<PhysicsWorld::RayQuery, 3> rays{};
  int i = 0;
  for (auto _ : state) {
    for (Transform* t : walkers) t->translate({0.01f, 0, 0.01f});
    rays[0].maxDistance = rays[1].maxDistance = 40;
    rays[2].maxDistance = 2000;
    world.raycastEach({0, 1.5f, 0}, aim(i++), rays);
    benchmark::DoNotOptimize(rays);
  }
}
BENCHMARK(BM_CameraSenseCastsAfterCrowdMoved)->Arg(10)->Arg(100);

// Walks in a circle, a little each physics step, with gravity as its caller would add it.
class Walker : public Component {
 public:
  explicit Walker(float phase) : phase_(phase) {}

 protected:
  void onFixedStep() override {
    auto* mover = gameObject().getComponent<CharacterMover>();
    phase_ += 0.02f;
    mover->move({std::cos(phase_) * 0.06f, -0.2f, std::sin(phase_) * 0.06f});
  }

 private:
  float phase_;
};

void BM_FixedStepCharactersAndTriggers(benchmark::State& state) {
  Engine engine;
  Random& rng = engine.random();
  for (int i = 0; i < 200; ++i) {
    GameObject& zone = engine.createObject("Zone");
    zone.transform().setPosition({rng.range(-50.0f, 50.0f), 1, rng.range(-50.0f, 50.0f)});
    BoxCollider& c = zone.addComponent<BoxCollider>();
    c.setSize({3, 2, 3});
    c.setTrigger(true);
  }
  for (int i = 0; i < 50; ++i) {
    GameObject& walker = engine.createObject("Walker");
    walker.transform().setPosition({rng.range(-50.0f, 50.0f), 0, rng.range(-50.0f, 50.0f)});
    walker.addComponent<CharacterMover>();
    walker.addComponent<Walker>(static_cast<float>(i));
  }
  engine.step(0.02);                       // first run
  for (auto _ : state) engine.step(0.02);  // one frame of exactly one physics step
  state.counters["contacts"] = static_cast<double>(engine.module<PhysicsWorld>().contactCount());
}
BENCHMARK(BM_FixedStepCharactersAndTriggers);

}  // namespace
