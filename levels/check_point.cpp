/*
 * Turns the player's collision with a marker into a step of the mission: the handler is told
 * through its static instance, then the marker's object is deactivated, even when there was no
 * handler to tell.
 */
#include "levels/check_point.h"

#include "levels/entry_check.h"
#include "levels/objective_handler.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/registry.h"

namespace sniper {

void CheckPoint::onCollisionEnter(const platform::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return;
  if (ObjectiveHandler::instance) ObjectiveHandler::instance->Progressed();
  else reportProblem(*this, "there is no ObjectiveHandler to tell");
  engine().log().debug("checkpoint");
  gameObject().setActive(false);
}

void registerCheckPointComponents(platform::Registry& reg) {
  reg.component<CheckPoint>("CheckPoint");
}

}  // namespace sniper
