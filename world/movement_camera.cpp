/*
 * The centre of the orbit is stored once at the start, and each update swings the transform's
 * position and rotation about it by the same angle.
 */
#include "world/movement_camera.h"

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "world/rotate_around.h"

namespace sniper {

namespace {
constexpr float kDegreesPerSecond = 20;
}

void MovementCamera::onStart() {
  // With no target, point keeps the value it already has.
  if (platform::GameObject* t = target.get()) point = t->transform().position();
}

void MovementCamera::onUpdate() {
  float degrees = kDegreesPerSecond * speedMove * static_cast<float>(engine().time().deltaTime);
  rotateAround(transform(), point, platform::Vec3::up(), degrees);
}

void registerMovementCameraComponents(platform::Registry& reg) {
  reg.component<MovementCamera>("MovementCamera")
      .field("target", &MovementCamera::target)
      .field("speedMove", &MovementCamera::speedMove)
      .field("point", &MovementCamera::point);
}

}  // namespace sniper
