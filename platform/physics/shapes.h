// World-space collision shapes and the geometry the physics world runs on them.
//
// Every shape is a core grown by a radius: a sphere is a point, a capsule a segment, a box a box
// with no radius. Distances between shapes are distances between cores minus the radii, which
// keeps one contact routine for every pair of kinds.
#pragma once

#include <limits>

#include "platform/math/vec.h"

namespace platform {

class Transform;

// A transform's world position, rotation and scale: the same figures as its position(),
// rotation() and lossyScale(), so that a collider sits exactly where its object is drawn.
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::one();
};
Pose worldPose(const Transform& transform);

enum class ShapeKind { Sphere, Capsule, Box };

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center;
  // Box: the three unit axes and the half extents along them.
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half;
  // Sphere and capsule: the core segment (a == b for a sphere) and the radius.
  Vec3 a, b;
  float radius = 0;
};

WorldShape makeSphere(Vec3 center, float radius);
// A capsule standing along `up` (unit), `height` tip to tip.
WorldShape makeCapsule(Vec3 center, Vec3 up, float radius, float height);
WorldShape makeBox(Vec3 center, Quat rotation, Vec3 halfExtents);

inline WorldShape translated(WorldShape s, Vec3 by) {
  s.center += by;
  s.a += by;
  s.b += by;
  return s;
}

struct Aabb {
  Vec3 min, max;
};
Aabb boundsOf(const WorldShape& shape);
inline bool overlaps(const Aabb& p, const Aabb& q, float margin) {
  return p.min.x <= q.max.x + margin && q.min.x <= p.max.x + margin &&
         p.min.y <= q.max.y + margin && q.min.y <= p.max.y + margin &&
         p.min.z <= q.max.z + margin && q.min.z <= p.max.z + margin;
}

// Height of the shape's lowest point.
float lowestPoint(const WorldShape& shape);

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RayShapeHit {
  float distance = 0;
  Vec3 point;
  Vec3 normal;
};
// Where a ray (unit direction) first enters the shape, no farther than maxDistance (inclusive).
// A ray that starts inside a shape does not hit that shape: shots fired from within a volume
// must pass out of it, as a character's own hit boxes do for its gun.
bool rayShape(const WorldShape& shape, Vec3 origin, Vec3 unitDir, float maxDistance,
              RayShapeHit& out);

struct ShapeContact {
  // Unit direction that moves `a` away from `b`.
  Vec3 normal;
  // Midway between the two surfaces.
  Vec3 point;
  // Gap between the surfaces; negative when they overlap (then the depth of the overlap).
  float separation = 0;
};
// Fills `out` and returns true when the shapes are nearer than `margin`.
bool shapeContact(const WorldShape& a, const WorldShape& b, float margin, ShapeContact& out);
// True only when shapeContact(a, b, margin) surely finds them touching, from a cheap bound on
// their distance; false says nothing. Asks for no contact point: for pairs already touching.
bool surelyTouching(const WorldShape& a, const WorldShape& b, float margin);

}  // namespace platform
