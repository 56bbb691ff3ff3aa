#include "levels/timer.h"

#include <cmath>
#include <limits>

#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "core/mission_timing.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

constexpr float kRedBelow = 60;

// Truncates toward zero; a value beyond int (a wild editor value) is held at int's ends
// rather than converted with undefined behaviour.
int truncated(float v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<float>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (v <= static_cast<float>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// The whole seconds are rounded first and then split, so that 59.5 s reads one minute, never
// ":60" beside the minute below.
int wholeSeconds(float time) { return truncated(std::round(time)); }

std::string minutesOf(float time) { return std::to_string(wholeSeconds(time) / 60); }

std::string secondsOf(float time) { return std::to_string(wholeSeconds(time) % 60); }

// The countdown display pads one-digit seconds with a zero; the mirror label does not.
std::string paddedLabel(const std::string& minutes, const std::string& seconds) {
  return minutes + (seconds.size() < 2 ? ":0" : ":") + seconds;
}

}  // namespace

CountdownLabels formatCountdown(float time) {
  std::string minutes = minutesOf(time);
  std::string seconds = secondsOf(time);
  return {paddedLabel(minutes, seconds), minutes + ":" + seconds};
}

void Timer::onCreate() { timemanager = this; }

void Timer::onUpdate() {
  if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
  minutes = minutesOf(time);
  seconds = secondsOf(time);
  timerText->setText(paddedLabel(minutes, seconds));
  time -= static_cast<float>(engine().time().deltaTime);
  BestTime->setText(minutes + ":" + seconds);
  if (time < kRedBelow) timerText->setColor(platform::Color::red());
  if (time <= 0 && !GlobalScripts::timeOver) {
    GlobalScripts::timeOver = true;
    GameManager_QV38::instance->OnFailAfter(missiontiming::kTimeUpFailDelay);
    GameDialogs_QV38::instance->timefailedtext->setActive(true);
  }
}

void registerTimerComponents(platform::Registry& reg) {
  reg.component<Timer>("Timer")
      .field("timerText", &Timer::timerText)
      .field("BestTime", &Timer::BestTime)
      .field("time", &Timer::time);
}

}  // namespace sniper
