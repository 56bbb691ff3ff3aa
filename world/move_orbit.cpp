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
  const platform::Vec3 centre = t.position();
  const platform::Quat turn = turnFor(t.up(), degrees);
  // A target held under the orbiting object moves with its turn, so it is circled and faced
  // one step after the other.
  if (t.isChildOf(self)) {
    self.setRotation(swingBy(self, centre, turn));
    self.lookAt(t.position());
    return;
  }
  // Facing the target sets the whole rotation, so the rotation turned with the orbit is set only
  // on the rare frame that stands on the target and cannot face it.
  const platform::Quat turned = swingBy(self, centre, turn);
  if (!self.lookAt(centre)) self.setRotation(turned);
}

platform::Quat MoveOrbit::turnFor(platform::Vec3 axis, float degrees) {
  if (!turnKnown_ || !platform::sameBits(axis, turnAxis_) ||
      !platform::sameBits(degrees, turnDegrees_)) {
    turnAxis_ = axis;
    turnDegrees_ = degrees;
    turn_ = platform::Quat::angleAxis(degrees, axis);
    turnKnown_ = true;
  }
  return turn_;
}

void registerMoveOrbitComponents(platform::Registry& reg) {
  reg.component<MoveOrbit>("MoveOrbit")
      .field("Target", &MoveOrbit::Target)
      .field("speed", &MoveOrbit::speed);
}

}  // namespace sniper
