// A dynamic bounding-volume tree over the colliders' boxes: the broad phase of ray casts,
// overlap queries and the contact search of the physics step.
//
// Leaves keep a box a little larger than the collider's, so that a collider that moves a little
// does not change the tree at all. Queries only ever reject what cannot touch: the exact tests
// run on the shapes of the leaves they report.
//
// Ray casts walk a packed tree of the same leaves: 32 bytes a node with both children side by
// side, in the order a walk goes down, where scattered 56-byte nodes cost a cache miss each.
// After the tree changes, the first cast copies it in its own shape; once the casts since have
// paid for it (see paidFor), the packed tree is built afresh by the surface area heuristic,
// which a tree grown one insertion at a time is far from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/physics/box_math.h"
#include "platform/physics/shapes.h"

namespace platform {

class Collider;

class AabbTree {
 public:
  static constexpr int kNone = -1;

  // Returns the leaf's id.
  int insert(const Aabb& box, Collider* item);
  void remove(int leaf);
  // Refits a leaf to a new box; a box still inside the leaf's changes nothing, and gives false.
  // A leaf that moves gets a wider margin from then on.
  bool move(int leaf, const Aabb& box);
  const Aabb& box(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box; }
  Collider* item(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].item; }
  bool empty() const { return root_ == kNone; }
  int height() const;

  // Calls visit(Collider*) for every leaf whose box overlaps `box`.
  template <class F>
  void query(const Aabb& box, F&& visit) const {
    if (root_ == kNone) return;
    stack_.clear();
    stack_.push_back(root_);
    while (!stack_.empty()) {
      const Node& n = nodes_[static_cast<std::size_t>(stack_.back())];
      stack_.pop_back();
      if (!overlaps(n.box, box, 0)) continue;
      if (n.isLeaf()) {
        visit(n.item);
      } else {
        stack_.push_back(n.child1);
        stack_.push_back(n.child2);
      }
    }
  }

  // Calls visit(Collider*) for every leaf whose box the ray enters no farther than the limit;
  // visit returns the limit from then on (a closest-hit search narrows it as hits come in).
  // `unitDir` is a unit vector. Boxes are entered nearest first, which prunes most.
  template <class F>
  void raycast(Vec3 origin, Vec3 unitDir, float limit, F&& visit) const {
    if (root_ == kNone) return;
    ++castsSincePack_;
    if (packedStale_ || (!packedBuilt_ && paidFor())) pack();
    const CornerRay ray(origin, unitDir);
    // A walk keeps at most one entry per level plus one on its stack: a shallow tree's fits
    // in registers and on the call stack, where the pushes cost least.
    if (packedDepth_ + 2 <= InlineStack::kCapacity) {
      InlineStack stack;
      walkRay(ray, limit, stack, visit);
    } else {
      rayStack_.clear();
      walkRay(ray, limit, rayStack_, visit);
    }
  }

 private:
  struct Node {
    Aabb box;
    Collider* item = nullptr;
    int parent = kNone;
    int child1 = kNone;
    int child2 = kNone;
    int height = 0;  // 0 for a leaf, -1 for a free node
    bool moved = false;
    bool isLeaf() const { return child1 == kNone; }
  };
  // A node of the packed copy. An inner node's children are packed_[first] and
  // packed_[first + 1]; a leaf has first == kNone and its collider in packedItems_[item].
  struct PackedNode {
    float bound[6];  // the low corner's x, y and z, then the high one's
    std::int32_t first;
    std::int32_t item;
    static PackedNode of(const Aabb& b) {
      return {{b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z}, kNone, kNone};
    }
  };
  static_assert(sizeof(PackedNode) == 32);
  // The slab test of box_math::RaySlabs on a packed node, the bound each slab is entered and
  // left at looked up by the side the ray comes from: choosing between the two at every node
  // cost the walk more than the test itself. With SSE the three slabs go side by side, the
  // sides picked by a mask made once a ray; the figures are those of the test one slab at a
  // time, to the bit (a NaN of a ray along a face leaves the bounds as they were in both).
  struct CornerRay {
    CornerRay(Vec3 o, Vec3 unitDir)
        : origin{o.x, o.y, o.z}, inv{1 / unitDir.x, 1 / unitDir.y, 1 / unitDir.z} {
      for (std::size_t i = 0; i < 3; ++i) {
        enterAt[i] = inv[i] < 0 ? 3 + i : i;
        leaveAt[i] = inv[i] < 0 ? i : 3 + i;
      }
#if defined(__SSE2__)
      // The fourth lane is worked but never read.
      origin4 = _mm_setr_ps(o.x, o.y, o.z, o.x);
      inv4 = _mm_setr_ps(inv[0], inv[1], inv[2], inv[0]);
      backwards = _mm_cmplt_ps(inv4, _mm_setzero_ps());
#endif
    }
    float origin[3], inv[3];
    std::size_t enterAt[3], leaveAt[3];
#if defined(__SSE2__)
    __m128 origin4, inv4, backwards;
    bool enters(const PackedNode& b, float far, float& enter) const {
      const __m128 low = _mm_loadu_ps(b.bound);
      const __m128 mid = _mm_loadu_ps(b.bound + 2);
      const __m128 high = _mm_shuffle_ps(mid, mid, _MM_SHUFFLE(1, 3, 2, 1));
      const __m128 t1 = _mm_mul_ps(_mm_sub_ps(low, origin4), inv4);
      const __m128 t2 = _mm_mul_ps(_mm_sub_ps(high, origin4), inv4);
      const __m128 in = _mm_or_ps(_mm_and_ps(backwards, t2), _mm_andnot_ps(backwards, t1));
      const __m128 out = _mm_or_ps(_mm_and_ps(backwards, t1), _mm_andnot_ps(backwards, t2));
      // max and min keep their second operand where the first is a NaN.
      __m128 near = _mm_max_ps(in, _mm_setzero_ps());
      __m128 away = _mm_min_ps(out, _mm_set1_ps(far));
      near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(0, 0, 0, 1)));
      away = _mm_min_ps(away, _mm_shuffle_ps(away, away, _MM_SHUFFLE(0, 0, 0, 1)));
      near = _mm_max_ps(near, _mm_shuffle_ps(near, near, _MM_SHUFFLE(0, 0, 0, 2)));
      away = _mm_min_ps(away, _mm_shuffle_ps(away, away, _MM_SHUFFLE(0, 0, 0, 2)));
      enter = _mm_cvtss_f32(near);
      return !(enter > _mm_cvtss_f32(away));
    }
#else
    bool enters(const PackedNode& b, float far, float& enter) const {
      float near = 0;
      for (std::size_t i = 0; i < 3; ++i) {
        const float in = (b.bound[enterAt[i]] - origin[i]) * inv[i];
        const float out = (b.bound[leaveAt[i]] - origin[i]) * inv[i];
        near = in > near ? in : near;
        far = out < far ? out : far;
      }
      enter = near;
      return !(near > far);
    }
#endif
  };
  struct RayEntry {
    int node;
    float enter;
  };
  struct InlineStack {
    static constexpr int kCapacity = 64;
    RayEntry entries[kCapacity];
    int size = 0;
    bool empty() const { return size == 0; }
    void push_back(RayEntry e) { entries[size++] = e; }
    RayEntry back() const { return entries[size - 1]; }
    void pop_back() { --size; }
  };

  template <class Stack, class F>
  void walkRay(const CornerRay& ray, float limit, Stack& stack, F& visit) const {
    auto enters = [&ray](const PackedNode& b, float far, float& enter) {
      return ray.enters(b, far, enter);
    };
    float far = box_math::slack(limit), enter = 0;
    if (!enters(packed_[0], far, enter)) return;
    stack.push_back({0, enter});
    while (!stack.empty()) {
      const RayEntry top = stack.back();
      stack.pop_back();
      if (top.enter > far) continue;
      const PackedNode& n = packed_[static_cast<std::size_t>(top.node)];
      if (n.first == kNone) {
        limit = visit(packedItems_[static_cast<std::size_t>(n.item)]);
        far = box_math::slack(limit);
        continue;
      }
      float e1 = 0, e2 = 0;
      const bool in1 = enters(packed_[static_cast<std::size_t>(n.first)], far, e1);
      const bool in2 = enters(packed_[static_cast<std::size_t>(n.first) + 1], far, e2);
      // The nearer child goes on top, so it is searched first.
      if (in1 && in2 && e1 < e2) {
        stack.push_back({n.first + 1, e2});
        stack.push_back({n.first, e1});
      } else {
        if (in1) stack.push_back({n.first, e1});
        if (in2) stack.push_back({n.first + 1, e2});
      }
    }
  }

  // A build by the heuristic costs some two thousand instructions a leaf, and spares a cast a
  // small part of its walk: only a tree that has served a few casts for every leaf since it last
  // changed is likely to stand long enough to pay for one. (A level whose scenery spawns and
  // leaves every few seconds never does.)
  bool paidFor() const {
    return !packedItems_.empty() && castsSincePack_ > 4 * packedItems_.size() + 1024;
  }
  int allocate();
  void release(int node);
  void insertLeaf(int leaf);
  void removeLeaf(int leaf);
  int balance(int node);
  void refit(int node);
  void pack() const;
  void copyPacked() const;
  void buildPacked() const;

  std::vector<Node> nodes_;
  int root_ = kNone;
  int free_ = kNone;
  mutable std::vector<int> stack_;
  mutable std::vector<RayEntry> rayStack_;
  mutable std::vector<PackedNode> packed_;
  mutable std::vector<Collider*> packedItems_;
  mutable std::vector<std::pair<int, int>> packStack_;  // tree node, packed node
  mutable bool packedStale_ = true;
  mutable bool packedBuilt_ = false;  // by the heuristic rather than copied
  mutable std::size_t castsSincePack_ = 0;
  mutable int packedDepth_ = 0;
  struct PackTask {
    int node, begin, end, depth;
  };
  mutable std::vector<PackTask> packTasks_;
  mutable std::vector<std::pair<Aabb, Collider*>> packLeaves_;
};

}  // namespace platform
