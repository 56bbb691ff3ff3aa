// Publishes the game identifier that names the folder of the splash and consent pictures: logs
// it and stores it under "GameId" when created, before the splash controller first runs.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/component.h"

namespace platform {
class Registry;
}

namespace sniper {

class GameId final : public platform::Component {
 public:
  std::string gameid;

 protected:
  void onCreate() override;
};

// A name that can be one folder name under the data folder: 1 to 64 characters of
// [A-Za-z0-9_-], not starting with '-'.
bool isPlainGameId(std::string_view id);

void registerGameIdComponents(platform::Registry& reg);

}  // namespace sniper
