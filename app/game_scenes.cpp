/*
 * Fills the component registry, then either adds scenes to an engine or runs the scene check
 * against that registry.
 */
#include "app/game_scenes.h"

#include <filesystem>
#include <ostream>

#include "app/assets_location.h"
#include "app/demo_scene.h"
#include "app/registration.h"
#include "platform/log/log.h"
#include "platform/scene/build_list.h"
#include "platform/scene/check_command.h"
#include "platform/scene/registry.h"

namespace sniper {

void registerGameScenes(platform::Engine& engine) {
  registerAllComponents();
  std::filesystem::path list = engine.options().assetsDir / "build_list.json";
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists(list, ec)) {
    std::string error;
    // A bad list is logged but not fatal: the demo scene is still added below.
    if (!platform::addBuildList(engine, platform::componentRegistry(), list, error))
      engine.log().error("The build list cannot be used: " + error);
  }
  addCodeDemoScene(engine);
}

int runCheck(const std::vector<std::string>& paths, std::ostream& out, std::ostream& err) {
  registerAllComponents();
  std::optional<std::filesystem::path> assets = findGameAssets();
  // Missing assets stop the check only when no paths were given.
  if (paths.empty() && !assets) {
    err << "sniper: " << missingAssetsMessage() << '\n';
    return 1;
  }
  return platform::runCheckCommand(paths, out, platform::componentRegistry(),
                                   assets.value_or("assets"));
}

}  // namespace sniper
