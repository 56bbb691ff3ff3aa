/*
 * Turns the current level index into decimal text and sends it along with the event name.
 */
#include "core/mission_report.h"

#include <string>

#include "core/global_scripts.h"
#include "services/custom_analytics.h"

namespace sniper {

void reportMission(std::string_view what) {
  CustomAnalytics::logLevelStarted(what, std::to_string(GlobalScripts::CurrLevelIndex));
}

}  // namespace sniper
