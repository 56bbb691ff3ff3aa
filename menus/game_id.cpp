#include "menus/game_id.h"

#include "core/pref_keys.h"
#include "platform/app/safe_path.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/registry.h"

namespace sniper {

void GameId::onCreate() {
  engine().log().debug(gameid);
  engine().prefs().setString(prefkeys::GameId, gameid);
}

bool isPlainGameId(std::string_view id) {
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  // The platform's rule on top: length, and no leading '-' that a tool could take as an option.
  return platform::safeChildPath("pictures", id).has_value();
}

void registerGameIdComponents(platform::Registry& reg) {
  reg.component<GameId>("GameId").field("gameid", &GameId::gameid);
}

}  // namespace sniper
