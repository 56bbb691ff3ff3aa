/*
 * Leads the player to an enemy by sending a runner along the navigation mesh for a limited time.
 * Enabling the object starts a run: it sets the timer, resets the position and locks the HUD
 * button. onUpdate then chases a living target, and PathHide closes the run by unlocking the
 * button and deactivating the object. The button is reached through GamePlay_Handler::ms, so
 * without a HUD the runner still works and the button step is skipped.
 */
#include "combat/find_enemy.h"

#include "character/ai_controller.h"
#include "character/character_health.h"
#include "character/character_motor.h"
#include "combat/game_play_handler.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"

namespace sniper {

namespace {

constexpr double kRunSeconds = 5;
constexpr platform::Vec3 kStartOffset{0, 0, 2.5f};

// A missing motor or health component does not count against the character; only one that is
// present and reports death does. The name test keeps out a civilian that carries the "Enemy" tag.
bool livingEnemy(const platform::GameObject& o) {
  if (!o.compareTag("Enemy") || o.name() == "Civilian") return false;
  const auto* motor = o.getComponent<CharacterMotor>();
  const auto* health = o.getComponent<CharacterHealth>();
  return (!motor || motor->IsAlive) && (!health || health->Health > 0);
}

}  // namespace

platform::GameObject* firstLivingEnemy(const platform::Engine& engine) {
  for (AIController* ai : engine.findObjectsOfType<AIController>())
    if (livingEnemy(ai->gameObject())) return &ai->gameObject();
  return nullptr;
}

void FindEnemy::onEnable() {
  invoke("PathHide", kRunSeconds, [this] { PathHide(); });
  placeInFront();
  setButtonInteractable(false);
}

void FindEnemy::onStart() {
  agent = gameObject().getComponent<platform::NavAgent>();
  target = firstLivingEnemy(engine());
}

void FindEnemy::onUpdate() {
  // The target can die during the run, so it is tested every frame and replaced by the next living
  // enemy.
  if (!target || !livingEnemy(*target)) target = firstLivingEnemy(engine());
  if (!target) {
    // Nothing left to lead to: stop, and give the button back rather than run on at nothing.
    if (agent) agent->resetPath();
    PathHide();
    return;
  }
  // Set again each frame because the enemy may have moved.
  if (agent) agent->setDestination(target->transform().position());
}

void FindEnemy::onTriggerEnter(platform::Collider& other) {
  const platform::GameObject& o = other.gameObject();
  if (!o.compareTag("Enemy") || o.name() == "Civilian") return;
  engine().log().debug("Hitted");
  // Only the object is switched off here; the timer set in onEnable is left pending, and its
  // PathHide unlocks the button.
  gameObject().setActive(false);
}

void FindEnemy::PathHide() {
  // PathHide can also come early from onUpdate. If it came after 2 s and a new run began at 3 s,
  // the old timer left in place would end that run at 5 s, after only 2 s.
  cancelInvoke("PathHide");
  setButtonInteractable(true);
  gameObject().setActive(false);
}

void FindEnemy::onDisable() { placeInFront(); }

void FindEnemy::placeInFront() {
  // Local coordinates put the runner ahead of wherever its parent now stands and faces.
  transform().setLocalPosition(kStartOffset);
  transform().setLocalRotation(platform::Quat{});
}

void FindEnemy::setButtonInteractable(bool on) {
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  if (!hud || !hud->Pathbutton) return;
  if (auto* button = hud->Pathbutton->getComponent<platform::Button>()) button->setInteractable(on);
}

void registerFindEnemyComponents(platform::Registry& reg) {
  reg.component<FindEnemy>("FindEnemy").op("PathHide", &FindEnemy::PathHide);
}

}  // namespace sniper
