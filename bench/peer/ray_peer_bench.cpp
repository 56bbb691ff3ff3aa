// Ray casts side by side with Bullet's collision world: the same static scene of boxes, spheres
// and capsules (seeded sizes, places and rotations) in the engine's PhysicsWorld and in a
// btCollisionWorld with the default btDbvtBroadphase, and the same 4,096 closest-hit rays in
// both. Long rays cross the whole scene; short ones are an enemy's sight line to a point up to
// 60 m away.
//
// Each benchmark reports rays per second and `differ`: the rays whose hit is not the one of an
// exact reference that tests every shape in double precision. A ray differs when one side hits
// and the other does not, or when the distances are more than kTolerance apart.
//
// Bullet gets its best tree: the objects are static and the broad phase is optimised top-down
// after they are added. Its convex ray test is the default one.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/random/random.h"

using namespace platform;

namespace {

constexpr int kRays = 4096;
// Metres: a hit this close to the exact one is the same hit.
constexpr double kTolerance = 1e-3;

enum class RayKind { Long, Short };

// One piece of the scene. Box: full edge lengths. Sphere: size.x is the radius. Capsule:
// size.x the radius, size.y the height tip to tip, standing along the rotated Y axis.
struct Piece {
  ShapeKind kind;
  Vec3 center;
  Quat rotation;
  Vec3 size;
};

struct Cast {
  Vec3 origin, dir;  // dir is a unit vector
  float length;
};

// ---- The exact reference, in double precision ---------------------------------------------

struct D3 {
  double x = 0, y = 0, z = 0;
};
D3 d3(Vec3 v) { return {v.x, v.y, v.z}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3 rotate(Quat q, D3 v) {
  const D3 u{q.x, q.y, q.z};
  const double s = q.w;
  const D3 c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  return u * (2 * dot(u, v)) + v * (s * s - dot(u, u)) + c * (2 * s);
}

// The entry distance of a ray into a sphere, or -1; a ray from inside does not hit it.
double sphereEntry(D3 c, double r, D3 o, D3 d) {
  // The direction is a float unit vector, a little off unit length: solved as it is.
  const D3 m = o - c;
  const double a = dot(d, d), b = dot(m, d), cc = dot(m, m) - r * r;
  if (cc < 0) return -1;
  const double disc = b * b - a * cc;
  if (b > 0 || disc < 0) return -1;
  return (-b - std::sqrt(disc)) / a;
}

double boxEntry(const Piece& p, D3 o, D3 d) {
  const std::array<D3, 3> axes{rotate(p.rotation, {1, 0, 0}), rotate(p.rotation, {0, 1, 0}),
                               rotate(p.rotation, {0, 0, 1})};
  const std::array<double, 3> half{p.size.x * 0.5, p.size.y * 0.5, p.size.z * 0.5};
  const D3 m = o - d3(p.center);
  double near = -1e300, far = 1e300;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const double oi = dot(m, axes[i]), di = dot(d, axes[i]);
    if (std::fabs(oi) >= half[i]) inside = false;
    if (di == 0) {
      if (std::fabs(oi) > half[i]) return -1;
      continue;
    }
    double t1 = (-half[i] - oi) / di, t2 = (half[i] - oi) / di;
    if (t1 > t2) std::swap(t1, t2);
    near = std::max(near, t1);
    far = std::min(far, t2);
  }
  if (inside || near > far || far < 0) return -1;
  return std::max(0.0, near);
}

double capsuleEntry(const Piece& p, D3 o, D3 d) {
  const double r = p.size.x, core = std::max(0.0, p.size.y * 0.5 - r);
  const D3 u = rotate(p.rotation, {0, 1, 0});
  const D3 a = d3(p.center) - u * core, rel = o - a;
  const double along = std::clamp(dot(rel, u), 0.0, 2 * core);
  const D3 gap = rel - u * along;
  if (dot(gap, gap) < r * r) return -1;
  double best = -1;
  auto keep = [&](double t) {
    if (t >= 0 && (best < 0 || t < best)) best = t;
  };
  keep(sphereEntry(a, r, o, d));
  keep(sphereEntry(a + u * (2 * core), r, o, d));
  const D3 op = rel - u * dot(rel, u), dp = d - u * dot(d, u);
  const double qa = dot(dp, dp), qb = dot(op, dp), qc = dot(op, op) - r * r;
  const double disc = qb * qb - qa * qc;
  if (qa > 0 && disc >= 0) {
    const double t = (-qb - std::sqrt(disc)) / qa, at = dot(rel + d * t, u);
    if (at >= 0 && at <= 2 * core) keep(t);
  }
  return best;
}

double entry(const Piece& p, D3 o, D3 d) {
  switch (p.kind) {
    case ShapeKind::Sphere: return sphereEntry(d3(p.center), p.size.x, o, d);
    case ShapeKind::Capsule: return capsuleEntry(p, o, d);
    case ShapeKind::Box: return boxEntry(p, o, d);
  }
  return -1;
}

// The distance of the nearest hit within the ray's length, or -1.
double exactHit(const std::vector<Piece>& pieces, const Cast& c) {
  const D3 o = d3(c.origin), d = d3(c.dir);
  double best = -1;
  for (const Piece& p : pieces) {
    const double t = entry(p, o, d);
    if (t >= 0 && t <= c.length && (best < 0 || t < best)) best = t;
  }
  return best;
}

bool differs(bool hit, double distance, double exact) {
  if (hit != (exact >= 0)) return true;
  return hit && std::fabs(distance - exact) > kTolerance;
}

// ---- The scene and its rays ---------------------------------------------------------------

// Spread so that the density stays that of a town: about one piece per 100 m² of ground.
float sideOf(int count) { return 10.0f * std::sqrt(static_cast<float>(count)); }

std::vector<Piece> makePieces(int count, Random& rng) {
  const float half = sideOf(count) * 0.5f;
  std::vector<Piece> pieces;
  for (int i = 0; i < count; ++i) {
    Piece p;
    p.kind = i % 3 == 0 ? ShapeKind::Box : (i % 3 == 1 ? ShapeKind::Sphere : ShapeKind::Capsule);
    p.center = {rng.range(-half, half), rng.range(0.0f, 10.0f), rng.range(-half, half)};
    p.rotation = normalized(
        Quat::euler({rng.range(0.0f, 360.0f), rng.range(0.0f, 360.0f), rng.range(0.0f, 360.0f)}));
    if (p.kind == ShapeKind::Box) {
      p.size = {rng.range(0.3f, 4.0f), rng.range(0.3f, 4.0f), rng.range(0.3f, 4.0f)};
    } else if (p.kind == ShapeKind::Sphere) {
      p.size = {rng.range(0.2f, 2.0f), 0, 0};
    } else {
      const float r = rng.range(0.2f, 1.0f);
      p.size = {r, 2 * r + rng.range(0.0f, 4.0f), 0};
    }
    pieces.push_back(p);
  }
  return pieces;
}

bool contains(const Piece& p, D3 o) {
  const D3 m = o - d3(p.center);
  switch (p.kind) {
    case ShapeKind::Sphere: return dot(m, m) <= p.size.x * p.size.x;
    case ShapeKind::Capsule: {
      const double r = p.size.x, core = std::max(0.0, p.size.y * 0.5 - r);
      const D3 u = rotate(p.rotation, {0, 1, 0});
      const D3 gap = m - u * std::clamp(dot(m, u), -core, core);
      return dot(gap, gap) <= r * r;
    }
    case ShapeKind::Box:
      return std::fabs(dot(m, rotate(p.rotation, {1, 0, 0}))) <= p.size.x * 0.5 &&
             std::fabs(dot(m, rotate(p.rotation, {0, 1, 0}))) <= p.size.y * 0.5 &&
             std::fabs(dot(m, rotate(p.rotation, {0, 0, 1}))) <= p.size.z * 0.5;
  }
  return false;
}

bool insideAny(const std::vector<Piece>& pieces, Vec3 point) {
  return std::any_of(pieces.begin(), pieces.end(),
                     [&](const Piece& p) { return contains(p, d3(point)); });
}

std::vector<Cast> makeCasts(const std::vector<Piece>& pieces, int count, RayKind kind,
                            Random& rng) {
  const float half = sideOf(count) * 0.5f;
  std::vector<Cast> casts;
  while (casts.size() < kRays) {
    Cast c;
    const float yaw = rng.range(0.0f, 6.2831853f);
    if (kind == RayKind::Long) {
      c.origin = {rng.range(-half, half), rng.range(0.5f, 10.0f), rng.range(-half, half)};
      const float pitch = rng.range(-0.08f, 0.08f);
      c.dir = normalized(Vec3{std::cos(yaw), pitch, std::sin(yaw)});
      c.length = 3 * half;
    } else {
      c.origin = {rng.range(-half, half), 1.6f, rng.range(-half, half)};
      const float reach = rng.range(5.0f, 60.0f);
      const Vec3 target =
          c.origin + Vec3{std::cos(yaw) * reach, rng.range(-1.1f, 0.4f), std::sin(yaw) * reach};
      c.dir = normalized(target - c.origin);
      c.length = length(target - c.origin);
    }
    // What a ray that starts inside a shape meets is each engine's own rule: the starts are
    // kept clear of every shape.
    if (!insideAny(pieces, c.origin)) casts.push_back(c);
  }
  return casts;
}

// ---- The two worlds -----------------------------------------------------------------------

struct EngineScene {
  Engine engine;
  explicit EngineScene(const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) {
      GameObject& o = engine.createObject("Piece");
      o.transform().setPositionAndRotation(p.center, p.rotation);
      switch (p.kind) {
        case ShapeKind::Box: o.addComponent<BoxCollider>().setSize(p.size); break;
        case ShapeKind::Sphere: o.addComponent<SphereCollider>().setRadius(p.size.x); break;
        case ShapeKind::Capsule: {
          auto& c = o.addComponent<CapsuleCollider>();
          c.setRadius(p.size.x);
          c.setHeight(p.size.y);
          break;
        }
      }
    }
    engine.step(1.0 / 60.0);
  }
  bool cast(const Cast& c, float& distance) {
    RaycastHit hit;
    if (!engine.module<PhysicsWorld>().raycast(c.origin, c.dir, hit, c.length)) return false;
    distance = hit.distance;
    return true;
  }
};

struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  explicit BulletScene(const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) {
      switch (p.kind) {
        case ShapeKind::Box:
          shapes.push_back(std::make_unique<btBoxShape>(
              btVector3(p.size.x * 0.5f, p.size.y * 0.5f, p.size.z * 0.5f)));
          break;
        case ShapeKind::Sphere: shapes.push_back(std::make_unique<btSphereShape>(p.size.x)); break;
        case ShapeKind::Capsule:
          shapes.push_back(std::make_unique<btCapsuleShape>(p.size.x, p.size.y - 2 * p.size.x));
          break;
      }
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shapes.back().get());
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      object->setWorldTransform(
          btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                      btVector3(p.center.x, p.center.y, p.center.z)));
      world.addCollisionObject(object.get());
      objects.push_back(std::move(object));
    }
    world.performDiscreteCollisionDetection();
    broadphase.optimize();
  }
  ~BulletScene() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  bool cast(const Cast& c, float& distance) {
    const btVector3 from(c.origin.x, c.origin.y, c.origin.z);
    const Vec3 end = c.origin + c.dir * c.length;
    const btVector3 to(end.x, end.y, end.z);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    world.rayTest(from, to, result);
    if (!result.hasHit()) return false;
    distance = result.m_closestHitFraction * c.length;
    return true;
  }
};

struct Fixture {
  std::vector<Piece> pieces;
  std::map<RayKind, std::vector<Cast>> casts;
  std::map<RayKind, std::vector<double>> exact;
  std::unique_ptr<EngineScene> engine;
  std::unique_ptr<BulletScene> bullet;
};

Fixture& fixture(int count) {
  static std::map<int, std::unique_ptr<Fixture>> fixtures;
  auto& f = fixtures[count];
  if (f) return *f;
  f = std::make_unique<Fixture>();
  Random rng(static_cast<std::uint64_t>(count));
  f->pieces = makePieces(count, rng);
  for (RayKind kind : {RayKind::Long, RayKind::Short}) {
    f->casts[kind] = makeCasts(f->pieces, count, kind, rng);
    for (const Cast& c : f->casts[kind]) f->exact[kind].push_back(exactHit(f->pieces, c));
  }
  f->engine = std::make_unique<EngineScene>(f->pieces);
  f->bullet = std::make_unique<BulletScene>(f->pieces);
  return *f;
}

template <class World>
void castAll(benchmark::State& state, World& world, const Fixture& f, RayKind kind) {
  const std::vector<Cast>& casts = f.casts.at(kind);
  const std::vector<double>& exact = f.exact.at(kind);
  int differing = 0, hits = 0;
  float distance = 0;
  for (std::size_t i = 0; i < casts.size(); ++i) {
    const bool hit = world.cast(casts[i], distance);
    hits += hit ? 1 : 0;
    if (differs(hit, distance, exact[i])) ++differing;
  }
  for (auto _ : state) {
    for (const Cast& c : casts) {
      const bool hit = world.cast(c, distance);
      benchmark::DoNotOptimize(hit);
      benchmark::DoNotOptimize(distance);
    }
  }
  state.counters["rays/s"] = benchmark::Counter(static_cast<double>(casts.size()),
                                                benchmark::Counter::kIsIterationInvariantRate);
  state.counters["differ"] = differing;
  state.counters["hit%"] = 100.0 * hits / static_cast<double>(casts.size());
}

void registerAll() {
  for (int count : {100, 1000, 10000}) {
    for (RayKind kind : {RayKind::Long, RayKind::Short}) {
      const std::string tail =
          std::string(kind == RayKind::Long ? "long" : "short") + "/" + std::to_string(count);
      benchmark::RegisterBenchmark(("Engine/" + tail).c_str(), [count, kind](benchmark::State& s) {
        Fixture& f = fixture(count);
        castAll(s, *f.engine, f, kind);
      })->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("Bullet/" + tail).c_str(), [count, kind](benchmark::State& s) {
        Fixture& f = fixture(count);
        castAll(s, *f.bullet, f, kind);
      })->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
