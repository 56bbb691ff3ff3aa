// Animators: the animation state of an object, as bool parameters by name and a controller by
// name. State only: the front end (or nothing, headless) turns it into poses. Parameters need no
// declaring: setting one makes it; reading one that was never set gives false.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/object/component.h"

namespace platform {

class Registry;

class Animator : public Component {
 public:
  friend void registerAnimComponents(Registry& reg);

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;

  // The controller's name ("Run", "Swim", ...); swapping it keeps the parameters' values and
  // starts the new controller from its default state (currentState() becomes empty).
  const std::string& runtimeAnimatorController() const { return controller_; }
  void setRuntimeAnimatorController(std::string name);

  // Jumps to a state by name, recorded as currentState().
  void play(std::string stateName);
  const std::string& currentState() const { return state_; }

  // Playback speed factor; 0 holds the pose.
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::string controller_;
  std::string state_;
  float speed_ = 1;
};

}  // namespace platform
