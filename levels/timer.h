// The mission countdown: shows the time left as minutes and seconds, counts down in scaled time
// while play runs, turns red in the last minute, and at zero ends the mission as timed out.
#pragma once

#include <string>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/ui/text.h"

namespace platform {
class Registry;
}

namespace sniper {

// What the two labels show for `time` seconds left: "2:05" and "2:5" for 125.4 s. The seconds
// are rounded to the nearest whole number, so 59.7 s shows "0:60".
struct CountdownLabels {
  std::string timerText;
  std::string bestTime;
};
CountdownLabels formatCountdown(float time);

class Timer final : public platform::Component {
 public:
  // The scene's countdown, from its creation; the objective handler sets `time` through it.
  static inline platform::Ref<Timer> timemanager;

  platform::Ref<platform::Text> timerText;
  // Mirrors the countdown without the leading zero of one-digit seconds.
  platform::Ref<platform::Text> BestTime;
  // Seconds left.
  float time = 0;

 protected:
  void onCreate() override;
  void onUpdate() override;

 private:
  std::string minutes;
  std::string seconds;
};

void registerTimerComponents(platform::Registry& reg);

}  // namespace sniper
