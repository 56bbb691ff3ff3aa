/*
 * Turns SDL controller events into pad keys and stick axes in the engine's input model. Each event
 * first changes the state PadMapper keeps per controller instance id; publish then merges that
 * state and writes it out, and returns early when no event changed it. Gamepads owns the SDL
 * handles: it passes each event to the mapper, which answers with a device to open or close.
 * Button and axis events count only after attached() has entered the id, so opening a controller
 * has to come first.
 */
#include "app/frontend/gamepad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/settings.h"

namespace sniper::frontend {

using platform::Key;

namespace {

// A trigger presses past this share of its travel and lets go below the lower one, so a finger
// resting near the point does not chatter.
constexpr float kTriggerPress = 0.5f;
// Between the two limits a trigger keeps its state: pulled to 0.6 it is down, eased back to 0.4 it
// is still down, and at 0.29 it is up.
constexpr float kTriggerRelease = 0.3f;

// The negative side reaches -32768, which divides to slightly less than -1; the clamp brings it
// back into range.
float unit(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

std::optional<Key> padKeyFromButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::PadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::PadRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    default: return std::nullopt;
  }
}

platform::Vec2 shapeStickPair(platform::Vec2 raw, float deadZone, float curve) {
  float distance = std::hypot(raw.x, raw.y);
  // A centred stick has no direction, and dividing by its distance below would be 0/0.
  if (distance <= 0) return {};
  // A corner push of (1, 1) has length 1.41, so the length is capped to 1 before shaping; dividing
  // by the uncapped one leaves the pure direction, about (0.71, 0.71).
  float shaped = shapeStick(std::min(distance, 1.0f), deadZone, curve);
  return {raw.x / distance * shaped, raw.y / distance * shaped};
}

PadMapper::DeviceChange PadMapper::handle(const SDL_Event& e, platform::Input& input) {
  using Kind = DeviceChange::Kind;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: return {Kind::Open, e.cdevice.which};
    case SDL_CONTROLLERDEVICEREMOVED:
      // A removal of an id never attached yields no change, so Gamepads has nothing to close.
      if (!knows(e.cdevice.which)) break;
      detach(e.cdevice.which, input);
      return {Kind::Close, e.cdevice.which};
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      button(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: axis(e.caxis.which, e.caxis.axis, e.caxis.value); break;
    default: break;
  }
  return {};
}

void PadMapper::attached(SDL_JoystickID id, platform::Input& input) {
  pads_.try_emplace(id);
  input.setAxis("Pads", static_cast<float>(pads_.size()));
}

void PadMapper::detach(SDL_JoystickID id, platform::Input& input) {
  pads_.erase(id);
  if (lastMoved_ == id) lastMoved_.reset();
  // Marks the state as changed so that the next publish writes the released keys, even if no other
  // event follows.
  changed_ = true;
  input.setAxis("Pads", static_cast<float>(pads_.size()));
}

void PadMapper::button(SDL_JoystickID id, Uint8 sdlButton, bool down) {
  auto pad = pads_.find(id);
  auto key = padKeyFromButton(sdlButton);
  if (pad == pads_.end() || !key) return;
  pad->second.held[static_cast<std::size_t>(*key)] = down;
  changed_ = true;
}

void PadMapper::axis(SDL_JoystickID id, Uint8 sdlAxis, Sint16 value) {
  auto pad = pads_.find(id);
  // Also keeps the index inside Pad::axes, which has SDL_CONTROLLER_AXIS_MAX entries.
  if (pad == pads_.end() || sdlAxis >= SDL_CONTROLLER_AXIS_MAX) return;
  Pad& p = pad->second;
  const float v = unit(value);
  p.axes[sdlAxis] = v;
  auto trigger = [&](Key key) {
    auto i = static_cast<std::size_t>(key);
    if (v >= kTriggerPress) p.held[i] = true;
    else if (v < kTriggerRelease) p.held[i] = false;
  };
  // Triggers leave lastMoved_ alone, so pulling one on a second pad does not take the sticks away
  // from the first.
  if (sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) trigger(Key::PadLeftTrigger);
  else if (sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(Key::PadRightTrigger);
  else lastMoved_ = id;
  changed_ = true;
}

void PadMapper::publish(platform::Input& input) {
  if (!changed_) return;
  changed_ = false;
  // Writes each key from PadA up to Count, so the pad keys must stay last in the enum: a key added
  // behind them would be overwritten here.
  for (std::size_t k = static_cast<std::size_t>(Key::PadA); k < kKeys; ++k) {
    // With two pads holding the same key, it stays down until both have let go.
    bool held = std::any_of(pads_.begin(), pads_.end(),
                            [k](const auto& entry) { return entry.second.held[k]; });
    input.setKey(static_cast<Key>(k), held);
  }
  platform::Vec2 look, move;
  // Before a stick has moved, or once its pad is gone, look and move keep their default values.
  if (auto pad = lastMoved_ ? pads_.find(*lastMoved_) : pads_.end(); pad != pads_.end()) {
    const float* a = pad->second.axes;
    // The pad's y axes grow downwards; pushing a stick away is up, a positive value.
    look = shapeStickPair({a[SDL_CONTROLLER_AXIS_RIGHTX], -a[SDL_CONTROLLER_AXIS_RIGHTY]},
                          sticks_.deadZone, sticks_.curve);
    move = shapeStickPair({a[SDL_CONTROLLER_AXIS_LEFTX], -a[SDL_CONTROLLER_AXIS_LEFTY]},
                          sticks_.deadZone, sticks_.curve);
  }
  if (sticks_.invertY) look.y = -look.y;
  input.setAxis("LookX", look.x);
  input.setAxis("LookY", look.y);
  input.setAxis("MoveX", move.x);
  input.setAxis("MoveY", move.y);
}

Gamepads::~Gamepads() {
  // The controllers are closed while their subsystem is still running.
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no game controllers: ") + SDL_GetError();
    return false;
  }
  started_ = true;
  return true;
}

void Gamepads::handle(const SDL_Event& event, platform::Input& input) {
  using Kind = PadMapper::DeviceChange::Kind;
  PadMapper::DeviceChange change = mapper_.handle(event, input);
  if (change.kind == Kind::Open) {
    SDL_GameController* controller = SDL_GameControllerOpen(change.which);
    if (!controller) return;
    // The device index served only to open the controller; its later events carry the instance id,
    // so both maps use that as key.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A controller announced twice is opened twice by SDL; one reference is enough.
    if (mapper_.knows(id)) {
      SDL_GameControllerClose(controller);
      return;
    }
    open_[id] = controller;
    mapper_.attached(id, input);
  } else if (change.kind == Kind::Close) {
    auto it = open_.find(change.which);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
  }
}

}  // namespace sniper::frontend
