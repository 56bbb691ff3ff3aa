#include "character/player_controller.h"

#include <algorithm>

#include "character/character_motor.h"
#include "character/third_person_camera.h"
#include "combat/game_play_handler.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/slider.h"

namespace sniper {

using platform::Input;

namespace {

bool pauseDialogOpen() {
  const GameDialogs_QV38* d = GameDialogs_QV38::instance.get();
  return d && d->pausedPanel && d->pausedPanel->activeSelf();
}

}  // namespace

void PlayerController::onUpdate() {
  Input& in = engine().input();
  GameManager_QV38* manager = GameManager_QV38::instance.get();
  auto* motor = gameObject().getComponent<CharacterMotor>();
  bool playing = manager && manager->State == GameStates::Start && GlobalScripts::GameStarted &&
                 !GlobalScripts::timeOver && motor && motor->IsAlive &&
                 engine().time().timeScale > 0;
  bool focused = in.focused();
  if (wasFocused_ && !focused && playing) {
    manager->OnTapPause();
    playing = false;
  }
  wasFocused_ = focused;
  if (manager && in.keyDown(PauseKey)) {
    if (pauseDialogOpen()) {
      manager->OnTapResume();
    } else if (playing) {
      manager->OnTapPause();
      playing = false;
    }
  }
  aiming_ = playing && focused && !in.key(FreeCursorKey);
  in.setCursorVisible(!aiming_);
  if (playing) handlePlayKeys(in, *motor);
}

void PlayerController::handlePlayKeys(Input& in, CharacterMotor& motor) {
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  if (aiming_ && in.keyDown(FireKey)) motor.RequestFire();
  if (in.keyDown(CrouchKey)) motor.SetCrouch(!motor.crouching());
  if (ThirdPersonCamera* cam = ThirdPersonCamera::thirdpersoncam.get())
    cam->holdBreath(in.key(BreathKey));
  if (!hud) return;
  if ((aiming_ && in.keyDown(ScopeKey)) || in.keyDown(ScopeKey2)) hud->Zoom();
  if (in.keyDown(ThermalKey)) hud->Thermal_effect();
  if (in.keyDown(AutoFireKey)) hud->AutoShoot();
  if (in.keyDown(MapKey)) hud->Map_Hide();
  auto dt = static_cast<float>(engine().time().unscaledDeltaTime);
  float zoomBy = -in.axis("Wheel") * WheelZoomStep;
  if (in.key(ZoomOutKey)) zoomBy += KeyZoomSpeed * dt;
  if (in.key(ZoomInKey)) zoomBy -= KeyZoomSpeed * dt;
  if (zoomBy != 0 && GamePlay_Handler::iszoomed) zoom(zoomBy);
}

// The slider's value is the scope's field of view: a smaller value magnifies more.
void PlayerController::zoom(float degrees) {
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  if (!hud || !hud->ZoomScope) return;
  platform::Slider& s = *hud->ZoomScope;
  s.setValue(std::clamp(s.value() + degrees, s.minValue(), s.maxValue()));
}

void PlayerController::onDisable() {
  aiming_ = false;
  engine().input().setCursorVisible(true);
}

void registerPlayerControllerComponents(platform::Registry& reg) {
  reg.component<PlayerController>("PlayerController")
      .field("WheelZoomStep", &PlayerController::WheelZoomStep)
      .field("KeyZoomSpeed", &PlayerController::KeyZoomSpeed);
}

}  // namespace sniper
