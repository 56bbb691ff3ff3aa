#include "world/move_orbit.h"

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "world/rotate_around.h"

namespace sniper {

void MoveOrbit::onUpdate() {
  platform::GameObject* target = Target.get();
  if (!target) return;
  platform::Transform& t = target->transform();
  float degrees = speed * static_cast<float>(engine().time().deltaTime);
  rotateAround(transform(), t.position(), t.up(), degrees);
  transform().lookAt(t.position());
}

void registerMoveOrbitComponents(platform::Registry& reg) {
  reg.component<MoveOrbit>("MoveOrbit")
      .field("Target", &MoveOrbit::Target)
      .field("speed", &MoveOrbit::speed);
}

}  // namespace sniper
