#include "platform/physics/box_grid.h"

#include <algorithm>

namespace platform {

namespace {

// Room to move before a collider has to leave its slot: about two frames of a running
// character. With float rounding that grows with the distance from the origin.
Aabb widened(const Aabb& b) {
  const float big = std::max({std::fabs(b.min.x), std::fabs(b.min.y), std::fabs(b.min.z),
                              std::fabs(b.max.x), std::fabs(b.max.y), std::fabs(b.max.z)});
  const float m = 0.15f + 1e-3f + big * 1e-5f;
  return {b.min - Vec3{m, m, m}, b.max + Vec3{m, m, m}};
}

bool contains(const Aabb& outer, const Aabb& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
         inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

}  // namespace

void BoxGrid::clear() {
  staged_.clear();
  entries_.clear();
  starts_.clear();
}

void BoxGrid::add(const Aabb& box, Collider* item) { staged_.push_back({widened(box), item, 0}); }

void BoxGrid::build(float cell) {
  entries_.clear();
  starts_.clear();
  cell_ = cell;
  if (staged_.empty()) return;
  std::uint32_t count = 16;
  while (count < 2 * staged_.size()) count *= 2;
  starts_.assign(count + 2, 0);
  for (Staged& s : staged_) {
    const Aabb& b = s.box;
    const bool small = b.max.x - b.min.x <= cell_ && b.max.z - b.min.z <= cell_;
    s.bucket = small
                   ? bucket(cellOf((b.min.x + b.max.x) * 0.5f), cellOf((b.min.z + b.max.z) * 0.5f))
                   : count;
    ++starts_[s.bucket + 1];
  }
  for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
  entries_.resize(staged_.size());
  // Filled from each bucket's start; the starts end up where the next bucket begins.
  std::vector<std::uint32_t>& at = starts_;
  for (const Staged& s : staged_) entries_[at[s.bucket]++] = {s.box, s.item};
  for (std::size_t i = starts_.size() - 1; i > 0; --i) starts_[i] = starts_[i - 1];
  starts_[0] = 0;
  staged_.clear();
}

bool BoxGrid::covers(int slot, const Aabb& box) const {
  return contains(entries_[static_cast<std::size_t>(slot)].box, box);
}

}  // namespace platform
