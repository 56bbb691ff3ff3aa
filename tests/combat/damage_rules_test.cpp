// Destructible props: their own hit points and bars, and the player's shared pool.
#include <gtest/gtest.h>

#include "character/hit_record.h"
#include "combat/damage_manager.h"
#include "combat/rocket_colision_checker.h"
#include "levels/gameplay_scene.h"

namespace sniper::testing {
namespace {

class DamageRulesTest : public GameplayFixture {
 protected:
  DamageManager& prop(const std::string& tag) {
    GameObject& o = object("Prop " + tag);
    o.setTag(tag);
    auto& dm = o.addComponent<DamageManager>();
    dm.heath_bar = &object("Bar " + tag);
    engine.step(0.01);
    return dm;
  }
  void shoot(DamageManager& dm, float damage) {
    HitRecord hit{{}, {}, damage, nullptr};
    dm.gameObject().sendMessage(kOnHit, platform::MessageArg::of(hit));
  }
};

TEST_F(DamageRulesTest, ShotsWearPropsDownAndBlowThemUpAtZero) {
  GameObject& controls = object("Controls");
  controls.setTag("controls");
  controls.addComponent<RocketColisionChecker>();
  const struct {
    const char* tag;
    float damage;
    int hpLeft;
    float barScale;
    bool blown;
  } cases[] = {{"tank", 250, 250, 0.5f, false},
               {"car1", 400, 0, 0, true},
               {"turret", 100, 300, 0.75f, false}};
  for (const auto& c : cases) {
    DamageManager& dm = prop(c.tag);
    shoot(dm, c.damage);
    EXPECT_EQ(dm.HP, c.hpLeft) << c.tag;
    EXPECT_NEAR(dm.heath_bar->transform().localScale().x, c.barScale, 1e-5) << c.tag;
    EXPECT_EQ(!dm.gameObject().activeSelf(), c.blown) << c.tag;
  }
}

// The pool is the player's alone: once spent, a truck hit afterwards still takes only its
// own damage, and a new mission's HUD would fill the pool again.
TEST_F(DamageRulesTest, TheSpentPlayerPoolEndsOnlyThePlayersProps) {
  DamageManager::plHP = 100;
  DamageManager& player = prop("Player");
  shoot(player, 100);
  EXPECT_LE(DamageManager::plHP, 0);
  DamageManager& truck = prop("car1");
  shoot(truck, 10);
  EXPECT_EQ(truck.HP, 390);
  EXPECT_TRUE(truck.gameObject().activeSelf());
  DamageManager::plHP = DamageManager::kPlayerPool;
}

}  // namespace
}  // namespace sniper::testing
