/*
 * Holds the descriptions of components, records, bases, enumerations, asset kinds and settings
 * that loading works from. Registration comes first: each add function checks for a duplicate
 * before it changes a table and throws std::logic_error if it finds one. Those for components,
 * records and bases return the new entry with an empty field list for the caller to fill. Lookups
 * by name or std::type_index then return pointers into these tables, or null for something
 * unregistered. The program shares one registry through componentRegistry().
 */
#include "platform/scene/registry.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/scene/internal/text_hash.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/internal/value_types.h"

namespace platform {

namespace scene_detail {
namespace {
// The map holds pointers, so a returned reference stays good when later types make it rehash. The
// kind passed on the first call for a type is the one that stays.
const ValueType& plain(FieldKind kind, std::type_index type) {
  // One description per type, made on first use and kept for the program's life (never
  // destroyed, like the program's registry below).
  static auto& made = *new std::unordered_map<std::type_index, std::unique_ptr<ValueType>>;
  auto& slot = made[type];
  if (!slot) slot = std::make_unique<ValueType>(ValueType{kind, type});
  return *slot;
}
}  // namespace

const ValueType& valueType(Tag<bool>) { return plain(FieldKind::Bool, typeid(bool)); }
const ValueType& valueType(Tag<int>) { return plain(FieldKind::Int, typeid(int)); }
const ValueType& valueType(Tag<float>) { return plain(FieldKind::Float, typeid(float)); }
const ValueType& valueType(Tag<double>) { return plain(FieldKind::Double, typeid(double)); }
const ValueType& valueType(Tag<std::string>) {
  return plain(FieldKind::String, typeid(std::string));
}
const ValueType& valueType(Tag<Color>) { return plain(FieldKind::Color, typeid(Color)); }
const ValueType& valueType(Tag<Vec2>) { return plain(FieldKind::Vec2, typeid(Vec2)); }
const ValueType& valueType(Tag<Vec3>) { return plain(FieldKind::Vec3, typeid(Vec3)); }
const ValueType& valueType(Tag<Quat>) { return plain(FieldKind::Rotation, typeid(Quat)); }
const ValueType& valueType(Tag<Ref<GameObject>>) {
  return plain(FieldKind::Object, typeid(Ref<GameObject>));
}
const ValueType& valueType(Tag<TemplateRef>) {
  return plain(FieldKind::Template, typeid(TemplateRef));
}
const ValueType& valueType(Tag<Binding>) { return plain(FieldKind::Binding, typeid(Binding)); }
const ValueType& valueType(Tag<std::function<void()>>) {
  return plain(FieldKind::Callback, typeid(std::function<void()>));
}

}  // namespace scene_detail

const FieldInfo* RecordInfo::findField(std::string_view fieldName) const {
  // The first letters tell most names of the same length apart without a call to compare.
  for (const auto& f : fields) {
    // Past this test both names have the same length, so an empty fieldName means an empty f.name,
    // and neither is indexed at 0 below.
    if (f.name.size() != fieldName.size()) continue;
    if (fieldName.empty() || (f.name[0] == fieldName[0] && f.name == fieldName)) return &f;
  }
  return nullptr;
}

const OpInfo* ComponentInfo::findOp(std::string_view opName) const {
  for (const auto& o : ops)
    if (o.name == opName) return &o;
  return nullptr;
}

Registry::Registry() = default;
Registry::~Registry() = default;

// Name and type must both be new. Each entry is allocated on its own, so the pointers in the two
// lookup maps, and the reference returned, stay valid as components_ grows.
ComponentInfo& Registry::addComponent(std::string name, std::type_index type) {
  if (componentsByName_.count(name) || componentsByType_.count(type))
    throw std::logic_error("component '" + name + "' is registered twice");
  // The inner braces fill the RecordInfo part. `name` is copied here because the map below still
  // needs it.
  auto info = std::make_unique<ComponentInfo>(ComponentInfo{{name, type, {}}, {}, {}, {}, {}, {}});
  ComponentInfo& ref = *info;
  components_.push_back(std::move(info));
  componentsByName_.emplace(std::move(name), &ref);
  componentsByType_.emplace(type, &ref);
  return ref;
}

RecordInfo& Registry::addRecord(std::string name, std::type_index type) {
  if (recordNames_.count(name) || records_.count(type))
    throw std::logic_error("record '" + name + "' is registered twice");
  // Copies the name, which is moved into the record two lines on.
  recordNames_.emplace(name, type);
  auto& slot = records_[type];
  slot = std::make_unique<RecordInfo>(RecordInfo{std::move(name), type, {}});
  return *slot;
}

// Bases are keyed by type alone and kept apart from records, so a base may share its name with a
// record.
RecordInfo& Registry::addBase(std::string name, std::type_index type) {
  if (bases_.count(type)) throw std::logic_error("base '" + name + "' is declared twice");
  auto& slot = bases_[type];
  slot = std::make_unique<RecordInfo>(RecordInfo{std::move(name), type, {}});
  return *slot;
}

// Only the type has to be new. The values keep the order in which they were listed.
void Registry::addEnum(std::string name, std::type_index type,
                       std::initializer_list<std::pair<const char*, std::int64_t>> values) {
  if (enums_.count(type)) throw std::logic_error("enumeration '" + name + "' is registered twice");
  EnumInfo info{std::move(name), {}};
  for (const auto& [n, v] : values) info.values.emplace_back(n, v);
  enums_.emplace(type, std::move(info));
}

void Registry::addAsset(std::type_index type, AssetInfo info) {
  if (assets_.count(type))
    throw std::logic_error("asset kind '" + info.kind + "' is registered twice");
  assets_.emplace(type, std::move(info));
}

void Registry::addSettings(SettingsInfo info) {
  for (const auto& s : settings_)
    if (s.key == info.key)
      throw std::logic_error("settings '" + info.key + "' are registered twice");
  settings_.push_back(std::move(info));
}

// Hashing a string_view lets findComponent search by one without building a std::string.
std::size_t Registry::NameHash::operator()(std::string_view name) const {
  return scene_internal::hashText(name);
}

const ComponentInfo* Registry::findComponent(std::string_view name) const {
  auto it = componentsByName_.find(name);
  return it == componentsByName_.end() ? nullptr : it->second;
}

const ComponentInfo* Registry::componentOf(std::type_index type) const {
  auto it = componentsByType_.find(type);
  return it == componentsByType_.end() ? nullptr : it->second;
}

// Tries the object's dynamic type first, then asks each registered component in turn whether it
// accepts the object. If several do, the one registered first wins, so the order of registration
// matters for unregistered subclasses.
const ComponentInfo* Registry::componentOf(const Component& c) const {
  if (const ComponentInfo* exact = componentOf(std::type_index(typeid(c)))) return exact;
  // An unregistered subclass is written as the registered type it derives from.
  for (const auto& info : components_)
    if (info->self(const_cast<Component&>(c))) return info.get();
  // Reached when neither the type nor a registered ancestor is known; callers have to expect null.
  return nullptr;
}

const RecordInfo* Registry::recordOf(std::type_index type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second.get();
}

// Looks through bases, then records, then components, so a type entered as a base is answered with
// that entry even if it is also registered otherwise. A component's entry can be returned because
// ComponentInfo is itself a RecordInfo.
const RecordInfo* Registry::fieldsOf(std::type_index type) const {
  if (auto it = bases_.find(type); it != bases_.end()) return it->second.get();
  if (const RecordInfo* record = recordOf(type)) return record;
  return componentOf(type);
}

const EnumInfo* Registry::enumOf(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

const AssetInfo* Registry::assetOf(std::type_index type) const {
  auto it = assets_.find(type);
  return it == assets_.end() ? nullptr : &it->second;
}

Registry& componentRegistry() {
  // Never destroyed: the end of the process takes its memory back in one go, instead of a walk
  // through thousands of small blocks at every exit. It stays reachable, so a leak check does
  // not count it.
  static Registry& registry = *new Registry;
  return registry;
}

}  // namespace platform
