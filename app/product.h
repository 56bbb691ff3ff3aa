// The names this game's folders, files and environment variables carry: the data folder
// ~/.local/share/sniper, the log in ~/.local/state/sniper, SNIPER_DATA_DIR and
// SNIPER_ASSETS_DIR. A player's stored progress is found by them, so they stay as they are.
#pragma once

#include <string_view>

#include "platform/app/product.h"

namespace sniper {

inline constexpr platform::ProductNames kProduct{"sniper", "SNIPER"};
// The development log, in the state folder or in a data folder named for the run.
inline constexpr std::string_view kLogFileName = "sniper.log";

}  // namespace sniper
