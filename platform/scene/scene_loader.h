// Loading scene and template files into the engine.
//
// A SCENE FILE (JSON, comments allowed) lists what it uses first, then its objects, then the
// connections:
//   {
//     "format": "sniper-scene",
//     "templates": ["../templates/enemy.template.json"],    // paths from this file's folder
//     "settings": {"render": {"fog": true}},                 // blocks registered with settings<>
//     "objects": [
//       {"name": "Level", "tag": "Untagged", "layer": 0, "active": true, "keep": false,
//        "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//        "components": [{"type": "Timer", "enabled": true, "fields": {"TimeLeft": 30}}],
//        "children": [...]},
//       {"name": "Enemy 1", "template": "Enemy", "position": [4, 0, 9],
//        "overrides": {".": {"Health": {"hp": 50}}, "Gun": {"Gun": {"damage": 2}}}}
//     ],
//     "bindings": [
//       {"object": "Canvas/Play", "component": "Button", "field": "onClick",
//        "calls": [{"target": "Manager", "component": "GameManager", "op": "Play"},
//                  {"target": "Manager", "component": "Timer", "op": "AddSeconds", "arg": 5}]}
//     ]
//   }
// Every key but "objects" may be left out, as may any value equal to its default. Rotations are
// euler degrees [x, y, z] or a quaternion [x, y, z, w]; colours "#RRGGBB", "#RRGGBBAA" or
// [r, g, b, a] in 0..1; references name an object by its path from a root of the scene
// ("Level/Enemies/Enemy 1", reaching into template copies too), a template or an asset by name.
// Binding lists may also be given inline as a field value.
//
// A TEMPLATE FILE holds one object tree:
//   {"format": "sniper-template", "name": "Enemy", "templates": [...], "root": {...}}
// Its references are paths below its root ("Head/Eye"; "." is the root itself). A scene's
// overrides are keyed by such paths and their references are scene paths.
//
// A load either succeeds as a whole or reports every problem it found and leaves its objects
// to be discarded: call it inside Engine::buildOrDiscard (a SceneBuilder already runs inside
// one). The templates a scene lists are added to engine.templates() and its settings applied
// only when the load succeeds.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scenes.h"
#include "platform/object/template.h"
#include "platform/scene/scene_problem.h"

namespace platform {

class Engine;
class GameObject;
class Registry;

// What a hostile file may not exceed.
struct SceneLimits {
  std::size_t maxFileBytes = 16u << 20;
  int maxDepth = 512;               // JSON nesting (an object in a tree takes two levels)
  std::size_t maxArray = 10000;     // elements of any one array
  std::size_t maxObjects = 100000;  // objects made by one load, template copies included
  int maxTemplateNesting = 16;      // templates inside templates
  std::size_t maxProblems = 50;     // a load stops reporting after this many
};

struct LoadOptions {
  SceneLimits limits;
  // Also run the component types' own checks of scene content (the checker sets this).
  bool runChecks = false;
};

struct SceneLoad {
  std::vector<SceneProblem> problems;
  std::vector<GameObject*> roots;
  bool ok() const { return problems.empty(); }
};

SceneLoad loadScene(Engine& engine, const Registry& reg, const std::filesystem::path& file,
                    const LoadOptions& options = {});
// As loadScene, from text; `file` names it in messages and `folder` anchors its template paths.
SceneLoad loadSceneText(Engine& engine, const Registry& reg, const std::string& text,
                        const std::string& file, const std::filesystem::path& folder,
                        const LoadOptions& options = {});

// A builder for the build list that reads and loads `file` each time the scene is loaded.
SceneBuilder sceneFileBuilder(const Registry& reg, std::filesystem::path file);

struct TemplateLoad {
  TemplateRef tmpl;  // empty when there are problems
  std::vector<SceneProblem> problems;
};

// Reads a template file (and the templates it lists) and checks it whole, as a build of it
// would. The template builds a fresh copy each time engine.instantiate copies it.
// `reg` must outlive the template.
TemplateLoad loadTemplate(Engine& engine, const Registry& reg, const std::filesystem::path& file,
                          const LoadOptions& options = {});

}  // namespace platform
