/*
 * Turns hits into lost hit points, moves the matching gauge and ends the prop when its points run
 * out. A hit arrives in onMessage, which filters by tag and rounds the damage; ApplyDamage then
 * charges either the shared pool or the prop's own HP, and Dead picks the ending by tag. onStart
 * must have set HP by then, because the gauge fractions are matched to those starting values.
 */
#include "combat/damage_manager.h"

#include <cmath>

#include "character/hit_record.h"
#include "combat/rocket_colision_checker.h"
#include "core/game_dialogs_qv38.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/random/random.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"

namespace sniper {

int DamageManager::plHP = DamageManager::kPlayerPool;

namespace {

// The tags are case-sensitive: "enemy" here is a prop and differs from the "Enemy" tag of the
// characters.
bool takesShots(const platform::GameObject& o) {
  return o.compareTag("tank") || o.compareTag("car1") || o.compareTag("enemy") ||
         o.compareTag("turret") || o.compareTag("Player");
}

}  // namespace

void DamageManager::onEnable() { checkonetime = true; }

void DamageManager::onStart() {
  checkonetime = true;
  // Replaces the HP the object was created with. A "Player" prop's hits are charged to plHP, so
  // ApplyDamage leaves its 40000 untouched.
  if (gameObject().compareTag("Player")) HP = 40000;
  else if (gameObject().compareTag("tank")) HP = 500;
  else HP = 400;
}

void DamageManager::ApplyDamage(int damage) {
  if (HP < 0) return;
  // Each factor is one over a full supply: 1/8000 for the player pool, 1/400 for ordinary props,
  // 1/500 for tanks. A hit of 50 therefore takes 0.00625 off the player's gauge, 0.125 off an
  // ordinary bar and 0.1 off a tank's.
  dmgvalue = damage * 0.000125;
  dmgvalue_all = damage * 0.0025;
  dmgvalue_tank = damage * 0.002;
  platform::GameObject& self = gameObject();
  if (!HitSound.empty()) {
    // The pick is used directly as an index, so this relies on range leaving out its upper bound.
    int pick = engine().random().range(0, static_cast<int>(HitSound.size()));
    engine().module<platform::Audio>().playClipAtPoint(HitSound[static_cast<std::size_t>(pick)],
                                                       transform().position());
  }
  bool player = self.compareTag("Player");
  if (player) {
    engine().log().debug("pl_Hitmm" + std::to_string(plHP));
    plHP -= damage;
    if (auto* gauge = plbar ? plbar->getComponent<platform::Image>() : nullptr)
      gauge->setFillAmount(gauge->fillAmount() - static_cast<float>(dmgvalue));
  } else if (takesShots(self)) {
    if (heath_bar) {
      platform::Vec3 s = heath_bar->transform().localScale();
      // The bar shrinks by a fixed amount of local x scale, so it reaches zero together with HP
      // only if it starts at scale 1.
      s.x -= static_cast<float>(self.compareTag("tank") ? dmgvalue_tank : dmgvalue_all);
      heath_bar->transform().setLocalScale(s);
    }
    HP -= damage;
  }
  // The shared pool ends only the props that stand for the player: a spent pool must not
  // blow up every truck hit afterwards.
  if (player && plHP <= 0 && checkonetime) Dead();
  if (HP <= 0 && checkonetime) Dead();
}

void DamageManager::Dead() {
  platform::GameObject& self = gameObject();
  if (self.compareTag("Player")) {
    engine().destroy(self, 1.5);
    if (platform::GameObject* camera = engine().findWithTag("MainCamera"))
      if (auto* dialogs = camera->getComponent<GameDialogs_QV38>()) dialogs->Dia_Failed();
    engine().log().debug("attacked!!!");
    return;
  }
  // Cleared before the explosion is requested, so later hits on the same prop cannot start it
  // again until onEnable sets the flag.
  checkonetime = false;
  platform::GameObject* controls = engine().findWithTag("controls");
  auto* checker = controls ? controls->getComponent<RocketColisionChecker>() : nullptr;
  if (checker) checker->show_damgaecar(self);
  else
    engine().log().warning(
        "DamageManager: no RocketColisionChecker on an object tagged \"controls\"");
}

bool DamageManager::onMessage(std::string_view name, const platform::MessageArg& arg) {
  if (name != kOnHit) return false;
  const auto* hit = arg.get<HitRecord>();
  // Damage is rounded to the nearest whole point, halves away from zero: 37.5 becomes 38. The
  // message counts as handled even when the tag takes no shots.
  if (hit && takesShots(gameObject())) ApplyDamage(static_cast<int>(std::lround(hit->Damage)));
  return true;
}

void registerDamageManagerComponents(platform::Registry& reg) {
  reg.component<DamageManager>("DamageManager")
      .field("HitSound", &DamageManager::HitSound)
      .field("heath_bar", &DamageManager::heath_bar)
      .field("plbar", &DamageManager::plbar)
      .op("ApplyDamage", &DamageManager::ApplyDamage)
      .op("Dead", &DamageManager::Dead)
      .message("OnHit");
}

}  // namespace sniper
