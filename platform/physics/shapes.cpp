/*
 * Builds collision shapes in world space and answers ray, contact and bounds questions about them.
 * shapeContact sends a pair to one of three routines: two round shapes compare core segments, a
 * round shape and a box search along the core, and two boxes run a separating-axis test. rayShape
 * picks a test by kind. Nothing is kept between calls; results go to the caller's out parameter,
 * to be read only after a return of true. The make functions supply what the routines rely on,
 * such as radii and half extents that are not negative.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"

namespace platform {

namespace {

float comp(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

Vec3 toLocal(const WorldShape& box, Vec3 p) {
  Vec3 m = p - box.center;
  return {dot(m, box.axis[0]), dot(m, box.axis[1]), dot(m, box.axis[2])};
}

// Clamps each local coordinate to its half extent: with half extents of 1, local (3, 0.5, -2)
// becomes (1, 0.5, -1). A point inside comes back as itself, but for rounding.
Vec3 closestOnBox(const WorldShape& box, Vec3 p) {
  Vec3 l = toLocal(box, p);
  Vec3 out = box.center;
  for (int i = 0; i < 3; ++i) {
    float h = comp(box.half, i);
    out += box.axis[i] * std::clamp(comp(l, i), -h, h);
  }
  return out;
}

Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = dot(ab, ab);
  if (len2 < 1e-12f) return a;
  return a + ab * std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
void closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  float s = 0, t = 0;
  if (a < 1e-12f && e < 1e-12f) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a < 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = dot(d1, r);
    if (e < 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = dot(d1, d2), denom = a * e - b * b;
      // Parallel segments have no single closest pair and a denominator near zero, so s starts at
      // 0 and t follows from it.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // t was solved for an endless second line. Outside 0 to 1 it is pinned to the nearer end,
      // and s must then be solved again for that end or the pair would not be the closest.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// The distance from a segment to a box is convex along the segment, so a golden-section search
// finds its closest point without the many cases of an exact routine.
void closestSegmentBox(Vec3 a, Vec3 b, const WorldShape& box, Vec3& onSegment, Vec3& onBox) {
  auto gap = [&](float t) {
    Vec3 p = lerp(a, b, t);
    return lengthSquared(p - closestOnBox(box, p));
  };
  float lo = 0, hi = 1;
  if (lengthSquared(b - a) > 1e-12f) {
    constexpr float kRatio = 0.618034f;
    float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
    float f1 = gap(x1), f2 = gap(x2);
    // A round keeps 0.618 of the interval, so 28 rounds leave about 1.4 millionths of the
    // segment's length.
    for (int i = 0; i < 28; ++i) {
      if (f1 < f2) {
        // 0.618 squared is about 1 - 0.618, so the surviving probe already sits where the smaller
        // interval needs one, and a round costs one call of gap instead of two.
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - kRatio * (hi - lo);
        f1 = gap(x1);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + kRatio * (hi - lo);
        f2 = gap(x2);
      }
    }
  }
  onSegment = lerp(a, b, (lo + hi) * 0.5f);
  onBox = closestOnBox(box, onSegment);
}

// The ray tests work in double precision. A ray that grazes a shape far away meets it where
// two nearly equal squares cancel: in float a hit 100 m off would move by centimetres, and a
// hit or a miss near an edge could turn. Each test takes the closest approach first, which
// keeps what is left of the cancellation small, and assumes nothing of the direction's length
// beyond what the float rounding of a unit vector gives.
struct Wide {
  double x = 0, y = 0, z = 0;
};
Wide wide(Vec3 v) { return {v.x, v.y, v.z}; }
Wide operator+(Wide p, Wide q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
Wide operator-(Wide p, Wide q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
Wide operator*(Wide p, double s) { return {p.x * s, p.y * s, p.z * s}; }
double dot(Wide p, Wide q) { return p.x * q.x + p.y * q.y + p.z * q.z; }
Vec3 narrow(Wide p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// Goes to the ray's point nearest the centre, then back by half the chord. For a unit sphere at
// the origin and a ray from (0, 0, -5) along +z, nearest is 5, disc is 1 and the hit is at 4.
bool raySphere(Vec3 c, float r, Vec3 o, Vec3 d, float maxDistance, RayShapeHit& out) {
  const Wide m = wide(o) - wide(c), dir = wide(d);
  const double rr = static_cast<double>(r) * r, a = dot(dir, dir), b = dot(m, dir);
  if (dot(m, m) < rr || b > 0) return false;
  const double nearest = -b / a;
  const Wide closest = m + dir * nearest;
  const double disc = rr - dot(closest, closest);
  if (disc < 0) return false;
  const double t = std::max(0.0, nearest - std::sqrt(disc / a));
  if (t > maxDistance) return false;
  out.distance = static_cast<float>(t);
  out.point = narrow(wide(o) + dir * t);
  out.normal = normalized(narrow(m + dir * t));
  return true;
}

// The latest entry and the earliest exit over the three pairs of faces bound the part of the ray
// inside the box; an entry later than the exit is a miss. With half extents of 1 and a ray from
// local (-5, 0, 0) along the first axis, entry is 4, exit is 6 and the normal points back along
// that axis.
bool rayBox(const WorldShape& box, Vec3 o, Vec3 d, float maxDistance, RayShapeHit& out) {
  const Wide m = wide(o) - wide(box.center), dir = wide(d);
  bool inside = true;
  double tNear = -kInfinity, tFar = kInfinity;
  int nearAxis = -1;
  double nearDir = 0;
  for (int i = 0; i < 3; ++i) {
    const Wide axis = wide(box.axis[i]);
    const double h = comp(box.half, i), oi = dot(m, axis), di = dot(dir, axis);
    // An origin exactly on a face counts as outside, so it can still hit.
    if (std::fabs(oi) >= h) inside = false;
    // A ray parallel to this pair of faces either misses or is not limited by them; dividing by di
    // would give a useless figure.
    if (std::fabs(di) < 1e-12) {
      if (std::fabs(oi) > h) return false;
      continue;
    }
    const double tIn = ((di > 0 ? -h : h) - oi) / di;
    const double tOut = ((di > 0 ? h : -h) - oi) / di;
    if (tIn > tNear) {
      tNear = tIn;
      nearAxis = i;
      nearDir = di;
    }
    tFar = std::min(tFar, tOut);
  }
  if (inside || nearAxis < 0 || tNear > tFar || tFar < 0) return false;
  const double t = std::max(0.0, tNear);
  if (t > maxDistance) return false;
  out.distance = static_cast<float>(t);
  out.point = narrow(wide(o) + dir * t);
  out.normal = box.axis[nearAxis] * (nearDir > 0 ? -1.0f : 1.0f);
  return true;
}

// Keeps the nearest hit among the two end spheres and the side between them. The origin is tested
// against the whole capsule first, because a point outside both end spheres may still be inside
// the middle.
bool rayCapsule(const WorldShape& s, Vec3 o, Vec3 d, float maxDistance, RayShapeHit& out) {
  const float r = s.radius;
  if (lengthSquared(o - closestOnSegment(o, s.a, s.b)) < r * r) return false;
  bool any = false;
  RayShapeHit h;
  auto keep = [&](const RayShapeHit& c) {
    if (!any || c.distance < out.distance) out = c;
    any = true;
  };
  if (raySphere(s.a, r, o, d, maxDistance, h)) keep(h);
  if (raySphere(s.b, r, o, d, maxDistance, h)) keep(h);
  const Wide axis = wide(s.b) - wide(s.a), dir = wide(d);
  const double len = std::sqrt(dot(axis, axis));
  if (len < 1e-6) return any;
  const Wide u = axis * (1 / len), rel = wide(o) - wide(s.a);
  const Wide op = rel - u * dot(rel, u), dp = dir - u * dot(dir, u);
  const double qa = dot(dp, dp);
  // A ray along the axis cannot enter through the side, so the end spheres give the full answer.
  if (qa < 1e-12) return any;
  // As for the sphere, across the axis.
  const double nearest = -dot(op, dp) / qa;
  const Wide gap = op + dp * nearest;
  const double disc = static_cast<double>(r) * r - dot(gap, gap);
  if (disc < 0) return any;
  const double t = nearest - std::sqrt(disc / qa);
  const double along = dot(rel + dir * t, u);
  // The side was solved as an endless cylinder; hits beyond the core's ends are not on the
  // capsule, and the end spheres cover that region.
  if (t >= 0 && t <= maxDistance && along >= 0 && along <= len) {
    keep({static_cast<float>(t), narrow(wide(o) + dir * t), narrow((op + dp * t) * (1.0 / r))});
  }
  return any;
}

Vec3 fallbackNormal(const WorldShape& a, const WorldShape& b) {
  Vec3 n = normalized(a.center - b.center);
  return lengthSquared(n) > 0 ? n : Vec3::up();
}

// Cores 2 apart with radii 1 and 0.5 have a separation of 0.5. Cores that meet give no direction,
// so the normal then comes from the centres.
bool roundRound(const WorldShape& a, const WorldShape& b, float margin, ShapeContact& out) {
  Vec3 ca, cb;
  closestSegmentSegment(a.a, a.b, b.a, b.b, ca, cb);
  float dist = length(ca - cb);
  float sep = dist - a.radius - b.radius;
  if (sep > margin) return false;
  out.normal = dist > 1e-6f ? (ca - cb) / dist : fallbackNormal(a, b);
  out.separation = sep;
  out.point = ((ca - out.normal * a.radius) + (cb + out.normal * b.radius)) * 0.5f;
  return true;
}

bool roundBox(const WorldShape& a, const WorldShape& box, float margin, ShapeContact& out) {
  Vec3 p, q;
  closestSegmentBox(a.a, a.b, box, p, q);
  float dist = length(p - q);
  if (dist > 1e-5f) {
    float sep = dist - a.radius;
    if (sep > margin) return false;
    out.normal = (p - q) / dist;
    out.separation = sep;
    out.point = q + out.normal * (sep * 0.5f);
    return true;
  }
  // The core is inside the box: leave through the face nearest to it.
  Vec3 l = toLocal(box, p);
  // With half extents (1, 2, 3) and a local point (0.9, 0, 0) the depths are 0.1, 2 and 3: the
  // normal is the first axis, and the separation is -0.1 less the radius, which has to clear the
  // face too.
  int best = 0;
  float bestDepth = kInfinity;
  for (int i = 0; i < 3; ++i) {
    float depth = comp(box.half, i) - std::fabs(comp(l, i));
    if (depth < bestDepth) {
      bestDepth = depth;
      best = i;
    }
  }
  out.normal = box.axis[best] * (comp(l, best) >= 0 ? 1.0f : -1.0f);
  out.separation = -bestDepth - a.radius;
  out.point = p;
  return true;
}

// Projects both boxes on up to 15 axes: three face normals of each and nine cross products of
// their edges. The largest separation wins, which for overlapping boxes is the shallowest way out.
// Two aligned cubes of half extent 1 with centres 1.5 apart along x give -0.5 on x and -2 on y and
// z, so they part along x.
bool boxBox(const WorldShape& a, const WorldShape& b, float margin, ShapeContact& out) {
  Vec3 t = a.center - b.center;
  float best = -kInfinity;
  Vec3 normal = Vec3::up();
  // Edge axes get a small handicap so that a face normal wins a tie: resting boxes then push
  // straight up rather than along an edge.
  auto test = [&](Vec3 axis, float bias) {
    float len2 = dot(axis, axis);
    // Parallel edges have a cross product near zero that cannot be normalised; the face axes cover
    // that case.
    if (len2 < 1e-8f) return false;
    axis = axis / std::sqrt(len2);
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += comp(a.half, i) * std::fabs(dot(a.axis[i], axis));
      rb += comp(b.half, i) * std::fabs(dot(b.axis[i], axis));
    }
    float along = dot(t, axis);
    float sep = std::fabs(along) - ra - rb;
    if (sep > best + bias) {
      best = sep;
      normal = along >= 0 ? axis : -axis;
    }
    // The separation kept only grows: once past the margin, no later axis brings it back.
    return best > margin;
  };
  for (int i = 0; i < 3; ++i)
    if (test(a.axis[i], 0)) return false;
  for (int i = 0; i < 3; ++i)
    if (test(b.axis[i], 0)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (test(cross(a.axis[i], b.axis[j]), 1e-4f)) return false;
  out.normal = normal;
  out.separation = best;
  // An estimate of the middle of the contact, from each box's point nearest the other's centre.
  out.point = (closestOnBox(a, b.center) + closestOnBox(b, a.center)) * 0.5f;
  return true;
}

// Room for the rounding of the contact routines, which grows with the distance from the origin.
float roundingRoom(const WorldShape& a, const WorldShape& b) {
  float scale = 0;
  for (const WorldShape* s : {&a, &b}) {
    for (Vec3 v : {s->center, s->a, s->b, s->half})
      scale = std::max({scale, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    scale = std::max(scale, s->radius);
  }
  return 1e-3f + 1e-5f * scale;
}

// The distance from a point to a box, at most.
float pointToBox(Vec3 p, const WorldShape& box) { return length(p - closestOnBox(box, p)); }

}  // namespace

// Measures between chosen points of the two shapes, which can only overstate the true distance. If
// even that figure, with room for rounding, is within the margin, the shapes touch; a touching
// pair may still get false.
bool surelyTouching(const WorldShape& a, const WorldShape& b, float margin) {
  const bool aBox = a.kind == ShapeKind::Box, bBox = b.kind == ShapeKind::Box;
  const float room = roundingRoom(a, b);
  if (aBox && bBox) {
    // No axis can part two boxes by more than the distance between a point of each.
    const Vec3 onB = closestOnBox(b, a.center);
    return pointToBox(onB, a) + room < margin;
  }
  if (aBox == bBox) return false;
  // The search along the core finds a point at least as near the box as the ends and the middle.
  const WorldShape& round = aBox ? b : a;
  const WorldShape& box = aBox ? a : b;
  const float near = std::min({pointToBox(round.a, box), pointToBox(round.b, box),
                               pointToBox((round.a + round.b) * 0.5f, box)});
  return near + room < round.radius + margin;
}

Pose worldPose(const Transform& transform) {
  return {transform.position(), transform.rotation(), transform.lossyScale()};
}

WorldShape makeSphere(Vec3 center, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  // Both core ends sit at the centre, so the segment routines treat a sphere as a capsule of no
  // length.
  s.center = s.a = s.b = center;
  s.radius = std::max(0.0f, radius);
  return s;
}

WorldShape makeCapsule(Vec3 center, Vec3 up, float radius, float height) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.center = center;
  s.radius = std::max(0.0f, radius);
  // The height includes the round ends: height 2 and radius 0.5 give a core reaching 0.5 each way.
  // A height below twice the radius gives a sphere, not a reversed core.
  float core = std::max(0.0f, height * 0.5f - s.radius);
  s.a = center - up * core;
  s.b = center + up * core;
  return s;
}

WorldShape makeBox(Vec3 center, Quat rotation, Vec3 halfExtents) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = s.a = s.b = center;
  s.axis[0] = rotation * Vec3::right();
  s.axis[1] = rotation * Vec3::up();
  s.axis[2] = rotation * Vec3::forward();
  // A negative extent, as from a mirrored scale, would turn the clamp range in closestOnBox
  // backwards, which std::clamp does not allow.
  s.half = absScale(halfExtents);
  return s;
}

Aabb boundsOf(const WorldShape& s) {
  if (s.kind != ShapeKind::Box) {
    Vec3 r{s.radius, s.radius, s.radius};
    Vec3 lo{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)};
    Vec3 hi{std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)};
    return {lo - r, hi + r};
  }
  Vec3 e;
  // Each axis adds its reach whatever its sign. A cube of half extent 1 turned 45 degrees about z
  // reaches 0.707 + 0.707 = 1.414 in x.
  for (int i = 0; i < 3; ++i) e += absScale(s.axis[i]) * comp(s.half, i);
  return {s.center - e, s.center + e};
}

float lowestPoint(const WorldShape& s) {
  if (s.kind != ShapeKind::Box) return std::min(s.a.y, s.b.y) - s.radius;
  float down = 0;
  for (int i = 0; i < 3; ++i) down += comp(s.half, i) * std::fabs(s.axis[i].y);
  return s.center.y - down;
}

bool rayShape(const WorldShape& shape, Vec3 origin, Vec3 unitDir, float maxDistance,
              RayShapeHit& out) {
  switch (shape.kind) {
    case ShapeKind::Sphere: {
      if (lengthSquared(origin - shape.center) < shape.radius * shape.radius) return false;
      return raySphere(shape.center, shape.radius, origin, unitDir, maxDistance, out);
    }
    case ShapeKind::Capsule: return rayCapsule(shape, origin, unitDir, maxDistance, out);
    case ShapeKind::Box: return rayBox(shape, origin, unitDir, maxDistance, out);
  }
  return false;
}

bool shapeContact(const WorldShape& a, const WorldShape& b, float margin, ShapeContact& out) {
  bool aBox = a.kind == ShapeKind::Box, bBox = b.kind == ShapeKind::Box;
  if (aBox && bBox) return boxBox(a, b, margin, out);
  if (!aBox && !bBox) return roundRound(a, b, margin, out);
  if (!aBox) return roundBox(a, b, margin, out);
  // roundBox takes the round shape first, so a box in `a` means swapped arguments. The normal must
  // be turned back to move `a` away from `b`; point and separation are the same from either side.
  if (!roundBox(b, a, margin, out)) return false;
  out.normal = -out.normal;
  return true;
}

}  // namespace platform
