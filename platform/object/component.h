// Components: the behaviour attached to scene objects.
//
// The engine calls the hooks below in the order documented in platform/engine/engine.h.
// A component is "alive" once its object has been brought to life in an active hierarchy:
// onCreate runs then (for an object that starts inactive, when it is first activated), followed
// by onEnable when the component is enabled. onStart runs once, at the start of the first frame
// on which the component is enabled on an active object. onDisable and onEnable follow every
// change of the enabled flag or of the object's active-in-hierarchy state. onDestroy runs once,
// when the object or the component is removed at the end of the frame it was destroyed in.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/object/message.h"
#include "platform/object/ref.h"
#include "platform/time/routine.h"

namespace platform {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

// The hooks that have a pass of their own in every frame.
enum class PassHook : unsigned char { FixedStep, Update, LateUpdate, Gui };
constexpr int kPassHookCount = 4;

class Component : public EngineObject {
 public:
  // A component's destructor only gives memory back: anything others must see when it leaves
  // (a file, a sound, another object's list) belongs in onDisable or onDestroy, which every
  // teardown runs. The program's own run skips the destructors of its last scene at exit
  // (EngineOptions::endsWithProcess).
  ~Component() override = default;

  GameObject& gameObject() const { return *object_; }
  // Inline, in platform/object/game_object.h.
  inline Transform& transform() const;
  inline Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in its hierarchy.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }

  // The type's name as scene files and log lines know it.
  virtual std::string_view typeName() const;

  // Delivers a named message; returns false when this component does not handle the name.
  virtual bool onMessage(std::string_view name, const MessageArg& arg);

  // ---- Timed calls on scaled time, keyed by name on this component -------------------------
  void invoke(std::string name, double delay, std::function<void()> fn);
  void invokeRepeating(std::string name, double firstDelay, double interval,
                       std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;
  bool isInvoking() const;

  // ---- Routines ---------------------------------------------------------------------------
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

 protected:
  Component() = default;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  // The pass hooks a type leaves alone mark themselves when first called, and the engine
  // visits the component no more in that pass.
  virtual void onFixedStep() { markEmpty(PassHook::FixedStep); }
  virtual void onUpdate() { markEmpty(PassHook::Update); }
  virtual void onLateUpdate() { markEmpty(PassHook::LateUpdate); }
  virtual void onGui() { markEmpty(PassHook::Gui); }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentHooks;
  friend class PassList;

  static constexpr unsigned hookBit(PassHook hook) { return 1u << static_cast<unsigned>(hook); }
  void markEmpty(PassHook hook) { emptyHooks_ |= static_cast<unsigned char>(hookBit(hook)); }
  bool hookIsEmpty(PassHook hook) const { return (emptyHooks_ & hookBit(hook)) != 0; }

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;        // onCreate has run
  bool enabledCalled_ = false;  // onEnable ran more recently than onDisable
  bool started_ = false;
  bool destroyed_ = false;        // queued for removal; onDestroy runs at the end of the frame
  unsigned char emptyHooks_ = 0;  // bits of hookBit
  std::size_t liveIndex_ = static_cast<std::size_t>(-1);  // slot in the engine's pass order
};

// The component as a T, or nullptr. A final type has no subclasses, so its exact type says it
// all: comparing type identities answers what dynamic_cast finds by walking the class tree, at
// a fraction of the cost, for the lookups scripts make by type.
template <class T>
T* componentAs(Component* c) {
  if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  else return dynamic_cast<T*>(c);
}

// Builds the one-line error for a failure inside a component's code.
std::string describeFailure(const Component* component, const char* where, const char* what);

// Friend door for engine parts (physics, UI) that must call component hooks.
class ComponentHooks {
 public:
  static void triggerEnter(Component& c, Collider& other);
  static void triggerExit(Component& c, Collider& other);
  static void collisionEnter(Component& c, const Collision& collision);
};

}  // namespace platform
