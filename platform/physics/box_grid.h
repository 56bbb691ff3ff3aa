// Boxes in the cells of a flat grid, for the box queries of the movers and the contact search:
// the moving things' colliders, filed afresh at every physics step, and the scenery's once it
// has stood still a while. A mover's overlap test looks up the few cells around its probe, each
// a short run of boxes side by side in memory, where a walk down a tree would wait on one cache
// miss per level; with thousands of agents that wait was most of a frame.
//
// Each box is filed under the cell of its centre, and a query widens its box by half a cell,
// which finds every box up to a cell wide. Larger boxes are kept apart and tested by every
// query. The ray casts keep to the trees, which suit long lines better.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/shapes.h"

namespace platform {

class Collider;

class BoxGrid {
 public:
  // Edge of a cell, metres: about two people side by side.
  static constexpr float kCell = 2.0f;

  // Building: clear(), add() every collider, then build(); slots are numbered from 0, and
  // item(slot) tells which collider each one holds.
  void clear();
  void add(const Aabb& box, Collider* item);
  void build(float cell = kCell);
  // Whether build(), given the same colliders in the same order but at `boxes` (by slot), would
  // file every one in the bucket it is in now. If so the slots take the boxes just as build()
  // would have made them, the erased ones coming back, and true is returned; if not nothing
  // changes. A collider erased because it strayed from its slot is filed again this way; one
  // that is gone must not be asked for (its slot still names it: see owner()).
  bool refile(std::span<const Aabb> boxes);
  // The slots the last refile gave a new box or took back from an erase (a slot may be named
  // twice); every other slot is as it was before it.
  std::span<const std::uint32_t> retaken() const { return retaken_; }
  // How many boxes are too large for a cell, which every query tests.
  int largeCount() const {
    return starts_.empty() ? 0
                           : static_cast<int>(starts_[bucketCount() + 1] - starts_[bucketCount()]);
  }

  int size() const { return static_cast<int>(entries_.size()); }
  Collider* item(int slot) const { return entries_[static_cast<std::size_t>(slot)].item; }
  // The collider the slot was built for, erased or not.
  Collider* owner(int slot) const { return filed_[static_cast<std::size_t>(slot)].owner; }
  // Whether the slot still covers the collider at `box`; one that does not must leave.
  bool covers(int slot, const Aabb& box) const;
  const Aabb& slotBox(int slot) const { return entries_[static_cast<std::size_t>(slot)].box; }
  void erase(int slot) { entries_[static_cast<std::size_t>(slot)].item = nullptr; }

  // Calls visit(Collider*) for every collider whose slot's box overlaps `box`.
  template <class F>
  void query(const Aabb& box, F&& visit) const {
    if (entries_.empty()) return;
    auto scan = [&](std::uint32_t first, std::uint32_t last) {
      for (std::uint32_t i = first; i < last; ++i) {
        const Entry& e = entries_[i];
        if (e.item && overlaps(e.box, box, 0)) visit(e.item);
      }
    };
    // The widening has room for float rounding, which grows with the distance from the origin.
    const float far = std::max(
        {std::fabs(box.min.x), std::fabs(box.max.x), std::fabs(box.min.z), std::fabs(box.max.z)});
    const float reach = cell_ * 0.5f + 0.01f + far * 1e-5f;
    const float spanX = (box.max.x - box.min.x + 2 * reach) / cell_;
    const float spanZ = (box.max.z - box.min.z + 2 * reach) / cell_;
    // A wide probe, or one that is not finite, reads everything once.
    if (!(spanX < kSpan - 1) || !(spanZ < kSpan - 1)) {
      scan(0, static_cast<std::uint32_t>(entries_.size()));
      return;
    }
    const std::int64_t lox = cellOf(box.min.x - reach), hix = cellOf(box.max.x + reach);
    const std::int64_t loz = cellOf(box.min.z - reach), hiz = cellOf(box.max.z + reach);
    std::uint32_t seen[kSpan * kSpan];
    int seenCount = 0;
    for (std::int64_t x = lox; x <= hix; ++x) {
      for (std::int64_t z = loz; z <= hiz; ++z) {
        const std::uint32_t b = bucket(x, z);
        bool again = false;
        for (int i = 0; i < seenCount && !again; ++i) again = seen[i] == b;
        if (again) continue;  // two cells of the probe share a bucket
        seen[seenCount++] = b;
        scan(starts_[b], starts_[b + 1]);
      }
    }
    const std::uint32_t big = bucketCount();
    scan(starts_[big], starts_[big + 1]);
  }

  // The same colliders as query(), in no set order: a grid of few boxes is read straight
  // through, which costs less than finding the cells.
  template <class F>
  void queryAnyOrder(const Aabb& box, F&& visit) const {
    constexpr std::size_t kFew = 64;
    if (entries_.size() > kFew) {
      query(box, visit);
      return;
    }
    for (const Entry& e : entries_)
      if (e.item && overlaps(e.box, box, 0)) visit(e.item);
  }

 private:
  static constexpr int kSpan = 8;  // cells along each side of a probe read cell by cell

  struct Entry {
    Aabb box;
    Collider* item;  // nullptr once erased
  };
  struct Staged {
    Aabb box;  // widened
    Aabb raw;
    Collider* item;
    std::uint32_t bucket;
  };
  // What refile needs of a slot, apart from the entries that queries read: the box it was
  // given and its bucket. About half of a crowd stands still from one step to the next, and a
  // slot whose box is the same stays as it is.
  struct Filed {
    Aabb raw;
    Collider* owner;
    std::uint32_t bucket;
  };
  struct Moved {
    std::uint32_t slot;
    Aabb wide;
  };

  // Buckets 0..count-1 hold cells; the one after them holds the large boxes.
  std::uint32_t bucketCount() const { return static_cast<std::uint32_t>(starts_.size()) - 2; }
  // Cells beyond a few thousand kilometres share the outermost ones: fewer buckets, same answers.
  std::int64_t cellOf(float v) const {
    return static_cast<std::int64_t>(std::clamp(std::floor(v / cell_), -1e9f, 1e9f));
  }
  // The bucket of a slot's box: its centre's cell, or the large ones' bucket.
  std::uint32_t bucketOf(const Aabb& slotBox) const;
  std::uint32_t bucket(std::int64_t cellX, std::int64_t cellZ) const {
    const auto x = static_cast<std::uint32_t>(cellX), z = static_cast<std::uint32_t>(cellZ);
    return ((x * 73856093u) ^ (z * 19349663u)) & (bucketCount() - 1);
  }

  float cell_ = kCell;
  std::vector<Staged> staged_;
  std::vector<Entry> entries_;  // by bucket, in the order they were added within each
  std::vector<Filed> filed_;    // by slot
  std::vector<Moved> moved_;    // reused by refile
  std::vector<std::uint32_t> retaken_;
  std::vector<std::uint32_t> starts_;  // where each bucket's run starts, and the end
};

}  // namespace platform
