/*
 * Routes a component's timed calls, routines and enabled changes to the engine, which it reaches
 * through its object. These calls need object_ set, which GameObject::attach does, so a
 * constructor is too early for them. Demangled type names feed the one-line failure text that
 * startRoutine logs. Physics events enter by ComponentHooks and reach the virtual hooks through
 * the engine's guarded call.
 */
#include "platform/object/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"

namespace platform {

void throwMissingReference(const char* typeName) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; when it fails, the
  // raw name goes in the message.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeName, nullptr, nullptr, &status), std::free);
  throw MissingReference(std::string("missing reference to a ") +
                         (status == 0 && demangled ? demangled.get() : typeName));
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the engine is told, so code run from onEnabledChanged reads the new value.
  enabled_ = enabled;
  object_->engine().onEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_->activeInHierarchy() && object_->isLive();
}

std::string_view Component::typeName() const {
  // Names are made once per type and kept: demangling is slow and only logs need it.
  static std::map<std::type_index, std::string> names;
  // typeid of *this gives the most derived type, so each subclass gets its own entry. Map nodes
  // stay put and none is erased, which keeps the returned views valid.
  auto [it, inserted] = names.try_emplace(std::type_index(typeid(*this)));
  if (inserted) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    // Keeps what follows the last "::", so platform::WaypointPath becomes WaypointPath.
    std::size_t colon = name.rfind("::");
    it->second = colon == std::string::npos ? name : name.substr(colon + 2);
  }
  return it->second;
}

bool Component::onMessage(std::string_view, const MessageArg&) { return false; }

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
  Engine& e = engine();
  e.timedCalls().schedule(this, std::move(name), delay, 0, std::move(fn), e.time().time);
}

void Component::invokeRepeating(std::string name, double firstDelay, double interval,
                                std::function<void()> fn) {
  Engine& e = engine();
  // A repeat interval of 0 would run every frame forever; treat it as once per frame.
  e.timedCalls().schedule(this, std::move(name), firstDelay, interval > 0 ? interval : 1e-9,
                          std::move(fn), e.time().time);
}

void Component::cancelInvoke(std::string_view name) { engine().timedCalls().cancel(this, name); }
void Component::cancelInvoke() { engine().timedCalls().cancelAll(this); }
bool Component::isInvoking(std::string_view name) const {
  return engine().timedCalls().isPending(this, name);
}
bool Component::isInvoking() const { return engine().timedCalls().anyPending(this); }

RoutineId Component::startRoutine(Routine routine) {
  Engine& e = engine();
  // The enabled flag is not asked: a disabled component on an active object can still start a
  // routine. A refusal returns a default RoutineId.
  if (!object_->activeInHierarchy() || destroyed_) {
    e.log().warning(describeFailure(this, "startRoutine", "the object is inactive"));
    return {};
  }
  return e.routines().start(this, std::move(routine), e.log());
}

void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }

// Gives, for example, "Error in Door.startRoutine on 'Level/Door': the object is inactive"; with a
// null component only where and what remain.
std::string describeFailure(const Component* component, const char* where, const char* what) {
  std::string line = "Error in ";
  if (component) {
    line += component->typeName();
    line += '.';
  }
  line += where;
  if (component) {
    line += " on '";
    line += component->gameObject().path();
    line += "'";
  }
  line += ": ";
  line += what;
  return line;
}

// The hooks are protected; friendship lets this class call them, and virtual dispatch picks the
// override.
void ComponentHooks::triggerEnter(Component& c, Collider& other) {
  c.engine().guarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
}
void ComponentHooks::triggerExit(Component& c, Collider& other) {
  c.engine().guarded(c, "onTriggerExit", [&] { c.onTriggerExit(other); });
}
void ComponentHooks::collisionEnter(Component& c, const Collision& collision) {
  c.engine().guarded(c, "onCollisionEnter", [&] { c.onCollisionEnter(collision); });
}

}  // namespace platform
