/*
 * Maps object paths to objects through an open-addressing hash table whose key text lives in an
 * arena. PathIndex::add copies the path into TextArena and returns that copy, which stays in place
 * while the table grows or is moved and is released by clear().
 */
#include "platform/scene/internal/path_table.h"

#include <algorithm>
#include <cstring>

#include "platform/scene/internal/text_hash.h"

namespace platform::scene_internal {

// Joins the pieces without a terminator. When they do not fit, the rest of the current block is
// given up: 3000 bytes against a nextBlock_ of 1024 get a block of exactly 3000, and the following
// size becomes 2048, up to 65536.
std::string_view TextArena::keep(std::string_view a, std::string_view b, std::string_view c) {
  const std::size_t n = a.size() + b.size() + c.size();
  if (n > room_) {
    const std::size_t size = std::max(n, nextBlock_);
    blocks_.push_back(Block{static_cast<char*>(takeBlock(size)), size});
    free_ = blocks_.back().text;
    room_ = size;
    nextBlock_ = std::min<std::size_t>(nextBlock_ * 2, 64 << 10);
  }
  char* at = free_;
  if (!a.empty()) std::memcpy(at, a.data(), a.size());
  if (!b.empty()) std::memcpy(at + a.size(), b.data(), b.size());
  if (!c.empty()) std::memcpy(at + a.size() + b.size(), c.data(), c.size());
  free_ += n;
  room_ -= n;
  return std::string_view(at, n);
}

TextArena& TextArena::operator=(TextArena&& other) noexcept {
  clear();
  blocks_ = std::move(other.blocks_);
  free_ = std::exchange(other.free_, nullptr);
  room_ = std::exchange(other.room_, 0);
  nextBlock_ = std::exchange(other.nextBlock_, 1024);
  other.blocks_.clear();
  return *this;
}

void TextArena::clear() {
  for (const Block& b : blocks_) giveBlock(b.text, b.size);
  blocks_.clear();
  free_ = nullptr;
  room_ = 0;
  nextBlock_ = 1024;
}

namespace {
std::uint64_t hashOf(std::string_view path) { return hashText(path); }
}  // namespace

// Needs a power-of-two table with a free slot, or the probe would not end; add grows first and
// find checks count_.
std::size_t PathIndex::indexOf(std::string_view path, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (!s.object || (s.hash == hash && s.path == path)) return i;
  }
}

// `o` must not be null, as null marks a free slot. A path already present keeps its first object.
// With 16 slots the ninth entry triggers growth, since 2 * 9 > 16.
std::string_view PathIndex::add(std::string_view path, void* o) {
  if (2 * (count_ + 1) > slots_.size()) grow();
  const std::uint64_t hash = hashOf(path);
  Slot& s = slots_[indexOf(path, hash)];
  if (s.object) return s.path;
  s = Slot{text_.keep(path), o, hash};
  ++count_;
  return s.path;
}

void* PathIndex::find(std::string_view path) const {
  return count_ ? slots_[indexOf(path, hashOf(path))].object : nullptr;
}

PathIndex& PathIndex::operator=(PathIndex&& other) noexcept {
  slots_ = std::move(other.slots_);
  count_ = std::exchange(other.count_, 0);
  text_ = std::move(other.text_);
  other.slots_.clear();
  return *this;
}

void PathIndex::clear() {
  slots_.clear();
  count_ = 0;
  text_.clear();
}

void PathIndex::grow() {
  std::vector<Slot, PoolAllocator<Slot>> old = std::move(slots_);
  slots_.assign(std::max<std::size_t>(16, old.size() * 2), Slot{});
  const std::size_t mask = slots_.size() - 1;
  // Paths are distinct, so stored hashes suffice to place them again.
  for (const Slot& s : old) {
    if (!s.object) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].object) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace platform::scene_internal
