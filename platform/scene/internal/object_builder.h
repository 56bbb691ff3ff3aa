// Building object trees from parsed files. Internal to platform/scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
  // The copy the load that read the file built to check it, until a copy takes it; null when
  // the load checked it without building it (template_check.h).
  std::shared_ptr<SpareCopy> spare;
  GameObject* operator()(Engine& engine) const;
};

// A load that checks a template it reads by building a copy of it (the checker, or a template
// the check without objects cannot tell) holds the copy back, and the first copy asked for (by the
// load itself or by the game later, such as the level layout in the first frame) is that one
// instead of a second build.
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

// The values an object or template copy node holds, found in one pass over its keys (each
// lookup by name would compare the key text again).
struct NodeValues {
  explicit NodeValues(const JsonValue& node);
  const JsonValue* name = nullptr;
  const JsonValue* templateName = nullptr;
  const JsonValue* tag = nullptr;
  const JsonValue* layer = nullptr;
  const JsonValue* active = nullptr;
  const JsonValue* keep = nullptr;
  const JsonValue* position = nullptr;
  const JsonValue* rotation = nullptr;
  const JsonValue* scale = nullptr;
  const JsonValue* components = nullptr;
  const JsonValue* children = nullptr;
  const JsonValue* overrides = nullptr;
  bool other = false;  // a key that neither an object nor a template copy has
};

// The values of one entry of an object's component list, found in one pass over its keys.
struct ComponentValues {
  explicit ComponentValues(const JsonValue& entry);
  const JsonValue* type = nullptr;
  const JsonValue* enabled = nullptr;
  const JsonValue* fields = nullptr;
  bool other = false;  // a key a component entry does not have
};

// The path of each child in turn below a parent whose path `path` holds, written in place: a
// parent at "" or "." names its children alone. leave() puts the parent's path back.
class ChildPath {
 public:
  explicit ChildPath(std::string& path)
      : path_(path), parentSize_(path.size()), bare_(path.empty() || path == ".") {}
  void enter(std::string_view name) {
    if (bare_) {
      path_.assign(name);
    } else {
      path_ += '/';
      path_ += name;
    }
  }
  void leave() {
    if (bare_) path_.assign(parentSize_ ? "." : "");
    else path_.resize(parentSize_);
  }

 private:
  std::string& path_;
  std::size_t parentSize_;
  bool bare_;
};

// Tag, layer, transform and the active and keep flags of a node, as read over the object's own.
struct CommonValues {
  std::optional<std::string> tag;  // only when the node gives one
  int layer = 0;
  bool active = true;
  bool keep = false;
  Vec3 position{0, 0, 0};
  Vec3 scale{1, 1, 1};
  Quat rotation = Quat::identity();
};

// The problems of a node's keys, for objects and for template copies.
void checkObjectKeys(LoadContext& ctx, const JsonValue& node, const Where& w);
void checkInstanceKeys(LoadContext& ctx, const JsonValue& node, const Where& w);
// Reads a node's common values over `values`, with their problems; shared by objects and
// template copies (`isRoot`: a root object of a scene).
void readCommon(LoadContext& ctx, const NodeValues& node, CommonValues& values, const Where& w,
                bool isRoot);
// Counts one more object of the load; false (with a problem the first time) past the limit.
bool countObject(LoadContext& ctx, const Where& w);
// The path of an object named `name` under the object at `parentPath`, spelled out in
// `scratch` when it is more than the name.
std::string_view childPath(std::string& scratch, std::string_view parentPath, std::string_view name,
                           bool templateScope);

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
