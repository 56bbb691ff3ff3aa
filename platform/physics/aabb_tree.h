// A dynamic bounding-volume tree over the colliders' boxes: the broad phase of ray casts,
// overlap queries and the contact search of the physics step.
//
// Leaves keep a box a little larger than the collider's, so that a collider that moves a little
// does not change the tree at all. Queries only ever reject what cannot touch: the exact tests
// run on the shapes of the leaves they report.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/shapes.h"

namespace platform {

class Collider;

class AabbTree {
 public:
  static constexpr int kNone = -1;

  // Returns the leaf's id.
  int insert(const Aabb& box, Collider* item);
  void remove(int leaf);
  // Refits a leaf to a new box; a box still inside the leaf's changes nothing. A leaf that
  // moves gets a wider margin from then on.
  void move(int leaf, const Aabb& box);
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
    const Ray ray(origin, unitDir);
    // A walk keeps at most one entry per level plus one on its stack: a shallow tree's fits
    // in registers and on the call stack, where the pushes cost least.
    if (height() + 2 <= InlineStack::kCapacity) {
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
  struct RayEntry {
    int node;
    float enter;
  };
  // A ray with its reciprocal direction, for the slab test. The test sits here, inline, because
  // every query runs it on each node it reaches: a call per node cost more than the test.
  struct Ray {
    Ray(Vec3 o, Vec3 d) : origin(o), dir(d), inv{1 / d.x, 1 / d.y, 1 / d.z} {}
    Vec3 origin, dir, inv;
    bool enters(const Aabb& b, float limit, float& enter) const {
      float near = 0, far = slack(limit);
      if (!slab(origin.x, dir.x, inv.x, b.min.x, b.max.x, near, far) ||
          !slab(origin.y, dir.y, inv.y, b.min.y, b.max.y, near, far) ||
          !slab(origin.z, dir.z, inv.z, b.min.z, b.max.z, near, far))
        return false;
      enter = near;
      return true;
    }
    static bool slab(float o, float d, float inv, float lo, float hi, float& near, float& far) {
      if (d == 0) return !(o < lo || o > hi);
      float t1 = (lo - o) * inv, t2 = (hi - o) * inv;
      if (t1 > t2) std::swap(t1, t2);
      // A NaN (0 times an infinite reciprocal) leaves the bound as it was: it turns nothing away.
      near = std::max(near, t1);
      far = std::min(far, t2);
      return !(near > far);
    }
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
  void walkRay(const Ray& ray, float limit, Stack& stack, F& visit) const {
    float enter = 0;
    if (!ray.enters(nodes_[static_cast<std::size_t>(root_)].box, limit, enter)) return;
    stack.push_back({root_, enter});
    while (!stack.empty()) {
      const RayEntry top = stack.back();
      stack.pop_back();
      if (top.enter > slack(limit)) continue;
      const Node& n = nodes_[static_cast<std::size_t>(top.node)];
      if (n.isLeaf()) {
        limit = visit(n.item);
        continue;
      }
      float e1 = 0, e2 = 0;
      bool in1 = ray.enters(nodes_[static_cast<std::size_t>(n.child1)].box, limit, e1);
      bool in2 = ray.enters(nodes_[static_cast<std::size_t>(n.child2)].box, limit, e2);
      // The nearer child goes on top, so it is searched first.
      if (in1 && in2 && e1 < e2) {
        stack.push_back({n.child2, e2});
        stack.push_back({n.child1, e1});
      } else {
        if (in1) stack.push_back({n.child1, e1});
        if (in2) stack.push_back({n.child2, e2});
      }
    }
  }

  // Float rounding in the slab test must never turn away a box that the exact test would hit.
  static float slack(float limit) { return limit + 1e-3f + std::fabs(limit) * 1e-5f; }

  int allocate();
  void release(int node);
  void insertLeaf(int leaf);
  void removeLeaf(int leaf);
  int balance(int node);
  void refit(int node);

  std::vector<Node> nodes_;
  int root_ = kNone;
  int free_ = kNone;
  mutable std::vector<int> stack_;
  mutable std::vector<RayEntry> rayStack_;
};

}  // namespace platform
