// Text kept for a whole load and the table of object paths a scope holds. A scene of a few
// thousand objects names each one once or twice per template level: the paths live in blocks
// of a few kilobytes and the table is one array, instead of a string and a node per path.
// Internal to platform/scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object/block_pool.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace platform::scene_internal {

struct DryObject;

// Text that stays where it was put until the arena goes, moves of the arena included.
class TextArena {
 public:
  TextArena() = default;
  TextArena(TextArena&& other) noexcept { *this = std::move(other); }
  TextArena& operator=(TextArena&& other) noexcept;
  ~TextArena() { clear(); }
  // `a` followed by `b` and `c`, kept.
  std::string_view keep(std::string_view a, std::string_view b, std::string_view c = {});
  // `a` kept; inline, since every path of a load is kept this way.
  std::string_view keep(std::string_view a) {
    if (a.size() > room_) return keep(a, {});
    char* at = free_;
    if (!a.empty()) std::memcpy(at, a.data(), a.size());
    free_ += a.size();
    room_ -= a.size();
    return std::string_view(at, a.size());
  }
  void clear();

 private:
  // From the engine's pool while they are small: a load makes a scope, and so an arena, for
  // every template copy, and most copies spell a few hundred bytes of paths.
  struct Block {
    char* text;
    std::size_t size;
  };
  std::vector<Block, PoolAllocator<Block>> blocks_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
  std::size_t nextBlock_ = 1024;
};

// Entries by path, the first entry put under a path keeping it; PathTableOf gives it a type.
class PathIndex {
 public:
  PathIndex() = default;
  PathIndex(PathIndex&& other) noexcept { *this = std::move(other); }
  PathIndex& operator=(PathIndex&& other) noexcept;
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void clear();

 protected:
  // Puts `o` under `path` unless an entry is there; either way the table's own copy of the
  // path, which lasts as long as the table.
  std::string_view add(std::string_view path, void* o);
  // The entry under `path`, or null.
  void* find(std::string_view path) const;

 private:
  struct Slot {
    std::string_view path;
    void* object = nullptr;  // null: an empty slot
    std::uint64_t hash = 0;
  };
  // The slot holding `path`, or the empty one where it would go.
  std::size_t indexOf(std::string_view path, std::uint64_t hash) const;
  void grow();

  std::vector<Slot, PoolAllocator<Slot>> slots_;  // a power of two long, at most half full
  std::size_t count_ = 0;
  TextArena text_;
};

template <class T>
class PathTableOf : public PathIndex {
 public:
  std::string_view add(std::string_view path, T* o) { return PathIndex::add(path, o); }
  T* find(std::string_view path) const { return static_cast<T*>(PathIndex::find(path)); }
};

// The objects of a build by path, and those of a check that builds none.
using PathTable = PathTableOf<GameObject>;
using DryPathTable = PathTableOf<DryObject>;

}  // namespace platform::scene_internal
