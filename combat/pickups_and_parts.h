// Two small combat pieces: the health pick-up (POWERUPS) and the body-detection boxes
// (BodyDetection_S) that switch themselves off when a shot lands on them.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

// The player walking into its trigger volume gains 200 health; the pick-up is then gone.
class POWERUPS final : public platform::Component {
 protected:
  void onTriggerEnter(platform::Collider& other) override;
};

class BodyDetection_S final : public platform::Component {
 protected:
  bool onMessage(std::string_view name, const platform::MessageArg& arg) override;
};

void registerPickupsAndPartsComponents(platform::Registry& reg);

}  // namespace sniper
