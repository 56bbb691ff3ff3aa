// Box arithmetic shared by the broad-phase structures (the scenery's tree, the moving things'
// tree and the grids): union, containment, widening with room for rounding, and the slab test
// of a ray against a box.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/physics/shapes.h"

namespace platform::box_math {

inline Aabb unite(const Aabb& p, const Aabb& q) {
  return {{std::min(p.min.x, q.min.x), std::min(p.min.y, q.min.y), std::min(p.min.z, q.min.z)},
          {std::max(p.max.x, q.max.x), std::max(p.max.y, q.max.y), std::max(p.max.z, q.max.z)}};
}

inline bool contains(const Aabb& outer, const Aabb& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
         inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

// Grown by `margin` on every side, plus room for float rounding, which grows with the distance
// from the origin.
inline Aabb widened(const Aabb& b, float margin) {
  const float big = std::max({std::fabs(b.min.x), std::fabs(b.min.y), std::fabs(b.min.z),
                              std::fabs(b.max.x), std::fabs(b.max.y), std::fabs(b.max.z)});
  const float m = margin + big * 1e-5f;
  return {b.min - Vec3{m, m, m}, b.max + Vec3{m, m, m}};
}

// Float rounding in the slab test must never turn away a box that the exact test would hit.
inline float slack(float limit) { return limit + 1e-3f + std::fabs(limit) * 1e-5f; }

// A ray with its reciprocal direction and the side of each slab it meets first, for the slab
// test. The test has no early exit: every cast runs it on each node it reaches, and the
// branches of an early exit were mispredicted half the time.
struct RaySlabs {
  RaySlabs(Vec3 o, Vec3 unitDir)
      : origin(o),
        inv{1 / unitDir.x, 1 / unitDir.y, 1 / unitDir.z},
        negative{inv.x < 0, inv.y < 0, inv.z < 0} {}
  Vec3 origin, inv;
  bool negative[3];

  // Whether the ray meets the box no farther than `far` (a limit with its slack), and where it
  // enters it. Always inlined: the link-time optimiser left it out of line in the moving things'
  // walk, where the call cost as much as the test.
  [[gnu::always_inline]] bool enters(Vec3 min, Vec3 max, float far, float& enter) const {
    float near = 0;
    slab(origin.x, inv.x, negative[0], min.x, max.x, near, far);
    slab(origin.y, inv.y, negative[1], min.y, max.y, near, far);
    slab(origin.z, inv.z, negative[2], min.z, max.z, near, far);
    enter = near;
    return !(near > far);
  }
  static void slab(float o, float inv, bool negative, float lo, float hi, float& near, float& far) {
    const float in = ((negative ? hi : lo) - o) * inv, out = ((negative ? lo : hi) - o) * inv;
    // Along a slab (an infinite reciprocal) a ray inside it gives -inf and +inf, one outside
    // an infinity that turns it away, and one on a face 0 times infinity: a NaN, which fails
    // every comparison and leaves the bound as it was.
    near = in > near ? in : near;
    far = out < far ? out : far;
  }
};

}  // namespace platform::box_math
