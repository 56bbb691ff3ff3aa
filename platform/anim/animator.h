// Animators: the animation state of an object, as parameters by name and a controller by name.
// State only: the front end (or nothing, headless) turns it into poses. Parameters need no
// declaring: setting one makes it; reading one that was never set gives false, 0 or 0.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/object/component.h"

namespace platform {

class Registry;

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool boolValue = false;  // Bool, and Trigger while it is set
  float floatValue = 0;
  int intValue = 0;
};

class Animator : public Component {
 public:
  friend void registerAnimComponents(Registry& reg);

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  // A trigger stays set until the animation consumes it (consumeTrigger) or resetTrigger.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;
  // Clears the trigger and says whether it was set; for whatever plays the animation.
  bool consumeTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;
  // Every parameter set so far, by name.
  const std::map<std::string, AnimatorParameter, std::less<>>& parameters() const {
    return params_;
  }

  // The controller's name ("Run", "Swim", ...); swapping it keeps the parameters' values and
  // starts the new controller from its default state (currentState() becomes empty).
  const std::string& runtimeAnimatorController() const { return controller_; }
  void setRuntimeAnimatorController(std::string name);

  // Jumps to a state by name. Recorded: currentState() and playCount() (every call counts).
  void play(std::string stateName);
  const std::string& currentState() const { return state_; }
  int playCount() const { return plays_; }

  // Playback speed factor; 0 holds the pose.
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }

 private:
  AnimatorParameter& slot(std::string_view name, AnimatorParameterType type);
  const AnimatorParameter* lookup(std::string_view name) const;

  std::map<std::string, AnimatorParameter, std::less<>> params_;
  std::string controller_;
  std::string state_;
  int plays_ = 0;
  float speed_ = 1;
};

}  // namespace platform
