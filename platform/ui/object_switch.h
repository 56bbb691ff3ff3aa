// A switch that a button's click can throw: it activates or deactivates its target objects.
// Scene files wire it where a press should bring an object to life (a helper that waits
// inactive until asked for), since a button's actions can only call components' operations
// and an inactive object's own components cannot wake it.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {

class GameObject;
class Registry;

class ObjectSwitch final : public Component {
 public:
  friend void registerUiComponents(Registry& reg);

  const std::vector<Ref<GameObject>>& targets() const { return targets_; }

  // Targets already gone are passed over.
  void activate();
  void deactivate();

 private:
  std::vector<Ref<GameObject>> targets_;
};

}  // namespace platform
