#include "platform/physics/moving_tree.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

using box_math::contains;
using box_math::unite;

// Room to move before a leaf has to widen: about two frames of a running character.
constexpr float kMargin = 0.15f;

// With room for float rounding in the ray tests, which grows with the distance from the origin.
Aabb widened(const Aabb& b) { return box_math::widened(b, kMargin + 1e-3f); }

// Spreads the low 10 bits of v to every third bit, from a table of every cell along an axis:
// 4 KB that a step reads from three times a moving collider.
constexpr std::array<std::uint32_t, 1024> kSpread = [] {
  std::array<std::uint32_t, 1024> t{};
  for (std::uint32_t v = 0; v < 1024; ++v)
    for (int bit = 0; bit < 10; ++bit) t[v] |= ((v >> bit) & 1u) << (3 * bit);
  return t;
}();
std::uint32_t spread(std::uint32_t v) { return kSpread[v & 1023]; }

Vec3 centreOf(const Aabb& b) { return (b.min + b.max) * 0.5f; }

// A 1024-wide grid over [lo, hi] on each axis, its widths worked out once for every box.
struct CurveGrid {
  CurveGrid(Vec3 l, Vec3 h) : lo(l), width(h - l), flat{!(h.x > l.x), !(h.y > l.y), !(h.z > l.z)} {}
  static std::uint32_t cell(float v, float low, float w, bool isFlat) {
    if (isFlat) return 0;
    const float t = (v - low) / w * 1023.0f;
    return static_cast<std::uint32_t>(std::clamp(t, 0.0f, 1023.0f));
  }
  // The place on the curve of the `i`-th box added, then the order of adding.
  std::uint64_t key(const Aabb& b, std::size_t i) const { return keyAt(centreOf(b), i); }
  std::uint64_t keyAt(Vec3 c, std::size_t i) const {
    const std::uint32_t code = spread(cell(c.x, lo.x, width.x, flat[0])) |
                               spread(cell(c.y, lo.y, width.y, flat[1])) << 1 |
                               spread(cell(c.z, lo.z, width.z, flat[2])) << 2;
    return static_cast<std::uint64_t>(code) << 32 | i;
  }
  Vec3 lo, width;
  bool flat[3];
};

// The corners of the box round the centres of the boxes, which the curve is laid over.
template <class Range, class BoxOf>
void centreBounds(const Range& range, BoxOf boxOf, Vec3& lo, Vec3& hi) {
  lo = hi = centreOf(boxOf(range[0]));
  for (const auto& item : range) {
    const Vec3 c = centreOf(boxOf(item));
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
}

}  // namespace

void MovingTree::clear() {
  staged_.clear();
  nodes_.clear();
  parents_.clear();
  leafNodes_.clear();
  items_.clear();
}

void MovingTree::add(const Aabb& box, Collider* item) { staged_.push_back({0, box, item}); }

void MovingTree::build() {
  nodes_.clear();
  parents_.clear();
  leafNodes_.clear();
  items_.clear();
  if (staged_.empty()) return;
  Vec3 lo, hi;
  centreBounds(
      staged_, [](const Staged& s) -> const Aabb& { return s.box; }, lo, hi);
  const CurveGrid grid(lo, hi);
  for (std::size_t i = 0; i < staged_.size(); ++i) staged_[i].key = grid.key(staged_[i].box, i);
  std::sort(staged_.begin(), staged_.end(),
            [](const Staged& p, const Staged& q) { return p.key < q.key; });
  const std::size_t count = staged_.size();
  nodes_.reserve(2 * count - 1);
  parents_.reserve(2 * count - 1);
  leafNodes_.resize(count);
  items_.resize(count);
  boxes_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    items_[i] = staged_[i].item;
    boxes_[i] = staged_[i].box;
  }
  stale_.assign(count, 0);
  buildRange(0, static_cast<int>(count), -1);
  staged_.clear();
}

// Builds the subtree of the leaves first..last-1 and returns its node.
int MovingTree::buildRange(int first, int last, int parent) {
  const int node = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  parents_.push_back(parent);
  if (last - first == 1) {
    nodes_.back().box = widened(staged_[static_cast<std::size_t>(first)].box);
    nodes_.back().leaf = first;
    leafNodes_[static_cast<std::size_t>(first)] = node;
    return node;
  }
  const int mid = first + (last - first) / 2;
  buildRange(first, mid, node);
  const int right = buildRange(mid, last, node);
  Node& n = nodes_[static_cast<std::size_t>(node)];
  n.right = right;
  n.box = unite(nodes_[static_cast<std::size_t>(node + 1)].box,
                nodes_[static_cast<std::size_t>(right)].box);
  return node;
}

bool MovingTree::refit(std::span<const Aabb> boxes, std::span<const int> leafOf) {
  if (boxes.empty() || boxes.size() != items_.size()) return false;
  if (!stageBoxes(boxes, leafOf)) return false;
  refitNodes();
  return true;
}

bool MovingTree::refitAnyOrder(std::span<const Aabb> boxes, std::span<const int> leafOf,
                               std::vector<int>& curve) {
  if (boxes.empty() || boxes.size() != items_.size()) return false;
  const bool inOrder = stageBoxes(boxes, leafOf);
  refitNodes();
  if (inOrder) return true;
  curve.resize(keys_.size());
  for (std::size_t leaf = 0; leaf < curve.size(); ++leaf) curve[leaf] = static_cast<int>(leaf);
  std::sort(curve.begin(), curve.end(), [this](int p, int q) {
    return keys_[static_cast<std::size_t>(p)] < keys_[static_cast<std::size_t>(q)];
  });
  return false;
}

bool MovingTree::stageBoxes(std::span<const Aabb> boxes, std::span<const int> leafOf) {
  centres_.resize(boxes.size());
  Vec3 lo = centreOf(boxes[0]), hi = lo;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Vec3 c = centreOf(boxes[i]);
    centres_[i] = c;
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  keys_.resize(boxes.size());
  boxes_.resize(boxes.size());
  const CurveGrid grid(lo, hi);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto leaf = static_cast<std::size_t>(leafOf[i]);
    keys_[leaf] = grid.keyAt(centres_[i], i);
    if (std::memcmp(&boxes_[leaf], &boxes[i], sizeof(Aabb)) != 0) {
      boxes_[leaf] = boxes[i];
      stale_[leaf] = 1;
    }
  }
  for (std::size_t leaf = 1; leaf < keys_.size(); ++leaf)
    if (!(keys_[leaf - 1] < keys_[leaf])) return false;
  return true;
}

// Children lie after their parents: from the last node back, each one's children are done.
void MovingTree::refitNodes() {
  if (readLeafByLeaf()) {
    for (std::size_t leaf = 0; leaf < leafNodes_.size(); ++leaf) {
      if (!stale_[leaf]) continue;
      nodes_[static_cast<std::size_t>(leafNodes_[leaf])].box = widened(boxes_[leaf]);
      stale_[leaf] = 0;
    }
    return;
  }
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    Node& n = nodes_[i];
    if (n.leaf >= 0) {
      n.box = widened(boxes_[static_cast<std::size_t>(n.leaf)]);
    } else {
      n.box = unite(nodes_[i + 1].box, nodes_[static_cast<std::size_t>(n.right)].box);
    }
  }
}

void MovingTree::grow(int leaf, const Aabb& box) {
  const Aabb wide = widened(box);
  int node = leafNodes_[static_cast<std::size_t>(leaf)];
  nodes_[static_cast<std::size_t>(node)].box = wide;
  if (readLeafByLeaf()) {
    stale_[static_cast<std::size_t>(leaf)] = 1;
    return;
  }
  for (node = parents_[static_cast<std::size_t>(node)]; node != -1;
       node = parents_[static_cast<std::size_t>(node)]) {
    Aabb& b = nodes_[static_cast<std::size_t>(node)].box;
    if (contains(b, wide)) break;
    b = unite(b, wide);
  }
}

}  // namespace platform
