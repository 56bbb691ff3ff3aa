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
  platform::Transform& self = transform();
  float degrees = speed * static_cast<float>(engine().time().deltaTime);
  // A target held under the orbiting object moves with its turn, so it is circled and faced
  // one step after the other.
  if (t.isChildOf(self)) {
    rotateAround(self, t.position(), t.up(), degrees);
    self.lookAt(t.position());
    return;
  }
  // Facing the target sets the whole rotation, so the rotation turned with the orbit is set only
  // on the rare frame that stands on the target and cannot face it.
  const platform::Vec3 centre = t.position();
  const platform::Quat turned = swingAround(self, centre, t.up(), degrees);
  if (!self.lookAt(centre)) self.setRotation(turned);
}

void registerMoveOrbitComponents(platform::Registry& reg) {
  reg.component<MoveOrbit>("MoveOrbit")
      .field("Target", &MoveOrbit::Target)
      .field("speed", &MoveOrbit::speed);
}

}  // namespace sniper
