// The bot's hands on the rifle: it aims and shoots the way a person at the window does, only
// through the input model. Each frame it moves the aim axes "MX" and "MY" toward a target's
// body (no faster than a steady hand turns), raises the scope with its key, and presses fire
// only once the crosshair has turned red over that very target; a fuel drum or an explosive
// never turns it red, so for those the crosshair resting on the object itself is enough. What
// the shot does is then the game's business: the gun's ray, the hit, the damage rules and the
// kill count.
//
// It knows nothing of missions or objectives; the bot picks the target.
#pragma once

#include <string>

#include "platform/input/input.h"
#include "platform/math/vec.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace sniper {

class BotMarksman {
 public:
  // Degrees the view turns per second at most, and how close (in degrees) the view must be to
  // the target before a red crosshair is trusted for a shot.
  float TurnSpeed = 120;
  float SteadyDegrees = 1.5f;
  // Seconds on a part that something else hides before the aim moves to the other part.
  float BlockedSeconds = 0.5f;
  platform::Key ScopeKey = platform::Key::Z;
  platform::Key FireKey = platform::Key::MouseLeft;

  // One frame of aiming at `target` (its "Body" part, or its "Head" when the body is hidden);
  // true when fire was pressed this frame.
  bool aimAndFire(platform::Engine& engine, const platform::GameObject& target);
  // Both parts of the target last aimed at were hidden behind something else.
  bool targetHidden() const { return hidden_; }
  // The name of what the scope last saw in front of the target, when that was something else.
  const std::string& blocker() const { return blocker_; }
  // Lets go of every key and axis the marksman holds.
  void release(platform::Engine& engine);

 private:
  void tap(platform::Input& in, platform::Key key);
  void noteBlocked(bool blocked, float dt);

  bool holdingFire_ = false;
  bool holdingScope_ = false;
  const platform::GameObject* aimedAt_ = nullptr;
  int part_ = 0;
  bool hidden_ = false;
  float blockedFor_ = 0;
  std::string blocker_;
};

// Where a shot at `target` goes: its "Body" part for even `part`, its "Head" for odd, else (no
// such part: a drum, an explosive) the middle of its collider, else its position.
platform::Vec3 aimPoint(const platform::GameObject& target, int part);

}  // namespace sniper
