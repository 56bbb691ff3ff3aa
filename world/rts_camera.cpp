/*
 * Held keys become a move each frame, scaled by the frame time so that the speed does not hang on
 * the frame rate.
 */
#include "world/rts_camera.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

using platform::Key;
using platform::Vec3;

void RTSCamera::onUpdate() {
  const platform::Input& in = engine().input();
  float step = PanSpeed * static_cast<float>(engine().time().deltaTime);
  platform::Transform& t = transform();
  // The two pairs are independent: at PanSpeed 10 and 0.02 s, D with S moves 0.2 units along each
  // direction.
  if (in.key(Key::D)) t.translate(t.right() * step);
  else if (in.key(Key::A)) t.translate(t.right() * -step);
  if (in.key(Key::S)) t.translate(Vec3{0, 0, 1} * step);
  else if (in.key(Key::W)) t.translate(Vec3{0, 0, -1} * step);
}

void registerRtsCameraComponents(platform::Registry& reg) {
  reg.component<RTSCamera>("RTSCamera").field("PanSpeed", &RTSCamera::PanSpeed);
}

}  // namespace sniper
