// The path finder: a runner, a child object that stays inactive until the HUD's path button
// activates it. It starts 2.5 units in front of its parent and walks on the navigation mesh
// toward a living enemy, showing the way; 5 s after it was enabled it disappears and the path
// button works again. Touching an enemy ends its run early (the button still waits the 5 s).
#pragma once

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Collider;
class NavAgent;
class Registry;
class Transform;
}  // namespace platform

namespace sniper {

class FindEnemy final : public platform::Component {
 public:
  // The enemy walked to.
  platform::Ref<platform::GameObject> target;
  platform::Ref<platform::NavAgent> agent;

  void PathHide();

 protected:
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void onTriggerEnter(platform::Collider& other) override;

 private:
  void setButtonInteractable(bool on);
  void placeInFront();
};

// The first character with an AI controller that is a living enemy (tagged "Enemy", not a
// civilian, its motor alive), in creation order; nullptr when none is left.
platform::GameObject* firstLivingEnemy(const platform::Engine& engine);

void registerFindEnemyComponents(platform::Registry& reg);

}  // namespace sniper
