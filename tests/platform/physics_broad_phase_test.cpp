// The broad phase against the brute-force reference: random scenes, random rays and probes,
// before and after the scene moves under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "physics_test_scene.h"
#include "platform/physics/aabb_tree.h"
#include "platform/physics/character_mover.h"

using namespace platform;
using platform::testing::PhysicsScene;

namespace {

class BroadPhase : public PhysicsScene {
 protected:
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Vec3 anywhere(float extent) {
    return {uniform(-extent, extent), uniform(-extent, extent), uniform(-extent, extent)};
  }
  Quat anyRotation() { return Quat::euler({uniform(0, 360), uniform(0, 360), uniform(0, 360)}); }

  // Every field of a hit, as the reference gives it.
  static void expectSameHit(const RaycastHit& got, const RaycastHit& want) {
    EXPECT_EQ(got.collider, want.collider);
    EXPECT_EQ(got.distance, want.distance);
    EXPECT_EQ(got.point, want.point);
    EXPECT_EQ(got.normal, want.normal);
    EXPECT_EQ(got.rigidbody, want.rigidbody);
    EXPECT_EQ(got.rigidbodyObject, want.rigidbodyObject);
  }
  // One raycastEach, each of whose queries must answer as the brute force does for its own
  // distance, mask and triggers.
  void expectEachAsBruteForce(Vec3 origin, Vec3 dir, std::span<PhysicsWorld::RayQuery> asked) {
    world.raycastEach(origin, dir, asked);
    for (const PhysicsWorld::RayQuery& q : asked) {
      SCOPED_TRACE("query " + std::to_string(&q - asked.data()));
      RaycastHit ref;
      ASSERT_EQ(q.found,
                world.raycastBruteForce(origin, dir, ref, q.maxDistance, q.layerMask, q.triggers));
      if (q.found) expectSameHit(q.hit, ref);
    }
  }

  // Boxes, spheres and capsules, rotated and scaled, some of them children of others, some
  // triggers, on a few layers.
  void scatter(int count, float extent) {
    for (int i = 0; i < count; ++i) {
      Transform* parent = nullptr;
      if (!objects.empty() && i % 4 == 3) parent = &objects[rng() % objects.size()]->transform();
      GameObject& o = engine.createObject("Prop" + std::to_string(i), parent);
      o.transform().setPosition(anywhere(extent));
      o.transform().setRotation(anyRotation());
      if (i % 5 == 0) o.transform().setLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1});
      o.setLayer(static_cast<int>(rng() % 3));
      Collider* c = nullptr;
      switch (i % 3) {
        case 0: {
          auto& b = o.addComponent<BoxCollider>();
          b.setSize({uniform(0.1f, 4), uniform(0.1f, 4), uniform(0.1f, 4)});
          c = &b;
          break;
        }
        case 1: {
          auto& s = o.addComponent<SphereCollider>();
          s.setRadius(uniform(0.1f, 2));
          c = &s;
          break;
        }
        default: {
          auto& k = o.addComponent<CapsuleCollider>();
          k.setRadius(uniform(0.1f, 1));
          k.setHeight(uniform(0.2f, 4));
          c = &k;
        }
      }
      c->setTrigger(i % 7 == 0);
      objects.push_back(&o);
    }
  }

  // Some objects move, turn, change parent, switch off and on, and go.
  void stir(float extent) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      GameObject* o = objects[i];
      if (!o || rng() % 4 != 0) continue;
      switch (rng() % 6) {
        case 0: o->transform().setPosition(anywhere(extent)); break;
        case 1: o->transform().setRotation(anyRotation()); break;
        case 2: o->transform().setLocalScale({uniform(0.3f, 3), 1, uniform(0.3f, 3)}); break;
        case 3: {
          GameObject* p = objects[rng() % objects.size()];
          if (p && p != o) o->transform().setParent(&p->transform(), rng() % 2 == 0);
          break;
        }
        case 4: o->setActive(!o->activeSelf()); break;
        default:
          engine.destroy(*o);
          for (GameObject*& g : objects)
            if (g && g->transform().isChildOf(o->transform())) g = nullptr;
      }
    }
  }

  // Every ray of the batch gives the reference's hits, closest and all.
  void expectSameRays(int rays, float extent, float reach) {
    std::array<RaycastHit, 6> few, fewRef;
    std::array<RaycastHit, 256> many, manyRef;
    for (int r = 0; r < rays; ++r) {
      const Vec3 origin = anywhere(extent * 1.2f);
      Vec3 dir = anywhere(1);
      // Now and then along an axis, with zeros of either sign: the slab tests' infinities.
      if (r % 7 == 6) {
        const float zero = r % 2 ? -0.0f : 0.0f, one = r % 3 ? 1.0f : -1.0f;
        const int axis = (r / 7) % 3;
        dir = {axis == 0 ? one : zero, axis == 1 ? one : zero, axis == 2 ? one : zero};
      }
      const float distance = r % 3 == 0 ? kInfinity : uniform(0, reach);
      const int mask = r % 5 == 0 ? layerBit(1) : kAllLayers;
      const auto triggers = r % 2 ? TriggerInteraction::Collide : TriggerInteraction::Ignore;
      SCOPED_TRACE("ray " + std::to_string(r));

      RaycastHit hit, ref;
      const bool got = world.raycast(origin, dir, hit, distance, mask, triggers);
      ASSERT_EQ(got, world.raycastBruteForce(origin, dir, ref, distance, mask, triggers));
      if (got) expectSameHit(hit, ref);
      // Several casts in one walk answer each as a cast of its own does.
      std::array<PhysicsWorld::RayQuery, 4> each{};
      each[0] = {distance, mask, triggers};
      each[1] = {uniform(0, reach), kAllLayers, TriggerInteraction::Ignore};
      each[2] = {distance * 0.5f, layerBit(2), TriggerInteraction::Collide};
      each[3] = {r % 4 == 0 ? -1.0f : reach, layerBit(0) | layerBit(1)};
      world.raycastEach(origin, dir, each);
      for (const PhysicsWorld::RayQuery& q : each) {
        SCOPED_TRACE("query " + std::to_string(&q - each.data()));
        RaycastHit alone;
        ASSERT_EQ(q.found,
                  world.raycast(origin, dir, alone, q.maxDistance, q.layerMask, q.triggers));
        if (q.found) expectSameHit(q.hit, alone);
      }
      int n = world.raycastAll(origin, dir, few, distance, mask, triggers);
      ASSERT_EQ(n, world.raycastAllBruteForce(origin, dir, fewRef, distance, mask, triggers));
      for (int i = 0; i < n; ++i) EXPECT_EQ(few[i].collider, fewRef[i].collider) << i;
      n = world.raycastAll(origin, dir, many, distance, mask, triggers);
      ASSERT_EQ(n, world.raycastAllBruteForce(origin, dir, manyRef, distance, mask, triggers));
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(many[i].collider, manyRef[i].collider) << i;
        EXPECT_EQ(many[i].distance, manyRef[i].distance) << i;
      }
    }
  }

  // Every probe meets the reference's contacts; a short buffer keeps the deepest.
  void expectSameOverlaps(int probes, float extent) {
    GameObject& self = engine.createObject("Probe");
    std::array<ShapeContact, 64> got, ref;
    std::array<ShapeContact, 3> few, fewRef;
    auto separations = [](std::span<ShapeContact> s, int n) {
      std::vector<float> v;
      for (int i = 0; i < n; ++i) v.push_back(s[static_cast<std::size_t>(i)].separation);
      return v;
    };
    for (int p = 0; p < probes; ++p) {
      SCOPED_TRACE("probe " + std::to_string(p));
      const WorldShape probe = p % 2 ? makeSphere(anywhere(extent), uniform(0.2f, 3))
                                     : makeCapsule(anywhere(extent), normalized(anywhere(1)),
                                                   uniform(0.2f, 1.5f), uniform(0.5f, 4));
      int n = world.solidOverlaps(probe, self, got);
      int m = world.solidOverlapsBruteForce(probe, self, ref);
      EXPECT_EQ(separations(got, n), separations(ref, m));
      n = world.solidOverlaps(probe, self, few);
      m = world.solidOverlapsBruteForce(probe, self, fewRef);
      EXPECT_EQ(separations(few, n), separations(fewRef, m));
    }
  }

  std::mt19937 rng{1234};
  std::vector<GameObject*> objects;
};

TEST_F(BroadPhase, RaysAndProbesMeetWhatTestingEveryColliderMeets) {
  world.setGround(false);
  scatter(300, 40);
  expectSameRays(800, 40, 120);
  world.setGround(true, -10);
  expectSameOverlaps(400, 40);
}

TEST_F(BroadPhase, StaysExactAsTheSceneMovesBetweenQueries) {
  scatter(200, 30);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    stir(30);
    // Both with and without a frame in between: queries must see changes made since the step.
    if (round % 2) frames(1);
    expectSameRays(150, 30, 60);
    expectSameOverlaps(60, 30);
  }
}

// Moving things have a broad phase of their own, filed afresh at each step: between steps they
// wander off their places in it, start or stop moving, warp in a crowd, go somewhere broken or
// far away, and every ray and probe still meets what the reference meets. A crowd (every other
// piece) and a handful (a street's cars and passers-by, read one by one).
class MovingThings : public BroadPhase, public ::testing::WithParamInterface<std::size_t> {};
INSTANTIATE_TEST_SUITE_P(CrowdOrHandful, MovingThings, ::testing::Values(2, 40));

TEST_P(MovingThings, StayExactBetweenAndAcrossSteps) {
  scatter(240, 30);
  std::vector<GameObject*> movers;
  for (std::size_t i = 0; i < objects.size(); i += GetParam()) {
    objects[i]->addComponent<Rigidbody>().setKinematic(true);
    movers.push_back(objects[i]);
  }
  frames(1);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    stir(30);
    world.hierarchyChanged();  // some were moved under a body, or out from under one
    std::erase_if(movers,
                  [&](GameObject* o) { return std::ranges::find(objects, o) == objects.end(); });
    if (round == 3)
      for (GameObject* o : movers) o->transform().setPosition(anywhere(30));
    if (round == 4 && movers.size() >= 2) {
      movers[0]->transform().setPosition({std::nanf(""), 0, 0});
      movers[1]->transform().setPosition({1e30f, 0, 0});
    }
    if (round % 2) frames(1);
    expectSameRays(150, 30, 60);
    expectSameOverlaps(60, 30);
  }
}

// A camera that holds still asks the same casts frame after frame, and gets an answer kept from
// the last one while the scene changes little by little under its ray: movers cross it, leave
// it, and the colliders on it switch off, go, change layer, trigger flag, size or body. Every
// answer is what testing every collider gives at that moment.
TEST_F(BroadPhase, CastsAskedAgainAnswerAsTheSceneIsNowAsItChangesUnderTheRay) {
  scatter(150, 20);
  GameObject& mover = object("Mover", {0, 0, 0});
  mover.addComponent<SphereCollider>().setRadius(0.7f);
  mover.addComponent<Rigidbody>().setKinematic(true);
  objects.push_back(&mover);
  for (int ray = 0; ray < 8; ++ray) {
    SCOPED_TRACE("ray " + std::to_string(ray));
    const Vec3 origin = anywhere(20);
    const Vec3 dir = anywhere(1);
    const float far = ray % 2 ? kInfinity : uniform(5, 60);
    std::array<PhysicsWorld::RayQuery, 3> asked{};
    asked[0] = {uniform(1, 30), kDefaultRaycastLayers};
    asked[1] = {far, layerBit(0) | layerBit(2), TriggerInteraction::Ignore};
    asked[2] = {far, layerBit(1),
                ray % 3 ? TriggerInteraction::Ignore : TriggerInteraction::Collide};
    // Something on the ray, or near it, to change.
    auto onRay = [&]() -> GameObject* {
      std::array<RaycastHit, 8> hits;
      const int n =
          world.raycastAll(origin, dir, hits, 60, kAllLayers, TriggerInteraction::Collide);
      if (n == 0 || rng() % 3 == 0) return objects[rng() % objects.size()];
      return hits[rng() % static_cast<std::size_t>(n)].gameObject;
    };
    const Vec3 unit = normalized(dir);
    for (int round = 0; round < 80; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // The mover sweeps across the ray and away again, a little each round.
      const Vec3 side = normalized(cross(unit, Vec3{0.3f, 1, 0.2f}));
      const float sweep = static_cast<float>(round % 20) * 0.2f - 2.0f;
      mover.transform().setPosition(origin + unit * static_cast<float>(3 + ray) + side * sweep);
      GameObject* o = onRay();
      if (o && !o->isDestroyed() && o != &mover) {
        Collider* c = o->getComponent<Collider>();
        switch (rng() % 9) {
          case 0: o->transform().setPosition(origin + unit * uniform(0, 20)); break;
          case 1: o->transform().setPosition(anywhere(20)); break;
          case 2: o->setActive(!o->activeSelf()); break;
          case 3: o->setLayer(static_cast<int>(rng() % 3)); break;
          case 4:
            if (c) c->setTrigger(!c->isTrigger());
            break;
          case 5:
            if (auto* b = dynamic_cast<BoxCollider*>(c)) b->setSize(b->size() * 1.5f);
            break;
          case 6:
            if (o->parentObject() && !o->parentObject()->getComponent<Rigidbody>())
              o->parentObject()->addComponent<Rigidbody>().setKinematic(true);
            break;
          case 7:
            engine.destroy(*o);
            std::erase_if(objects, [&](GameObject* g) {
              return !g || g->transform().isChildOf(o->transform());
            });
            break;
          default: break;  // nothing changes: the kept answer is given
        }
      }
      if (round % 5 == 4) frames(1);
      expectEachAsBruteForce(origin, dir, asked);
    }
  }
}

// Colliders that only move (turned, scaled and off-centre from the start) take their shapes
// again from the move alone: the rays aimed at them meet them to the bit where testing every
// collider from its transforms does, also after a size, a centre or a turn changes between
// moves.
TEST_F(BroadPhase, CollidersThatOnlyMoveAreMetWhereTheirTransformsPutThem) {
  scatter(90, 10);
  for (GameObject* o : objects)
    o->getComponent<Collider>()->setCenter({uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
  auto expectSameAimedAt = [&] {
    for (GameObject* o : objects) {
      const Vec3 target = o->transform().position();
      const Vec3 from = target + anywhere(1) * 12.0f;
      RaycastHit hit, ref;
      const bool got = world.raycast(from, target - from, hit, kInfinity, kAllLayers,
                                     TriggerInteraction::Collide);
      ASSERT_EQ(got, world.raycastBruteForce(from, target - from, ref, kInfinity, kAllLayers,
                                             TriggerInteraction::Collide));
      if (got) expectSameHit(hit, ref);
    }
  };
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (std::size_t i = 0; i < objects.size(); ++i) {
      GameObject* o = objects[i];
      // Negative zeros too: a sum must not tell them apart from a rebuild.
      const Vec3 step = round == 5 ? Vec3{-0.0f, 0, -0.0f} : anywhere(2);
      o->transform().setPosition(o->transform().position() + step);
      Collider* c = o->getComponent<Collider>();
      if (round % 4 == 3 && i % 3 == 0) {
        if (auto* b = dynamic_cast<BoxCollider*>(c)) b->setSize(b->size() * 1.3f);
        if (auto* k = dynamic_cast<SphereCollider*>(c)) k->setRadius(k->radius() * 1.3f);
        if (auto* k = dynamic_cast<CapsuleCollider*>(c)) k->setHeight(k->height() * 1.3f);
      }
      if (round % 4 == 1 && i % 3 == 1) c->setCenter(c->center() * -1.0f);
      if (round % 4 == 2 && i % 3 == 2) o->transform().setRotation(anyRotation());
    }
    if (round % 3 == 2) frames(1);
    expectSameAimedAt();
  }
}

// Rays along the axes, with signed zeros, and movers that slide onto them edge first: the first
// test of a shape that moved weighs a box against the segment, and a ray along a face or a
// shape just touching the far end must still be met as testing every collider meets it.
TEST_F(BroadPhase, KeptCastsAlongTheAxesSeeMoversThatGrazeTheRay) {
  const Vec3 dirs[] = {{1, 0, 0}, {-1, -0.0f, 0}, {0, 0, -1}, {0.0f, -1, -0.0f}, {1, 1, 0}};
  GameObject& box = object("Box", {0, 0, 0});
  box.addComponent<BoxCollider>().setSize({1, 1, 1});
  box.addComponent<Rigidbody>().setKinematic(true);
  GameObject& ball = object("Ball", {0, 0, 0});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  ball.addComponent<Rigidbody>().setKinematic(true);
  for (const Vec3& dir : dirs) {
    SCOPED_TRACE("dir " + std::to_string(dir.x) + " " + std::to_string(dir.y));
    const Vec3 origin{0.25f, 1, -0.5f};
    const Vec3 unit = normalized(dir);
    const Vec3 side = unit.z == 0 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    std::array<PhysicsWorld::RayQuery, 2> asked{};
    asked[0] = {8, kDefaultRaycastLayers};
    asked[1] = {3, kDefaultRaycastLayers};
    for (int round = 0; round < 60; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // From clear of the ray to on it, by steps that land exactly on a face and at the ends.
      const float off = 1 - static_cast<float>(round % 12) * 0.125f;
      const float along = round < 24 ? 5 : (round < 48 ? 8.5f : 3.5f);
      box.transform().setPosition(origin + unit * along + side * off);
      ball.transform().setPosition(origin + unit * (along + 1) - side * off);
      expectEachAsBruteForce(origin, dir, asked);
    }
  }
}

// Scenery that has stood still is read from a grid of its own: pieces that move, come or go
// afterwards are still met as the reference meets them, before and after it settles again.
TEST_F(BroadPhase, StillSceneryStaysExactAsItChangesAgain) {
  scatter(300, 30);
  frames(40);
  expectSameOverlaps(100, 30);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    stir(30);
    std::erase(objects, nullptr);
    scatter(10, 30);
    expectSameOverlaps(60, 30);
    frames(40);
    expectSameOverlaps(60, 30);
  }
}

TEST_F(BroadPhase, ShortSightLinesInACrowdedStreet) {
  scatter(400, 15);
  expectSameRays(600, 15, 3);
}

// A collider with a broken or endless place is kept out of the tree and still answered as the
// reference answers it.
TEST_F(BroadPhase, CollidersWithoutAFiniteBoxAreStillMet) {
  scatter(60, 10);
  box("Huge", {0, 0, 0}, {1, 1, 1}).transform().setLocalScale({kInfinity, 1, 1});
  box("Lost", {std::nanf(""), 0, 0});
  sphere("FarAway", {kInfinity, 0, 0});
  expectSameRays(300, 10, 30);
  expectSameOverlaps(100, 10);
}

// Contacts found through the tree: a sphere falling onto scattered static boxes comes to rest
// on them and reports its collision once, as before.
TEST_F(BroadPhase, StepFindsContactsOfMovingBodiesAmongStaticScenery) {
  for (int i = 0; i < 200; ++i)
    box("Static" + std::to_string(i),
        {static_cast<float>(i % 20) * 3, 0.5f, static_cast<float>(i / 20) * 3});
  struct Counter : Component {
    int hits = 0;
    void onCollisionEnter(const Collision&) override { ++hits; }
  };
  GameObject& ball = object("Ball", {3, 3, 3});
  ball.addComponent<SphereCollider>().setRadius(0.5f);
  ball.addComponent<Rigidbody>();
  auto& counter = ball.addComponent<Counter>();
  frames(120);
  EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.05f);
  EXPECT_EQ(counter.hits, 1);
}

// A hand deep in a skeleton of bones without colliders follows every bone above it, also
// after its arm moves to another skeleton, switches off and on, or gets a second collider; the
// skeleton it left no longer moves it.
TEST_F(BroadPhase, CollidersDeepInABranchFollowItWhereverTheBranchGoes) {
  GameObject& first = object("First", {0, 0, 0});
  GameObject& second = object("Second", {0, 0, 20});
  GameObject& spine = object("Spine", {0, 1, 0}, &first.transform());
  GameObject& arm = object("Arm", {0, 2, 0}, &spine.transform());
  GameObject& hand = object("Hand", {0, 3, 0}, &arm.transform());
  auto& palm = hand.addComponent<SphereCollider>();
  // Where a ray down from high above meets a collider, or nullptr.
  auto below = [&](Vec3 at) -> Collider* {
    RaycastHit hit;
    return world.raycast(at + Vec3{0, 50, 0}, {0, -1, 0}, hit) ? hit.collider : nullptr;
  };
  EXPECT_EQ(below({0, 3, 0}), &palm);

  spine.transform().setLocalPosition({5, 1, 0});
  EXPECT_EQ(below({5, 3, 0}), &palm);
  arm.transform().setParent(&second.transform(), false);
  first.transform().setPosition({-30, 0, 0});
  EXPECT_EQ(below({0, 3, 20}), &palm);
  second.transform().setPosition({10, 0, 20});
  EXPECT_EQ(below({10, 3, 20}), &palm);

  arm.setActive(false);
  second.transform().setPosition({10, 0, 40});
  EXPECT_EQ(below({10, 3, 40}), nullptr);
  arm.setActive(true);
  EXPECT_EQ(below({10, 3, 40}), &palm);

  GameObject& finger = engine.createObject("Finger", &hand.transform());
  finger.transform().setLocalPosition({0, 0, 3});
  auto& knuckle = finger.addComponent<BoxCollider>();
  second.transform().setPosition({-10, 0, 40});
  EXPECT_EQ(below({-10, 3, 43}), &knuckle);
  palm.setEnabled(false);
  second.transform().setPosition({-10, 0, 60});
  EXPECT_EQ(below({-10, 3, 60}), nullptr);
  EXPECT_EQ(below({-10, 3, 63}), &knuckle);
  frames(1);
  EXPECT_EQ(below({-10, 3, 63}), &knuckle);
}

// Every collider of an object follows it, whichever of them left the world and came back in
// between, and one destroyed no longer does.
TEST_F(BroadPhase, EveryColliderOfAnObjectFollowsItAsTheyComeAndGo) {
  GameObject& o = object("Cart", {0, 0, 0});
  std::array<SphereCollider*, 3> parts{};
  for (int i = 0; i < 3; ++i) {
    parts[i] = &o.addComponent<SphereCollider>();
    parts[i]->setCenter({3.0f * static_cast<float>(i), 0, 0});
  }
  auto expectFollow = [&](Vec3 at, std::array<bool, 3> present) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("part " + std::to_string(i));
      RaycastHit hit;
      const Vec3 top = at + Vec3{3.0f * static_cast<float>(i), 50, 0};
      const bool got = world.raycast(top, {0, -1, 0}, hit);
      ASSERT_EQ(got, present[i]);
      if (got) {
        EXPECT_EQ(hit.collider, parts[i]);
      }
    }
  };
  parts[1]->setEnabled(false);
  o.transform().setPosition({0, 0, 10});
  expectFollow({0, 0, 10}, {true, false, true});
  parts[1]->setEnabled(true);
  parts[0]->setEnabled(false);
  parts[0]->setEnabled(true);
  o.transform().setPosition({0, 0, 20});
  expectFollow({0, 0, 20}, {true, true, true});
  engine.destroy(*parts[2]);
  frames(1);
  o.transform().setPosition({0, 0, 30});
  expectFollow({0, 0, 30}, {true, true, false});
}

// Stands for a collider: the tree only hands its items back.
Collider* tag(int i) { return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(i + 1) * 8); }

TEST(AabbTree, StaysShallowAndFindsEveryLeafAsLeavesComeAndGo) {
  AabbTree tree;
  std::mt19937 rng(7);
  auto coord = [&] { return std::uniform_real_distribution<float>(-100, 100)(rng); };
  std::vector<int> leaves;
  std::vector<Aabb> boxes;
  for (int i = 0; i < 2000; ++i) {
    Vec3 at{coord(), coord(), coord()};
    boxes.push_back({at, at + Vec3{1, 1, 1}});
    leaves.push_back(tree.insert(boxes.back(), tag(i)));
  }
  for (int i = 0; i < 2000; i += 2) tree.remove(leaves[static_cast<std::size_t>(i)]);
  for (int i = 1; i < 2000; i += 4) {
    Vec3 at{coord(), coord(), coord()};
    boxes[static_cast<std::size_t>(i)] = {at, at + Vec3{1, 1, 1}};
    tree.move(leaves[static_cast<std::size_t>(i)], boxes[static_cast<std::size_t>(i)]);
  }
  EXPECT_LT(tree.height(), 24);
  int found = 0;
  tree.query({{-200, -200, -200}, {200, 200, 200}}, [&](Collider*) { ++found; });
  EXPECT_EQ(found, 1000);
  // Each remaining leaf, asked for by its own box, comes back.
  for (int i = 1; i < 2000; i += 2) {
    bool met = false;
    tree.query(boxes[static_cast<std::size_t>(i)], [&](Collider* c) { met = met || c == tag(i); });
    EXPECT_TRUE(met) << i;
  }
}

// Trees of one leaf up to a few levels of them: a ray along the row meets each box once, from
// either end, and one that passes over the row meets none.
TEST(AabbTree, RaysMeetEachLeafTheyPassOnceWhateverTheTreesSize) {
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(std::to_string(n) + " leaves");
    AabbTree tree;
    for (int i = 0; i < n; ++i) {
      const Vec3 at{2.0f * static_cast<float>(i), 0, 0};
      tree.insert({at, at + Vec3{1, 1, 1}}, tag(i));
    }
    auto met = [&](Vec3 origin, Vec3 dir) {
      std::vector<int> times(static_cast<std::size_t>(n));
      tree.raycast(origin, dir, 100, [&](Collider* c) {
        ++times[static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(c) / 8 - 1)];
        return 100.0f;
      });
      return times;
    };
    const std::vector<int> once(static_cast<std::size_t>(n), 1);
    EXPECT_EQ(met({-5, 0.5f, 0.5f}, {1, 0, 0}), once);
    EXPECT_EQ(met({40, 0.5f, 0.5f}, {-1, 0, 0}), once);
    EXPECT_EQ(met({-5, 5, 0.5f}, {1, 0, 0}), std::vector<int>(static_cast<std::size_t>(n)));
  }
}

// A ray that runs exactly in the plane of a leaf's face, parallel to it, meets the box at zero
// times an infinite reciprocal: it must still reach the leaf, as the exact test may hit it. So
// must one going the other way, and one whose zero parts are negative zeros (their reciprocals
// are minus infinity, which turns the slabs round).
TEST(AabbTree, RaysInThePlaneOfAFaceStillReachTheLeaf) {
  AabbTree tree;
  const int far = tree.insert({{20, 0, 0}, {21, 1, 1}}, tag(1));
  const int leaf = tree.insert({{0, 0, 0}, {1, 2, 3}}, tag(0));
  tree.insert({{-20, 5, 5}, {-19, 6, 6}}, tag(2));
  ASSERT_NE(far, leaf);
  Aabb b = tree.box(leaf);
  auto axis = [](Vec3& v, int i) -> float& { return i == 0 ? v.x : (i == 1 ? v.y : v.z); };
  for (int face = 0; face < 3; ++face) {
    for (bool top : {false, true}) {
      for (int along = 0; along < 3; ++along) {
        if (along == face) continue;
        for (float sign : {1.0f, -1.0f}) {
          for (float zero : {0.0f, -0.0f}) {
            Vec3 origin = (b.min + b.max) * 0.5f, dir{zero, zero, zero};
            axis(origin, face) = top ? axis(b.max, face) : axis(b.min, face);
            axis(origin, along) -= 10 * sign;
            axis(dir, along) = sign;
            bool met = false;
            tree.raycast(origin, dir, 100, [&](Collider* c) {
              met = met || c == tag(0);
              return 100.0f;
            });
            EXPECT_TRUE(met) << "face " << face << (top ? " max" : " min") << ", along " << along
                             << " by " << sign << ", zeros " << (std::signbit(zero) ? "-0" : "+0");
          }
        }
      }
    }
  }
}

}  // namespace
