// Building object trees from parsed files. Internal to platform/scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/internal/load_context.h"

namespace platform::scene_internal {

// The build function of a template read from a file; kept as a named type so that a load can
// find the parsed file behind a Template (std::function::target) and report into its own
// problem list instead of the log.
struct SpareCopy;
struct FileTemplateBuild {
  std::shared_ptr<const TemplateDoc> doc;
  const Registry* registry;
  // The copy the load that read the file built to check it, until a copy takes it.
  std::shared_ptr<SpareCopy> spare;
  GameObject* operator()(Engine& engine) const;
};

// A load checks each template it reads by building a copy of it; the copy is held back, and
// the first copy asked for (by the load itself or by the game later, such as the level layout
// in the first frame) is that one instead of a second build.
struct SpareCopy {
  HeldObjects objects;
  PathTable paths;                      // as the copy's scope has them
  std::vector<LoadContext::Made> made;  // for the checks of the whole load
  int levels = 0;  // template levels the copy holds: itself and the copies inside it
  // During its load the copy may be taken; after it, only while the engine's template library
  // is as the load left it, since a file may copy a template it does not list from there.
  bool loading = true;
  std::optional<std::uint64_t> library;
};

// One object of a file and its children (or a template copy) under `parent`; `parentPath` is
// the path of `parent` in `scope` ("" for none).
// `levels`, if given, is raised to the template levels of the copies the object holds.
GameObject* buildObject(LoadContext& ctx, const JsonValue& node, const Where& where,
                        Transform* parent, Scope& scope, std::string_view parentPath,
                        bool templateScope, int* levels = nullptr);
// A fresh copy of `t` under `parent`; `copyScope` receives the scope of its paths and
// `levels`, if given, the template levels the copy holds (1 with no copies inside it).
GameObject* buildTemplate(LoadContext& ctx, const Template& t, Transform* parent, Scope*& copyScope,
                          int* levels = nullptr);

}  // namespace platform::scene_internal
