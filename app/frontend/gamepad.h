// Game controllers through SDL's game controller API. Their buttons become the engine's pad keys
// (platform::Key::PadA ...), the triggers keys once pulled past half their travel, the right
// stick the aim axes "LookX"/"LookY" and the left stick "MoveX"/"MoveY", each shaped by the
// player's dead zone and response curve; "Pads" counts the controllers connected, so the game
// can pause when the one in the player's hands goes away.
//
// PadMapper is the whole mapping and touches no device: it reads SDL events and writes the input
// model, so tests feed it events made by hand. Gamepads adds the thin part that opens and
// closes the controllers as they are plugged in and out.
#pragma once

#include <SDL.h>

#include <bitset>
#include <map>
#include <optional>

#include "platform/input/input.h"

namespace sniper::frontend {

struct StickSettings {
  float deadZone = 0.15f;  // share of the travel ignored around the centre
  float curve = 2.0f;      // power the rest is raised to
  bool invertY = false;    // for the aiming stick only
};

// The engine's key for an SDL game controller button; nothing for buttons the game does not use.
std::optional<platform::Key> padKeyFromButton(Uint8 button);

// A stick's two axes (each -1 to 1) with the dead zone and curve applied to the distance from
// the centre, so that the direction of a push is kept and a diagonal is not clipped to an axis.
platform::Vec2 shapeStickPair(platform::Vec2 raw, float deadZone, float curve);

class PadMapper {
 public:
  explicit PadMapper(StickSettings sticks) : sticks_(sticks) {}

  // A device that a plug event asks the SDL side to open (by device index) or close (by
  // instance id).
  struct DeviceChange {
    enum class Kind { None, Open, Close } kind = Kind::None;
    SDL_JoystickID which = 0;
  };

  // One event; controller events of unknown controllers are ignored, as are other events.
  // A removed controller lets go of everything it held at once, at the next publish.
  DeviceChange handle(const SDL_Event& event, platform::Input& input);
  // Writes the keys any pad holds and the sticks of the pad moved last, when an event since
  // the last call changed them: once a poll, after its events, rather than once an event.
  void publish(platform::Input& input);
  // The SDL side opened the controller with this instance id.
  void attached(SDL_JoystickID id, platform::Input& input);
  bool knows(SDL_JoystickID id) const { return pads_.count(id) != 0; }
  int connected() const { return static_cast<int>(pads_.size()); }

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(platform::Key::Count);
  struct Pad {
    std::bitset<kKeys> held;
    float axes[SDL_CONTROLLER_AXIS_MAX] = {};
  };

  void button(SDL_JoystickID id, Uint8 button, bool down);
  void axis(SDL_JoystickID id, Uint8 axis, Sint16 value);
  void detach(SDL_JoystickID id, platform::Input& input);

  StickSettings sticks_;
  std::map<SDL_JoystickID, Pad> pads_;
  std::optional<SDL_JoystickID> lastMoved_;
  bool changed_ = false;
};

// The controllers themselves. The game controller subsystem is started by open(); without it
// (no joystick support on the machine) the game plays on with the keyboard and mouse.
class Gamepads {
 public:
  explicit Gamepads(StickSettings sticks) : mapper_(sticks) {}
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // False with a reason when the subsystem cannot start. Controllers already plugged in arrive
  // as plug events at the next poll.
  bool open(std::string& error);
  void handle(const SDL_Event& event, platform::Input& input);
  // After the events of a poll.
  void publish(platform::Input& input) { mapper_.publish(input); }

 private:
  PadMapper mapper_;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  bool started_ = false;
};

}  // namespace sniper::frontend
