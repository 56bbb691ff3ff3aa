// The check of a template without building it: the walk of object_builder.cpp, step for step,
// over objects that hold only names and component types. Its problems are never shown (the
// build that follows a failed check words them), so its messages are short.
#include "platform/scene/internal/template_check.h"

#include <algorithm>
#include <exception>

#include "platform/scene/internal/object_builder.h"
#include "platform/scene/internal/type_tables.h"

namespace platform::scene_internal {

namespace {

// What the check cannot answer: a build answers it.
void cannotTell(LoadContext& ctx) { ctx.problem(Where{}, "left to a build"); }

DryObject* dryObject(LoadContext& ctx, const JsonValue& node, const Where& where, DryObject* parent,
                     Scope& scope, std::string_view parentPath, int* levels);

void dryComponents(LoadContext& ctx, const JsonValue& list, DryObject& o, const Where& w,
                   Scope& scope) {
  if (!list.isArray()) {
    ctx.problem(w, "not an array of components");
    return;
  }
  // Room for the whole list is taken at once, so the accepted components lie side by side and one
  // span can cover them.
  const ComponentInfo** room = ctx.dry->componentRoom(list.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < list.size() && !ctx.full(); ++i) {
    Where cw = w.at(i);
    const auto [type, enabled, fields, other] = ComponentValues(list[i]);
    if (!type || !type->isString() || other) {
      ctx.problem(cw, "not a component");
      continue;
    }
    cw.component = type->str();
    const ComponentInfo* info = ctx.registry.findComponent(cw.component);
    if (!info) {
      ctx.problem(cw.at("type"), "unknown component");
      continue;
    }
    // `count` moves only for accepted entries: if the second of three is unknown, the third goes
    // into slot 1. The span grows before the fields are read, so the object already shows this
    // component by then.
    room[count++] = info;
    o.components = std::span<const ComponentInfo* const>(room, count);
    if (enabled && !enabled->isBool()) ctx.problem(cw.at("enabled"), "not a bool");
    // The values land in the one sample shared by all components of this type and are overwritten
    // by later reads; what counts here is the problems reported.
    if (fields)
      readFields(ctx, *fields, *info, info->selfOfMade(ctx.dry->sample(*info)), cw.at("fields"),
                 &scope);
  }
}

// `o` under `path` and its objects under theirs, as registerTree puts a copy's objects.
void registerTree(DryPathTable& table, DryObject& o, std::string& path) {
  table.add(path, &o);
  // The whole walk shares one path buffer, so each enter needs its leave before the next sibling
  // is entered.
  ChildPath below(path);
  for (DryObject* child = o.firstChild; child; child = child->nextSibling) {
    below.enter(child->name);
    registerTree(table, *child, path);
    below.leave();
  }
}

// Override keys are looked up among the paths of the copied template, while references inside the
// fields are read against `outer`, the scope that holds the copy.
void dryOverrides(LoadContext& ctx, const JsonValue& overrides, const TemplateShape& copy,
                  const Where& w, Scope* outer, std::string_view outerPath) {
  if (!overrides.isObject()) {
    ctx.problem(w, "not an object of overrides");
    return;
  }
  for (const auto& [path, comps] : overrides.members()) {
    Where ow = w.at(path);
    const DryObject* object = copy.paths.find(path);
    if (!object) {
      ctx.problem(ow, "no such object in the copy");
      continue;
    }
    // For a copy at "Level/Enemy 1", the key "." gives that path itself and "Gun" gives
    // "Level/Enemy 1/Gun". The result is kept because pathScratch is reused for other paths.
    ow.objectPath = ctx.names.keep(
        path == "." ? outerPath : childPath(ctx.pathScratch, outerPath, path, false));
    if (!comps.isObject()) {
      ctx.problem(ow, "not an object of components");
      continue;
    }
    for (const auto& [type, fields] : comps.members()) {
      Where cw = ow.at(type);
      cw.component = type;
      const ComponentInfo* info = ctx.registry.findComponent(type);
      // info->self is tried on the sample of each component until one yields a non-null target, so
      // the first match takes the override. An unknown type leaves the target null and ends in the
      // same problem.
      void* target = nullptr;
      for (const ComponentInfo* c : object->components)
        if (info && !target) target = info->self(ctx.dry->sample(*c));
      if (!target) {
        ctx.problem(cw, "no such component to override");
        continue;
      }
      readFields(ctx, fields, *info, target, cw, outer);
    }
  }
}

// A copy of `t` inside the template checked: the shape its own check left, within the limits
// a fresh build of it would meet.
const TemplateShape* copyOf(LoadContext& ctx, const Template& t) {
  const SceneLimits& limits = ctx.options.limits;
  if (ctx.nesting >= limits.maxTemplateNesting) {
    ctx.problem(Where{}, "templates nest too deeply");
    return nullptr;
  }
  const TemplateShape* shape = ctx.dry->shapeOf(t);
  // With nesting at 1 and a limit of 16, a shape of 15 levels fits and one of 16 does not. A
  // missing shape or an exceeded limit makes this check fail, which hands the question to a build.
  if (!shape || ctx.objects + shape->count > limits.maxObjects ||
      ctx.nesting + shape->levels > limits.maxTemplateNesting) {
    cannotTell(ctx);
    return nullptr;
  }
  ctx.objects += shape->count;
  return shape;
}

// Only the root of the copy is a new object, since its name and siblings are its own. Its
// components and children are those of the template's shape, shared and not copied, so they must
// not be changed through the copy.
DryObject* dryInstance(LoadContext& ctx, const JsonValue& node, const NodeValues& values,
                       const Where& w, DryObject* parent, Scope& scope, std::string_view name,
                       int* levels) {
  if (values.other || values.components || values.children) checkInstanceKeys(ctx, node, w);
  if (!values.templateName->isString()) {
    ctx.problem(w.at("template"), "not a template name");
    return nullptr;
  }
  TemplateRef tmpl = ctx.findTemplate(values.templateName->str());
  if (!tmpl) {
    ctx.problem(w.at("template"), "no such template");
    return nullptr;
  }
  const TemplateShape* shape = copyOf(ctx, *tmpl);
  if (!shape) return nullptr;
  if (levels) *levels = std::max(*levels, shape->levels);
  // The front object is the template's root, because an object is made before its children.
  const DryObject& from = shape->objects.front();
  DryObject& root = ctx.dry->newObject(values.name ? name : from.name);
  root.components = from.components;
  root.firstChild = from.firstChild;
  root.lastChild = from.lastChild;
  if (parent) parent->adopt(root);
  ctx.pathScratch.assign(w.objectPath);
  registerTree(scope.dryPaths, root, ctx.pathScratch);
  if (values.overrides)
    dryOverrides(ctx, *values.overrides, *shape, w.at("overrides"), &scope, w.objectPath);
  // Read for its problems only; the values are dropped, as a dry object has no place for them.
  CommonValues common;
  readCommon(ctx, values, common, w, false);
  return &root;
}

// Returns null when the node yields no object, after a problem has been recorded. `levels`
// collects the deepest nesting of the template copies met below.
DryObject* dryObject(LoadContext& ctx, const JsonValue& node, const Where& where, DryObject* parent,
                     Scope& scope, std::string_view parentPath, int* levels) {
  if (!node.isObject()) {
    ctx.problem(where, "not an object");
    return nullptr;
  }
  if (!countObject(ctx, where)) return nullptr;
  const NodeValues values(node);
  std::string_view name = "GameObject";
  if (values.name) {
    if (values.name->isString()) name = values.name->str();
    else ctx.problem(where.at("name"), "not a string");
  }
  Where w = where;
  w.objectPath = childPath(ctx.pathScratch, parentPath, name, true);
  if (values.templateName) {
    // The path may lie in pathScratch, which dryInstance reassigns before it has finished with the
    // path.
    w.objectPath = ctx.names.keep(w.objectPath);
    return dryInstance(ctx, node, values, w, parent, scope, name, levels);
  }
  if (values.other || values.overrides) checkObjectKeys(ctx, node, w);
  DryObject& o = ctx.dry->newObject(name);
  if (parent) parent->adopt(o);
  // From here on the path is the one the table returns, since the children build theirs in
  // pathScratch.
  w.objectPath = scope.dryPaths.add(w.objectPath, &o);
  if (values.components) dryComponents(ctx, *values.components, o, w.at("components"), scope);
  if (values.children) {
    const JsonValue& children = *values.children;
    if (!children.isArray()) ctx.problem(w.at("children"), "not an array of objects");
    for (std::size_t i = 0; children.isArray() && i < children.size() && !ctx.full(); ++i)
      dryObject(ctx, children[i], w.at("children").at(i), &o, scope, w.objectPath, levels);
  }
  CommonValues common;
  readCommon(ctx, values, common, w, false);
  return &o;
}

}  // namespace

DryCheck::~DryCheck() = default;

// True means the template passed and its shape is stored for copies of it. False means only that
// this check does not vouch for it, as with a template that was not built from a file.
bool DryCheck::check(Engine& engine, const Registry& reg, const LoadOptions& options,
                     const Template& t) {
  // The checker runs the component types' own checks on what a build made.
  const auto* fromFile = t.build.target<FileTemplateBuild>();
  if (options.runChecks || !fromFile || !fromFile->doc) return false;
  const TemplateDoc& doc = *fromFile->doc;
  // One problem settles the answer, so the walk may stop at the first.
  LoadOptions untilAProblem = options;
  untilAProblem.limits.maxProblems = 1;
  std::vector<SceneProblem> problems;
  LoadContext ctx(engine, reg, untilAProblem, problems);
  ctx.dry = this;
  if (ctx.nesting >= options.limits.maxTemplateNesting) return false;
  // A document that already has an entry is not walked again, and the answer is false.
  auto [at, fresh] = shapes_.try_emplace(&doc);
  if (!fresh) return false;
  TemplateShape& shape = at->second;
  building_ = &shape;
  bool ok = false;
  try {
    Scope& scope = ctx.newScope(&t.name);
    ctx.imports = &doc.imports;
    ++ctx.nesting;
    const Where file(doc.file, &doc.parsed->root());
    int inner = 0;
    const DryObject* root = dryObject(ctx, *doc.root, file.at("root"), nullptr, scope, "", &inner);
    --ctx.nesting;
    // References wait until the whole tree is registered, so they may name objects that come later
    // in the file. This must precede the move of dryPaths below.
    resolvePending(ctx);
    ok = root && problems.empty();
    shape.count = ctx.objects;
    // A template without copies has 1 level, and one holding a copy of that has 2.
    shape.levels = 1 + inner;
    shape.paths = std::move(scope.dryPaths);
  } catch (const std::exception&) {
    ok = false;  // the build that checks it instead says what went wrong
  }
  building_ = nullptr;
  // A failed shape is removed so that shapeOf cannot hand it out.
  if (!ok) shapes_.erase(at);
  return ok;
}

// Shapes are keyed by document, so templates built from the same document share one.
const TemplateShape* DryCheck::shapeOf(const Template& t) const {
  const auto* fromFile = t.build.target<FileTemplateBuild>();
  if (!fromFile || !fromFile->doc) return nullptr;
  auto it = shapes_.find(fromFile->doc.get());
  return it == shapes_.end() ? nullptr : &it->second;
}

// Made on first use and then reused, so its fields hold whatever was read last.
Component& DryCheck::sample(const ComponentInfo& info) {
  std::unique_ptr<Component>& made = samples_[&info];
  if (!made) made = info.make();
  return *made;
}

// Hands out consecutive slots from the current block. If 3 slots do not fit, a block of 256 is
// made and 253 remain; a request for 300 gets a block of exactly that size. Older blocks stay
// where they are, so spans into them remain valid. The slots are uninitialised, so callers may
// expose only those they have filled.
const ComponentInfo** DryCheck::componentRoom(std::size_t n) {
  if (n > roomLeft_) {
    const std::size_t size = std::max<std::size_t>(n, 256);
    rooms_.push_back(std::make_unique_for_overwrite<const ComponentInfo*[]>(size));
    room_ = rooms_.back().get();
    roomLeft_ = size;
  }
  const ComponentInfo** at = room_;
  room_ += n;
  roomLeft_ -= n;
  return at;
}

// Needs building_, so it works only during check. Callers hold the reference while more objects
// are added, so the container must not move its elements.
DryObject& DryCheck::newObject(std::string_view name) {
  DryObject& o = building_->objects.emplace_back();
  o.name = name;
  return o;
}

}  // namespace platform::scene_internal
