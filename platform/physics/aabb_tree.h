// A dynamic bounding-volume tree over the colliders' boxes: the broad phase of ray casts,
// overlap queries and the contact search of the physics step.
//
// Leaves keep a box a little larger than the collider's, so that a collider that moves a little
// does not change the tree at all. Queries only ever reject what cannot touch: the exact tests
// run on the shapes of the leaves they report.
#pragma once

#include <cmath>
#include <cstdint>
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
    float enter = 0;
    if (!ray.enters(nodes_[static_cast<std::size_t>(root_)].box, limit, enter)) return;
    rayStack_.clear();
    rayStack_.push_back({root_, enter});
    while (!rayStack_.empty()) {
      const RayEntry top = rayStack_.back();
      rayStack_.pop_back();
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
        rayStack_.push_back({n.child2, e2});
        rayStack_.push_back({n.child1, e1});
      } else {
        if (in1) rayStack_.push_back({n.child1, e1});
        if (in2) rayStack_.push_back({n.child2, e2});
      }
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
  // A ray with its reciprocal direction, for the slab test.
  struct Ray {
    Ray(Vec3 o, Vec3 d) : origin(o), dir(d), inv{1 / d.x, 1 / d.y, 1 / d.z} {}
    Vec3 origin, dir, inv;
    bool enters(const Aabb& b, float limit, float& enter) const;
  };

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
