// Reading field values from JSON into components and records.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/internal/load_context.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/internal/value_types.h"

namespace platform::scene_internal {

// Each Where links to the step outside it, and the outermost one adds nothing. The steps are
// gathered from the inside out and then written in reverse, so index 2 inside the key "items"
// gives "/items/2".
std::string Where::jsonPath() const {
  std::vector<const Where*> steps;
  for (const Where* w = this; w->outer_; w = w->outer_) steps.push_back(w);
  std::string out;
  for (std::size_t i = steps.size(); i-- > 0;) {
    out += '/';
    if (steps[i]->index_ == kNoIndex) out += steps[i]->key_;
    else out += std::to_string(steps[i]->index_);
  }
  return out;
}

// full() is asked before w.save(), so no place is saved for a message that would be dropped.
void LoadContext::problem(const Where& w, std::string message) {
  if (full()) return;
  problem(w.save(), std::move(message));
}

// The problem that fills the list is followed by one last entry saying that reading stopped. Later
// calls return at the top, so that entry is added once.
void LoadContext::problem(const Place& p, std::string message) {
  if (full()) return;
  problems.push_back(
      SceneProblem{p.file, p.jsonPath, p.objectPath, p.component, p.field, std::move(message)});
  if (full())
    problems.push_back(SceneProblem{p.file, "", "", "", "", "too many problems; stopped here"});
}

// A small cache in front of the registry, indexed by the address of the ValueType. The
// multiplication mixes the address bits and the shift keeps the top 6 of 64, which gives slots 0
// to 63. Types that fall into the same slot replace each other, so the returned reference
// describes `t` only until a call for another type.
const LoadContext::TypeTables& LoadContext::tablesOf(const ValueType& t) {
  const auto at = reinterpret_cast<std::uintptr_t>(&t) * 0x9E3779B97F4A7C15ull;
  TypeTables& e = typeTables[at >> 58];
  // Lookups that find nothing are cached as well, so types must be registered before values of
  // them are read.
  if (e.type != &t)
    e = TypeTables{&t, registry.recordOf(t.type), registry.assetOf(t.type),
                   registry.enumOf(t.type)};
  return e;
}

// Imported templates are asked first, so they win over an engine template of the same name.
TemplateRef LoadContext::findTemplate(std::string_view name) const {
  if (imports)
    if (auto it = imports->find(name); it != imports->end()) return it->second;
  return engine.templates().get(name);
}

// Names the kind and not the content, so a message about a huge array or object stays short.
std::string describe(const JsonValue& v) {
  using Kind = JsonValue::Kind;
  switch (v.kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a bool";
    case Kind::Int:
    case Kind::Unsigned: return "an integer";
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "an unreadable value";
}

namespace {

// JSON keeps integers past the signed 64-bit range unsigned; reading those as signed would
// wrap them into small negative numbers that look valid.
bool fitsInt(const JsonValue& v) {
  // Callers must have checked that `v` is an integer. As an example, 18446744073709551615 read as
  // signed would be -1 and pass the range test below.
  if (v.isUnsigned())
    return v.asUint64() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  const auto i = v.asInt64();
  return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

[[gnu::noinline]] void expected(LoadContext& ctx, const JsonValue& v, const Where& w,
                                const char* what) {
  ctx.problem(w, std::string("expected ") + what + ", got " + describe(v));
}

// Inline: a scene's values pass it thousands of times, and only a bad one needs the message.
inline bool expect(LoadContext& ctx, bool ok, const JsonValue& v, const Where& w,
                   const char* what) {
  if (!ok) [[unlikely]]
    expected(ctx, v, w, what);
  return ok;
}

// A number a float holds without turning into an infinity (1e39 parses, but not as a float).
bool fitsFloat(const JsonValue& v) {
  if (!v.isNumber()) return false;
  double d = v.asDouble();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// `v` as a float, when it is a number a float holds (what fitsFloat tells, in one look at the
// kind: every vector and colour of a scene comes this way).
bool floatOf(const JsonValue& v, float& out) {
  using Kind = JsonValue::Kind;
  switch (v.kind()) {
    case Kind::Int:
    case Kind::Unsigned: out = v.asFloat(); return true;  // 64 bits are well inside float range
    case Kind::Float: {
      const double d = v.asDouble();
      // The negated comparison also refuses NaN, for which `<=` is false.
      if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
      out = static_cast<float>(d);
      return true;
    }
    default: return false;
  }
}

// Numbers of a fixed-length array into `out`; false (with a problem) when it is not that.
bool readFloats(LoadContext& ctx, const JsonValue& v, const Where& w, std::size_t minN,
                std::size_t maxN, float* out, std::size_t& n, const char* what) {
  const std::span<const JsonValue> items = v.elements();
  // The length is tested before the loop, so at most maxN numbers are written; `out` must have
  // room for that many.
  bool ok = v.isArray() && items.size() >= minN && items.size() <= maxN;
  // Stops at the first unfit element. `out` may be partly overwritten by then, so callers use it
  // only when this returns true.
  for (std::size_t i = 0; ok && i < items.size(); ++i) ok = floatOf(items[i], out[i]);
  // readRotation uses `n` to tell three angles from a quaternion.
  n = ok ? v.size() : 0;
  if (!ok) ctx.problem(w, std::string("expected ") + what + ", got " + describe(v));
  return ok;
}

// Gives -1 for any other character, which readColor takes as a malformed colour.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `out` is written only when the whole value is good, so a bad colour leaves the field as it was.
// In both forms a missing alpha stays 1.
bool readColor(LoadContext& ctx, const JsonValue& v, const Where& w, Color& out) {
  const char* what = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1)";
  if (v.isString()) {
    const std::string_view s = v.str();
    float c[4] = {0, 0, 0, 1};
    // A '#' with three pairs of digits is 7 characters, with four pairs 9.
    bool ok = s.size() == 7 || s.size() == 9;
    ok = ok && s[0] == '#';
    // `i` stands on the first digit of a pair, so 1, 3, 5 and 7 map to channels 0 to 3. "#FF8000"
    // gives 255, 128 and 0, which become 1, about 0.502 and 0.
    for (std::size_t i = 1; ok && i + 1 < s.size(); i += 2) {
      int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      ok = hi >= 0 && lo >= 0;
      if (ok) c[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) ctx.problem(w, std::string("expected ") + what + ", got \"" + std::string(s) + "\"");
    else out = Color(c[0], c[1], c[2], c[3]);
    return ok;
  }
  float c[4] = {0, 0, 0, 1};
  std::size_t n = 0;
  if (!readFloats(ctx, v, w, 3, 4, c, n, what)) return false;
  out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

bool readRotation(LoadContext& ctx, const JsonValue& v, const Where& w, Quat& out) {
  float q[4] = {0, 0, 0, 1};
  std::size_t n = 0;
  if (!readFloats(ctx, v, w, 3, 4, q, n,
                  "a rotation (euler degrees [x, y, z] or a quaternion [x, y, z, w])"))
    return false;
  if (n == 3) {
    out = Quat::euler(Vec3(q[0], q[1], q[2]));
    return true;
  }
  float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // A quaternion of length 0 has no direction to keep, and dividing by its length would give NaN.
  // Others are scaled to length 1, so [0, 0, 0, 2] is read as [0, 0, 0, 1].
  if (!(len > 1e-6f)) {
    ctx.problem(w, "expected a rotation, got a quaternion of length 0");
    return false;
  }
  out = Quat(q[0] / len, q[1] / len, q[2] / len, q[3] / len);
  return true;
}

bool readEnum(LoadContext& ctx, const JsonValue& v, const ValueType& t, void* slot,
              const Where& w) {
  const EnumInfo* info = ctx.tablesOf(t).enumeration;
  if (!info) {
    ctx.problem(w, "the field's enumeration is not registered");
    return false;
  }
  // A number must be one of the enumeration's own values: anything else would leave the
  // component holding a state that none of its code handles.
  bool byNumber = v.isInteger() && fitsInt(v);
  for (const auto& [name, value] : info->values) {
    // A string is compared with the names only, so the text "2" does not stand for the number 2.
    // `byNumber` comes before asInt64(), which is therefore read only from an integer that fits an
    // int.
    if (v.isString() ? name == v.str() : byNumber && value == v.asInt64()) {
      t.setEnum(slot, value);
      return true;
    }
  }
  // The list of names is built only after the search has failed; good values never pay for it.
  std::string names;
  for (const auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
  ctx.problem(w, "expected one of " + info->name + " (" + names + "), got " +
                     (v.isString()    ? "\"" + std::string(v.str()) + "\""
                      : v.isInteger() ? v.integerText()
                                      : describe(v)));
  return false;
}

bool readNamed(LoadContext& ctx, const JsonValue& v, const ValueType& t, void* slot, const Where& w,
               Scope* scope) {
  // A copy, because fields inside a record look up their own types and may take over this cache
  // slot.
  const LoadContext::TypeTables tables = ctx.tablesOf(t);
  if (const RecordInfo* rec = tables.record) {
    // The messages are spelled out only when they are given: reading runs for every copy.
    if (!v.isObject()) {
      ctx.problem(w, "expected a " + rec->name + " record, got " + describe(v));
      return false;
    }
    // Problems inside the record are reported by readFields itself, so any JSON object counts as
    // read here.
    readFields(ctx, v, *rec, slot, w, scope);
    return true;
  }
  if (const AssetInfo* asset = tables.asset) {
    // null leaves the slot as it is; it does not clear an asset that is already set.
    if (v.isNull()) return true;
    if (!v.isString()) {
      ctx.problem(w, "expected the name of a " + asset->kind + ", got " + describe(v));
      return false;
    }
    if (!asset->resolve(ctx.engine, v.str(), slot)) {
      ctx.problem(w, "there is no " + asset->kind + " '" + std::string(v.str()) + "'");
      return false;
    }
    return true;
  }
  ctx.problem(w, "the field's type is neither a registered record nor an asset kind");
  return false;
}

bool readArray(LoadContext& ctx, const JsonValue& v, const ValueType& t, void* slot, const Where& w,
               Scope* scope) {
  if (!expect(ctx, v.isArray(), v, w, "an array")) return false;
  // Checked before the resize, so a file cannot make the field grow past the limit.
  if (v.size() > ctx.options.limits.maxArray) {
    ctx.problem(w, "an array of " + std::to_string(v.size()) + " elements is longer than the " +
                       std::to_string(ctx.options.limits.maxArray) + " allowed");
    return false;
  }
  // The full size is set before any element is read. Bindings and references queue the address of
  // their slot in ctx.pending, and growing the array element by element could move slots that are
  // already queued.
  t.resize(slot, v.size());
  // A bad element is reported and the rest are still read. Once the problem list is full, the
  // remaining elements keep what the resize left in them.
  for (std::size_t i = 0; i < v.size() && !ctx.full(); ++i)
    readValue(ctx, v[i], *t.element, t.at(slot, i), w.at(i), scope);
  return true;
}

// Integers are tested before numbers in general, so 3 is an int argument and 3.5 a float one.
// null, arrays and objects give None, which readArgument must tell apart from a missing argument.
OpArgKind argKindOf(const JsonValue& v) {
  if (v.isBool()) return OpArgKind::Bool;
  if (v.isInteger()) return OpArgKind::Int;
  if (v.isNumber()) return OpArgKind::Float;
  if (v.isString()) return OpArgKind::String;
  return OpArgKind::None;
}

const char* argKindName(OpArgKind k) {
  switch (k) {
    case OpArgKind::None: return "no argument";
    case OpArgKind::Int: return "an int argument";
    case OpArgKind::Float: return "a float argument";
    case OpArgKind::Bool: return "a bool argument";
    case OpArgKind::String: return "a string argument";
  }
  return "";
}

bool readArgument(LoadContext& ctx, const JsonValue* arg, const OpInfo& op, Binding& b,
                  const Where& w) {
  // A text operation bound without a text gets the empty text, as a designer leaving the box
  // blank expects; numbers and flags have no such obvious blank and must be given.
  if (!arg && op.arg == OpArgKind::String) {
    b.argument = std::string();
    return true;
  }
  // A missing argument counts as None, which suits only an operation that takes none.
  OpArgKind given = arg ? argKindOf(*arg) : OpArgKind::None;
  // An int is taken for a float operation, so 2 works as well as 2.5; a float is not taken for an
  // int operation.
  bool ok = given == op.arg || (op.arg == OpArgKind::Float && given == OpArgKind::Int);
  // Without this line an "arg" of null, an array or an object would pass for an operation that
  // takes no argument.
  if (arg && given == OpArgKind::None) ok = false;
  // `ok` together with a kind other than None means that `arg` is not null, so it can be
  // dereferenced here and below. The kind fits by now; what remains is the range, which 3000000000
  // fails for an int.
  if (ok && op.arg == OpArgKind::Int) {
    ok = fitsInt(*arg);
    if (ok) b.argument = arg->asInt();
  }
  if (ok && op.arg == OpArgKind::Float) {
    ok = fitsFloat(*arg);
    if (ok) b.argument = arg->asFloat();
  }
  if (ok && op.arg == OpArgKind::Bool) b.argument = arg->asBool();
  if (ok && op.arg == OpArgKind::String) b.argument = std::string(arg->str());
  if (!ok)
    ctx.problem(w, "operation '" + op.name + "' of '" + b.component + "' takes " +
                       argKindName(op.arg) +
                       (op.arg == OpArgKind::Float ? " within float range" : "") + ", got " +
                       (arg ? describe(*arg) : "none"));
  return ok;
}

// Checks the component, operation and argument at once but does not look up the target object. The
// binding goes into ctx.pending together with its slot, and the slot itself is not written here. A
// binding with a problem in one of these parts is not queued.
void readBinding(LoadContext& ctx, const JsonValue& v, const ValueType& t, void* slot,
                 const Where& w, Scope* scope) {
  if (!expect(ctx, v.isObject(), v, w,
              "a binding {\"target\": path, \"component\": name, \"op\": name, \"arg\": value}"))
    return;
  // Unknown keys are reported without giving up, so problems in the known keys show up in the same
  // run.
  for (const auto& [key, value] : v.members())
    if (key != "target" && key != "component" && key != "op" && key != "arg")
      ctx.problem(w.at(key), "unknown key '" + std::string(key) +
                                 "' in a binding (target, component, op, arg)");
  // Holds the addresses of the slot and its type, which must stay valid until the queue is worked
  // off.
  Pending p{slot, &t, {}, scope, {}, {}, nullptr};
  const JsonValue* given[3] = {};
  // `given` is filled in the order of the keys: 0 target, 1 component, 2 op. The first one missing
  // or not a string ends the reading, as the steps below need all three.
  for (int i = 0; const char* key : {"target", "component", "op"}) {
    given[i] = v.find(key);
    if (!given[i] || !given[i]->isString()) {
      ctx.problem(w.at(key), std::string("a binding needs a string '") + key + "'");
      return;
    }
    ++i;
  }
  p.path = given[0]->str();
  p.binding.target = std::string(p.path);
  p.binding.component = std::string(given[1]->str());
  p.binding.operation = std::string(given[2]->str());
  p.target = ctx.registry.findComponent(p.binding.component);
  if (!p.target) {
    ctx.problem(w.at("component"), "unknown component '" + p.binding.component + "'");
    return;
  }
  // Operations are looked up within their component, so the component has to be known first.
  const OpInfo* op = p.target->findOp(p.binding.operation);
  if (!op) {
    ctx.problem(w.at("op"), "component '" + p.binding.component + "' has no operation '" +
                                p.binding.operation + "'");
    return;
  }
  // find() gives null when there is no "arg"; readArgument decides whether the operation can do
  // without one.
  if (!readArgument(ctx, v.find("arg"), *op, p.binding, w.at("arg"))) return;
  // The steps behind `w` are locals and temporaries of the callers and are gone when the queue is
  // worked off, so the place is held separately.
  p.where = w.hold(v);
  ctx.pending.push_back(std::move(p));
}

// Only notes the path for later, so the object need not exist yet when the field is read. null
// queues nothing and leaves the slot as it is.
void queueReference(LoadContext& ctx, const JsonValue& v, const ValueType& t, void* slot,
                    const Where& w, Scope* scope) {
  if (v.isNull()) return;
  if (!expect(ctx, v.isString(), v, w, "an object path")) return;
  ctx.pending.push_back(Pending{slot, &t, v.str(), scope, w.hold(v), {}, nullptr});
}

// The result tells whether the kind is handled here, not whether the value was good: a bad bool is
// reported, keeps the slot's old content and still returns true. On false, readValue goes on with
// the other kinds.
bool readScalar(LoadContext& ctx, const JsonValue& v, const ValueType& t, void* slot,
                const Where& w) {
  switch (t.kind) {
    case FieldKind::Bool:
      if (expect(ctx, v.isBool(), v, w, "a bool")) *static_cast<bool*>(slot) = v.asBool();
      return true;
    case FieldKind::Int: {
      bool ok = expect(ctx, v.isInteger(), v, w, "an integer");
      // The condition is fixed to false just to give the message: 3000000000 is an integer, but
      // larger than the 2147483647 an int holds.
      if (ok && !fitsInt(v)) ok = expect(ctx, false, v, w, "an integer that fits in 32 bits");
      if (ok) *static_cast<int*>(slot) = v.asInt();
      return true;
    }
    case FieldKind::Float:
    case FieldKind::Double: {
      // The chain stops at the first failure, so a bad number gives one message and asDouble() is
      // asked only of a number. 1e39 is accepted for a double field and refused for a float one.
      bool ok = expect(ctx, v.isNumber(), v, w, "a number") &&
                expect(ctx, std::isfinite(v.asDouble()), v, w, "a finite number") &&
                (t.kind == FieldKind::Double ||
                 expect(ctx, fitsFloat(v), v, w, "a number within float range"));
      if (ok && t.kind == FieldKind::Float) *static_cast<float*>(slot) = v.asFloat();
      if (ok && t.kind == FieldKind::Double) *static_cast<double*>(slot) = v.asDouble();
      return true;
    }
    case FieldKind::String:
      if (expect(ctx, v.isString(), v, w, "a string")) *static_cast<std::string*>(slot) = v.str();
      return true;
    default: return false;
  }
}

}  // namespace

// Picks the reader by the kind of the type and comes back here for array elements and, through
// readFields, for the fields of records. `slot` must point at an object of the C++ type that
// belongs to `t`, because the casts check nothing. Errors go to `ctx`, so callers get no result to
// test.
void readValue(LoadContext& ctx, const JsonValue& v, const ValueType& t, void* slot, const Where& w,
               Scope* scope) {
  if (readScalar(ctx, v, t, slot, w)) return;
  float f[3] = {0, 0, 0};
  std::size_t n = 0;
  switch (t.kind) {
    case FieldKind::Color: readColor(ctx, v, w, *static_cast<Color*>(slot)); break;
    case FieldKind::Vec2:
      if (readFloats(ctx, v, w, 2, 2, f, n, "a 2D vector [x, y]"))
        *static_cast<Vec2*>(slot) = Vec2(f[0], f[1]);
      break;
    case FieldKind::Vec3:
      if (readFloats(ctx, v, w, 3, 3, f, n, "a 3D vector [x, y, z]"))
        *static_cast<Vec3*>(slot) = Vec3(f[0], f[1], f[2]);
      break;
    case FieldKind::Rotation: readRotation(ctx, v, w, *static_cast<Quat*>(slot)); break;
    case FieldKind::Object:
    case FieldKind::Component: queueReference(ctx, v, t, slot, w, scope); break;
    case FieldKind::Template: {
      if (v.isNull()) break;
      if (!expect(ctx, v.isString(), v, w, "a template name")) break;
      // Looked up at once, unlike object references, so the template must already be imported or
      // in the engine.
      TemplateRef found = ctx.findTemplate(v.str());
      if (!found) ctx.problem(w, "template '" + std::string(v.str()) + "' does not exist");
      else *static_cast<TemplateRef*>(slot) = std::move(found);
      break;
    }
    case FieldKind::Binding:
    case FieldKind::Callback: readBinding(ctx, v, t, slot, w, scope); break;
    case FieldKind::Array: readArray(ctx, v, t, slot, w, scope); break;
    case FieldKind::Enum: readEnum(ctx, v, t, slot, w); break;
    case FieldKind::Named: readNamed(ctx, v, t, slot, w, scope); break;
    default: break;
  }
}

// Touches only the fields that the JSON names; the others keep the values `owner` already has. An
// unknown key is reported and skipped, and the keys after it are still read.
void readFields(LoadContext& ctx, const JsonValue& v, const RecordInfo& info, void* owner,
                const Where& w, Scope* scope) {
  if (!expect(ctx, v.isObject(), v, w, "an object of field values")) return;
  for (const auto& [key, value] : v.members()) {
    // With the problem list full nothing more could be reported, so the remaining fields are left
    // unread.
    if (ctx.full()) return;
    Where fw = w.at(key);
    const FieldInfo* field = info.findField(key);
    if (!field) {
      std::string known;
      for (const auto& f : info.fields) known += (known.empty() ? "" : ", ") + f.name;
      fw.field = key;
      ctx.problem(fw, "'" + info.name + "' has no field '" + std::string(key) +
                          "' (it has: " + (known.empty() ? "none" : known) + ")");
      continue;
    }
    // A field of a record in a field is named by both: "weapon.damage".
    if (fw.field.empty()) fw.field = key;
    else fw.field = ctx.names.keep(fw.field, ".", key);
    // access() gives the address of this field inside `owner`, and the value is written straight
    // to it.
    readValue(ctx, value, *field->type, field->access(owner), fw, scope);
  }
}

}  // namespace platform::scene_internal
