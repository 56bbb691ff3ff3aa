// How the scene loader and writer reach a field's value without knowing its C++ type: one
// description per value type, made on first use by the templates below when a registration
// names a member of that type. Internal to platform/scene: a component author names members,
// never these.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/template.h"

namespace platform {

class GameObject;
struct Binding;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Color,
  Vec2,
  Vec3,
  Rotation,
  Object,     // Ref<GameObject>
  Component,  // Ref<C>
  Template,   // TemplateRef
  Binding,
  Callback,  // std::function<void()>
  Array,
  Enum,
  Named,  // a record or an asset handle, told apart by what the registry holds for `type`
};

// How to reach a value of one C++ type through a void*.
struct ValueType {
  FieldKind kind;
  std::type_index type;                          // the C++ type (for Component: the component type)
  const ValueType* element = nullptr;            // Array
  std::size_t (*size)(const void*) = nullptr;    // Array
  void (*resize)(void*, std::size_t) = nullptr;  // Array
  void* (*at)(void*, std::size_t) = nullptr;     // Array
  std::int64_t (*getEnum)(const void*) = nullptr;     // Enum
  void (*setEnum)(void*, std::int64_t) = nullptr;     // Enum
  Component* (*getComponent)(const void*) = nullptr;  // Component
  bool (*setComponent)(void*, Component*) = nullptr;  // Component; false: not that type
  bool (*accepts)(const Component&) = nullptr;        // Component: whether it is of that type
};

namespace scene_detail {

template <class T>
struct Tag {};

const ValueType& valueType(Tag<bool>);
const ValueType& valueType(Tag<int>);
const ValueType& valueType(Tag<float>);
const ValueType& valueType(Tag<double>);
const ValueType& valueType(Tag<std::string>);
const ValueType& valueType(Tag<Color>);
const ValueType& valueType(Tag<Vec2>);
const ValueType& valueType(Tag<Vec3>);
const ValueType& valueType(Tag<Quat>);
const ValueType& valueType(Tag<Ref<GameObject>>);
const ValueType& valueType(Tag<TemplateRef>);
const ValueType& valueType(Tag<Binding>);
const ValueType& valueType(Tag<std::function<void()>>);

template <class E>
  requires std::is_enum_v<E>
const ValueType& valueType(Tag<E>) {
  static const ValueType t{
      FieldKind::Enum,
      typeid(E),
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      [](const void* p) { return static_cast<std::int64_t>(*static_cast<const E*>(p)); },
      [](void* p, std::int64_t v) { *static_cast<E*>(p) = static_cast<E>(v); }};
  return t;
}

template <class C>
  requires std::derived_from<C, Component>
const ValueType& valueType(Tag<Ref<C>>) {
  static const ValueType t{
      FieldKind::Component,
      typeid(C),
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      [](const void* p) -> Component* { return static_cast<const Ref<C>*>(p)->get(); },
      [](void* p, Component* c) {
        C* typed = c ? dynamic_cast<C*>(c) : nullptr;
        *static_cast<Ref<C>*>(p) = Ref<C>(typed);
        return typed != nullptr || c == nullptr;
      },
      [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }};
  return t;
}

template <class T>
const ValueType& valueType(Tag<std::vector<T>>) {
  static const ValueType t{
      FieldKind::Array,
      typeid(std::vector<T>),
      &valueType(Tag<T>{}),
      [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); },
      [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); },
      [](void* p, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; }};
  return t;
}

// Records and asset handles: whatever the registry holds for the type.
template <class T>
  requires std::is_class_v<T>
const ValueType& valueType(Tag<T>) {
  static const ValueType t{FieldKind::Named, typeid(T)};
  return t;
}

}  // namespace scene_detail

}  // namespace platform
