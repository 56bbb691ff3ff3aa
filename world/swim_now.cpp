#include "world/swim_now.h"

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"

namespace sniper {

using namespace platform;

void Swim_now::onTriggerEnter(Collider& other) { giveController(other, anim2_with_Swim); }

void Swim_now::onTriggerExit(Collider& other) { giveController(other, anim2_with_Run); }

// The player's collider often sits on a child of the model that carries the animator, so the
// parents are searched too; a player with no animator at all is left alone.
void Swim_now::giveController(Collider& other, const Ref<Animator>& from) {
  GameObject& entering = other.gameObject();
  if (!entering.compareTag("Player")) return;
  engine().log().debug("In");  // text as the game logs it, on the way out too
  Animator* target = entering.getComponentInParent<Animator>();
  if (!target) return;
  anim = target;
  if (Animator* holder = from.get()) {
    target->setRuntimeAnimatorController(holder->runtimeAnimatorController());
  } else {
    engine().log().warning("Swim_now on '" + gameObject().name() +
                           "': the controller holder is not set");
  }
}

void registerSwimNowComponents(Registry& reg) {
  reg.component<Swim_now>("Swim_now")
      .field("anim2_with_Swim", &Swim_now::anim2_with_Swim)
      .field("anim2_with_Run", &Swim_now::anim2_with_Run)
      .field("anim", &Swim_now::anim);
}

}  // namespace sniper
