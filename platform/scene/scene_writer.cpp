/*
 * Walks live objects and builds one ordered JSON document, then prints it with its own line
 * breaking. writeObjects sets the top-level keys, and writeObject recurses through each tree,
 * adding binding lists to an array shared by the whole walk. The document keeps insertion order,
 * so the order of the assignments is the order of keys in the file.
 */
#include "platform/scene/scene_writer.h"

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/internal/load_context.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/internal/value_types.h"

namespace platform {

using namespace scene_internal;
using ojson = nlohmann::ordered_json;

namespace {

// One line, with invalid UTF-8 replaced; the default handler would throw on a badly encoded name.
std::string compact(const ojson& v) {
  return v.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

// The 90 counts the compact form; print adds a space after commas and colons, so a printed line
// can run longer. A scalar is flat at any length.
bool flat(const ojson& v) {
  if (!v.is_structured()) return true;
  for (const auto& e : v)
    if (e.is_structured()) return false;
  return compact(v).size() <= 90;
}

// Containers of scalars stay on one line; everything else opens one line per entry.
void print(const ojson& v, int indent, std::string& out) {
  if (flat(v)) {
    std::string text = compact(v);
    // Empty containers keep the "{}" or "[]" from compact, since the opening bracket below is only
    // written along with a first entry.
    if (v.is_object() && !v.empty()) {
      text.clear();
      for (const auto& [key, value] : v.items())
        text += (text.empty() ? "{" : ", ") + compact(ojson(key)) + ": " + compact(value);
      text += "}";
    } else if (v.is_array() && !v.empty()) {
      text.clear();
      for (const auto& e : v) text += (text.empty() ? "[" : ", ") + compact(e);
      text += "]";
    }
    out += text;
    return;
  }
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  out += v.is_object() ? "{\n" : "[\n";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    out += first ? "" : ",\n";
    first = false;
    out += pad;
    if (v.is_object()) out += compact(ojson(it.key())) + ": ";
    print(*it, indent + 2, out);
  }
  out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + (v.is_object() ? "}" : "]");
}

// Each non-empty binding list becomes one entry that names its owner by path, so it can stand
// outside the object tree.
void writeBindings(const Registry& reg, const GameObject& o, const ComponentInfo& info,
                   Component& c, ojson& bindings) {
  for (const auto& f : info.fields) {
    if (f.type->kind != FieldKind::Array || f.type->element->kind != FieldKind::Binding) continue;
    ojson calls = writeValue(reg, *f.type, f.access(info.self(c)));
    if (calls.empty()) continue;
    ojson entry = ojson::object();
    entry["object"] = o.path();
    entry["component"] = info.name;
    entry["field"] = f.name;
    entry["calls"] = std::move(calls);
    bindings.push_back(std::move(entry));
  }
}

// Adds an object's own bindings before those of its children, parents first. Every key but the
// name depends on a test against its default.
ojson writeObject(const Registry& reg, GameObject& o, ojson& bindings) {
  ojson out = ojson::object();
  out["name"] = o.name();
  if (o.tag() != "Untagged") out["tag"] = o.tag();
  if (o.layer() != 0) out["layer"] = o.layer();
  if (!o.activeSelf()) out["active"] = false;
  if (o.keptAcrossLoads()) out["keep"] = true;
  const Transform& t = o.transform();
  Vec3 p = t.localPosition(), s = t.localScale();
  Quat q = t.localRotation();
  if (p != Vec3::zero())
    out["position"] = writeValue(reg, scene_detail::valueType(scene_detail::Tag<Vec3>{}), &p);
  if (q != Quat::identity())
    out["rotation"] = writeValue(reg, scene_detail::valueType(scene_detail::Tag<Quat>{}), &q);
  if (s != Vec3::one())
    out["scale"] = writeValue(reg, scene_detail::valueType(scene_detail::Tag<Vec3>{}), &s);
  ojson components = ojson::array();
  for (int i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    const ComponentInfo* info = c && !c->isDestroyed() ? reg.componentOf(*c) : nullptr;
    if (!info) continue;
    // A newly made component is the baseline that the live one's fields are compared with.
    auto defaults = info->make();
    ojson entry = ojson::object();
    entry["type"] = info->name;
    if (!c->enabled()) entry["enabled"] = false;
    ojson fields = writeFields(reg, *info, info->self(*c), info->self(*defaults), true);
    if (!fields.empty()) entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
    writeBindings(reg, o, *info, *c, bindings);
  }
  if (!components.empty()) out["components"] = std::move(components);
  ojson children = ojson::array();
  // Skipping a destroyed child also drops everything below it.
  for (Transform* child : t.children())
    if (!child->gameObject().isDestroyed())
      children.push_back(writeObject(reg, child->gameObject(), bindings));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

ojson writeSettings(Engine& engine, const Registry& reg) {
  ojson out = ojson::object();
  for (const auto& s : reg.settingsBlocks()) {
    const RecordInfo* rec = reg.recordOf(s.type);
    if (!rec) continue;
    // Two blocks come from the same make(); only `now` is filled from the engine, so the other
    // still holds the defaults.
    auto now = s.make(), defaults = s.make();
    s.capture(engine, now.get());
    ojson fields = writeFields(reg, *rec, now.get(), defaults.get(), false);
    if (!fields.empty()) out[s.key] = std::move(fields);
  }
  return out;
}

}  // namespace

std::string writeObjects(const std::vector<GameObject*>& roots, Engine& engine, const Registry& reg,
                         const SceneWriteOptions& options) {
  ojson doc = ojson::object();
  doc["format"] = "sniper-scene";
  if (!options.templateFiles.empty()) doc["templates"] = options.templateFiles;
  ojson settings = writeSettings(engine, reg);
  if (!settings.empty()) doc["settings"] = std::move(settings);
  // The walk over the roots fills `bindings`, so that key can only be added once every root is
  // written.
  ojson objects = ojson::array(), bindings = ojson::array();
  for (GameObject* r : roots)
    if (r && !r->isDestroyed()) objects.push_back(writeObject(reg, *r, bindings));
  doc["objects"] = std::move(objects);
  if (!bindings.empty()) doc["bindings"] = std::move(bindings);
  std::string out;
  print(doc, 0, out);
  return out + "\n";
}

std::string writeScene(Engine& engine, const Registry& reg, const SceneWriteOptions& options) {
  std::vector<GameObject*> roots;
  // Only parentless objects are collected, because writeObject reaches the children itself;
  // listing them here would write them twice.
  for (std::size_t i = 0; i < engine.objectCount(); ++i)
    if (GameObject& o = engine.objectAt(i); !o.parentObject() && !o.isDestroyed())
      roots.push_back(&o);
  return writeObjects(roots, engine, reg, options);
}

}  // namespace platform
