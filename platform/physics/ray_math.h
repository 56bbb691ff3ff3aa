// Small helpers the ray casts share with their brute-force reference.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/physics/physics_world.h"

namespace platform::ray_math {

inline bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Scaled by its largest part before normalising: squaring a very long aim vector overflows and
// a very short one underflows, and either would read as no direction at all. Zero when there
// is no finite direction.
inline Vec3 unitDirection(Vec3 d) {
  const float big = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
  if (!(big > 0) || !std::isfinite(big)) return {};
  return normalized(d / big);
}

// Ties go to the collider that joined first, so equal hits come out the same every run.
inline bool nearer(const RaycastHit& p, const RaycastHit& q, std::uint32_t pid, std::uint32_t qid) {
  return p.distance < q.distance || (p.distance == q.distance && pid < qid);
}

}  // namespace platform::ray_math
