// The player's controller: turns the input model into the motor's, the HUD's and the gameplay
// manager's requests, so that a person at the window and the autoplay bot play the same way.
//
// Desktop controls (the defaults below; every HUD button also works with a click):
//   mouse            aim (the aiming camera reads "MX" and "MY")
//   left button      fire                 right button, Z    raise or lower the scope
//   wheel, Q / E     zoom out / in        T                  thermal vision
//   F                auto fire            M                  minimap
//   C                crouch               left Shift (held)  hold the breath
//   Esc              pause and resume     left Alt (held)    free the cursor for the buttons
// While play runs the cursor is hidden and captured for aiming; it is shown in dialogs, while
// free, and after the window lost focus (which pauses the game).
//
// Also marks the character the player drives: enemies find their target by it, and the
// gameplay manager restores its health on Next.
#pragma once

#include "platform/input/input.h"
#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class CharacterMotor;

class PlayerController : public platform::Component {
 public:
  platform::Key FireKey = platform::Key::MouseLeft;
  platform::Key ScopeKey = platform::Key::MouseRight;
  platform::Key ScopeKey2 = platform::Key::Z;
  platform::Key ZoomOutKey = platform::Key::Q;
  platform::Key ZoomInKey = platform::Key::E;
  platform::Key ThermalKey = platform::Key::T;
  platform::Key AutoFireKey = platform::Key::F;
  platform::Key MapKey = platform::Key::M;
  platform::Key CrouchKey = platform::Key::C;
  platform::Key BreathKey = platform::Key::LeftShift;
  platform::Key PauseKey = platform::Key::Escape;
  platform::Key FreeCursorKey = platform::Key::LeftAlt;
  // Degrees of field of view per wheel notch, and per second while a zoom key is held.
  float WheelZoomStep = 3;
  float KeyZoomSpeed = 20;

  // Play is running and the player aims: the cursor is captured.
  bool aiming() const { return aiming_; }

 protected:
  void onUpdate() override;
  void onDisable() override;

 private:
  void handleMenuKeys(platform::Input& in);
  void handlePlayKeys(platform::Input& in, CharacterMotor& motor);
  void zoom(float degrees);

  bool aiming_ = false;
  bool wasFocused_ = true;
};

void registerPlayerControllerComponents(platform::Registry& reg);

}  // namespace sniper
