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
  Vec3 lo = (staged_[0].box.min + staged_[0].box.max) * 0.5f, hi = lo;
  for (const Staged& s : staged_) {
    const Vec3 c = (s.box.min + s.box.max) * 0.5f;
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    Staged& s = staged_[i];
    const Vec3 c = (s.box.min + s.box.max) * 0.5f;
    const std::uint32_t code = spread(cell(c.x, lo.x, hi.x)) | spread(cell(c.y, lo.y, hi.y)) << 1 |
                               spread(cell(c.z, lo.z, hi.z)) << 2;
    s.key = static_cast<std::uint64_t>(code) << 32 | i;
  }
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
