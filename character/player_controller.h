// The player's controller: turns the input model into the motor's, the HUD's and the gameplay
// manager's requests, so that a person at the window and the autoplay bot play the same way.
//
// Desktop controls (the default keys; the player rebinds them in the settings, read each frame
// from core/game_settings.h; every HUD button also works with a click):
//   mouse            aim (the aiming camera reads "MX" and "MY")
//   left button      fire                 right button, Z    raise or lower the scope
//   wheel, Q / E     zoom out / in        T                  thermal vision
//   F                auto fire            M                  minimap
//   C                crouch               left Shift (held)  hold the breath
//   Esc              pause and resume     left Alt (held)    free the cursor for the buttons
// Game controller (the pad keys of the input model; the aiming camera reads the right stick):
//   right trigger    fire                 left trigger (held) the scope up
//   bumpers, d-pad up / down   zoom in / out   left stick  walk
//   A                crouch               X                  thermal vision
//   Y                auto fire            B                  minimap; in the pause dialog, resume
//   left stick click hold the breath      Start              pause and resume
// Unplugging the controller during play pauses the game, as losing the focus does.
// While play runs the cursor is hidden and captured for aiming; it is shown in dialogs, while
// free, and after the window lost focus (which pauses the game).
//
// Also marks the character the player drives: enemies find their target by it, and the
// gameplay manager restores its health on Next.
#pragma once

#include "platform/input/input.h"
#include "platform/object/component.h"
#include "platform/object/component_cache.h"

namespace platform {
class Registry;
}

namespace sniper {

class CharacterMotor;
struct Settings;

class PlayerController final : public platform::Component {
 public:
  platform::Key FirePad = platform::Key::PadRightTrigger;
  platform::Key ScopePad = platform::Key::PadLeftTrigger;
  platform::Key ZoomInPad = platform::Key::PadRightShoulder;
  platform::Key ZoomInPad2 = platform::Key::PadUp;
  platform::Key ZoomOutPad = platform::Key::PadLeftShoulder;
  platform::Key ZoomOutPad2 = platform::Key::PadDown;
  platform::Key CrouchPad = platform::Key::PadA;
  platform::Key ThermalPad = platform::Key::PadX;
  platform::Key AutoFirePad = platform::Key::PadY;
  platform::Key MapPad = platform::Key::PadB;
  platform::Key BreathPad = platform::Key::PadLeftStick;
  platform::Key PausePad = platform::Key::PadStart;
  platform::Key BackPad = platform::Key::PadB;
  // Share of the walking speed at the left stick's full push.
  float StickWalkFactor = 0.5f;
  // Degrees of field of view per wheel notch, and per second while a zoom key is held.
  float WheelZoomStep = 3;
  float KeyZoomSpeed = 20;

  // Play is running and the player aims: the cursor is captured.
  bool aiming() const { return aiming_; }

 protected:
  void onUpdate() override;
  void onDisable() override;

 private:
  void handlePlayKeys(platform::Input& in, const Settings& keys, CharacterMotor& motor);
  void zoom(float degrees);
  void handlePad(platform::Input& in, CharacterMotor& motor);

  bool aiming_ = false;
  bool wasFocused_ = true;
  platform::ComponentCache<CharacterMotor> motor_;
  float padsBefore_ = 0;
};

void registerPlayerControllerComponents(platform::Registry& reg);

}  // namespace sniper
