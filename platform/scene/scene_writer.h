// Writing a scene that exists in the engine (built in code or loaded) as a scene file.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Engine;
class GameObject;
class Registry;

struct SceneWriteOptions {
  // Template files the scene lists, written first (paths from the scene file's folder).
  std::vector<std::string> templateFiles;
};

// The scene file text of every root object that is alive or being built, in creation order.
// Keys come in a fixed order, values equal to a fresh component's are left out, binding lists
// go last, and short values stay on one line. Components of unregistered types and
// std::function click lists cannot be written and are left out.
std::string writeScene(Engine& engine, const Registry& reg, const SceneWriteOptions& options = {});

// The same for the given roots.
std::string writeObjects(const std::vector<GameObject*>& roots, Engine& engine, const Registry& reg,
                         const SceneWriteOptions& options = {});

}  // namespace platform
