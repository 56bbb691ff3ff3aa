// The state of one load of a scene or template file, shared by the object builder and the
// field reader. Internal to platform/scene.
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/scene/internal/json_tree.h"
#include "platform/scene/internal/path_table.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/internal/value_types.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_problem.h"

namespace platform::scene_internal {

// The JSON library's values: the build list's reader and the writers use them.
using json = nlohmann::json;

// A place in a file, kept for a message given later (a reference resolved once the whole tree
// exists, a component type's own check).
struct Place {
  std::string file;
  std::string jsonPath;
  std::string objectPath;
  std::string component;
  std::string field;
};

// A place kept until the end of a load and spelled out only if a message needs it (most values
// that name an object resolve fine): its names view the parsed file, the scopes' paths, the
// load's own names (LoadContext::names) or the caller's file name, and its JSON path is found
// again from the value's place in the file's tree.
struct HeldPlace {
  std::string_view file;
  std::string_view objectPath;
  std::string_view component;
  std::string_view field;
  const JsonValue* top = nullptr;    // the whole file
  const JsonValue* value = nullptr;  // the value inside it
  Place spell() const {
    return Place{std::string(file), top && value ? jsonPathTo(*top, *value) : std::string(),
                 std::string(objectPath), std::string(component), std::string(field)};
  }
};

// Where a value sits, for messages. A load makes one at every step into a file but reads one
// only when it finds a problem, so a Where refers to the Where of the value around it and to
// names held by the parsed file or by its caller, and spells out its JSON path on demand. It
// must not outlive what it refers to: save() it into a Place, or hold() it, to keep it.
struct Where {
  Where() = default;
  // The top of `file`, whose whole tree is `top`.
  Where(std::string_view file, const JsonValue* top) : file(file), top(top) {}

  std::string_view file;
  std::string_view objectPath;
  std::string_view component;
  std::string_view field;
  const JsonValue* top = nullptr;

  // The value under `key` of this object; `key` must outlive the result.
  Where at(std::string_view key) const {
    Where w = *this;
    w.outer_ = this;
    w.key_ = key;
    w.index_ = kNoIndex;
    return w;
  }
  Where at(std::size_t index) const {
    Where w = *this;
    w.outer_ = this;
    w.key_ = {};
    w.index_ = index;
    return w;
  }
  // "/objects/0/components/1/fields/TimeLeft"; empty for the whole file.
  std::string jsonPath() const;
  Place save() const {
    return Place{std::string(file), jsonPath(), std::string(objectPath), std::string(component),
                 std::string(field)};
  }
  // This Where kept, without a copy of its names, as the place of `value` (the value it names
  // in the file). The names it views must last as long as the result.
  HeldPlace hold(const JsonValue& value) const {
    return HeldPlace{file, objectPath, component, field, top, &value};
  }

 private:
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
  const Where* outer_ = nullptr;  // null at the top of a file
  std::string_view key_;
  std::size_t index_ = kNoIndex;
};

using TemplateMap = std::map<std::string, TemplateRef, std::less<>>;

// A parsed template file: its root object and the templates it lists.
struct TemplateDoc {
  std::string name;
  std::string file;
  std::shared_ptr<const JsonTree> parsed;  // the whole file, shared with the cache of parsed files
  const JsonValue* root = nullptr;         // its "root", inside `parsed`
  TemplateMap imports;
};

// The objects a path may name: a scene's (full paths) or one template copy's (paths below its
// root, "." for the root itself). Paths are looked up by the views a file's values give.
struct Scope {
  const std::string* templateName = nullptr;  // the template's own; null for the scene
  PathTable byPath;
  DryPathTable dryPaths;  // in a check that builds no objects
  // "scene" or "template 'Enemy'", for messages.
  std::string label() const {
    return templateName ? "template '" + *templateName + "'" : std::string("scene");
  }
};

// A value that names an object, resolved once the whole tree exists.
struct Pending {
  void* slot;
  const ValueType* type;
  std::string_view path;  // in the parsed file
  Scope* scope;
  HeldPlace where;
  Binding binding;  // Binding and Callback kinds
  const ComponentInfo* target = nullptr;
};

struct DryCheck;

struct LoadContext {
  LoadContext(Engine& e, const Registry& r, const LoadOptions& o, std::vector<SceneProblem>& p)
      : engine(e), registry(r), options(o), problems(p) {}

  Engine& engine;
  const Registry& registry;
  const LoadOptions& options;
  std::vector<SceneProblem>& problems;
  const TemplateMap* imports = nullptr;
  // Set while a template is checked without building its objects (see template_check.h).
  DryCheck* dry = nullptr;
  // The templates a quick attempt copied with a fresh build, when it keeps them: a build
  // that meets no problem vouches for its template as the check without objects would.
  std::unordered_set<const TemplateDoc*>* builtFresh = nullptr;
  std::size_t objects = 0;
  int nesting = 0;
  std::deque<Scope> scopes;
  // Names made during the load that Wheres view ("weapon.damage", the scene path of an
  // override): they stay put for the whole load, so that a HeldPlace can view them too.
  // Object paths are the scopes' own.
  TextArena names;
  // Where an object's path is spelled out before its scope keeps it.
  std::string pathScratch;
  std::vector<Pending> pending;
  struct Made {
    Component* component;
    const ComponentInfo* info;
    Place where;
  };
  std::vector<Made> made;

  // What the registry holds for a value type, looked up once a load: the registry's lookup
  // by type hashes the type's name, and a scene reads the same few types thousands of times.
  struct TypeTables {
    const ValueType* type = nullptr;
    const RecordInfo* record = nullptr;
    const AssetInfo* asset = nullptr;
    const EnumInfo* enumeration = nullptr;
  };
  std::array<TypeTables, 64> typeTables{};
  const TypeTables& tablesOf(const ValueType& t);

  void problem(const Where& w, std::string message);
  void problem(const Place& p, std::string message);
  void problem(const HeldPlace& p, std::string message) {
    if (!full()) problem(p.spell(), std::move(message));
  }
  bool full() const { return problems.size() >= options.limits.maxProblems; }
  // The scene's scope, or that of a copy of the template named `templateName`, which must
  // outlive the load.
  Scope& newScope(const std::string* templateName = nullptr) {
    scopes.emplace_back().templateName = templateName;
    return scopes.back();
  }
  TemplateRef findTemplate(std::string_view name) const;
};

// "a string", "an array", ... for messages.
std::string describe(const JsonValue& v);

// Reads `v` into the value at `slot` of type `t`; references are queued on ctx.pending.
void readValue(LoadContext& ctx, const JsonValue& v, const ValueType& t, void* slot, const Where& w,
               Scope* scope);
// Reads a JSON object of field values into a record or component.
void readFields(LoadContext& ctx, const JsonValue& v, const RecordInfo& info, void* owner,
                const Where& w, Scope* scope);
// Resolves the references queued from index `from` on. A list read again replaces its
// elements, so references queued into a list are resolved before anything may read it anew.
void resolvePending(LoadContext& ctx, std::size_t from = 0);

// Parses text under the limits with the JSON library; on failure adds a problem and returns
// false. The scene and template reader parses with parseJsonTree, which falls back on this.
bool parseJson(const std::string& text, const std::string& file, const SceneLimits& limits,
               json& out, std::vector<SceneProblem>& problems);
// Reads the file at `path` whole; on failure adds a problem and returns false. `opened`: the
// file as the caller already opened it (read-only, without blocking), taken over and closed;
// -1 opens `path`.
bool readFileText(const std::filesystem::path& path, const SceneLimits& limits, std::string& out,
                  std::vector<SceneProblem>& problems, int opened = -1);
// Parses the text read from the file at `key` as parseJsonTree does, or hands back what an
// earlier parse of the same text made: the parsed files are kept for the process, read-only, so
// that a scene loaded again (the menu after a mission) and templates listed by several files
// are parsed once. Null, with a problem added, when the text is not valid.
std::shared_ptr<const JsonTree> parseFileTree(const std::string& key, std::string text,
                                              const std::string& file, const SceneLimits& limits,
                                              std::vector<SceneProblem>& problems);
// Drops the kept parsed files, as at the start of a process (benchmarks of a first load).
void forgetParsedFiles();

// Writes the value at `slot` as JSON.
nlohmann::ordered_json writeValue(const Registry& reg, const ValueType& t, const void* slot);
nlohmann::ordered_json writeFields(const Registry& reg, const RecordInfo& info, const void* owner,
                                   const void* defaults, bool bindings);

}  // namespace platform::scene_internal
