// Checking scene, template and build list files without playing them.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/scene/scene_problem.h"

namespace platform {

class Registry;

struct CheckResult {
  std::vector<SceneProblem> problems;
  int scenes = 0, templates = 0, buildLists = 0;
};

// Checks each file, and every "*.scene.json", "*.template.json" and "build_list.json" under each
// folder. A scene or template is loaded into a scratch engine in a build that is thrown away (no
// component runs), with every reference resolved and the component types' own checks run.
CheckResult checkFiles(const Registry& reg, const std::vector<std::filesystem::path>& paths);

}  // namespace platform
