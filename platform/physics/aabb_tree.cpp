// Insertion picks the sibling that grows the tree's surface least (the surface area heuristic),
// and every refit on the way up rotates a lopsided node, so that the tree stays shallow while
// movers leave and re-enter it.
#include "platform/physics/aabb_tree.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

using box_math::contains;
using box_math::unite;
using box_math::widened;

// What the ray tests must allow for: shapes met exactly on their bounds, with float rounding.
constexpr float kRoundingMargin = 1e-3f;
// A collider that has moved once is likely to move again: a wider box spares refits.
constexpr float kMovingMargin = 0.1f;

float surface(const Aabb& b) {
  const Vec3 d = b.max - b.min;
  return 2 * (d.x * d.y + d.y * d.z + d.z * d.x);
}

}  // namespace

int AabbTree::allocate() {
  if (free_ == kNone) {
    nodes_.emplace_back();
    return static_cast<int>(nodes_.size() - 1);
  }
  const int id = free_;
  Node& n = nodes_[static_cast<std::size_t>(id)];
  free_ = n.parent;
  n = Node{};
  return id;
}

void AabbTree::release(int id) {
  Node& n = nodes_[static_cast<std::size_t>(id)];
  n = Node{};
  n.height = -1;
  n.parent = free_;
  free_ = id;
}

int AabbTree::insert(const Aabb& box, Collider* item) {
  const int leaf = allocate();
  Node& n = nodes_[static_cast<std::size_t>(leaf)];
  n.box = widened(box, kRoundingMargin);
  n.item = item;
  insertLeaf(leaf);
  return leaf;
}

void AabbTree::remove(int leaf) {
  removeLeaf(leaf);
  release(leaf);
}

bool AabbTree::move(int leaf, const Aabb& box) {
  Node& n = nodes_[static_cast<std::size_t>(leaf)];
  if (contains(n.box, box)) return false;
  removeLeaf(leaf);
  Node& m = nodes_[static_cast<std::size_t>(leaf)];
  m.moved = true;
  m.box = widened(box, kMovingMargin);
  insertLeaf(leaf);
  return true;
}

int AabbTree::height() const {
  return root_ == kNone ? 0 : nodes_[static_cast<std::size_t>(root_)].height;
}

void AabbTree::insertLeaf(int leaf) {
  auto at = [this](int i) -> Node& { return nodes_[static_cast<std::size_t>(i)]; };
  packedStale_ = true;
  if (root_ == kNone) {
    root_ = leaf;
    at(leaf).parent = kNone;
    return;
  }
  const Aabb leafBox = at(leaf).box;
  int index = root_;
  while (!at(index).isLeaf()) {
    const Node& n = at(index);
    const float area = surface(n.box);
    const float combined = surface(unite(n.box, leafBox));
    const float cost = 2 * combined;
    const float inherited = 2 * (combined - area);
    auto descend = [&](int child) {
      const Node& c = at(child);
      const float grown = surface(unite(leafBox, c.box));
      return (c.isLeaf() ? grown : grown - surface(c.box)) + inherited;
    };
    const float cost1 = descend(n.child1), cost2 = descend(n.child2);
    if (cost < cost1 && cost < cost2) break;
    index = cost1 < cost2 ? n.child1 : n.child2;
  }
  const int sibling = index;
  const int oldParent = at(sibling).parent;
  const int parent = allocate();
  Node& p = at(parent);
  p.parent = oldParent;
  p.box = unite(leafBox, at(sibling).box);
  p.height = at(sibling).height + 1;
  p.child1 = sibling;
  p.child2 = leaf;
  at(sibling).parent = parent;
  at(leaf).parent = parent;
  if (oldParent == kNone) {
    root_ = parent;
  } else if (at(oldParent).child1 == sibling) {
    at(oldParent).child1 = parent;
  } else {
    at(oldParent).child2 = parent;
  }
  refit(at(leaf).parent);
}

void AabbTree::removeLeaf(int leaf) {
  auto at = [this](int i) -> Node& { return nodes_[static_cast<std::size_t>(i)]; };
  packedStale_ = true;
  if (leaf == root_) {
    root_ = kNone;
    return;
  }
  const int parent = at(leaf).parent;
  const int grand = at(parent).parent;
  const int sibling = at(parent).child1 == leaf ? at(parent).child2 : at(parent).child1;
  if (grand == kNone) {
    root_ = sibling;
    at(sibling).parent = kNone;
  } else {
    if (at(grand).child1 == parent) {
      at(grand).child1 = sibling;
    } else {
      at(grand).child2 = sibling;
    }
    at(sibling).parent = grand;
  }
  release(parent);
  at(leaf).parent = kNone;
  refit(grand);
}

// From `node` up to the root: balance, then recompute box and height.
void AabbTree::refit(int node) {
  auto at = [this](int i) -> Node& { return nodes_[static_cast<std::size_t>(i)]; };
  while (node != kNone) {
    node = balance(node);
    Node& n = at(node);
    n.box = unite(at(n.child1).box, at(n.child2).box);
    n.height = 1 + std::max(at(n.child1).height, at(n.child2).height);
    node = n.parent;
  }
}

// A single rotation when one child is two levels taller than the other; returns the node that
// now stands where `a` stood.
int AabbTree::balance(int a) {
  auto at = [this](int i) -> Node& { return nodes_[static_cast<std::size_t>(i)]; };
  Node& na = at(a);
  if (na.isLeaf() || na.height < 2) return a;
  const int b = na.child1, c = na.child2;
  const int diff = at(c).height - at(b).height;
  if (diff >= -1 && diff <= 1) return a;
  // The taller child rises; its taller child stays with it, the other goes down to `a`.
  const int up = diff > 1 ? c : b;
  Node& nu = at(up);
  const int f = nu.child1, g = nu.child2;
  nu.child1 = a;
  nu.parent = na.parent;
  na.parent = up;
  if (nu.parent == kNone) {
    root_ = up;
  } else if (at(nu.parent).child1 == a) {
    at(nu.parent).child1 = up;
  } else {
    at(nu.parent).child2 = up;
  }
  const bool fTaller = at(f).height > at(g).height;
  const int keep = fTaller ? f : g, down = fTaller ? g : f;
  nu.child2 = keep;
  if (up == c) {
    na.child2 = down;
  } else {
    na.child1 = down;
  }
  at(down).parent = a;
  na.box = unite(at(na.child1).box, at(na.child2).box);
  na.height = 1 + std::max(at(na.child1).height, at(na.child2).height);
  nu.box = unite(at(a).box, at(keep).box);
  nu.height = 1 + std::max(at(a).height, at(keep).height);
  return up;
}

void AabbTree::pack() const {
  const bool build = paidFor();
  packedStale_ = false;
  castsSincePack_ = 0;
  packedBuilt_ = build;
  // Both ways of packing keep room for the whole tree: the first build after a run of copies
  // comes long into play, and must not grow its buffers there. A stack of either walk holds fewer
  // entries than the tree has nodes.
  packLeaves_.reserve(nodes_.size());
  packTasks_.reserve(nodes_.size());
  packStack_.reserve(nodes_.size());
  wide_.reserve(nodes_.size() / 2 + 1);
  widenTasks_.reserve(nodes_.size() / 2 + 1);
  if (build) {
    buildPacked();
  } else {
    copyPacked();
  }
  widen();
}

// Opens the packed tree out into nodes of four: each node takes the children of its children,
// the one with the largest surface first, while it has room. A tree of n leaves has fewer than n
// wide nodes.
void AabbTree::widen() const {
  auto emptyNode = [] {
    WideNode n;
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i < 3; ++i) {
        n.bound[i][k] = kInfinity;
        n.bound[3 + i][k] = -kInfinity;
      }
      n.child[k] = WideNode::kEmpty;
    }
    return n;
  };
  auto fill = [this](int to, int k, const PackedNode& from) {
    WideNode& n = wide_[static_cast<std::size_t>(to)];
    for (int i = 0; i < 6; ++i) n.bound[i][k] = from.bound[i];
    n.child[k] = ~from.item;
  };
  auto at = [this](int i) -> const PackedNode& { return packed_[static_cast<std::size_t>(i)]; };
  wide_.assign(1, emptyNode());
  widenTasks_.clear();
  wideDepth_ = 0;
  if (at(0).first == kNone) {
    fill(0, 0, at(0));
    return;
  }
  widenTasks_.push_back({0, 0, 0});
  while (!widenTasks_.empty()) {
    const WidenTask task = widenTasks_.back();
    widenTasks_.pop_back();
    wideDepth_ = std::max(wideDepth_, task.depth);
    int kids[4] = {at(task.from).first, at(task.from).first + 1, kNone, kNone};
    int count = 2;
    while (count < 4) {
      int widest = -1;
      float most = -1;
      for (int k = 0; k < count; ++k) {
        const PackedNode& n = at(kids[k]);
        if (n.first == kNone) continue;
        const float area =
            surface({{n.bound[0], n.bound[1], n.bound[2]}, {n.bound[3], n.bound[4], n.bound[5]}});
        if (area > most) {
          most = area;
          widest = k;
        }
      }
      if (widest < 0) break;
      const int first = at(kids[widest]).first;
      kids[widest] = first;
      kids[count++] = first + 1;
    }
    for (int k = 0; k < count; ++k) {
      const PackedNode& kid = at(kids[k]);
      fill(task.to, k, kid);
      if (kid.first == kNone) continue;
      const auto to = static_cast<std::int32_t>(wide_.size());
      wide_[static_cast<std::size_t>(task.to)].child[k] = to;
      wide_.push_back(emptyNode());
      widenTasks_.push_back({kids[k], to, task.depth + 1});
    }
  }
}

// Depth first, each pair of children taken together: a walk down one side of the tree reads
// memory in order, and one line of cache holds both boxes it tests at a node.
void AabbTree::copyPacked() const {
  packed_.clear();
  packedItems_.clear();
  packStack_.clear();
  auto copy = [this](int from, int to) {
    const Node& n = nodes_[static_cast<std::size_t>(from)];
    PackedNode& p = packed_[static_cast<std::size_t>(to)];
    p = PackedNode::of(n.box);
    if (n.isLeaf()) {
      p.item = static_cast<std::int32_t>(packedItems_.size());
      packedItems_.push_back(n.item);
    } else {
      packStack_.emplace_back(from, to);
    }
  };
  packed_.emplace_back();
  copy(root_, 0);
  while (!packStack_.empty()) {
    const auto [from, to] = packStack_.back();
    packStack_.pop_back();
    const Node& n = nodes_[static_cast<std::size_t>(from)];
    const auto first = static_cast<std::int32_t>(packed_.size());
    packed_[static_cast<std::size_t>(to)].first = first;
    packed_.resize(packed_.size() + 2);
    copy(n.child2, first + 1);
    copy(n.child1, first);
  }
}

namespace {

Vec3 centreOf(const Aabb& b) { return (b.min + b.max) * 0.5f; }
float axisOf(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

// Top down, in the same layout as the copy. Each node splits its leaves at the best of a few
// planes across its longest spread of centres, the one that costs a ray least by the surface
// area heuristic; leaves whose centres coincide split in halves.
void AabbTree::buildPacked() const {
  packLeaves_.clear();
  for (const Node& n : nodes_)
    if (n.height == 0) packLeaves_.emplace_back(n.box, n.item);
  packed_.assign(1, PackedNode{});
  packedItems_.clear();
  packTasks_.assign(1, {0, 0, static_cast<int>(packLeaves_.size())});
  constexpr int kBins = 12;
  while (!packTasks_.empty()) {
    const PackTask task = packTasks_.back();
    packTasks_.pop_back();
    auto begin = packLeaves_.begin() + task.begin, end = packLeaves_.begin() + task.end;
    Aabb box = begin->first, centres{centreOf(box), centreOf(box)};
    for (auto it = begin; it != end; ++it) {
      box = unite(box, it->first);
      const Vec3 c = centreOf(it->first);
      centres = unite(centres, {c, c});
    }
    PackedNode& node = packed_[static_cast<std::size_t>(task.node)];
    node = PackedNode::of(box);
    if (task.end - task.begin == 1) {
      node.item = static_cast<std::int32_t>(packedItems_.size());
      packedItems_.push_back(begin->second);
      continue;
    }
    const Vec3 spread = centres.max - centres.min;
    const int axis =
        spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const float lo = axisOf(centres.min, axis), width = axisOf(spread, axis);
    auto binOf = [&](const Aabb& b) {
      const int bin = static_cast<int>((axisOf(centreOf(b), axis) - lo) / width * kBins);
      return std::clamp(bin, 0, kBins - 1);
    };
    auto middle = begin + (task.end - task.begin) / 2;
    if (width > 0) {
      Aabb bins[kBins];
      int counts[kBins] = {};
      for (auto it = begin; it != end; ++it) {
        const int b = binOf(it->first);
        bins[b] = counts[b]++ ? unite(bins[b], it->first) : it->first;
      }
      // The cost of splitting after bin i: the surface of each side times its leaf count.
      float below[kBins];
      Aabb grown{};
      for (int i = 0, n = 0; i < kBins - 1; ++i) {
        if (counts[i]) grown = n ? unite(grown, bins[i]) : bins[i];
        n += counts[i];
        below[i] = n ? surface(grown) * static_cast<float>(n) : 0;
      }
      int best = -1;
      float bestCost = kInfinity;
      for (int i = kBins - 1, n = 0; i > 0; --i) {
        if (counts[i]) grown = n ? unite(grown, bins[i]) : bins[i];
        n += counts[i];
        const float cost = below[i - 1] + (n ? surface(grown) * static_cast<float>(n) : 0);
        if (n && n < task.end - task.begin && cost < bestCost) {
          bestCost = cost;
          best = i;
        }
      }
      if (best > 0)
        middle =
            std::partition(begin, end, [&](const auto& leaf) { return binOf(leaf.first) < best; });
    }
    if (middle == begin || middle == end) {
      middle = begin + (task.end - task.begin) / 2;
      std::nth_element(begin, middle, end, [&](const auto& p, const auto& q) {
        return axisOf(centreOf(p.first), axis) < axisOf(centreOf(q.first), axis);
      });
    }
    const auto first = static_cast<std::int32_t>(packed_.size());
    node.first = first;
    packed_.resize(packed_.size() + 2);
    const int split = static_cast<int>(middle - packLeaves_.begin());
    packTasks_.push_back({first + 1, split, task.end});
    packTasks_.push_back({first, task.begin, split});
  }
}

}  // namespace platform
