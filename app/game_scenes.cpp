#include "app/game_scenes.h"

#include <ostream>

#include "app/demo_scene.h"

namespace sniper {

void registerGameScenes(platform::Engine& engine) { addCodeDemoScene(engine); }

int runCheck(const std::vector<std::string>&, std::ostream& out) {
  out << "Nothing to check yet\n";
  return 0;
}

}  // namespace sniper
