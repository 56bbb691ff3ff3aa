// Resolving the object paths a file names, once every object of the load exists.
#include "platform/object/game_object.h"
#include "platform/scene/internal/load_context.h"
#include "platform/scene/internal/template_check.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/internal/value_types.h"

namespace platform::scene_internal {

namespace {

// A type without a registration yields "such", so the caller's message reads "has no such
// component".
std::string componentName(const LoadContext& ctx, std::type_index type) {
  const ComponentInfo* info = ctx.registry.componentOf(type);
  return info ? info->name : std::string("such");
}

// Looks in the scope the reference belongs to. A miss is reported at the reference's own place,
// and the null tells the caller to leave the slot alone.
GameObject* findObject(LoadContext& ctx, const Pending& p) {
  if (GameObject* o = p.scope->byPath.find(p.path)) return o;
  ctx.problem(p.where,
              "there is no object '" + std::string(p.path) + "' in the " + p.scope->label());
  return nullptr;
}

// The first match in component order wins. `self` is a dynamic cast, so a component whose class
// derives from the registered type matches too.
Component* findComponent(const GameObject& o, const ComponentInfo& info) {
  for (int i = 0; i < o.componentCount(); ++i)
    if (Component* c = o.component(i); c && info.self(*c)) return c;
  return nullptr;
}

void bindCall(LoadContext& ctx, Pending& p, GameObject& target) {
  Component* c = findComponent(target, *p.target);
  if (!c) {
    ctx.problem(p.where,
                "object '" + std::string(p.path) + "' has no " + p.target->name + " component");
    return;
  }
  const OpInfo* op = p.target->findOp(p.binding.operation);
  Ref<Component> ref(c);
  // The callable takes its own copy of the argument because p.binding is moved from below. On each
  // call `self` yields the pointer to the registered type that the operation casts back from
  // void*.
  p.binding.call = [ref, call = op->call, self = p.target->self, arg = p.binding.argument] {
    call(self(*ref), arg);
  };
  if (p.type->kind == FieldKind::Binding) *static_cast<Binding*>(p.slot) = std::move(p.binding);
  else *static_cast<std::function<void()>*>(p.slot) = std::move(p.binding.call);
}

// The check of a template without objects only asks whether the reference would resolve.
void resolveDry(LoadContext& ctx, const Pending& p) {
  const DryObject* o = p.scope->dryPaths.find(p.path);
  bool found = o && p.type->kind == FieldKind::Object;
  // An unknown path leaves `o` null, which skips this loop and ends in the problem below.
  for (std::size_t i = 0; o && !found && i < o->components.size(); ++i) {
    Component& sample = ctx.dry->sample(*o->components[i]);
    found = p.type->kind == FieldKind::Component ? p.type->accepts(sample)
                                                 : p.target->self(sample) != nullptr;
  }
  if (!found) ctx.problem(p.where, "the reference does not resolve");
}

}  // namespace

// Settles the entries from index `from` on, then drops them and keeps the earlier ones: with 5
// pending and from = 3, entries 3 and 4 go. A failed reference is reported and the loop moves on;
// once ctx.full() holds, it returns before the erase.
void resolvePending(LoadContext& ctx, std::size_t from) {
  for (std::size_t next = from; next < ctx.pending.size(); ++next) {
    Pending& p = ctx.pending[next];
    if (ctx.full()) return;
    if (ctx.dry) {
      resolveDry(ctx, p);
      continue;
    }
    GameObject* o = findObject(ctx, p);
    if (!o) continue;
    switch (p.type->kind) {
      case FieldKind::Object: *static_cast<Ref<GameObject>*>(p.slot) = Ref<GameObject>(o); break;
      case FieldKind::Component: {
        bool found = false;
        for (int i = 0; i < o->componentCount() && !found; ++i)
          found = p.type->setComponent(p.slot, o->component(i));
        if (!found)
          ctx.problem(p.where, "object '" + std::string(p.path) + "' has no " +
                                   componentName(ctx, p.type->type) + " component");
        break;
      }
      default: bindCall(ctx, p, *o); break;
    }
  }
  ctx.pending.erase(ctx.pending.begin() + static_cast<std::ptrdiff_t>(from), ctx.pending.end());
}

}  // namespace platform::scene_internal
