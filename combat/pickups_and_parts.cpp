/*
 * Two one-shot pieces that react to a touch by the player or to a hit message and then deactivate
 * their own object.
 */
#include "combat/pickups_and_parts.h"

#include "character/character_health.h"
#include "character/hit_record.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

constexpr float kPickupHealth = 200;

}  // namespace

void POWERUPS::onTriggerEnter(platform::Collider& other) {
  platform::GameObject& o = other.gameObject();
  if (!o.compareTag("Player")) return;
  // A player object without CharacterHealth gains nothing, yet the pick-up is still used up.
  if (auto* health = o.getComponent<CharacterHealth>()) health->Heal(kPickupHealth);
  gameObject().setActive(false);
}

bool BodyDetection_S::onMessage(std::string_view name, const platform::MessageArg&) {
  // Other messages return false and leave the box active.
  if (name != kOnHit) return false;
  gameObject().setActive(false);
  return true;
}

void registerPickupsAndPartsComponents(platform::Registry& reg) {
  reg.component<POWERUPS>("POWERUPS");
  reg.component<BodyDetection_S>("BodyDetection_S").message("OnHit");
}

}  // namespace sniper
