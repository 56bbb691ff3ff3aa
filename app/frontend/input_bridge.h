// Hands the window's events to the engine's input model: keys and mouse buttons as key state,
// mouse motion as the aim axes "MX" and "MY", pointer releases as clicks (the engine's UiInput
// decides what they hit), and the cursor shown or captured as the game asks. Game controller
// events go on to the gamepads when there are any (app/frontend/gamepad.h).
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input/input.h"

namespace sniper::frontend {

class Gamepads;

// The engine's key for an SDL key or mouse button; nothing for keys the game does not use.
std::optional<platform::Key> keyFromScancode(SDL_Scancode code);
std::optional<platform::Key> keyFromMouseButton(Uint8 button);

struct AimSettings {
  float sensitivity = 0.1f;  // axis units per pixel of motion
  bool invertY = false;
};

class InputBridge {
 public:
  explicit InputBridge(AimSettings aim) : aim_(aim) {}
  // The controllers that get the controller events; they must outlive the bridge's polls.
  void setGamepads(Gamepads* pads) { pads_ = pads; }
  void setAim(AimSettings aim) { aim_ = aim; }

  // Reads every pending event into `input`; returns false when the window was asked to close.
  // Window pixels are scaled to drawable pixels by `pixelScale` (HiDPI screens differ).
  bool poll(platform::Input& input, float pixelScale);
  // One event, for poll and for tests that make their own (the controllers' state is written
  // by poll, after its events).
  bool handle(const SDL_Event& event, platform::Input& input, float pixelScale);
  // Sets the aim axes from the motion gathered since the last call; once per frame, before
  // the engine's step. Frames without motion leave the axes to whatever else drives them.
  void endOfEvents(platform::Input& input);
  // Follows the game's wish to show or hide the cursor (hidden: captured for aiming).
  void applyCursor(const platform::Input& input);

 private:
  AimSettings aim_;
  Gamepads* pads_ = nullptr;
  float motionX_ = 0, motionY_ = 0, wheel_ = 0;
  bool aimMoved_ = false, wheelMoved_ = false;
  std::optional<bool> cursorShown_;
};

}  // namespace sniper::frontend
