// Animators: the animation state of an object, as bool parameters by name and a controller by
// name. State only: the front end (or nothing, headless) turns it into poses. Parameters need no
// declaring: setting one makes it; reading one that was never set gives false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object/component.h"

namespace platform {

class Registry;

class Animator final : public Component {
 public:
  friend void registerAnimComponents(Registry& reg);

  Animator();

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  // Goes up whenever a parameter is made or changes value: a reader that saw this count has
  // seen every parameter as it still is, and may keep what it read.
  std::uint64_t changeCount() const { return changes_; }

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
  // A character has a handful of parameters: a scan that compares lengths first finds one
  // sooner than a search tree does. Room for them is made when the animator is built, so that
  // a parameter first set in play (a civilian's "Shoot" as the opening scene ends) stays off
  // the heap; names that short are kept inside the string.
  static constexpr std::size_t kParameterRoom = 8;
  std::vector<std::pair<std::string, bool>> bools_;
  std::uint64_t changes_ = 0;
  std::string controller_;
  std::string state_;
  float speed_ = 1;
};

}  // namespace platform
