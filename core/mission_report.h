// Reports a mission event to analytics as the pair (what, mission index in decimal).
#pragma once

#include <string_view>

namespace sniper {

void reportMission(std::string_view what);

}  // namespace sniper
