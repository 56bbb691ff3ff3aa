// Ray casts and the overlap query of the movers.
#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Scaled by its largest part before normalising: squaring a very long aim vector overflows and
// a very short one underflows, and either would read as no direction at all. Zero when there
// is no finite direction.
Vec3 unitDirection(Vec3 d) {
  const float big = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
  if (!(big > 0) || !std::isfinite(big)) return {};
  return normalized(d / big);
}

// Ties go to the collider that joined first, so equal hits come out the same every run.
bool nearer(const RaycastHit& p, const RaycastHit& q, std::uint32_t pid, std::uint32_t qid) {
  return p.distance < q.distance || (p.distance == q.distance && pid < qid);
}

}  // namespace

bool PhysicsWorld::queryable(const Collider& c, int layerMask, TriggerInteraction triggers) const {
  if (c.isTrigger() && triggers == TriggerInteraction::Ignore) return false;
  if ((layerBit(c.layer()) & layerMask) == 0) return false;
  return !c.isGone();
}

bool PhysicsWorld::castOne(const Collider& c, Vec3 origin, Vec3 dir, float maxDistance,
                           RaycastHit& hit) const {
  const Pose pose = worldPose(c.transform());
  // Most colliders are far off the ray: a bounding sphere turns them away cheaply.
  const Vec3 m = origin - c.worldCenter(pose);
  const float r = c.reach(pose.scale);
  // A NaN pose fails every test below in the direction of a hit at distance 0: such a shape is
  // nowhere, and must not stop every ray.
  if (!finite(m) || !std::isfinite(r)) return false;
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

// Finding the rigid body walks the parents, so it is done for the hits that are kept only.
void PhysicsWorld::fillBody(RaycastHit& hit) {
  hit.rigidbody = hit.collider->attachedRigidbody();
  hit.rigidbodyObject = hit.rigidbody ? &hit.rigidbody->gameObject() : nullptr;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, TriggerInteraction triggers) const {
  Vec3 dir = unitDirection(direction);
  if (!finite(origin) || !finite(dir) || lengthSquared(dir) == 0 || !(maxDistance >= 0))
    return false;
  bool found = false;
  std::uint32_t bestId = 0;
  RaycastHit h;
  for (const Collider* c : colliders_) {
    if (!queryable(*c, layerMask, triggers)) continue;
    // Farther than the best so far cannot win: narrow the cast as hits come in.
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

int PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, std::span<RaycastHit> buffer,
                             float maxDistance, int layerMask, TriggerInteraction triggers) const {
  Vec3 dir = unitDirection(direction);
  if (buffer.empty() || !finite(origin) || !finite(dir) || lengthSquared(dir) == 0 ||
      !(maxDistance >= 0))
    return 0;
  // The buffer is kept sorted; once full, a hit must beat the last one to get in.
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
    std::size_t last = full ? count - 1 : count;
    for (std::size_t i = last; i > at; --i) buffer[i] = buffer[i - 1];
    buffer[at] = h;
    if (!full) ++count;
  }
  for (std::size_t i = 0; i < count; ++i) fillBody(buffer[i]);
  return static_cast<int>(count);
}

int PhysicsWorld::solidOverlaps(const WorldShape& probe, const GameObject& self,
                                std::span<ShapeContact> out) const {
  std::size_t count = 0;
  if (out.empty()) return 0;
  if (groundEnabled_) {
    float low = lowestPoint(probe);
    if (low < groundHeight_) {
      ShapeContact& g = out[count++];
      g.normal = Vec3::up();
      g.separation = low - groundHeight_;
      g.point = {probe.center.x, groundHeight_, probe.center.z};
    }
  }
  Aabb box = boundsOf(probe);
  const Transform& selfTransform = self.transform();
  ShapeContact k;
  for (const Collider* c : colliders_) {
    if (count == out.size()) break;
    if (c->isTrigger() || !overlaps(box, c->box_, 0)) continue;
    if (c->transform().isChildOf(selfTransform) || c->isGone()) continue;
    if (shapeContact(probe, c->shape_, 0, k) && k.separation < 0) out[count++] = k;
  }
  std::sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count),
            [](const ShapeContact& p, const ShapeContact& q) {
              return p.separation < q.separation;
            });
  return static_cast<int>(count);
}

}  // namespace platform
