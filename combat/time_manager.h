// Brings the time scale back to normal after a slow motion: every frame it rises by
// 1 / slowDownLength per second of real time, up to 1. DoSlowotion starts a slow motion.
// While a dialog or the pause holds the scale it waits, so it never restarts a frozen game.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class TimeManager final : public platform::Component {
 public:
  // The last slow-motion factor asked for.
  float slowDownFactor = 0.05f;
  // Seconds of real time from a scale of 0 back to 1; 0 or less snaps back at once.
  float slowDownLength = 2;

  void DoSlowotion(float timeValue, float duration);

 protected:
  void onUpdate() override;

 private:
  bool stepShortened_ = false;
};

void registerTimeManagerComponents(platform::Registry& reg);

}  // namespace sniper
