// Text kept for a whole load and the table of object paths a scope holds. A scene of a few
// thousand objects names each one once or twice per template level: the paths live in blocks
// of a few kilobytes and the table is one array, instead of a string and a node per path.
// Internal to platform/scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class GameObject;
}  // namespace platform

namespace platform::scene_internal {

// Text that stays where it was put until the arena goes, moves of the arena included.
class TextArena {
 public:
  TextArena() = default;
  TextArena(TextArena&& other) noexcept { *this = std::move(other); }
  TextArena& operator=(TextArena&& other) noexcept;
  // `a` followed by `b` and `c`, kept.
  std::string_view keep(std::string_view a, std::string_view b = {}, std::string_view c = {});
  void clear();

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
  std::size_t nextBlock_ = 1024;
};

// Objects by path, the first object put under a path keeping it.
class PathTable {
 public:
  PathTable() = default;
  PathTable(PathTable&& other) noexcept { *this = std::move(other); }
  PathTable& operator=(PathTable&& other) noexcept;
  // Puts `o` under `path` unless an object is there; either way the table's own copy of the
  // path, which lasts as long as the table.
  std::string_view add(std::string_view path, GameObject* o);
  // The object under `path`, or null.
  GameObject* find(std::string_view path) const;
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void clear();

 private:
  struct Slot {
    std::string_view path;
    GameObject* object = nullptr;  // null: an empty slot
    std::uint64_t hash = 0;
  };
  // The slot holding `path`, or the empty one where it would go.
  std::size_t indexOf(std::string_view path, std::uint64_t hash) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two long, at most half full
  std::size_t count_ = 0;
  TextArena text_;
};

}  // namespace platform::scene_internal
