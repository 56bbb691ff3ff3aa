/*
 * Builds a self-running scene of five targets and a shooter. A repeating timer calls shoot, which
 * picks a target and sends it "OnHit"; the target keeps its own health and has itself destroyed at
 * zero. The final kill leaves the timer for the routine lastKill, which slows time, restores it,
 * stores the run count and quits.
 */
#include "app/demo_scene.h"

#include <cstdio>
#include <string>

#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/random/random.h"

namespace sniper {

using namespace platform;

namespace {

constexpr int kTargets = 5;
constexpr int kTargetHealth = 2;
constexpr double kShotInterval = 0.4;  // seconds of scaled time between shots

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", s);
  return buf;
}

class DemoTarget final : public Component {
 public:
  int health = kTargetHealth;

  bool onMessage(std::string_view name, const MessageArg& arg) override {
    if (name != "OnHit") return false;
    const int* damage = arg.get<int>();
    // A hit without an int, or on a target already down, is ignored but still answered with true.
    if (!damage || health <= 0) return true;
    health -= *damage;
    if (health <= 0) {
      engine().log().debug(gameObject().name() + " down");
      // The object stays for a moment after its health is gone, so shoot can still find it.
      engine().destroy(gameObject(), 0.5);
    } else {
      engine().log().debug(gameObject().name() + " hit, health " + std::to_string(health));
    }
    return true;
  }
};

class DemoShooter final : public Component {
 protected:
  void onStart() override {
    engine().log().debug("Demo started with " + std::to_string(kTargets) + " targets");
    // The name is the key that cancelInvoke uses later; the first shot comes after one full
    // interval.
    invokeRepeating("Shoot", kShotInterval, kShotInterval, [this] { shoot(); });
  }

 private:
  void shoot() {
    auto targets = engine().findObjectsOfType<DemoTarget>();
    int alive = 0;
    // Counts by health, because targets that are down may still be in the list.
    for (DemoTarget* t : targets) alive += t->health > 0 ? 1 : 0;
    if (alive == 0) return;
    // The pick covers the fallen as well, which is where misses come from. The list cannot be
    // empty here, since at least one target is alive.
    int pick = engine().random().range(0, static_cast<int>(targets.size()));
    DemoTarget* target = targets[static_cast<std::size_t>(pick)];
    if (target->health <= 0) {
      engine().log().debug("Shot at " + target->gameObject().name() + " missed");
      return;
    }
    int damage = 1;
    if (alive == 1 && target->health <= damage) {
      // Stops the timer first, so no further shot falls into the slow motion.
      cancelInvoke("Shoot");
      startRoutine(lastKill(*target));
      return;
    }
    target->gameObject().sendMessage("OnHit", MessageArg::of(damage));
  }

  // The last kill plays at 0.35 speed for one real second.
  Routine lastKill(DemoTarget& target) {
    engine().log().debug("Last shot: slow motion");
    engine().time().timeScale = 0.35;
    int damage = 1;
    target.gameObject().sendMessage("OnHit", MessageArg::of(damage));
    // Waits in real time: on scaled time, one second at 0.35 would last nearly three. The target
    // is set to be destroyed by now, so it must not be used after this point.
    co_await waitRealSeconds(1.0);
    engine().time().timeScale = 1;
    int runs = engine().prefs().getInt("DemoRuns", 0) + 1;
    engine().prefs().setInt("DemoRuns", runs);
    engine().log().debug("All targets down at " + seconds(engine().time().time) +
                         " s of game time; demo runs so far: " + std::to_string(runs));
    co_await waitSeconds(0.5);
    engine().app().quit();
  }
};

bool buildDemo(Engine& engine, std::string&) {
  GameObject& range = engine.createObject("Range");
  for (int i = 0; i < kTargets; ++i) {
    GameObject& t = engine.createObject("Target " + std::to_string(i + 1), &range.transform());
    t.setTag("Enemy");
    // Places the targets 3 apart and centred: x is -6, -3, 0, 3 and 6.
    t.transform().setLocalPosition({static_cast<float>(i * 3 - 6), 0, 40});
    t.addComponent<DemoTarget>();
  }
  GameObject& shooter = engine.createObject("Shooter");
  shooter.setTag("Player");
  shooter.addComponent<DemoShooter>();
  return true;
}

}  // namespace

int addCodeDemoScene(Engine& engine) { return engine.scenes().add("code_demo", buildDemo); }

}  // namespace sniper
