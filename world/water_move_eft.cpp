/*
 * Finds the renderer once at start, then computes the offset from absolute time on each update, so
 * it doesn't depend on the frame rate.
 */
#include "world/water_move_eft.h"

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/render/renderer.h"
#include "platform/scene/registry.h"

namespace sniper {

void Water_Move_eft::onStart() { rend = gameObject().getComponent<platform::Renderer>(); }

void Water_Move_eft::onUpdate() {
  platform::Renderer* r = rend.get();
  if (!r || !r->material()) return;
  // At t = 5 this gives -(0.5 + 1) = -1.5 for both axes.
  float offset = -(0.1f * static_cast<float>(engine().time().time) + 1);
  r->material()->setMainTextureOffset({offset, offset});
}

void registerWaterMoveEftComponents(platform::Registry& reg) {
  reg.component<Water_Move_eft>("Water_Move_eft").field("rend", &Water_Move_eft::rend);
}

}  // namespace sniper
