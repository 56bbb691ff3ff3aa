#include "character/player_controller.h"

#include <algorithm>
#include <cmath>

#include "character/character_motor.h"
#include "character/third_person_camera.h"
#include "combat/game_play_handler.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/game_settings.h"
#include "core/global_scripts.h"
#include "menus/settings_screen.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/slider.h"

namespace sniper {

using platform::Input;

namespace {

// Z raises the scope too, for a hand on the keyboard, unless the player gave Z to an action.
constexpr platform::Key kSecondScopeKey = platform::Key::Z;

bool boundToAction(const Settings& s, platform::Key k) {
  return std::find(s.keys.begin(), s.keys.end(), k) != s.keys.end();
}

bool isMouseButton(platform::Key k) {
  return k == platform::Key::MouseLeft || k == platform::Key::MouseRight ||
         k == platform::Key::MouseMiddle;
}

bool pauseDialogOpen() {
  const GameDialogs_QV38* d = GameDialogs_QV38::instance.get();
  return d && d->pausedPanel && d->pausedPanel->activeSelf();
}

}  // namespace

void PlayerController::onUpdate() {
  // A key being bound in the settings screen is only that, not also its old action.
  if (SettingsScreen::listening()) return;
  Input& in = engine().input();
  const Settings& keys = engine().module<GameSettings>().current();
  GameManager_QV38* manager = GameManager_QV38::instance.get();
  CharacterMotor* motor = motor_.get(gameObject());
  bool playing = manager && manager->State == GameStates::Start && GlobalScripts::GameStarted &&
                 !GlobalScripts::timeOver && motor && motor->IsAlive &&
                 engine().time().timeScale > 0;
  bool focused = in.focused();
  if (wasFocused_ && !focused && playing) {
    manager->OnTapPause();
    playing = false;
  }
  wasFocused_ = focused;
  // A controller unplugged mid-play leaves the player without hands: pause as for lost focus.
  const float pads = in.axis("Pads");
  if (pads < padsBefore_ && playing) {
    manager->OnTapPause();
    playing = false;
  }
  padsBefore_ = pads;
  // The pad's back button works only in the pause dialog: in play it is the map's button.
  const bool dialogOpen = pauseDialogOpen();
  const bool pauseOrBack = in.keyDown(keys.key(Action::Pause)) || in.keyDown(PausePad) ||
                           (dialogOpen && in.keyDown(BackPad));
  if (manager && pauseOrBack) {
    if (dialogOpen) {
      if (!SettingsScreen::closeOpen()) manager->OnTapResume();
    } else if (playing) {
      manager->OnTapPause();
      playing = false;
    }
  }
  aiming_ = playing && focused && !in.key(keys.key(Action::FreeCursor));
  in.setCursorVisible(!aiming_);
  if (playing) handlePlayKeys(in, keys, *motor);
}

void PlayerController::handlePlayKeys(Input& in, const Settings& keys, CharacterMotor& motor) {
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  if (aiming_ && (in.keyDown(keys.key(Action::Fire)) || in.keyDown(FirePad))) motor.RequestFire();
  if (in.keyDown(keys.key(Action::Crouch)) || in.keyDown(CrouchPad))
    motor.SetCrouch(!motor.crouching());
  if (ThirdPersonCamera* cam = ThirdPersonCamera::thirdpersoncam.get())
    cam->holdBreath(in.key(keys.key(Action::HoldBreath)) || in.key(BreathPad));
  handlePad(in, motor);
  if (!hud) return;
  // A mouse button only scopes while the cursor is captured, so a click on the HUD never does.
  const platform::Key scope = keys.key(Action::Scope);
  if ((aiming_ || !isMouseButton(scope)) && in.keyDown(scope)) hud->Zoom();
  else if (in.keyDown(kSecondScopeKey) && !boundToAction(keys, kSecondScopeKey)) hud->Zoom();
  if (in.keyDown(keys.key(Action::Thermal)) || in.keyDown(ThermalPad)) hud->Thermal_effect();
  if (in.keyDown(keys.key(Action::AutoFire)) || in.keyDown(AutoFirePad)) hud->AutoShoot();
  if (in.keyDown(keys.key(Action::Map)) || in.keyDown(MapPad)) hud->Map_Hide();
  auto dt = static_cast<float>(engine().time().unscaledDeltaTime);
  float zoomBy = -in.axis("Wheel") * WheelZoomStep;
  if (in.key(keys.key(Action::ZoomOut)) || in.key(ZoomOutPad) || in.key(ZoomOutPad2))
    zoomBy += KeyZoomSpeed * dt;
  if (in.key(keys.key(Action::ZoomIn)) || in.key(ZoomInPad) || in.key(ZoomInPad2))
    zoomBy -= KeyZoomSpeed * dt;
  if (zoomBy != 0 && GamePlay_Handler::iszoomed) zoom(zoomBy);
}

// The pad's scope follows the trigger: up while it is held, down when it is let go.
void PlayerController::handlePad(Input& in, CharacterMotor& motor) {
  platform::Vec2 stick{in.axis("MoveX"), in.axis("MoveY")};
  if (stick.x != 0 || stick.y != 0) {
    platform::Vec3 way = transform().right() * stick.x + transform().forward() * stick.y;
    motor.Move(way, std::min(1.0f, std::hypot(stick.x, stick.y)) * StickWalkFactor);
  }
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  if (!hud || !aiming_) return;
  if (in.keyDown(ScopePad) && !GamePlay_Handler::iszoomed) hud->Zoom();
  if (in.keyUp(ScopePad) && GamePlay_Handler::iszoomed) hud->Zoom();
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
