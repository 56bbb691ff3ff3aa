// Building the object tree of a scene or template file, template copies and their overrides.
#include "platform/scene/internal/object_builder.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/internal/value_types.h"

namespace platform::scene_internal {

namespace {

// "template" is absent because a node that has it is built as a template copy and checked against
// kInstanceKeys.
const char* const kObjectKeys[] = {"name",     "tag",      "layer", "active",     "keep",
                                   "position", "rotation", "scale", "components", "children"};
// A copy gets its components and children from the template, so neither key is accepted here;
// component fields are changed through "overrides".
const char* const kInstanceKeys[] = {"template", "name",     "tag",      "layer", "active",
                                     "keep",     "position", "rotation", "scale", "overrides"};

// Reports each member whose key is not in `keys`. buildObject and buildInstance ask for this only
// after NodeValues has shown a key that does not belong, so the nested search costs nothing on a
// well-formed node.
void checkKeys(LoadContext& ctx, const JsonValue& node, const Where& w,
               std::span<const char* const> keys, const char* what) {
  for (const auto& [key, value] : node.members()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) {
      std::string list;
      for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      ctx.problem(w.at(key),
                  "unknown key '" + std::string(key) + "' in " + what + " (keys: " + list + ")");
    }
  }
}

}  // namespace

void checkObjectKeys(LoadContext& ctx, const JsonValue& node, const Where& w) {
  checkKeys(ctx, node, w, kObjectKeys, "an object");
}

void checkInstanceKeys(LoadContext& ctx, const JsonValue& node, const Where& w) {
  checkKeys(ctx, node, w, kInstanceKeys, "a template copy");
}

// One pass sorts the members into pointers, null where the key is absent. They point into `entry`,
// which must outlive them. An unknown key just sets `other`; naming it in a problem is left to the
// caller.
ComponentValues::ComponentValues(const JsonValue& entry) {
  using namespace std::string_view_literals;
  for (const auto& [key, value] : entry.members()) {
    if (key == "type"sv) type = &value;
    else if (key == "enabled"sv) enabled = &value;
    else if (key == "fields"sv) fields = &value;
    else other = true;
  }
}

// Takes the keys of plain objects and of template copies alike, so a misplaced key does not set
// `other`: {"name": "A", "overrides": {}} leaves it false. That is why buildObject also tests
// `overrides`, and buildInstance `components` and `children`, before skipping the key check. A key
// added here also belongs in kObjectKeys, kInstanceKeys or both.
NodeValues::NodeValues(const JsonValue& node) {
  using namespace std::string_view_literals;
  for (const auto& [key, value] : node.members()) {
    const JsonValue* v = &value;
    if (key == "name"sv) name = v;
    else if (key == "template"sv) templateName = v;
    else if (key == "tag"sv) tag = v;
    else if (key == "layer"sv) layer = v;
    else if (key == "active"sv) active = v;
    else if (key == "keep"sv) keep = v;
    else if (key == "position"sv) position = v;
    else if (key == "rotation"sv) rotation = v;
    else if (key == "scale"sv) scale = v;
    else if (key == "components"sv) components = v;
    else if (key == "children"sv) children = v;
    else if (key == "overrides"sv) overrides = v;
    else other = true;
  }
}

// Parent "Ship" and name "Gun" give "Ship/Gun"; below "." the result is plain "Gun". With an empty
// parent path it is "." in a template and the name in a scene. The result may view `scratch` or
// `name`, so a caller that needs it past the next use of `scratch` has to copy it.
std::string_view childPath(std::string& scratch, std::string_view parentPath, std::string_view name,
                           bool templateScope) {
  if (parentPath.empty()) return templateScope ? "." : name;
  if (parentPath == ".") return name;
  scratch.assign(parentPath);
  scratch += '/';
  scratch += name;
  return scratch;
}

// Reads on top of what `values` already holds: a key the node lacks leaves its slot alone. The
// caller therefore fills in the starting state first.
void readCommon(LoadContext& ctx, const NodeValues& node, CommonValues& values, const Where& w,
                bool isRoot) {
  using scene_detail::Tag;
  using scene_detail::valueType;
  // Static references, so the lookup by type happens on the first call and not for each object.
  static const ValueType& kString = valueType(Tag<std::string>{});
  static const ValueType& kInt = valueType(Tag<int>{});
  static const ValueType& kBool = valueType(Tag<bool>{});
  static const ValueType& kVec3 = valueType(Tag<Vec3>{});
  static const ValueType& kRotation = valueType(Tag<Quat>{});
  auto get = [&](const JsonValue* value, const char* key, const ValueType& t, void* slot) {
    if (value) readValue(ctx, *value, t, slot, w.at(key), nullptr);
  };
  if (node.tag) {
    // readValue needs a string to write into; a tag the caller supplied stays as the starting
    // value.
    if (!values.tag) values.tag.emplace();
    get(node.tag, "tag", kString, &*values.tag);
  }
  get(node.layer, "layer", kInt, &values.layer);
  get(node.active, "active", kBool, &values.active);
  get(node.keep, "keep", kBool, &values.keep);
  get(node.position, "position", kVec3, &values.position);
  get(node.rotation, "rotation", kRotation, &values.rotation);
  get(node.scale, "scale", kVec3, &values.scale);
  // Tested even when the node has no layer key, so a starting value out of range is reported too.
  // 0 and 31 pass, -1 and 32 do not.
  if (values.layer < 0 || values.layer > 31)
    ctx.problem(w.at("layer"), "expected a layer in 0..31");
  if (values.keep && !isRoot)
    ctx.problem(w.at("keep"), "only a root object of a scene can be kept across loads");
}

// Counts one more object and tells whether it may be built. With a limit of 100, the 101st call
// reports the problem and the 102nd just returns false, so the message does not repeat for each
// further object.
bool countObject(LoadContext& ctx, const Where& w) {
  if (++ctx.objects <= ctx.options.limits.maxObjects) return true;
  if (ctx.objects == ctx.options.limits.maxObjects + 1)
    ctx.problem(w, "more than " + std::to_string(ctx.options.limits.maxObjects) + " objects");
  return false;
}

namespace {

// Adds the listed components in file order. An entry without a string type, or with an
// unregistered one, is reported and skipped while the others are still read, so one load can show
// several problems; ctx.full() ends the loop early.
void readComponents(LoadContext& ctx, const JsonValue& list, GameObject& o, const Where& w,
                    Scope& scope) {
  if (!list.isArray()) {
    ctx.problem(w, "expected an array of components, got " + describe(list));
    return;
  }
  using namespace std::string_view_literals;
  o.reserveComponents(list.size());
  for (std::size_t i = 0; i < list.size() && !ctx.full(); ++i) {
    const JsonValue& c = list[i];
    Where cw = w.at(i);
    // The names bind by position, so they must follow the order in which ComponentValues declares
    // its members.
    const auto [type, enabled, fields, other] = ComponentValues(c);
    if (!type || !type->isString()) {
      ctx.problem(cw,
                  "expected a component {\"type\": name, \"enabled\": bool, \"fields\": {...}}");
      continue;
    }
    // Set before the checks below, so that their places carry the component's name.
    cw.component = type->str();
    for (const auto& [key, value] : c.members())
      if (other && key != "type"sv && key != "enabled"sv && key != "fields"sv)
        ctx.problem(cw.at(key), "unknown key '" + std::string(key) +
                                    "' in a component (type, enabled, fields)");
    const ComponentInfo* info = ctx.registry.findComponent(cw.component);
    if (!info) {
      ctx.problem(cw.at("type"), "unknown component '" + std::string(cw.component) + "'");
      continue;
    }
    Component& made = o.addComponent(info->make());
    if (enabled) {
      if (enabled->isBool()) made.setEnabled(enabled->asBool());
      else ctx.problem(cw.at("enabled"), "expected a bool, got " + describe(*enabled));
    }
    if (fields) readFields(ctx, *fields, *info, info->selfOfMade(made), cw.at("fields"), &scope);
    // Only the checker looks at what was made, once the whole load is done.
    if (ctx.options.runChecks) ctx.made.push_back(LoadContext::Made{&made, info, cw.save()});
  }
}

// Puts what readCommon read on the object.
void applyCommon(LoadContext& ctx, CommonValues& values, GameObject& o, bool isRoot) {
  if (values.tag) o.setTag(std::move(*values.tag));
  o.setLayer(values.layer);
  o.transform().setLocalPosition(values.position);
  o.transform().setLocalRotation(values.rotation);
  o.transform().setLocalScale(values.scale);
  // isRoot is tested again because readCommon reports a misplaced keep but leaves the value set.
  if (values.keep && isRoot) ctx.engine.keepAcrossLoads(o);
  o.setActive(values.active);
}

// Starts from the object's present state and writes it back, so keys absent from the node change
// nothing. On a template copy that state is what the template gave its root: with a scale of 2
// there and only "layer" in the node, the copy keeps its scale of 2.
void readCommon(LoadContext& ctx, const NodeValues& node, GameObject& o, const Where& w,
                bool isRoot) {
  CommonValues values;
  if (node.tag) values.tag = o.tag();  // most objects keep the default tag: no copy of it for them
  values.layer = o.layer();
  values.active = o.activeSelf();
  values.position = o.transform().localPosition();
  values.scale = o.transform().localScale();
  values.rotation = o.transform().localRotation();
  readCommon(ctx, node, values, w, isRoot);
  applyCommon(ctx, values, o, isRoot);
}

// `o` under `path` and its objects under theirs; `path` is spelled out in place for each.
void registerTree(PathTable& table, GameObject& o, std::string& path) {
  table.add(path, &o);
  ChildPath below(path);
  for (Transform* t : o.transform().children()) {
    GameObject& child = t->gameObject();
    below.enter(child.name());
    registerTree(table, child, path);
    below.leave();
  }
}

// Overwrites ctx.pathScratch, so a path from childPath that is still needed must have been kept
// elsewhere before this call.
void registerTree(LoadContext& ctx, Scope& scope, GameObject& o, std::string_view path) {
  ctx.pathScratch.assign(path);
  registerTree(scope.byPath, o, ctx.pathScratch);
}

// Override paths start at the template's root, so `copy` finds the objects. The values are read in
// `outer`, the scope that holds the copy, and their places use its paths: with `outerPath` "Ship",
// the key "Gun" becomes "Ship/Gun" and "." becomes "Ship".
void applyOverrides(LoadContext& ctx, const JsonValue& overrides, Scope& copy, const Where& w,
                    Scope* outer, std::string_view outerPath) {
  if (!overrides.isObject()) {
    ctx.problem(w, "expected overrides {path below the template root: {component: {fields}}}");
    return;
  }
  for (const auto& [path, comps] : overrides.members()) {
    Where ow = w.at(path);
    GameObject* object = copy.byPath.find(path);
    if (!object) {
      ctx.problem(ow, "there is no object '" + std::string(path) + "' in the " + copy.label());
      continue;
    }
    // References read below keep this place until the end of the load.
    ow.objectPath = ctx.names.keep(
        path == "." ? outerPath : childPath(ctx.pathScratch, outerPath, path, false));
    if (!comps.isObject()) {
      ctx.problem(ow, "expected {component: {fields}}, got " + describe(comps));
      continue;
    }
    for (const auto& [type, fields] : comps.members()) {
      Where cw = ow.at(type);
      cw.component = type;
      const ComponentInfo* info = ctx.registry.findComponent(type);
      Component* target = nullptr;
      // self() gives null for a component of another type; the first match in component order
      // takes the override. An unknown type skips the loop and leaves `target` null, and the
      // message below tells the two cases apart.
      for (int i = 0; info && !target && i < object->componentCount(); ++i)
        if (info->self(*object->component(i))) target = object->component(i);
      if (!target) {
        ctx.problem(cw, info ? "the object has no " + std::string(type) + " component to override"
                             : "unknown component '" + std::string(type) + "'");
        continue;
      }
      readFields(ctx, fields, *info, info->self(*target), cw, outer);
    }
  }
}

// A spare copy stands for a fresh build only inside a build (outside one, objects come to life
// as they are made) and where that build would find no problem: none found so far, the object
// count and the nesting of its levels within the limits.
bool canTakeSpare(const LoadContext& ctx, const SpareCopy& spare) {
  if (spare.objects.empty() || &spare.objects.first()->engine() != &ctx.engine) return false;
  // Unless marked `loading`, the spare must carry the library's present version, since a changed
  // library could build something else.
  if (!spare.loading && spare.library != ctx.engine.templates().version()) return false;
  // `levels` counts the spare's own template as 1. At nesting 1 with a limit of 3, a spare of 2
  // levels fits (1 + 2), just as a fresh build would pass buildTemplate's test at nesting 1 and 2;
  // one of 3 levels does not.
  return ctx.engine.isBuilding() && ctx.problems.empty() &&
         ctx.objects + spare.objects.size() <= ctx.options.limits.maxObjects &&
         ctx.nesting + spare.levels <= ctx.options.limits.maxTemplateNesting;
}

// Hands over the spare's contents in place of a build: objects to the engine, paths to the copy's
// scope, checker entries to the load. This uses the spare up, so canTakeSpare must have agreed
// first.
GameObject* takeSpare(LoadContext& ctx, SpareCopy& spare, Transform* parent, Scope& scope,
                      int* levels) {
  // The root, and the size below, are read before adopt is given the list.
  GameObject* root = spare.objects.first();
  ctx.objects += spare.objects.size();
  ctx.engine.adopt(spare.objects);
  if (parent) root->transform().setParent(parent, false);
  scope.byPath = std::move(spare.paths);
  if (ctx.options.runChecks)
    ctx.made.insert(ctx.made.end(), std::make_move_iterator(spare.made.begin()),
                    std::make_move_iterator(spare.made.end()));
  spare.made.clear();
  if (levels) *levels = spare.levels;
  return root;
}

}  // namespace

// Declared ahead because the two functions call each other: buildObject calls this one, which
// comes back to it through buildTemplate.
GameObject* buildInstance(LoadContext& ctx, const JsonValue& node, const NodeValues& values,
                          const Where& w, Transform* parent, Scope& scope, std::string_view name,
                          bool templateScope, int* levels);

// Builds one node and, by recursion, its children; a node with a template key goes to
// buildInstance instead. `parentPath` is empty for the top node of a scene or template. Null means
// that no object came of the node, for a reported problem or because the object limit was already
// passed. `levels`, if given, is raised to the deepest template nesting met below.
GameObject* buildObject(LoadContext& ctx, const JsonValue& node, const Where& where,
                        Transform* parent, Scope& scope, std::string_view parentPath,
                        bool templateScope, int* levels) {
  if (!node.isObject()) {
    ctx.problem(where, "expected an object {\"name\": ..., ...}, got " + describe(node));
    return nullptr;
  }
  if (!countObject(ctx, where)) return nullptr;
  const NodeValues values(node);
  std::string_view name = "GameObject";
  // A name of the wrong type is reported and the default used, so that the rest of the node is
  // still read.
  if (values.name) {
    if (values.name->isString()) name = values.name->str();
    else ctx.problem(where.at("name"), "expected a string, got " + describe(*values.name));
  }
  // The path set here may sit in ctx.pathScratch, which the next childPath call overwrites; both
  // branches below replace it with a lasting copy.
  Where w = where;
  w.objectPath = childPath(ctx.pathScratch, parentPath, name, templateScope);
  if (values.templateName) {
    // The copy's build spells out paths of its own.
    w.objectPath = ctx.names.keep(w.objectPath);
    return buildInstance(ctx, node, values, w, parent, scope, name, templateScope, levels);
  }
  if (values.other || values.overrides) checkObjectKeys(ctx, node, w);
  GameObject& o = ctx.engine.createObject(std::string(name), parent);
  // The scope's own copy of the path outlives this call, as the places of references must.
  w.objectPath = scope.byPath.add(w.objectPath, &o);
  // A template's root can also be built without a parent, so the scope has to be asked as well.
  bool isRoot = !parent && !templateScope;
  if (values.components) readComponents(ctx, *values.components, o, w.at("components"), scope);
  if (values.children) {
    const JsonValue& children = *values.children;
    if (!children.isArray())
      ctx.problem(w.at("children"), "expected an array of objects, got " + describe(children));
    else o.transform().reserveChildren(children.size());
    // A child that fails is passed over and its siblings still built, so that their problems show
    // up in the same load.
    for (std::size_t i = 0; children.isArray() && i < children.size() && !ctx.full(); ++i)
      buildObject(ctx, children[i], w.at("children").at(i), &o.transform(), scope, w.objectPath,
                  templateScope, levels);
  }
  // Comes last, so that setActive and keepAcrossLoads act on an object that already has its
  // components and children.
  readCommon(ctx, values, o, w, isRoot);
  return &o;
}

// Makes the copy from a spare, by the template's own code, or from its parsed file. `copyScope` is
// set before any of these runs, so a caller that gets a root also has its scope. `levels` receives
// 1 for this template plus the deepest nesting inside it: a template holding a copy of a flat one
// gives 2.
GameObject* buildTemplate(LoadContext& ctx, const Template& t, Transform* parent, Scope*& copyScope,
                          int* levels) {
  if (levels) *levels = 1;
  if (ctx.nesting >= ctx.options.limits.maxTemplateNesting) {
    ctx.problem(Where{}, "templates nest deeper than " +
                             std::to_string(ctx.options.limits.maxTemplateNesting) +
                             " levels (a template that contains itself?)");
    return nullptr;
  }
  Scope& scope = ctx.newScope(&t.name);
  copyScope = &scope;
  const auto* fromFile = t.build.target<FileTemplateBuild>();
  if (fromFile && fromFile->spare && canTakeSpare(ctx, *fromFile->spare))
    return takeSpare(ctx, *fromFile->spare, parent, scope, levels);
  auto doc = fromFile ? fromFile->doc : nullptr;
  if (!doc) {
    // A template made in code: copy it and learn its paths from what it built.
    GameObject* root = t.build ? t.build(ctx.engine) : nullptr;
    // An empty build function ends up here too, as a failed build.
    if (!root) ctx.problem(Where{}, "template '" + t.name + "' could not be built");
    if (root) {
      if (parent) root->transform().setParent(parent, false);
      registerTree(ctx, scope, *root, ".");
    }
    return root;
  }
  if (ctx.builtFresh) ctx.builtFresh->insert(doc.get());
  const TemplateMap* saved = ctx.imports;
  // The file's own imports are in force while its root is built, which is when buildInstance looks
  // up nested templates. Imports and nesting are both put back below, so no return may come in
  // between.
  ctx.imports = &doc->imports;
  ++ctx.nesting;
  const Where file(doc->file, &doc->parsed->root());
  int inner = 0;
  GameObject* root = buildObject(ctx, *doc->root, file.at("root"), parent, scope, "", true, &inner);
  if (levels) *levels = 1 + inner;
  --ctx.nesting;
  ctx.imports = saved;
  return root;
}

// Builds the copy, then lays the node's own values over it. Overrides and common values must
// follow the build, as they replace what the template set.
GameObject* buildInstance(LoadContext& ctx, const JsonValue& node, const NodeValues& values,
                          const Where& w, Transform* parent, Scope& scope, std::string_view name,
                          bool templateScope, int* levels) {
  if (values.other || values.components || values.children) checkInstanceKeys(ctx, node, w);
  if (!values.templateName->isString()) {
    ctx.problem(w.at("template"),
                "expected a template name, got " + describe(*values.templateName));
    return nullptr;
  }
  const std::string_view tmplName = values.templateName->str();
  TemplateRef tmpl = ctx.findTemplate(tmplName);
  if (!tmpl) {
    ctx.problem(w.at("template"), "template '" + std::string(tmplName) + "' does not exist");
    return nullptr;
  }
  Scope* copy = nullptr;
  // Entries before this index come from outside the copy, where objects may still be unbuilt; only
  // those from here on are resolved below.
  const std::size_t firstPending = ctx.pending.size();
  int copyLevels = 0;
  GameObject* root = buildTemplate(ctx, *tmpl, parent, copy, &copyLevels);
  // Siblings share *levels, so it keeps the maximum and not the last copy's depth.
  if (levels) *levels = std::max(*levels, copyLevels);
  if (!root) return nullptr;
  // The copy is whole and its paths point inside it: settle them before overrides re-read lists.
  resolvePending(ctx, firstPending);
  // Without a name in the node, `name` holds buildObject's default, which would replace the
  // template's own name.
  if (values.name) root->setName(std::string(name));
  // Gives the copy's objects a second entry, under paths of the surrounding scope; `copy` keeps
  // the ones that start at the template's root.
  registerTree(ctx, scope, *root, w.objectPath);
  if (values.overrides)
    applyOverrides(ctx, *values.overrides, *copy, w.at("overrides"), &scope, w.objectPath);
  readCommon(ctx, values, *root, w, !parent && !templateScope);
  return root;
}

}  // namespace platform::scene_internal
