// Scene and template files: their top-level blocks, the templates they list, and the commit of
// a load that succeeded.
#include "platform/scene/scene_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/scene/internal/object_builder.h"
#include "platform/scene/internal/template_check.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/internal/value_types.h"

namespace platform {

using namespace scene_internal;

namespace {

class Reporter : public CheckReport {
 public:
  Reporter(LoadContext& ctx, Place where) : ctx_(ctx), where_(std::move(where)) {}
  void problem(std::string_view field, std::string_view message) override {
    Place w = where_;
    w.field = field;
    ctx_.problem(w, std::string(message));
  }

 private:
  LoadContext& ctx_;
  Place where_;
};

void runChecks(LoadContext& ctx) {
  if (!ctx.options.runChecks || !ctx.problems.empty()) return;
  for (const auto& m : ctx.made) {
    Place w = m.where;
    w.jsonPath.clear();
    Reporter report(ctx, w);
    for (const auto& check : m.info->checks) check(m.info->self(*m.component), report);
  }
}

bool checkTopKeys(const JsonValue& doc, const std::string& file, std::set<std::string> keys,
                  const char* format, std::vector<SceneProblem>& problems) {
  if (!doc.isObject()) {
    problems.push_back(
        {file, "", "", "", "", "expected a JSON object at the top, got " + describe(doc)});
    return false;
  }
  for (const auto& [keyView, value] : doc.members()) {
    const std::string key(keyView);
    if (!keys.count(key))
      problems.push_back({file, "/" + key, "", "", "", "unknown key '" + key + "'"});
  }
  if (const JsonValue* given = doc.find("format"); given && !given->isString(format))
    problems.push_back(
        {file, "/format", "", "", "", std::string("expected the format \"") + format + "\""});
  return true;
}

// A file's path as text, put together and taken apart as std::filesystem::path would.
std::string joinPath(std::string_view folder, std::string_view name) {
  if (folder.empty() || (!name.empty() && name.front() == '/')) return std::string(name);
  std::string out(folder);
  if (out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string_view fileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder of a path that ends in a file name.
std::string_view parentOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  while (slash > 0 && path[slash - 1] == '/') --slash;
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string_view stemOf(std::string_view name) {
  if (name == "." || name == "..") return name;
  const std::size_t dot = name.rfind('.');
  return dot == 0 || dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Builds `t` once to find every problem of its content. A copy without problems is held back
// as `spare`, for the load's first copy of `t`; one with problems is thrown away.
void trialBuild(Engine& engine, const Registry& reg, const LoadOptions& options, const Template& t,
                std::vector<SceneProblem>& problems, SpareCopy& spare) {
  const std::size_t before = problems.size();
  engine.buildAndHold(
      [&] {
        LoadContext ctx(engine, reg, options, problems);
        Scope* scope = nullptr;
        int levels = 0;
        GameObject* root = buildTemplate(ctx, t, nullptr, scope, &levels);
        resolvePending(ctx);
        runChecks(ctx);
        if (!root || problems.size() != before) return false;
        spare.paths = std::move(scope->byPath);
        spare.made = std::move(ctx.made);
        spare.levels = levels;
        return true;
      },
      spare.objects);
}

// A file opened for reading, closed with this unless released.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(OpenFile&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool isOpen() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

struct TemplateLoader {
  Engine& engine;
  const Registry& reg;
  const LoadOptions& options;
  std::vector<SceneProblem>& problems;
  // By resolved path. The paths are kept as text: a filesystem path splits itself into its
  // parts when made and compares part by part, and a load looks up a path for every template
  // each file lists.
  std::unordered_map<std::string, TemplateRef> loaded;
  std::vector<std::string> stack;
  std::unordered_map<std::string, std::string> folders;  // as given -> resolved
  std::vector<std::shared_ptr<SpareCopy>> spares;
  DryCheck dry;
  // A load's quick attempt: each template is checked without a build, and one that this
  // check cannot vouch for fails the attempt.
  bool quick = false;
  // The templates a quick attempt read, imports before the files that list them, waiting for
  // their check (checkUnbuilt).
  std::vector<TemplateRef> unchecked;
  // Template files as given -> resolved: the scene and its templates list the same few files
  // many times over, and each first look asks the file system about the path.
  std::unordered_map<std::string, std::string> keys;

  // A load that fails frees the copies it held back.
  ~TemplateLoader() {
    for (const auto& spare : spares)
      if (spare->loading) {
        engine.discard(spare->objects);
        spare->paths.clear();
        spare->made.clear();
      }
  }
  // The load succeeded: its held copies stay for the game's first copies while the library is
  // `library` (none: only the load could take them).
  void keepSpares(std::optional<std::uint64_t> library) {
    for (const auto& spare : spares) {
      spare->loading = false;
      spare->library = library;
    }
  }

  // The quick attempt's check of the templates it read, but for those in `built`, which a
  // fresh copy made by the load vouches for. A template that one of the checked ones copies
  // is checked too, since the check of a copy goes by the shape of what it copies.
  bool checkUnbuilt(const std::unordered_set<const TemplateDoc*>& built) {
    std::unordered_set<const TemplateDoc*> wanted;
    for (auto t = unchecked.rbegin(); t != unchecked.rend(); ++t) {
      const TemplateDoc* doc = docOf(**t);
      if (built.count(doc) && !wanted.count(doc)) continue;
      for (const auto& [name, inner] : doc->imports)
        if (const TemplateDoc* innerDoc = docOf(*inner)) wanted.insert(innerDoc);
      wanted.insert(doc);
    }
    for (const TemplateRef& t : unchecked)
      if (wanted.count(docOf(*t)) && !dry.check(engine, reg, options, *t)) return false;
    return true;
  }
  static const TemplateDoc* docOf(const Template& t) {
    const auto* fromFile = t.build.target<FileTemplateBuild>();
    return fromFile ? fromFile->doc.get() : nullptr;
  }

  // The templates a file lists under "templates", by name.
  TemplateMap imports(const JsonValue& doc, const std::string& file, std::string_view folder) {
    TemplateMap out;
    const JsonValue* given = doc.find("templates");
    if (!given) return out;
    const JsonValue& list = *given;
    if (!list.isArray()) {
      problems.push_back(
          {file, "/templates", "", "", "", "expected an array of template file paths"});
      return out;
    }
    for (std::size_t i = 0; i < list.size() && i < options.limits.maxArray; ++i) {
      std::string where = "/templates/" + std::to_string(i);
      if (!list[i].isString()) {
        problems.push_back(
            {file, where, "", "", "", "expected a template file path, got " + describe(list[i])});
        continue;
      }
      TemplateRef t = load(joinPath(folder, list[i].str()), file, where);
      if (!t) continue;
      if (!out.emplace(t->name, t).second)
        problems.push_back({file, where, "", "", "", "two templates are named '" + t->name + "'"});
    }
    return out;
  }

  // resolve(path), worked out once a load for each path; `file` is left open when the path was
  // resolved now.
  const std::string& canonicalOf(const std::string& path, OpenFile& file) {
    auto [it, fresh] = keys.try_emplace(path);
    if (fresh) it->second = resolve(path, file);
    return it->second;
  }
  // weakly_canonical(path) of a path met for the first time, with each folder resolved once a
  // load: a scene lists its templates from one or two folders, and resolving a whole path costs
  // a system call per component.
  // Opening the file without following a link tells whether its name is one, and the open then
  // serves the read.
  std::string resolve(const std::string& path, OpenFile& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string_view name = fileName(path);
    if (!name.empty() && name != "." && name != "..")
      file = OpenFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (file.isOpen()) {
      auto [it, fresh] = folders.try_emplace(std::string(parentOf(path)));
      if (fresh) {
        std::error_code folderError;
        it->second = fs::canonical(it->first, folderError).native();
        if (folderError) it->second.clear();
      }
      if (!it->second.empty()) return joinPath(it->second, name);
    }
    fs::path key = fs::weakly_canonical(path, ec);
    return ec ? path : key.native();
  }

  TemplateRef load(const std::string& path, const std::string& from, const std::string& where) {
    OpenFile file;
    const std::string key = canonicalOf(path, file);
    for (std::size_t i = 0; i < stack.size(); ++i)
      if (stack[i] == key) {
        std::string cycle;
        for (std::size_t j = i; j < stack.size(); ++j)
          cycle += std::string(fileName(stack[j])) + " -> ";
        problems.push_back({from, where, "", "", "",
                            "a cycle of templates: " + cycle + std::string(fileName(key))});
        return nullptr;
      }
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    if (stack.size() >= static_cast<std::size_t>(options.limits.maxTemplateNesting)) {
      problems.push_back({from, where, "", "", "", "templates list templates too deeply"});
      return nullptr;
    }
    stack.push_back(key);
    TemplateRef t = read(path, key, file.release());
    stack.pop_back();
    loaded[key] = t;
    return t;
  }

  // `opened`: the file, if resolving its path opened it (taken over).
  TemplateRef read(const std::string& file, const std::string& key, int opened) {
    const std::size_t before = problems.size();
    std::string text;
    if (!readFileText(file, options.limits, text, problems, opened)) return nullptr;
    std::shared_ptr<const JsonTree> whole =
        parseFileTree(key, std::move(text), file, options.limits, problems);
    if (!whole || !checkTopKeys(whole->root(), file, {"format", "name", "templates", "root"},
                                "sniper-template", problems))
      return nullptr;
    const JsonValue& doc = whole->root();
    auto parsed = std::make_shared<TemplateDoc>();
    parsed->file = file;
    parsed->name = stemOf(stemOf(fileName(file)));
    if (const JsonValue* name = doc.find("name")) {
      if (name->isString() && !name->str().empty()) parsed->name = name->str();
      else problems.push_back({file, "/name", "", "", "", "expected a template name"});
    }
    const JsonValue* root = doc.find("root");
    if (!root)
      problems.push_back({file, "/root", "", "", "", "a template needs a \"root\" object"});
    parsed->imports = imports(doc, file, parentOf(file));
    if (problems.size() != before) return nullptr;
    parsed->root = root;
    parsed->parsed = std::move(whole);
    auto t = std::make_shared<Template>(Template{parsed->name, FileTemplateBuild{parsed, &reg}});
    if (quick) {
      unchecked.push_back(t);
      return t;
    }
    // A copy is built to find and word the problems, and held back for the first copy.
    auto spare = std::make_shared<SpareCopy>();
    t->build.target<FileTemplateBuild>()->spare = spare;
    trialBuild(engine, reg, options, *t, problems, *spare);
    spares.push_back(std::move(spare));
    return problems.size() == before ? t : nullptr;
  }
};

void readSettings(LoadContext& ctx, const JsonValue& block, const Where& w,
                  std::vector<std::pair<const SettingsInfo*, std::shared_ptr<void>>>& out) {
  if (!block.isObject()) {
    ctx.problem(w, "expected an object of settings blocks, got " + describe(block));
    return;
  }
  for (const auto& [key, value] : block.members()) {
    const SettingsInfo* found = nullptr;
    for (const auto& s : ctx.registry.settingsBlocks()) found = s.key == key ? &s : found;
    const RecordInfo* rec = found ? ctx.registry.recordOf(found->type) : nullptr;
    if (!rec) {
      ctx.problem(w.at(key), "unknown settings block '" + std::string(key) + "'");
      continue;
    }
    auto values = found->make();
    if (found->base == SettingsBase::Current) found->capture(ctx.engine, values.get());
    readFields(ctx, value, *rec, values.get(), w.at(key), nullptr);
    out.emplace_back(found, std::move(values));
  }
}

// The "bindings" block: binding lists of components, given after the objects they connect.
void readBindings(LoadContext& ctx, const JsonValue& list, const Where& w, Scope& scene) {
  if (!list.isArray()) {
    ctx.problem(w, "expected an array of bindings, got " + describe(list));
    return;
  }
  for (std::size_t i = 0; i < list.size() && !ctx.full(); ++i) {
    const JsonValue& b = list[i];
    Where bw = w.at(i);
    const JsonValue* object = b.find("object");
    const JsonValue* componentName = b.find("component");
    const JsonValue* fieldName = b.find("field");
    const JsonValue* calls = b.find("calls");
    if (!object || !object->isString() || !componentName || !componentName->isString() ||
        !fieldName || !fieldName->isString() || !calls) {
      ctx.problem(
          bw,
          "expected {\"object\": path, \"component\": name, \"field\": name, \"calls\": [...]}");
      continue;
    }
    const std::string objectPath(object->str());
    const std::string component(componentName->str());
    bw.objectPath = object->str();
    bw.component = componentName->str();
    bw.field = fieldName->str();
    GameObject* o = scene.byPath.find(objectPath);
    const ComponentInfo* info = ctx.registry.findComponent(bw.component);
    const FieldInfo* field = info ? info->findField(bw.field) : nullptr;
    Component* target = nullptr;
    for (int c = 0; info && o && !target && c < o->componentCount(); ++c)
      if (info->self(*o->component(c))) target = o->component(c);
    if (!o) ctx.problem(bw.at("object"), "there is no object '" + objectPath + "' in the scene");
    else if (!info) ctx.problem(bw.at("component"), "unknown component '" + component + "'");
    else if (!target)
      ctx.problem(bw.at("component"), "the object has no " + component + " component");
    else if (!field || field->type->kind != FieldKind::Array ||
             (field->type->element->kind != FieldKind::Binding &&
              field->type->element->kind != FieldKind::Callback))
      ctx.problem(bw.at("field"),
                  "'" + component + "' has no binding list '" + std::string(bw.field) + "'");
    else
      readValue(ctx, *calls, *field->type, field->access(info->self(*target)), bw.at("calls"),
                &scene);
  }
}

}  // namespace

namespace scene_internal {

GameObject* FileTemplateBuild::operator()(Engine& engine) const {
  std::vector<SceneProblem> problems;
  LoadOptions options;
  LoadContext ctx(engine, *registry, options, problems);
  Scope* scope = nullptr;
  const Template t{doc->name, *this};  // its name outlives the scope of the copy
  GameObject* root = buildTemplate(ctx, t, nullptr, scope);
  resolvePending(ctx);
  if (problems.empty()) return root;
  engine.log().error(joinProblems(problems));
  return nullptr;
}

}  // namespace scene_internal

namespace {

SceneLoad loadSceneDocOnce(Engine& engine, const Registry& reg, const JsonValue& doc,
                           const std::string& file, const std::filesystem::path& folder,
                           const LoadOptions& options, bool quick) {
  SceneLoad out;
  if (!checkTopKeys(doc, file, {"format", "templates", "settings", "objects", "bindings"},
                    "sniper-scene", out.problems))
    return out;
  TemplateLoader templates{engine, reg, options, out.problems, {}, {}, {}, {}, {}, quick};
  TemplateMap imports = templates.imports(doc, file, folder.native());
  if (!out.problems.empty()) return out;

  LoadContext ctx(engine, reg, options, out.problems);
  ctx.imports = &imports;
  std::unordered_set<const TemplateDoc*> builtFresh;
  if (quick) ctx.builtFresh = &builtFresh;
  const Where top(file, &doc);
  std::vector<std::pair<const SettingsInfo*, std::shared_ptr<void>>> settings;
  if (const JsonValue* block = doc.find("settings"))
    readSettings(ctx, *block, top.at("settings"), settings);
  Scope& scene = ctx.newScope();
  const JsonValue* objects = doc.find("objects");
  if (objects && !objects->isArray())
    ctx.problem(top.at("objects"), "expected an array of objects, got " + describe(*objects));
  const std::size_t count = objects ? objects->elements().size() : 0;
  for (std::size_t i = 0; i < count && !ctx.full(); ++i)
    if (GameObject* o =
            buildObject(ctx, (*objects)[i], top.at("objects").at(i), nullptr, scene, "", false))
      out.roots.push_back(o);
  // Every object exists now; a binding block may replace a list given inline, so settle first.
  resolvePending(ctx);
  if (const JsonValue* bindings = doc.find("bindings"))
    readBindings(ctx, *bindings, top.at("bindings"), scene);
  resolvePending(ctx);
  runChecks(ctx);
  if (!out.ok()) return out;
  if (quick && !templates.checkUnbuilt(builtFresh)) {
    out.problems.push_back({file, "", "", "", "", "a template the quick check cannot vouch for"});
    return out;
  }
  // A template found by name in the library before the commit is found again after it, unless
  // the commit replaced it.
  bool sameNames = true;
  for (const auto& [name, t] : imports) sameNames = sameNames && !engine.templates().get(name);
  for (const auto& [name, t] : imports) engine.templates().add(t);
  templates.keepSpares(sameNames ? std::optional(engine.templates().version()) : std::nullopt);
  for (const auto& [info, values] : settings) info->apply(engine, values.get());
  return out;
}

// A load is tried the quick way first: every copy is a fresh build, which vouches for the
// template it copies, and the templates the load did not copy are checked without building
// them (most are copied later or never) once its objects are built. A quick attempt
// that finds anything amiss is thrown away with what it made and logged, and the load is done
// again the thorough way, each template checked by a build of a copy that the first copy of it
// then takes: its problems and log lines are the ones given. (The checker goes that way at
// once: the component types' own checks look at built objects.)
SceneLoad loadSceneDoc(Engine& engine, const Registry& reg, const JsonValue& doc,
                       const std::string& file, const std::filesystem::path& folder,
                       const LoadOptions& options) {
  if (!options.runChecks && engine.isBuilding()) {
    SceneLoad quick;
    Log::HeldLines held(engine.log());
    const bool ok = engine.buildOrDiscard([&] {
      try {
        quick = loadSceneDocOnce(engine, reg, doc, file, folder, options, true);
      } catch (const std::exception&) {
        return false;
      }
      return quick.ok();
    });
    if (ok) {
      held.keep();
      return quick;
    }
  }
  return loadSceneDocOnce(engine, reg, doc, file, folder, options, false);
}

}  // namespace

SceneLoad loadSceneText(Engine& engine, const Registry& reg, const std::string& text,
                        const std::string& file, const std::filesystem::path& folder,
                        const LoadOptions& options) {
  SceneLoad out;
  std::shared_ptr<const JsonTree> doc = parseJsonTree(text, file, options.limits, out.problems);
  if (!doc) return out;
  return loadSceneDoc(engine, reg, doc->root(), file, folder, options);
}

SceneLoad loadScene(Engine& engine, const Registry& reg, const std::filesystem::path& file,
                    const LoadOptions& options) {
  SceneLoad out;
  std::string text;
  if (!readFileText(file, options.limits, text, out.problems)) return out;
  const std::string name = file.string();
  std::shared_ptr<const JsonTree> doc =
      parseFileTree(name, std::move(text), name, options.limits, out.problems);
  if (!doc) return out;
  return loadSceneDoc(engine, reg, doc->root(), name, file.parent_path(), options);
}

SceneBuilder sceneFileBuilder(const Registry& reg, std::filesystem::path file) {
  return [reg = &reg, file = std::move(file)](Engine& engine, std::string& error) {
    SceneLoad load = loadScene(engine, *reg, file);
    if (load.ok()) return true;
    error = joinProblems(load.problems);
    return false;
  };
}

TemplateLoad loadTemplate(Engine& engine, const Registry& reg, const std::filesystem::path& file,
                          const LoadOptions& options) {
  // Tried the quick way first, as a scene load is.
  if (!options.runChecks) {
    TemplateLoad quick;
    Log::HeldLines held(engine.log());
    try {
      TemplateLoader loader{engine, reg, options, quick.problems, {}, {}, {}, {}, {}, true};
      quick.tmpl = loader.load(file.native(), file.string(), "");
      if (quick.tmpl && !loader.checkUnbuilt({})) quick.tmpl = nullptr;
    } catch (const std::exception&) {
      quick.tmpl = nullptr;
    }
    if (quick.tmpl && quick.problems.empty()) {
      held.keep();
      return quick;
    }
  }
  TemplateLoad out;
  TemplateLoader loader{engine, reg, options, out.problems, {}, {}, {}, {}, {}};
  out.tmpl = loader.load(file.native(), file.string(), "");
  if (!out.problems.empty()) out.tmpl = nullptr;
  else loader.keepSpares(engine.templates().version());
  return out;
}

}  // namespace platform
