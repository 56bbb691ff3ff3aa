// A button handler that shows some objects and hides others; empty entries are skipped.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Registry;
class GameObject;
}  // namespace platform

namespace sniper {

class ToEnableDisable final : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> ToEnable;
  std::vector<platform::Ref<platform::GameObject>> ToDisable;

  void OnPressed();
};

void registerToEnableDisableComponents(platform::Registry& reg);

}  // namespace sniper
