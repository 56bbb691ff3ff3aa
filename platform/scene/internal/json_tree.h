// The parsed text of a scene or template file as the loader reads it: a read-only tree of
// values in two contiguous arrays, strings viewing the text where they hold no escapes.
// Internal to platform/scene.
//
// The tree means what the JSON library's values meant to the loader before: an object's keys
// come in sorted order (byte order) and a key given twice keeps its last value; integers stay
// signed, unsigned (any integer without a minus sign) or a double when they do not fit in 64
// bits, as the library keeps them; a float is never infinite.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <forward_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {
struct SceneLimits;
struct SceneProblem;
}  // namespace platform

namespace platform::scene_internal {

struct JsonMember;

class JsonValue {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  // Signed or unsigned.
  bool isInteger() const { return kind_ == Kind::Int || kind_ == Kind::Unsigned; }
  bool isUnsigned() const { return kind_ == Kind::Unsigned; }
  bool isNumber() const { return isInteger() || kind_ == Kind::Float; }
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }

  // The conversions cast from the kind held, as the JSON library's get<T>() does (an integer
  // becomes a float directly, not by way of a double). Valid for numbers only.
  std::int64_t asInt64() const;
  std::uint64_t asUint64() const;
  int asInt() const { return static_cast<int>(asInt64()); }
  double asDouble() const;
  float asFloat() const;
  bool asBool() const { return scalar_.b; }
  // Empty unless a string; may hold NUL bytes (a "\u0000" escape).
  std::string_view str() const {
    return isString() ? std::string_view(scalar_.s, n_) : std::string_view();
  }
  // The text of an integer as the library printed it; empty for anything else.
  std::string integerText() const;
  bool isString(std::string_view s) const { return isString() && str() == s; }

  // Elements of an array, members of an object (in key order); empty for other kinds.
  std::span<const JsonValue> elements() const {
    return isArray() ? std::span<const JsonValue>(scalar_.items, n_) : std::span<const JsonValue>();
  }
  std::span<const JsonMember> members() const;
  // Elements or members; 0 for null and 1 for any other single value, as the library counts.
  std::size_t size() const;
  const JsonValue& operator[](std::size_t i) const { return scalar_.items[i]; }
  // The member named `key`, or null (also when this is not an object).
  const JsonValue* find(std::string_view key) const;

 private:
  friend class JsonTreeMaker;
  union Scalar {
    bool b;
    std::int64_t i;
    std::uint64_t u;
    double d;
    const char* s;
    const JsonValue* items;
    const JsonMember* members;
  };
  Scalar scalar_{.u = 0};
  std::uint32_t n_ = 0;  // bytes of a string, elements or members of a container
  Kind kind_ = Kind::Null;
};

struct JsonMember {
  std::string_view key;
  JsonValue value;
};

// Inline: a scene's values are read through these thousands of times.
inline double JsonValue::asDouble() const {
  switch (kind_) {
    case Kind::Int: return static_cast<double>(scalar_.i);
    case Kind::Unsigned: return static_cast<double>(scalar_.u);
    case Kind::Float: return scalar_.d;
    default: return 0;
  }
}

inline float JsonValue::asFloat() const {
  switch (kind_) {
    case Kind::Int: return static_cast<float>(scalar_.i);
    case Kind::Unsigned: return static_cast<float>(scalar_.u);
    case Kind::Float: return static_cast<float>(scalar_.d);
    default: return 0;
  }
}

inline std::size_t JsonValue::size() const {
  if (isArray() || isObject()) return n_;
  return isNull() ? 0 : 1;
}

inline std::span<const JsonMember> JsonValue::members() const {
  return isObject() ? std::span<const JsonMember>(scalar_.members, n_)
                    : std::span<const JsonMember>();
}

// One of a tree's two stores: runs of values appended whole, each run where a container
// points. A run never moves: the store grows by blocks, a run that does not fit in the block
// being filled starting the next. Blocks stay under the size the heap hands out by maps of
// their own, whose every page would be a fault of its own; the room of a block is touched
// only as it fills.
template <class T>
class JsonArena {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  JsonArena() = default;
  JsonArena(const JsonArena&) = delete;
  JsonArena& operator=(const JsonArena&) = delete;
  ~JsonArena() { clear(); }

  // Room for about `n` values in the first block (most trees then need no other).
  void expect(std::size_t n) { blockSize_ = std::clamp<std::size_t>(n, 1, kBlockValues); }
  void clear() {
    for (const Block& b : blocks_) std::allocator<T>().deallocate(b.data, b.capacity);
    blocks_.clear();
    next_ = end_ = nullptr;
  }
  // Where `n` values copied from `from` now are.
  T* append(const T* from, std::size_t n) {
    if (static_cast<std::size_t>(end_ - next_) < n) addBlock(n);
    T* at = next_;
    // Most containers hold a handful: copied in place, without the call.
    if (n <= kShortRun) {
      for (std::size_t i = 0; i < n; ++i) at[i] = from[i];
    } else {
      std::memcpy(static_cast<void*>(at), from, n * sizeof(T));
    }
    next_ += n;
    return at;
  }

 private:
  static constexpr std::size_t kBlockValues = (64 << 10) / sizeof(T);
  static constexpr std::size_t kShortRun = 8;
  struct Block {
    T* data;
    std::size_t capacity;
  };

  void addBlock(std::size_t n) {
    const std::size_t capacity = std::max(blockSize_, n);
    blocks_.push_back(Block{std::allocator<T>().allocate(capacity), capacity});
    next_ = blocks_.back().data;
    end_ = next_ + capacity;
    blockSize_ = kBlockValues;
  }

  std::vector<Block> blocks_;
  T* next_ = nullptr;
  T* end_ = nullptr;
  std::size_t blockSize_ = kBlockValues;
};

// A whole parsed text. It holds the text its strings view, so it stays where it was made.
class JsonTree {
 public:
  JsonTree() = default;
  JsonTree(const JsonTree&) = delete;
  JsonTree& operator=(const JsonTree&) = delete;

  const JsonValue& root() const { return root_; }
  const std::string& text() const { return text_; }

 private:
  friend class JsonTreeMaker;
  std::string text_;
  JsonArena<JsonValue> values_;
  JsonArena<JsonMember> members_;
  // Strings with escapes, written out. A list, as it must not move them, and costs nothing
  // while empty, as most trees leave it.
  std::forward_list<std::string> strings_;
  JsonValue root_;
};

// Parses `text` under the limits (size, depth), or returns null with the problem the JSON
// library's parse reports: a text with any fault is parsed again by the library so that its
// message reads as it always has.
std::shared_ptr<const JsonTree> parseJsonTree(std::string text, const std::string& file,
                                              const SceneLimits& limits,
                                              std::vector<SceneProblem>& problems);
// "/objects/0/name": where `value` sits in `top` (empty for `top` itself or a value not in it).
// A search of the whole tree: for messages only.
std::string jsonPathTo(const JsonValue& top, const JsonValue& value);
// The tree of a value the library parsed.
std::shared_ptr<const JsonTree> jsonTreeOf(const nlohmann::json& doc);

}  // namespace platform::scene_internal
