/*
 * Turns hits into lost health and decides what follows from them. A hit message leads to OnHit,
 * which applies damage by different rules for the player and for everything else, then reports a
 * death or triggers an explosion. The health displays are refreshed from Health in the late
 * update, so damage code need not touch them.
 */
#include "character/character_health.h"

#include <array>
#include <utility>

#include "character/hit_record.h"
#include "combat/game_play_handler.h"
#include "levels/objective_handler.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/render/image_effects.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"

namespace sniper {

using platform::GameObject;

namespace {

constexpr float kPlayerDamageShare = 0.5f;
constexpr double kBloodSeconds = 3;
constexpr double kDeathTimeScale = 0.3;
// Closed bands of the player's health in which a hit splashes the blood overlay.
constexpr std::array<std::pair<float, float>, 5> kBloodBands{
    {{480, 500}, {395, 400}, {295, 300}, {195, 200}, {1, 20}}};

// Without an objective handler the count is 0, and OnHit then takes no health from anything but
// the player.
int enemiesLeft() { return ObjectiveHandler::instance ? ObjectiveHandler::instance->Enemies : 0; }

}  // namespace

float CharacterHealth::fraction() const { return MaxHealth != 0 ? Health / MaxHealth : 0; }

void CharacterHealth::OnHit(const HitRecord& hit) {
  if (!Player) {
    int enemies = enemiesLeft();
    // The last enemy's count makes any hit fatal, whatever its damage; with two or more left,
    // damage is subtracted in full.
    if (enemies >= 2) Health -= hit.Damage;
    else if (enemies == 1) Health = 0;
    if (Health <= 0 && bar && bar->parentObject()) bar->parentObject()->setActive(false);
  } else if (!(PlayerShielded && PlayerShielded())) {
    // The player loses half: a hit of 20 costs 10.
    Health -= kPlayerDamageShare * hit.Damage;
  }
  // Runs for shielded hits too, since it looks at the resulting Health, not at the damage taken.
  if (Player && bloodimage) {
    showBlood();
    if (Health <= 0) dieAsPlayer();
  }
  if (Health > 0) return;
  GameObject& self = gameObject();
  // Objects with these tags explode through the BlowUp callback and send no kOnDead.
  if (self.compareTag("explosive") || self.compareTag("MissionObj")) {
    engine().log().debug("explode");
    if (BlowUp) BlowUp(self);
    return;
  }
  self.sendMessage(kOnDead);
}

void CharacterHealth::showBlood() {
  for (auto [low, high] : kBloodBands) {
    // Both ends count: 480 splashes, 470 does not. At 0 or below no band matches.
    if (Health < low || Health > high) continue;
    bloodimage->setActive(true);
    invoke("bloodClear", kBloodSeconds, [this] { bloodClear(); });
    return;
  }
}

void CharacterHealth::bloodClear() {
  // Checked again because the timer calls this seconds after the image was shown.
  if (bloodimage) bloodimage->setActive(false);
}

void CharacterHealth::dieAsPlayer() {
  if (GameObject* camera = engine().findWithTag("MainCamera")) {
    if (auto* blur = camera->getComponent<platform::BlurEffect>()) blur->setEnabled(true);
    if (auto* gray = camera->getComponent<platform::GrayscaleEffect>()) gray->setEnabled(true);
  }
  // Slows the whole engine's game time, not just the player; this class does not restore it.
  engine().time().timeScale = kDeathTimeScale;
  if (GamePlay_Handler::iszoomed) GamePlay_Handler::iszoomed = false;
}

void CharacterHealth::Heal(float addhealth) {
  Health += addhealth;
  if (HealthImage) HealthImage->setFillAmount(fraction());
}

void CharacterHealth::onLateUpdate() {
  if (bar) bar->transform().setLocalScale({fraction(), 1, 1});
  if (HealthImage) HealthImage->setFillAmount(fraction());
}

bool CharacterHealth::onMessage(std::string_view name, const platform::MessageArg& arg) {
  if (name != kOnHit) return false;
  // A message without a HitRecord does no damage but still counts as handled.
  if (const auto* hit = arg.get<HitRecord>()) OnHit(*hit);
  return true;
}

void registerCharacterHealthComponents(platform::Registry& reg) {
  reg.component<CharacterHealth>("CharacterHealth")
      .field("Health", &CharacterHealth::Health)
      .field("MaxHealth", &CharacterHealth::MaxHealth)
      .field("HealthImage", &CharacterHealth::HealthImage)
      .field("bar", &CharacterHealth::bar)
      .field("Player", &CharacterHealth::Player)
      .field("bloodimage", &CharacterHealth::bloodimage)
      .op("Heal", &CharacterHealth::Heal)
      .op("bloodClear", &CharacterHealth::bloodClear)
      .message("OnHit");
}

}  // namespace sniper
