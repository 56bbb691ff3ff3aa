// The registry's tables as the scene loader, writer and checker read them: for each registered
// type its fields, operations, messages and checks behind void pointers. The builders of
// registry.h fill them; internal to platform/scene and the tests that look into the tables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/scene/binding.h"
#include "platform/scene/internal/value_types.h"

namespace platform {

class CheckReport;
class Component;
class Engine;
enum class SettingsBase;  // its choices are described in registry.h

// The argument an operation takes.
enum class OpArgKind { None, Int, Float, Bool, String };

struct FieldInfo {
  std::string name;
  const ValueType* type;
  std::function<void*(void*)> access;  // owner (the record or component itself) -> member
};

struct OpInfo {
  std::string name;
  OpArgKind arg;
  std::function<void(void*, const OpValue&)> call;
};

struct RecordInfo {
  std::string name;
  std::type_index type;
  std::vector<FieldInfo> fields;
  const FieldInfo* findField(std::string_view name) const;
};

struct ComponentInfo : RecordInfo {
  std::function<std::unique_ptr<Component>()> make;
  std::function<void*(Component&)> self;  // nullptr when the component is of another type
  std::vector<OpInfo> ops;
  std::vector<std::string> messages;
  std::vector<std::function<void(const void*, CheckReport&)>> checks;
  // `self` of a component that `make` made, whose type is known without asking: a load reads
  // the fields of every component it makes.
  void* (*selfOfMade)(Component&) = nullptr;
  const OpInfo* findOp(std::string_view name) const;
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, std::int64_t>> values;
};

struct AssetInfo {
  std::string kind;  // "audio clip", "material", "picture": used in messages
  // Fills the handle at `out` from a name; false when there is no such asset.
  std::function<bool(Engine&, std::string_view name, void* out)> resolve;
  std::function<std::string(const void*)> nameOf;  // "" for an empty handle
};

// A block of scene-wide settings (fog, sky) held in a record: read from the scene's "settings"
// under `key`, applied to the engine once the scene has loaded, and captured back for writing.
struct SettingsInfo {
  std::string key;
  std::type_index type;
  std::function<std::shared_ptr<void>()> make;
  std::function<void(Engine&, const void*)> apply;
  std::function<void(Engine&, void*)> capture;
  SettingsBase base;
};

}  // namespace platform
