// The queries without the broad phase: every collider, its shape built from its transforms at
// the time of the call. The fast queries must give exactly these results.
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_math.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace ray_math;

// Casts one ray at one collider whose world shape is worked out from its transform during the
// call, so no kept shape or box can affect the answer. A bounding sphere turns away far colliders
// first, then the exact shape test decides. Both ray queries below pass in a reach that shrinks as
// hits are kept, and fill in the rigid body only at the end, since the hit leaves here without
// one.
bool PhysicsWorld::castOne(const Collider& c, Vec3 origin, Vec3 dir, float maxDistance,
                           RaycastHit& hit) const {
  const Pose pose = worldPose(c.transform());
  const Vec3 m = origin - c.worldCenter(pose);
  const float r = c.reach(pose.scale);
  // A NaN would make every comparison below false and so slip through the sphere test.
  if (!finite(m) || !std::isfinite(r)) return false;
  // With a unit dir, gap is negative when the origin is inside the sphere, and along is positive
  // when the centre lies behind. For radius 1 and a centre 5 ahead, along is -5, gap 24 and disc
  // 1, so the ray enters at 5 - 1 = 4.
  const float along = dot(m, dir), gap = dot(m, m) - r * r;
  if (gap > 0 && along > 0) return false;
  const float disc = along * along - gap;
  if (disc < 0 || -along - std::sqrt(disc) > maxDistance) return false;
  RayShapeHit h;
  if (!rayShape(c.worldShape(pose), origin, dir, maxDistance, h)) return false;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  hit.collider = const_cast<Collider*>(&c);
  hit.gameObject = &c.gameObject();
  return true;
}

bool PhysicsWorld::raycastBruteForce(Vec3 origin, Vec3 direction, RaycastHit& hit,
                                     float maxDistance, int layerMask,
                                     TriggerInteraction triggers) const {
  Vec3 dir = unitDirection(direction);
  // Written as a negation so that a NaN distance is refused along with negative ones.
  if (!finite(origin) || !finite(dir) || lengthSquared(dir) == 0 || !(maxDistance >= 0))
    return false;
  bool found = false;
  std::uint32_t bestId = 0;
  RaycastHit h;
  for (const Collider* c : colliders_) {
    if (!queryable(*c, layerMask, triggers)) continue;
    float reach = found ? hit.distance : maxDistance;
    if (!castOne(*c, origin, dir, reach, h)) continue;
    if (found && !nearer(h, hit, c->id_, bestId)) continue;
    hit = h;
    bestId = c->id_;
    found = true;
  }
  if (found) fillBody(hit);
  return found;
}

int PhysicsWorld::raycastAllBruteForce(Vec3 origin, Vec3 direction, std::span<RaycastHit> buffer,
                                       float maxDistance, int layerMask,
                                       TriggerInteraction triggers) const {
  Vec3 dir = unitDirection(direction);
  if (buffer.empty() || !finite(origin) || !finite(dir) || lengthSquared(dir) == 0 ||
      !(maxDistance >= 0))
    return 0;
  std::size_t count = 0;
  RaycastHit h;
  for (const Collider* c : colliders_) {
    if (!queryable(*c, layerMask, triggers)) continue;
    bool full = count == buffer.size();
    float reach = full ? buffer[count - 1].distance : maxDistance;
    if (!castOne(*c, origin, dir, reach, h)) continue;
    std::size_t at = count;
    while (at > 0 && nearer(h, buffer[at - 1], c->id_, buffer[at - 1].collider->id_)) --at;
    if (at == buffer.size()) continue;
    // A full buffer loses its last hit to the shift. With distances 2 and 5 in two slots, a hit at
    // 3 gets at = 1 and last = 1, so nothing moves and 3 overwrites 5.
    std::size_t last = full ? count - 1 : count;
    for (std::size_t i = last; i > at; --i) buffer[i] = buffer[i - 1];
    buffer[at] = h;
    if (!full) ++count;
  }
  for (std::size_t i = 0; i < count; ++i) fillBody(buffer[i]);
  return static_cast<int>(count);
}

int PhysicsWorld::solidOverlapsBruteForce(const WorldShape& probe, const GameObject& self,
                                          std::span<ShapeContact> out) const {
  int count = 0;
  if (out.empty()) return 0;
  if (groundEnabled_) {
    float low = lowestPoint(probe);
    if (low < groundHeight_) {
      ShapeContact g;
      g.normal = Vec3::up();
      // Negative means penetration: a lowest point 0.2 under the ground gives -0.2.
      g.separation = low - groundHeight_;
      g.point = {probe.center.x, groundHeight_, probe.center.z};
      count = keepDeepest(out, count, g);
    }
  }
  const Aabb box = boundsOf(probe);
  ShapeContact k;
  for (const Collider* c : colliders_) {
    const WorldShape shape = c->worldShape();
    if (c->isTrigger() || !overlaps(box, boundsOf(shape), 0)) continue;
    if (c->transform().isChildOf(self.transform()) || c->isGone()) continue;
    // Shapes that merely touch, at separation 0, are not reported.
    if (shapeContact(probe, shape, 0, k) && k.separation < 0) count = keepDeepest(out, count, k);
  }
  return count;
}

}  // namespace platform
