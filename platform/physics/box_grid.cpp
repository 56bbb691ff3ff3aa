/*
 * Files boxes into hash buckets laid out as one counting-sorted array, so that a query reads each
 * bucket as one run. Boxes are staged first, and building then sorts them into slots and empties
 * the staging list. Later steps can update the boxes in place as long as each stays in its bucket;
 * otherwise the caller has to stage and build again.
 */
#include "platform/physics/box_grid.h"

#include <algorithm>
#include <cstring>

#include "platform/physics/box_math.h"

namespace platform {

namespace {

// Room to move before a collider has to leave its slot: about two frames of a running
// character, with float rounding.
Aabb widened(const Aabb& b) { return box_math::widened(b, 0.15f + 1e-3f); }

}  // namespace

void BoxGrid::clear() {
  staged_.clear();
  entries_.clear();
  filed_.clear();
  starts_.clear();
}

void BoxGrid::add(const Aabb& box, Collider* item) {
  staged_.push_back({widened(box), box, item, 0});
}

void BoxGrid::build(float cell) {
  entries_.clear();
  filed_.clear();
  starts_.clear();
  cell_ = cell;
  if (staged_.empty()) return;
  // A power of two, since bucket() masks with count - 1, and at least twice the boxes: 20 boxes
  // get 64 buckets.
  std::uint32_t count = 16;
  while (count < 2 * staged_.size()) count *= 2;
  // Sized before the first bucketOf(), which takes the bucket count from this vector's size.
  starts_.assign(count + 2, 0);
  for (Staged& s : staged_) {
    s.bucket = bucketOf(s.box);
    ++starts_[s.bucket + 1];
  }
  // Running sums turn counts into starts: counts 2, 0, 1 give 0, 2, 2, 3.
  for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
  entries_.resize(staged_.size());
  filed_.resize(staged_.size());
  // Filled from each bucket's start; the starts end up where the next bucket begins.
  std::vector<std::uint32_t>& at = starts_;
  for (const Staged& s : staged_) {
    filed_[at[s.bucket]] = {s.raw, s.item, s.bucket};
    entries_[at[s.bucket]++] = {s.box, s.item};
  }
  for (std::size_t i = starts_.size() - 1; i > 0; --i) starts_[i] = starts_[i - 1];
  starts_[0] = 0;
  staged_.clear();
}

bool BoxGrid::refile(std::span<const Aabb> boxes) {
  if (entries_.empty() || boxes.size() != entries_.size()) return false;
  moved_.clear();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Filed& f = filed_[i];
    // Compared bit by bit, so an unchanged box skips the widening and hashing.
    if (std::memcmp(&boxes[i], &f.raw, sizeof f.raw) == 0) continue;
    const Aabb wide = widened(boxes[i]);
    // Leaves before any slot is written; so far only the scratch list has changed.
    if (bucketOf(wide) != f.bucket) return false;
    moved_.push_back({static_cast<std::uint32_t>(i), wide});
  }
  retaken_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].item) continue;
    entries_[i].item = filed_[i].owner;
    retaken_.push_back(static_cast<std::uint32_t>(i));
  }
  for (const Moved& m : moved_) {
    entries_[m.slot].box = m.wide;
    filed_[m.slot].raw = boxes[m.slot];
    retaken_.push_back(m.slot);
  }
  return true;
}

std::uint32_t BoxGrid::bucketOf(const Aabb& b) const {
  // Measured after widening: a box 1.7 wide becomes about 2.002 and counts as large for a cell of
  // 2. Height plays no part.
  const bool small = b.max.x - b.min.x <= cell_ && b.max.z - b.min.z <= cell_;
  return small ? bucket(cellOf((b.min.x + b.max.x) * 0.5f), cellOf((b.min.z + b.max.z) * 0.5f))
               : bucketCount();
}

bool BoxGrid::covers(int slot, const Aabb& box) const {
  return box_math::contains(entries_[static_cast<std::size_t>(slot)].box, box);
}

}  // namespace platform
