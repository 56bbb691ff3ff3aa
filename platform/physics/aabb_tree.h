// A dynamic bounding-volume tree over the colliders' boxes: the broad phase of ray casts,
// overlap queries and the contact search of the physics step.
//
// Leaves keep a box a little larger than the collider's, so that a collider that moves a little
// does not change the tree at all. Queries only ever reject what cannot touch: the exact tests
// run on the shapes of the leaves they report.
//
// Ray casts walk a packed tree of the same leaves, four children to a node with their bounds
// side by side, so that one pass of the slab test meets all four boxes and a walk goes down half
// as many levels; nodes lie in the order a walk goes down, where the scattered 56-byte nodes of
// the tree cost a cache miss each. After the tree changes, the first cast copies it in its own
// shape; once the casts since have paid for it (see paidFor), the packed tree is built afresh by
// the surface area heuristic, which a tree grown one insertion at a time is far from.
#pragma once

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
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
    const WideRay ray(origin, unitDir);
    // Each node a walk goes down leaves at most three more entries on its stack than it found: a
    // shallow tree's stack fits on the call stack, where the pushes cost least.
    if (3 * wideDepth_ + 4 <= InlineStack::kCapacity) {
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
  // A node of the copy the ray casts walk: up to four children, the bounds of each side by
  // side by axis and side (the low x of all four, then their low y, ...), and each child a wide
  // node, a leaf (~ its index in packedItems_), or kEmpty. An empty slot's box is inside out, so
  // that no ray enters it.
  struct WideNode {
    static constexpr std::int32_t kEmpty = INT32_MIN;
    float bound[6][4];
    std::int32_t child[4];
  };
  static_assert(sizeof(WideNode) == 112);
  // The slab test of box_math::RaySlabs on the four boxes of a wide node at once: each slab is
  // entered and left at the bound looked up by the side the ray comes from, and the near and far
  // ends are narrowed axis by axis as the test of one box does, so that every figure is that
  // test's to the bit (a NaN of a ray along a face leaves the ends as they were in both).
  struct WideRay {
    WideRay(Vec3 o, Vec3 unitDir)
        : origin{o.x, o.y, o.z}, inv{1 / unitDir.x, 1 / unitDir.y, 1 / unitDir.z} {
      for (std::size_t i = 0; i < 3; ++i) {
        enterAt[i] = inv[i] < 0 ? 3 + i : i;
        leaveAt[i] = inv[i] < 0 ? i : 3 + i;
      }
    }
    float origin[3], inv[3];
    std::size_t enterAt[3], leaveAt[3];
    // Fills where the ray enters each of the four boxes, and returns a bit for each it meets no
    // farther than `far`.
    unsigned enters(const WideNode& n, float far, float (&enter)[4]) const {
#if defined(__SSE2__)
      __m128 near = _mm_setzero_ps(), away = _mm_set1_ps(far);
      for (std::size_t i = 0; i < 3; ++i) {
        const __m128 o = _mm_set1_ps(origin[i]), r = _mm_set1_ps(inv[i]);
        const __m128 in = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(n.bound[enterAt[i]]), o), r);
        const __m128 out = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(n.bound[leaveAt[i]]), o), r);
        // in > near ? in : near, and out < away ? out : away, lane by lane.
        near = _mm_max_ps(in, near);
        away = _mm_min_ps(out, away);
      }
      _mm_storeu_ps(enter, near);
      return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpngt_ps(near, away)));
#else
      unsigned met = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        float near = 0, away = far;
        for (std::size_t i = 0; i < 3; ++i) {
          const float in = (n.bound[enterAt[i]][k] - origin[i]) * inv[i];
          const float out = (n.bound[leaveAt[i]][k] - origin[i]) * inv[i];
          near = in > near ? in : near;
          away = out < away ? out : away;
        }
        enter[k] = near;
        if (!(near > away)) met |= 1u << k;
      }
      return met;
#endif
    }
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
  void walkRay(const WideRay& ray, float limit, Stack& stack, F& visit) const {
    float far = box_math::slack(limit);
    stack.push_back({0, 0});
    while (!stack.empty()) {
      const RayEntry top = stack.back();
      stack.pop_back();
      if (top.enter > far) continue;
      if (top.node < 0) {
        limit = visit(packedItems_[static_cast<std::size_t>(~top.node)]);
        far = box_math::slack(limit);
        continue;
      }
      const WideNode& n = wide_[static_cast<std::size_t>(top.node)];
      float enter[4];
      unsigned met = ray.enters(n, far, enter);
      // The children met go on the stack farthest first, so that the nearest is searched first.
      RayEntry found[4];
      int count = 0;
      for (; met; met &= met - 1) {
        const int k = std::countr_zero(met);
        const RayEntry e{n.child[k], enter[k]};
        if (e.node == WideNode::kEmpty) continue;
        int at = count++;
        for (; at > 0 && found[at - 1].enter < e.enter; --at) found[at] = found[at - 1];
        found[at] = e;
      }
      for (int i = 0; i < count; ++i) stack.push_back(found[i]);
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
  void widen() const;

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
  mutable std::vector<WideNode> wide_;
  mutable int wideDepth_ = 0;
  struct WidenTask {
    int from, to, depth;  // a packed node, its wide node, and the wide node's depth
  };
  mutable std::vector<WidenTask> widenTasks_;
  struct PackTask {
    int node, begin, end;
  };
  mutable std::vector<PackTask> packTasks_;
  mutable std::vector<std::pair<Aabb, Collider*>> packLeaves_;
};

}  // namespace platform
