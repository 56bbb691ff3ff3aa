// Civilians and animals: any hit on one fails the mission 3 seconds later, whatever the damage,
// and the failure dialog says why. Neither ever counts as a kill.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

struct HitRecord;

class Civilian_Detection final : public platform::Component {
 public:
  void OnHit(const HitRecord& hit);

 protected:
  bool onMessage(std::string_view name, const platform::MessageArg& arg) override;
};

class Animal_Detection final : public platform::Component {
 public:
  void OnHit(const HitRecord& hit);

 protected:
  bool onMessage(std::string_view name, const platform::MessageArg& arg) override;
};

void registerCivilianDetectionComponents(platform::Registry& reg);

}  // namespace sniper
