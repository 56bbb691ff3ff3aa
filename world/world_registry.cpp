/*
 * Gathers the registration functions of the world components behind one call, so a caller needs
 * just this one header and not those of the components.
 */
#include "world/world_registry.h"

#include "world/camcontroller.h"
#include "world/edge_climb_trigger_activate.h"
#include "world/mouse_lock.h"
#include "world/move_orbit.h"
#include "world/movement_camera.h"
#include "world/panel_off.h"
#include "world/rts_camera.h"
#include "world/swim_now.h"
#include "world/to_enable_disable.h"
#include "world/triggerscript.h"
#include "world/water_move_eft.h"

namespace sniper {

void registerWorldComponents(platform::Registry& reg) {
  // A new world component needs its header included above and its register call added to this
  // list.
  registerTriggerscriptComponents(reg);
  registerSwimNowComponents(reg);
  registerEdgeClimbTriggerActivateComponents(reg);
  registerMoveOrbitComponents(reg);
  registerMovementCameraComponents(reg);
  registerRtsCameraComponents(reg);
  registerCamcontrollerComponents(reg);
  registerWaterMoveEftComponents(reg);
  registerMouseLockComponents(reg);
  registerPanelOffComponents(reg);
  registerToEnableDisableComponents(reg);
}

}  // namespace sniper
