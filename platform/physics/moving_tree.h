// The broad phase of the colliders that move every step (agents, characters, bodies): a compact
// tree built afresh at the start of each physics step from their boxes laid out along a
// space-filling curve, so that neighbours in the world are neighbours in memory and a query
// walks a few cache lines rather than a tree scattered by thousands of re-insertions.
//
// Between two builds a collider that leaves its leaf's box widens the boxes on its way to the
// root: every query stays exact, only a little slower until the next build. Leaves are kept a
// little larger than the colliders' boxes so that a step's walk seldom widens anything.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/physics/box_math.h"
#include "platform/physics/shapes.h"

namespace platform {

class Collider;

class MovingTree {
 public:
  // Building: clear(), add() every collider, then build(); leaves are numbered from 0 in the
  // order of the curve, and item(leaf) tells which collider each one holds.
  void clear();
  void add(const Aabb& box, Collider* item);
  void build();
  // Whether build() from `boxes`, added in this order, would lay the leaves out as they are now,
  // `leafOf[i]` being the leaf that holds the i-th box's collider. If so the tree takes the boxes
  // just as build() would have made it, and true is returned; if not nothing changes. A crowd
  // that keeps its order along the curve is refitted rather than sorted and built again.
  bool refit(std::span<const Aabb> boxes, std::span<const int> leafOf);
  // The boxes of the colliders of the last build, in any order along the curve: the leaves keep
  // their places and the nodes above them take the new boxes, so queries find the colliders a
  // build would, though not in its order. Returns whether the leaves lie as a build would lay
  // them out; if not, `curve` gets the leaves in that order. The caller gives exactly one box
  // for each collider of the last build: spans of another size are refused untouched, with a
  // false that does not mean out of order.
  bool refitAnyOrder(std::span<const Aabb> boxes, std::span<const int> leafOf,
                     std::vector<int>& curve);

  int size() const { return static_cast<int>(items_.size()); }
  Collider* item(int leaf) const { return items_[static_cast<std::size_t>(leaf)]; }
  // The box of a leaf, a little larger than its collider's: while the collider stays inside
  // it the tree needs no change.
  const Aabb& leafBox(int leaf) const {
    return nodes_[static_cast<std::size_t>(leafNodes_[static_cast<std::size_t>(leaf)])].box;
  }
  // Makes the leaf, and every node above it, cover `box` too.
  void grow(int leaf, const Aabb& box);
  // The leaf stays in place but is never reported again.
  void erase(int leaf) { items_[static_cast<std::size_t>(leaf)] = nullptr; }

  // Calls visit(Collider*) for every collider whose leaf overlaps `box`.
  template <class F>
  void query(const Aabb& box, F&& visit) const {
    if (nodes_.empty()) return;
    if (readLeafByLeaf()) {
      for (std::size_t leaf = 0; leaf < items_.size(); ++leaf)
        if (items_[leaf] && overlaps(leafBox(static_cast<int>(leaf)), box, 0)) visit(items_[leaf]);
      return;
    }
    int stack[kMaxDepth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[static_cast<std::size_t>(stack[--top])];
      if (!overlaps(n.box, box, 0)) continue;
      if (n.leaf >= 0) {
        if (Collider* c = items_[static_cast<std::size_t>(n.leaf)]) visit(c);
        continue;
      }
      const int self = static_cast<int>(&n - nodes_.data());
      stack[top++] = n.right;
      stack[top++] = self + 1;
    }
  }

  // Calls visit(Collider*) for every collider whose leaf the ray enters no farther than the
  // limit; visit returns the limit from then on. `unitDir` is a unit vector.
  template <class F>
  void raycast(Vec3 origin, Vec3 unitDir, float limit, F&& visit) const {
    if (nodes_.empty()) return;
    const box_math::RaySlabs ray(origin, unitDir);
    auto enters = [&ray](const Aabb& b, float far, float& enter) {
      return ray.enters(b.min, b.max, far, enter);
    };
    struct Entry {
      int node;
      float enter;
    };
    float far = box_math::slack(limit), enter = 0;
    if (readLeafByLeaf()) {
      for (std::size_t leaf = 0; leaf < items_.size(); ++leaf) {
        Collider* c = items_[leaf];
        if (!c) continue;
        const Aabb& b = leafBox(static_cast<int>(leaf));
        if (!ray.enters(b.min, b.max, far, enter)) continue;
        limit = visit(c);
        far = box_math::slack(limit);
      }
      return;
    }
    Entry stack[kMaxDepth];
    int top = 0;
    if (!enters(nodes_[0].box, far, enter)) return;
    stack[top++] = {0, enter};
    while (top > 0) {
      const Entry e = stack[--top];
      if (e.enter > far) continue;
      const Node& n = nodes_[static_cast<std::size_t>(e.node)];
      if (n.leaf >= 0) {
        if (Collider* c = items_[static_cast<std::size_t>(n.leaf)]) {
          limit = visit(c);
          far = box_math::slack(limit);
        }
        continue;
      }
      const int left = e.node + 1;
      float e1 = 0, e2 = 0;
      const bool in1 = enters(nodes_[static_cast<std::size_t>(left)].box, far, e1);
      const bool in2 = enters(nodes_[static_cast<std::size_t>(n.right)].box, far, e2);
      // The nearer child goes on top, so it is searched first.
      if (in1 && in2 && e1 < e2) {
        stack[top++] = {n.right, e2};
        stack[top++] = {left, e1};
      } else {
        if (in1) stack[top++] = {left, e1};
        if (in2) stack[top++] = {n.right, e2};
      }
    }
  }

 private:
  // The tree is balanced, so its depth is the log of the leaf count: this is far more than
  // any crowd needs (one stack entry per level, plus one).
  static constexpr int kMaxDepth = 64;
  // A handful of moving things (a street's cars and passers-by) is read leaf by leaf: the slab
  // tests a walk down would save cost less than the walk, and less than keeping the nodes
  // above the leaves up to date at every step, which such a tree then leaves alone. So the inner
  // nodes of such a tree are stale: whatever reads them must ask this first. The leaf count
  // changes only in build(), which keeps the answer fixed between builds.
  static constexpr std::size_t kFewLeaves = 16;
  bool readLeafByLeaf() const { return items_.size() <= kFewLeaves; }

  // Nodes lie in walking order: a node's left child follows it, its right child is `right`.
  struct Node {
    Aabb box;
    int right = -1;
    int leaf = -1;  // for a leaf, its number; -1 for an inner node
  };
  struct Staged {
    std::uint64_t key;  // place on the curve, then the order of adding: the same every run
    Aabb box;
    Collider* item;
  };

  int buildRange(int first, int last, int parent);
  // Takes the boxes and their places on the curve by leaf; whether those go up leaf by leaf.
  bool stageBoxes(std::span<const Aabb> boxes, std::span<const int> leafOf);
  // Every node from the boxes taken by stageBoxes.
  void refitNodes();

  std::vector<Staged> staged_;
  std::vector<Node> nodes_;
  std::vector<int> parents_;      // by node; -1 for the root
  std::vector<int> leafNodes_;    // the node of each leaf
  std::vector<Collider*> items_;  // by leaf; nullptr once erased
  // Reused by refit: the boxes and places on the curve by leaf.
  std::vector<Aabb> boxes_;
  std::vector<std::uint64_t> keys_;
  std::vector<Vec3> centres_;  // of the boxes, in the order given
  // By leaf: whether its box has to be worked out again at the next refit (its collider moved,
  // or grew the leaf), which most of a street's still passers-by do not. Marked in every tree,
  // read and cleared only by the refit of a tree read leaf by leaf.
  std::vector<unsigned char> stale_;
};

}  // namespace platform
