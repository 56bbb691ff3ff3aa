// Ray casts and the overlap query of the movers, through the broad phase.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_math.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace ray_math;

bool PhysicsWorld::queryable(const Collider& c, int layerMask, TriggerInteraction triggers) const {
  if (c.isTrigger() && triggers == TriggerInteraction::Ignore) return false;
  if ((layerBit(c.layer()) & layerMask) == 0) return false;
  return !c.isGone();
}

// Where the ray enters the bounding sphere of the collider's kept shape, or false when it misses
// the sphere or the pose is not finite: the cheap first test of castKept, apart from the limit.
inline bool PhysicsWorld::sphereEntry(const Collider& c, Vec3 origin, Vec3 dir, float& entry) {
  const Vec3 m = origin - c.reachCenter_;
  const float r = c.reach_;
  if (!finite(m) || !std::isfinite(r)) return false;
  const float along = dot(m, dir), gap = dot(m, m) - r * r;
  if (gap > 0 && along > 0) return false;
  const float disc = along * along - gap;
  if (disc < 0) return false;
  entry = -along - std::sqrt(disc);
  return true;
}

bool PhysicsWorld::castKept(const Collider& c, Vec3 origin, Vec3 dir, float maxDistance,
                            RaycastHit& hit) const {
  // Most colliders are far off the ray: a bounding sphere turns them away cheaply. A NaN pose
  // fails it too, where the tests of the shape would find a hit at distance 0: such a shape is
  // nowhere, and must not stop every ray.
  float entry = 0;
  if (!sphereEntry(c, origin, dir, entry) || entry > maxDistance) return false;
  return castShape(c, origin, dir, maxDistance, hit);
}

bool PhysicsWorld::castShape(const Collider& c, Vec3 origin, Vec3 dir, float maxDistance,
                             RaycastHit& hit) {
  RayShapeHit h;
  if (!rayShape(c.shape_, origin, dir, maxDistance, h)) return false;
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
  return raycastIgnoring(nullptr, origin, direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::raycastIgnoring(const GameObject* ignore, Vec3 origin, Vec3 direction,
                                   RaycastHit& hit, float maxDistance, int layerMask,
                                   TriggerInteraction triggers) const {
  Vec3 dir = unitDirection(direction);
  if (!finite(origin) || !finite(dir) || lengthSquared(dir) == 0 || !(maxDistance >= 0))
    return false;
  catchUp();
  bool found = false;
  std::uint32_t bestId = 0;
  RaycastHit h;
  auto consider = [&](const Collider* c) {
    // Farther than the best so far cannot win: narrow the cast as hits come in.
    float reach = found ? hit.distance : maxDistance;
    if (!queryable(*c, layerMask, triggers) ||
        (ignore && c->transform().isChildOf(ignore->transform())) ||
        !castKept(*c, origin, dir, reach, h))
      return;
    if (found && !nearer(h, hit, c->id_, bestId)) return;
    hit = h;
    bestId = c->id_;
    found = true;
  };
  auto visit = [&](const Collider* c) {
    consider(c);
    return found ? hit.distance : maxDistance;
  };
  castTrees(origin, dir, maxDistance, visit);
  if (found) fillBody(hit);
  return found;
}

void PhysicsWorld::raycastEach(Vec3 origin, Vec3 direction, std::span<RayQuery> queries) const {
  for (RayQuery& q : queries) q.found = false;
  Vec3 dir = unitDirection(direction);
  if (!finite(origin) || !finite(dir) || lengthSquared(dir) == 0) return;
  auto asked = [](const RayQuery& q) { return q.maxDistance >= 0; };
  auto reachOf = [](const RayQuery& q) { return q.found ? q.hit.distance : q.maxDistance; };
  // The walk goes as far as the farthest query still reaches.
  auto farthest = [&] {
    float far = -kInfinity;
    for (const RayQuery& q : queries)
      if (asked(q)) far = std::max(far, reachOf(q));
    return far;
  };
  float limit = farthest();
  if (!(limit >= 0)) return;
  catchUp();
  if (answerKept(origin, direction, queries)) return;
  // Each collider's shape is cast once, to the farthest reach of the queries that take it. A
  // shape's nearest entry within a shorter reach is that same hit whenever the hit lies short of
  // that reach; one exactly at it is cast again, since the rounding of the distance may hide a
  // hit just beyond. The walk's limit changes only with an answer.
  RaycastHit h, alone;
  auto visit = [&](const Collider* c) {
    float entry = 0;
    if (!sphereEntry(*c, origin, dir, entry) || entry > limit || c->isGone()) return limit;
    const int bit = layerBit(c->layer());
    const bool trigger = c->isTrigger();
    auto takes = [&](const RayQuery& q) {
      return asked(q) && !(trigger && q.triggers == TriggerInteraction::Ignore) &&
             (bit & q.layerMask) != 0 && !(entry > reachOf(q));
    };
    float reach = -kInfinity;
    for (const RayQuery& q : queries)
      if (takes(q)) reach = std::max(reach, reachOf(q));
    if (!(reach >= 0) || !castShape(*c, origin, dir, reach, h)) return limit;
    bool answered = false;
    for (RayQuery& q : queries) {
      if (!takes(q)) continue;
      const float own = reachOf(q);
      const RaycastHit* got = &h;
      if (h.distance > own) continue;
      if (h.distance == own && own != reach) {
        if (!castShape(*c, origin, dir, own, alone)) continue;
        got = &alone;
      }
      if (q.found && !nearer(*got, q.hit, c->id_, q.hit.collider->id_)) continue;
      q.hit = *got;
      q.found = true;
      answered = true;
    }
    if (answered) limit = farthest();
    return limit;
  };
  castTrees(origin, dir, limit, visit);
  keep(origin, direction, dir, farthest(), queries);
  for (RayQuery& q : queries)
    if (q.found) fillBody(q.hit);
}

bool PhysicsWorld::KeptCast::asks(Vec3 o, Vec3 d, std::span<const RayQuery> qs) const {
  if (qs.size() != count || !sameBits(o, origin) || !sameBits(d, direction)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const RayQuery& q = qs[i];
    const RayQuery& k = queries[i];
    if (!sameBits(q.maxDistance, k.maxDistance) || q.layerMask != k.layerMask ||
        q.triggers != k.triggers)
      return false;
  }
  return true;
}

// The walk's own tests, so that what they turn away, the walk turns away too.
bool PhysicsWorld::keptMayMeet(const Collider& c, bool trigger) const {
  if (trigger && !kept_.triggers) return false;
  float entry = 0;
  RaycastHit h;
  return sphereEntry(c, kept_.origin, kept_.unitDir, entry) && !(entry > kept_.reach) &&
         castShape(c, kept_.origin, kept_.unitDir, kept_.reach, h);
}

bool PhysicsWorld::answerKept(Vec3 origin, Vec3 direction, std::span<RayQuery> queries) const {
  if (!kept_.valid || !kept_.asks(origin, direction, queries)) return false;
  for (std::size_t i = 0; i < kept_.count; ++i)
    if (kept_.queries[i].found && kept_.queries[i].hit.collider->isGone()) return false;
  for (std::size_t i = 0; i < kept_.count; ++i) {
    queries[i] = kept_.queries[i];
    // The body is found afresh: one may be added to a parent, or taken off, and nothing moves.
    if (queries[i].found) fillBody(queries[i].hit);
  }
  return true;
}

void PhysicsWorld::keep(Vec3 origin, Vec3 direction, Vec3 unitDir, float reach,
                        std::span<const RayQuery> queries) const {
  kept_.valid = queries.size() <= KeptCast::kMostQueries;
  if (!kept_.valid) return;
  ++kept_.number;
  kept_.origin = origin;
  kept_.direction = direction;
  kept_.unitDir = unitDir;
  // The sphere test's rounding grows with the distance from the shape.
  kept_.reach = reach + 1e-4f * (1 + reach);
  kept_.triggers = false;
  for (const RayQuery& q : queries)
    kept_.triggers |= q.maxDistance >= 0 && q.triggers == TriggerInteraction::Collide;
  kept_.count = queries.size();
  std::copy(queries.begin(), queries.end(), kept_.queries.begin());
}

int PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, std::span<RaycastHit> buffer,
                             float maxDistance, int layerMask, TriggerInteraction triggers) const {
  Vec3 dir = unitDirection(direction);
  if (buffer.empty() || !finite(origin) || !finite(dir) || lengthSquared(dir) == 0 ||
      !(maxDistance >= 0))
    return 0;
  catchUp();
  // The buffer is kept sorted; once full, a hit must beat the last one to get in.
  std::size_t count = 0;
  RaycastHit h;
  auto limit = [&] { return count == buffer.size() ? buffer[count - 1].distance : maxDistance; };
  auto consider = [&](const Collider* c) {
    if (!queryable(*c, layerMask, triggers) || !castKept(*c, origin, dir, limit(), h)) return;
    const bool full = count == buffer.size();
    std::size_t at = count;
    while (at > 0 && nearer(h, buffer[at - 1], c->id_, buffer[at - 1].collider->id_)) --at;
    if (at == buffer.size()) return;
    std::size_t last = full ? count - 1 : count;
    for (std::size_t i = last; i > at; --i) buffer[i] = buffer[i - 1];
    buffer[at] = h;
    if (!full) ++count;
  };
  auto visit = [&](const Collider* c) {
    consider(c);
    return limit();
  };
  castTrees(origin, dir, maxDistance, visit);
  for (std::size_t i = 0; i < count; ++i) fillBody(buffer[i]);
  return static_cast<int>(count);
}

// Keeps `out` sorted deepest first; once it is full, a contact must be deeper than the last.
int PhysicsWorld::keepDeepest(std::span<ShapeContact> out, int count, const ShapeContact& k) {
  auto at = static_cast<std::size_t>(count);
  while (at > 0 && k.separation < out[at - 1].separation) --at;
  if (at == out.size()) return count;
  const bool full = static_cast<std::size_t>(count) == out.size();
  std::size_t last = full ? out.size() - 1 : static_cast<std::size_t>(count);
  for (std::size_t i = last; i > at; --i) out[i] = out[i - 1];
  out[at] = k;
  return full ? count : count + 1;
}

int PhysicsWorld::solidOverlaps(const WorldShape& probe, const GameObject& self,
                                std::span<ShapeContact> out) const {
  int count = 0;
  if (out.empty()) return 0;
  catchUp();
  if (groundEnabled_) {
    float low = lowestPoint(probe);
    if (low < groundHeight_) {
      ShapeContact g;
      g.normal = Vec3::up();
      g.separation = low - groundHeight_;
      g.point = {probe.center.x, groundHeight_, probe.center.z};
      count = keepDeepest(out, count, g);
    }
  }
  const Aabb box = boundsOf(probe);
  const Transform& selfTransform = self.transform();
  ShapeContact k;
  auto consider = [&](const Collider* c) {
    if (c->isTrigger() || !overlaps(box, c->box_, 0)) return;
    if (c->transform().isChildOf(selfTransform) || c->isGone()) return;
    if (shapeContact(probe, c->shape_, 0, k) && k.separation < 0)
      count = keepDeepest(out, count, k);
  };
  queryBoxes(box, consider);
  return count;
}

}  // namespace platform
