// The component registry: what scene and template files may name.
//
// Every component type that a scene file can hold declares, once and next to its own code, its
// name as the files know it, its fields, the operations scenes may bind and the messages it
// handles. Records (plain structs held in fields) and enumerations declare themselves the same
// way. A registration reads like a table:
//
//   // levels/timer.cpp
//   void registerTimerComponents(platform::Registry& reg) {
//     reg.component<Timer>("Timer")
//         .field("TimeLeft", &Timer::TimeLeft)        // float
//         .field("TextLabel", &Timer::TextLabel)      // Ref<Text>: a component by object path
//         .op("StartTimer", &Timer::StartTimer)       // bindable, no argument
//         .op("AddSeconds", &Timer::AddSeconds)       // bindable, one int/float/bool/string
//         .message("OnDead")
//         .check([](const Timer& t, platform::CheckReport& r) {
//           if (t.TimeLeft < 0) r.problem("TimeLeft", "must not be negative");
//         });
//     reg.enumeration<ObjectiveTypes>("ObjectiveTypes",
//                                     {{"Secure", 0}, {"Kill", 1}, {"Rescue", 2}});
//     reg.record<Objective>("Objective").field("type", &Objective::type)
//                                       .field("AsociatedObjects", &Objective::AsociatedObjects);
//   }
//
// HOW REGISTRATIONS ARE REACHED. Registration is an ordinary function call, not a static object:
// a .cpp in a static library whose only content is a registrar object is dropped by the linker,
// and the order of static initialisers across files is unspecified. So each module exposes
// `void registerXxxComponents(platform::Registry&)` beside its code, each folder has one
// function that calls those of its modules (the engine layer's is registerPlatformComponents in
// platform/platform_components.h, above the modules it names), and the program calls the
// folders' functions once at start on componentRegistry(). Tests make their own Registry with their
// own small types.
//
// Field value types the registry knows (and std::vector<> of any of them, to any depth):
//   bool, int, float, double, std::string, Color, Vec2, Vec3, Quat (a rotation), enumerations
//   (declared with enumeration<>), Ref<GameObject> (an object by path in the scene), Ref<C> for a
//   registered component type C (the first C on the object at that path), TemplateRef (a template
//   by name), records (declared with record<>), asset handles (any type declared with asset<>:
//   audio clips, materials, pictures; the module that owns the library supplies the resolver),
//   Binding (target object, component, operation, argument) and std::function<void()> (a binding
//   resolved into a callable; it cannot be written back, so prefer std::vector<Binding>).
//
// What the builders below fill (the erased field readers and writers, the tables of each type)
// is in platform/scene/internal/: the loader, the writer and the checker read it, a component
// author never names it.
//
// Registration problems (a name used twice, a field of a type nothing declared) are programming
// errors: duplicates throw std::logic_error at once, unknown field types are reported when a file
// first uses the field.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/object/component.h"
#include "platform/scene/binding.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/internal/value_types.h"

namespace platform {

class Engine;
class GameObject;

// ---- Checks and settings blocks ------------------------------------------------------------

// Handed to a component type's check function; each problem becomes one line naming the file,
// the object path and the component.
class CheckReport {
 public:
  virtual ~CheckReport() = default;
  virtual void problem(std::string_view field, std::string_view message) = 0;
};

// What a scene's settings block is read over: the engine's current values, so that a scene
// changes only what it names (fog, gravity); or the record's defaults, for a block whose
// entries each describe a whole thing (the material list, where an entry read over the
// captured list would take the look of whichever material was captured at its place).
enum class SettingsBase { Current, Defaults };

// ---- Registration --------------------------------------------------------------------------

class Registry;

// The field part of a registration, shared by records and components.
template <class T, class Self>
class FieldTable {
 public:
  template <class M>
  Self& field(std::string name, M T::*member) {
    info_->fields.push_back(
        FieldInfo{std::move(name), &scene_detail::valueType(scene_detail::Tag<M>{}),
                  [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); }});
    return static_cast<Self&>(*this);
  }

  // The fields declared for base class B (with Registry::base<B>(), or as a registered record
  // or component), here in the table and in their order. B is declared first: a base nothing
  // declared yet is a programming error and throws std::logic_error.
  template <class B>
  requires std::derived_from<T, B> Self& inherit();

 protected:
  FieldTable(const Registry& registry, RecordInfo& info) : registry_(&registry), info_(&info) {}
  const Registry* registry_;
  RecordInfo* info_;
};

template <class T>
class RecordBuilder : public FieldTable<T, RecordBuilder<T>> {
 public:
  RecordBuilder(const Registry& registry, RecordInfo& info)
      : FieldTable<T, RecordBuilder<T>>(registry, info) {}
};

template <class T>
class ComponentBuilder : public FieldTable<T, ComponentBuilder<T>> {
 public:
  ComponentBuilder(const Registry& registry, ComponentInfo& info)
      : FieldTable<T, ComponentBuilder<T>>(registry, info), component_(&info) {}

  template <class R>
  ComponentBuilder& op(std::string name, R (T::*fn)()) {
    component_->ops.push_back(
        OpInfo{std::move(name), OpArgKind::None,
               [fn](void* o, const OpValue&) { (static_cast<T*>(o)->*fn)(); }});
    return *this;
  }
  template <class R, class A>
  ComponentBuilder& op(std::string name, R (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    static_assert(std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                      std::is_same_v<Arg, bool> || std::is_same_v<Arg, std::string>,
                  "a bindable operation takes no argument or one int, float, bool or string");
    component_->ops.push_back(
        OpInfo{std::move(name), argKind<Arg>(),
               [fn](void* o, const OpValue& v) { (static_cast<T*>(o)->*fn)(std::get<Arg>(v)); }});
    return *this;
  }
  ComponentBuilder& message(std::string name) {
    component_->messages.push_back(std::move(name));
    return *this;
  }
  ComponentBuilder& check(std::function<void(const T&, CheckReport&)> fn) {
    component_->checks.push_back(
        [fn = std::move(fn)](const void* o, CheckReport& r) { fn(*static_cast<const T*>(o), r); });
    return *this;
  }

 private:
  template <class Arg>
  static constexpr OpArgKind argKind() {
    if constexpr (std::is_same_v<Arg, int>) return OpArgKind::Int;
    if constexpr (std::is_same_v<Arg, float>) return OpArgKind::Float;
    if constexpr (std::is_same_v<Arg, bool>) return OpArgKind::Bool;
    return OpArgKind::String;
  }
  ComponentInfo* component_;
};

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // T must be default-constructible: the loader makes it, then sets the fields a file gives.
  template <class T>
  ComponentBuilder<T> component(std::string name) {
    ComponentInfo& info = addComponent(std::move(name), typeid(T));
    info.make = [] { return std::make_unique<T>(); };
    info.self = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    info.selfOfMade = [](Component& c) -> void* { return static_cast<T*>(&c); };
    return ComponentBuilder<T>(*this, info);
  }
  template <class T>
  RecordBuilder<T> record(std::string name) {
    return RecordBuilder<T>(*this, addRecord(std::move(name), typeid(T)));
  }
  // The fields of a base class that several registered kinds share, declared once, before the
  // kinds that inherit() them:
  //   reg.base<Collider>("Collider").field("isTrigger", &Collider::isTrigger_);
  //   reg.component<BoxCollider>("BoxCollider").inherit<Collider>().field("size", ...);
  // Scenes cannot name a base; `name` only appears in messages.
  template <class B>
  RecordBuilder<B> base(std::string name) {
    return RecordBuilder<B>(*this, addBase(std::move(name), typeid(B)));
  }
  template <class E>
  void enumeration(std::string name,
                   std::initializer_list<std::pair<const char*, std::int64_t>> values) {
    addEnum(std::move(name), typeid(E), values);
  }
  // An asset handle type A (a shared pointer to a clip, a material id, ...): `resolve` fills
  // it from the name a file gives (a view of the file's text, valid for the call), `nameOf`
  // gives the name back for writing.
  template <class A>
  void asset(std::string kind, std::function<bool(Engine&, std::string_view, A&)> resolve,
             std::function<std::string(const A&)> nameOf) {
    addAsset(typeid(A),
             AssetInfo{std::move(kind),
                       [resolve = std::move(resolve)](Engine& e, std::string_view n, void* out) {
                         return resolve(e, n, *static_cast<A*>(out));
                       },
                       [nameOf = std::move(nameOf)](const void* a) {
                         return nameOf(*static_cast<const A*>(a));
                       }});
  }
  // Scene-wide settings held in record S (declare S with record<> too).
  template <class S>
  void settings(std::string key, std::function<void(Engine&, const S&)> apply,
                std::function<S(Engine&)> capture, SettingsBase base = SettingsBase::Current) {
    addSettings(SettingsInfo{
        std::move(key), typeid(S),
        [] { return std::static_pointer_cast<void>(std::make_shared<S>()); },
        [apply = std::move(apply)](Engine& e, const void* s) {
          apply(e, *static_cast<const S*>(s));
        },
        [capture = std::move(capture)](Engine& e, void* s) { *static_cast<S*>(s) = capture(e); },
        base});
  }

  // ---- Lookups (the loader, the writer and the checker) -----------------------------------
  // Registrations are never taken back: what these return lives as long as the registry.
  const ComponentInfo* findComponent(std::string_view name) const;
  const ComponentInfo* componentOf(std::type_index type) const;
  // The registered type of a live component (its most derived registered type).
  const ComponentInfo* componentOf(const Component& c) const;
  const RecordInfo* recordOf(std::type_index type) const;
  const EnumInfo* enumOf(std::type_index type) const;
  const AssetInfo* assetOf(std::type_index type) const;
  // The fields declared for a type as a base, a record or a component; nullptr when none.
  const RecordInfo* fieldsOf(std::type_index type) const;
  const std::vector<SettingsInfo>& settingsBlocks() const { return settings_; }

 private:
  ComponentInfo& addComponent(std::string name, std::type_index type);
  RecordInfo& addRecord(std::string name, std::type_index type);
  RecordInfo& addBase(std::string name, std::type_index type);
  void addEnum(std::string name, std::type_index type,
               std::initializer_list<std::pair<const char*, std::int64_t>> values);
  void addAsset(std::type_index type, AssetInfo info);
  void addSettings(SettingsInfo info);

  // By type in hash tables: ordering type_index compares the types' mangled names.
  std::vector<std::unique_ptr<ComponentInfo>> components_;
  // Found by the name a file gives (a view of its text), without a copy.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const;
  };
  std::unordered_map<std::string, ComponentInfo*, NameHash, std::equal_to<>> componentsByName_;
  std::unordered_map<std::type_index, ComponentInfo*> componentsByType_;
  std::map<std::string, std::type_index, std::less<>> recordNames_;
  std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> records_;
  std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> bases_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
  std::unordered_map<std::type_index, AssetInfo> assets_;
  std::vector<SettingsInfo> settings_;
};

// The registry of this program, filled once at start by the libraries' register functions.
Registry& componentRegistry();

template <class T, class Self>
template <class B>
requires std::derived_from<T, B> Self& FieldTable<T, Self>::inherit() {
  const RecordInfo* base = registry_->fieldsOf(typeid(B));
  if (!base) throw std::logic_error(info_->name + " inherits fields of a base nothing declared");
  for (const FieldInfo& f : base->fields)
    info_->fields.push_back(FieldInfo{f.name, f.type, [access = f.access](void* o) {
                                        return access(static_cast<B*>(static_cast<T*>(o)));
                                      }});
  return static_cast<Self&>(*this);
}

}  // namespace platform
