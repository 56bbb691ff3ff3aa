// The build list: which scenes the game has, by build index and name, and their files.
//
//   {"format": "sniper-build-list",
//    "scenes": [{"index": 0, "name": "demo", "file": "scenes/demo.scene.json"}]}
//
// Files are paths from the build list's folder. Indices run from 0 in the listed order, so that
// code that loads a scene by index finds the one the file names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_problem.h"

namespace platform {

class Engine;
class Registry;

struct BuildListEntry {
  int index = 0;
  std::string name;
  std::filesystem::path file;  // resolved against the build list's folder
};

// Reads and checks the list (not the scene files); problems go to `problems`.
std::vector<BuildListEntry> readBuildList(const std::filesystem::path& file,
                                          std::vector<SceneProblem>& problems,
                                          const SceneLimits& limits = {});

// Appends the listed scenes to engine.scenes(); each reads its file when it is loaded, so a
// designer's edit shows on the next load. Returns false (adding nothing) with `error` set when
// the list is broken or its indices do not match the engine's next build indices.
bool addBuildList(Engine& engine, const Registry& reg, const std::filesystem::path& file,
                  std::string& error);

}  // namespace platform
