/*
 * Copies one camera's field of view onto the camera beside it every frame, and turns the
 * third-person camera's crosshair flag off and on as a component is enabled and disabled.
 */
#include "combat/scope_views.h"

#include "character/third_person_camera.h"
#include "platform/object/game_object.h"
#include "platform/render/camera.h"
#include "platform/scene/registry.h"

namespace sniper {

void ThermalCamView::onUpdate() {
  auto* own = gameObject().getComponent<platform::Camera>();
  // Without a camera here or a NormalCam, the field of view stays as it was.
  if (own && NormalCam) own->setFieldOfView(NormalCam->fieldOfView());
}

void CrossHair_Dis::onEnable() {
  // Slow_Motion_Eft writes the same flag, so the last writer decides.
  if (ThirdPersonCamera::thirdpersoncam)
    ThirdPersonCamera::thirdpersoncam->IsCrosshairEnabled = false;
}

void CrossHair_Dis::onDisable() {
  if (ThirdPersonCamera::thirdpersoncam)
    ThirdPersonCamera::thirdpersoncam->IsCrosshairEnabled = true;
}

void registerScopeViewsComponents(platform::Registry& reg) {
  reg.component<ThermalCamView>("ThermalCamView").field("NormalCam", &ThermalCamView::NormalCam);
  reg.component<CrossHair_Dis>("CrossHair_Dis");
}

}  // namespace sniper
