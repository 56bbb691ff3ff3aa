#include "platform/physics/moving_tree.h"

#include <algorithm>

namespace platform {

namespace {

using box_math::contains;
using box_math::unite;

// Room to move before a leaf has to widen: about two frames of a running character.
constexpr float kMargin = 0.15f;

// With room for float rounding in the ray tests, which grows with the distance from the origin.
Aabb widened(const Aabb& b) { return box_math::widened(b, kMargin + 1e-3f); }

// Spreads the low 10 bits of v to every third bit.
std::uint32_t spread(std::uint32_t v) {
  v &= 0x3ff;
  v = (v | (v << 16)) & 0x030000ff;
  v = (v | (v << 8)) & 0x0300f00f;
  v = (v | (v << 4)) & 0x030c30c3;
  v = (v | (v << 2)) & 0x09249249;
  return v;
}

// A cell of a 1024-wide grid over [lo, hi].
std::uint32_t cell(float v, float lo, float hi) {
  if (!(hi > lo)) return 0;
  const float t = (v - lo) / (hi - lo) * 1023.0f;
  return static_cast<std::uint32_t>(std::clamp(t, 0.0f, 1023.0f));
}

// The corners of the box round the centres of the boxes, which the curve is laid over.
template <class Range, class BoxOf>
void centreBounds(const Range& range, BoxOf boxOf, Vec3& lo, Vec3& hi) {
  lo = hi = (boxOf(range[0]).min + boxOf(range[0]).max) * 0.5f;
  for (const auto& item : range) {
    const Aabb& b = boxOf(item);
    const Vec3 c = (b.min + b.max) * 0.5f;
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
}

// The place on the curve of the `i`-th box added, then the order of adding.
std::uint64_t curveKey(const Aabb& b, Vec3 lo, Vec3 hi, std::size_t i) {
  const Vec3 c = (b.min + b.max) * 0.5f;
  const std::uint32_t code = spread(cell(c.x, lo.x, hi.x)) | spread(cell(c.y, lo.y, hi.y)) << 1 |
                             spread(cell(c.z, lo.z, hi.z)) << 2;
  return static_cast<std::uint64_t>(code) << 32 | i;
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
  for (std::size_t i = 0; i < staged_.size(); ++i)
    staged_[i].key = curveKey(staged_[i].box, lo, hi, i);
  std::sort(staged_.begin(), staged_.end(),
            [](const Staged& p, const Staged& q) { return p.key < q.key; });
  const std::size_t count = staged_.size();
  nodes_.reserve(2 * count - 1);
  parents_.reserve(2 * count - 1);
  leafNodes_.resize(count);
  items_.resize(count);
  for (std::size_t i = 0; i < count; ++i) items_[i] = staged_[i].item;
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
  Vec3 lo, hi;
  centreBounds(
      boxes, [](const Aabb& b) -> const Aabb& { return b; }, lo, hi);
  keys_.resize(boxes.size());
  boxes_.resize(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto leaf = static_cast<std::size_t>(leafOf[i]);
    keys_[leaf] = curveKey(boxes[i], lo, hi, i);
    boxes_[leaf] = boxes[i];
  }
  for (std::size_t leaf = 1; leaf < keys_.size(); ++leaf)
    if (!(keys_[leaf - 1] < keys_[leaf])) return false;
  // Children lie after their parents: from the last node back, each one's children are done.
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    Node& n = nodes_[i];
    if (n.leaf >= 0) {
      n.box = widened(boxes_[static_cast<std::size_t>(n.leaf)]);
    } else {
      n.box = unite(nodes_[i + 1].box, nodes_[static_cast<std::size_t>(n.right)].box);
    }
  }
  return true;
}

void MovingTree::grow(int leaf, const Aabb& box) {
  const Aabb wide = widened(box);
  int node = leafNodes_[static_cast<std::size_t>(leaf)];
  nodes_[static_cast<std::size_t>(node)].box = wide;
  for (node = parents_[static_cast<std::size_t>(node)]; node != -1;
       node = parents_[static_cast<std::size_t>(node)]) {
    Aabb& b = nodes_[static_cast<std::size_t>(node)].box;
    if (contains(b, wide)) break;
    b = unite(b, wide);
  }
}

}  // namespace platform
