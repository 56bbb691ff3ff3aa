// Writing field values as JSON, the way the loader reads them back.
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/object/game_object.h"
#include "platform/scene/internal/load_context.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/internal/value_types.h"

namespace platform::scene_internal {

using ojson = nlohmann::ordered_json;

namespace {

// The shortest text that reads back as the same float, so files say 0.1 and not 0.100000001.
ojson number(float f) {
  // The shortest form of a float takes far fewer than 32 characters, so there is room for the
  // closing zero.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  // Parsed as a double on purpose: 0.1f gives the text "0.1" and then the double 0.1, while a
  // plain cast would carry the float's error into the file.
  return std::strtod(buf, nullptr);
}

// Rotations are normalised when read, which moves their last bits: six digits survive that, so
// a file written again after loading is the same text.
ojson rotationPart(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(f));
  // 0.70710678 is cut to 0.707107 first, then written in its shortest form like other floats.
  return number(std::strtof(buf, nullptr));
}

// Writes the keys that readBinding expects. The resolved `call` is left out, since it is made
// again from the names.
ojson writeBinding(const Binding& b) {
  ojson out = ojson::object();
  out["target"] = b.target;
  out["component"] = b.component;
  out["op"] = b.operation;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // A binding without an argument gets no "arg" key at all; a null there would be refused on
        // reading.
        if constexpr (std::is_same_v<V, float>) out["arg"] = number(v);
        else if constexpr (!std::is_same_v<V, std::monostate>) out["arg"] = v;
      },
      b.argument);
  return out;
}

// Asks for a record before an asset, in the same order as readNamed. A record is written whole,
// with no defaults to compare and its binding lists included. An asset without a name becomes
// null, which leaves the field alone when read.
ojson writeNamed(const Registry& reg, const ValueType& t, const void* slot) {
  if (const RecordInfo* rec = reg.recordOf(t.type))
    return writeFields(reg, *rec, slot, nullptr, false);
  if (const AssetInfo* asset = reg.assetOf(t.type)) {
    std::string name = asset->nameOf(slot);
    return name.empty() ? ojson() : ojson(name);
  }
  return ojson();
}

// If two names share a value, the first one listed is written; a value without a name comes out as
// its number.
ojson writeEnum(const Registry& reg, const ValueType& t, const void* slot) {
  std::int64_t v = t.getEnum(slot);
  if (const EnumInfo* info = reg.enumOf(t.type))
    for (const auto& [name, value] : info->values)
      if (value == v) return name;
  return v;
}

}  // namespace

ojson writeValue(const Registry& reg, const ValueType& t, const void* slot) {
  switch (t.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(slot);
    case FieldKind::Int: return *static_cast<const int*>(slot);
    case FieldKind::Float: return number(*static_cast<const float*>(slot));
    case FieldKind::Double: return *static_cast<const double*>(slot);
    case FieldKind::String: return *static_cast<const std::string*>(slot);
    case FieldKind::Color: {
      const Color& c = *static_cast<const Color*>(slot);
      // Written as numbers, because the "#RRGGBBAA" form would round each channel to steps of
      // 1/255.
      return ojson::array({number(c.r), number(c.g), number(c.b), number(c.a)});
    }
    case FieldKind::Vec2: {
      const Vec2& v = *static_cast<const Vec2*>(slot);
      return ojson::array({number(v.x), number(v.y)});
    }
    case FieldKind::Vec3: {
      const Vec3& v = *static_cast<const Vec3*>(slot);
      return ojson::array({number(v.x), number(v.y), number(v.z)});
    }
    case FieldKind::Rotation: {
      const Quat& q = *static_cast<const Quat*>(slot);
      // Four parts, so that readRotation takes them as a quaternion and not as euler degrees.
      return ojson::array(
          {rotationPart(q.x), rotationPart(q.y), rotationPart(q.z), rotationPart(q.w)});
    }
    case FieldKind::Object: {
      const GameObject* o = static_cast<const Ref<GameObject>*>(slot)->get();
      return o ? ojson(o->path()) : ojson();
    }
    case FieldKind::Component: {
      // Only the path of the component's object is written; which component is meant follows from
      // the field's type.
      const Component* c = t.getComponent(slot);
      return c ? ojson(c->gameObject().path()) : ojson();
    }
    case FieldKind::Template: {
      const TemplateRef& r = *static_cast<const TemplateRef*>(slot);
      return r ? ojson(r->name) : ojson();
    }
    case FieldKind::Binding: return writeBinding(*static_cast<const Binding*>(slot));
    // writeFields leaves out fields of this kind, while the elements of a callback array come out
    // as null.
    case FieldKind::Callback: return ojson();
    case FieldKind::Array: {
      ojson out = ojson::array();
      void* mutableSlot = const_cast<void*>(slot);  // `at` is shared with the reader
      for (std::size_t i = 0; i < t.size(slot); ++i)
        out.push_back(writeValue(reg, *t.element, t.at(mutableSlot, i)));
      return out;
    }
    case FieldKind::Enum: return writeEnum(reg, t, slot);
    case FieldKind::Named: return writeNamed(reg, t, slot);
  }
  return ojson();
}

// With `defaults`, which must be of the same type as `owner`, only the fields that differ are
// written. Without it, fields equal to their defaults are written too.
ojson writeFields(const Registry& reg, const RecordInfo& info, const void* owner,
                  const void* defaults, bool skipBindings) {
  ojson out = ojson::object();
  for (const auto& f : info.fields) {
    const ValueType& t = *f.type;
    bool isList = t.kind == FieldKind::Array &&
                  (t.element->kind == FieldKind::Binding || t.element->kind == FieldKind::Callback);
    // skipBindings drops lists of bindings or callbacks; a single Binding field is still written.
    if ((skipBindings && isList) || t.kind == FieldKind::Callback) continue;
    ojson value = writeValue(reg, t, f.access(const_cast<void*>(owner)));
    // The comparison is made on the JSON, so two rotations that differ only past the sixth digit
    // count as equal.
    if (defaults && value == writeValue(reg, t, f.access(const_cast<void*>(defaults)))) continue;
    out[f.name] = std::move(value);
  }
  return out;
}

}  // namespace platform::scene_internal
