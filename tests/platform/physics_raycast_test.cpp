/*
 * Checks the world's ray casts: the nearest hit, all hits into a buffer, several limits in one
 * walk, and casts that ignore an object. A parameterised fixture runs the same geometry tests over
 * a table of collider shapes, and plain fixture tests cover layers, triggers, rigid bodies,
 * extreme input and layer names. Casts are nearly always made straight after the scene is changed,
 * with no frame in between, so they hold the world to answering from the current transforms,
 * hierarchy and enabled state.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "physics_test_scene.h"
#include "platform/log/log.h"

using namespace platform;
using platform::testing::PhysicsScene;

namespace {

// For distances and normals of plain axis-aligned cases; the turned box and the 800 m rays allow
// more for rounding.
constexpr float kTol = 1e-4f;

// Every shape is placed so that its surface facing the origin is at z = 9 on the z axis.
struct ShapeCase {
  const char* name;
  // Receives an object already placed at {0, 0, 10} and must add one collider to it and return
  // that. Whatever it sets up has to reach exactly 1 unit towards the origin, or the shared
  // distances of 9 no longer hold.
  std::function<Collider&(PhysicsScene&, GameObject&)> make;
};

class ShapeRay : public PhysicsScene, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  // Puts the current case's shape in the world. A test calls it before casting, since the fixture
  // does not create the shape by itself.
  Collider& shape() {
    GameObject& o = object(GetParam().name, {0, 0, 10});
    return GetParam().make(*this, o);
  }
};

const ShapeCase kShapes[] = {
    {"Box",
     [](PhysicsScene&, GameObject& o) -> Collider& {
       auto& c = o.addComponent<BoxCollider>();
       c.setSize({2, 2, 2});
       return c;
     }},
    {"ScaledBox",
     [](PhysicsScene&, GameObject& o) -> Collider& {
       // The default box is 1 wide, so a scale of 2 gives a half depth of 1 and the near face at
       // 10 - 1 = 9.
       o.transform().setLocalScale({2, 2, 2});
       return o.addComponent<BoxCollider>();
     }},
    {"Sphere",
     [](PhysicsScene&, GameObject& o) -> Collider& {
       auto& c = o.addComponent<SphereCollider>();
       c.setRadius(1);
       return c;
     }},
    {"ScaledSphere",
     [](PhysicsScene&, GameObject& o) -> Collider& {
       // Only y is doubled, yet the surface facing along z must move out to 9 as well: a sphere
       // stays round and takes the largest scale, 0.5 * 2 = 1, instead of becoming an ellipsoid.
       o.transform().setLocalScale({1, 2, 1});
       return o.addComponent<SphereCollider>();
     }},
    {"Capsule",
     [](PhysicsScene&, GameObject& o) -> Collider& {
       auto& c = o.addComponent<CapsuleCollider>();
       c.setRadius(1);
       c.setHeight(4);
       return c;
     }},
    {"OffsetCapsule",
     [](PhysicsScene&, GameObject& o) -> Collider& {
       // The object drops by 3 and the centre offset lifts the shape by 3, so the ray at y = 0
       // still runs through its middle. A cast that ignored the offset would look for the capsule
       // around y = -3.
       o.transform().setPosition({0, -3, 10});
       auto& c = o.addComponent<CapsuleCollider>();
       c.setCenter({0, 3, 0});
       c.setRadius(1);
       return c;
     }},
};

TEST_P(ShapeRay, HitsTheNearSurfaceFromOutside) {
  Collider& c = shape();
  RaycastHit hit;
  // The direction has length 2 on purpose: the distance must come out as 9 world units, not 4.5
  // multiples of the vector.
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 2}, hit));
  EXPECT_NEAR(hit.distance, 9, kTol);
  EXPECT_NEAR(hit.point.z, 9, kTol);
  EXPECT_NEAR(hit.normal.z, -1, kTol);
  EXPECT_EQ(hit.collider, &c);
  EXPECT_EQ(hit.gameObject, &c.gameObject());
  EXPECT_EQ(hit.rigidbodyObject, nullptr);
}

TEST_P(ShapeRay, TheDistanceLimitIsInclusive) {
  shape();
  RaycastHit hit;
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, 9.0f));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, 8.99f));
}

TEST_P(ShapeRay, CastsInOneWalkEachKeepTheirOwnLimit) {
  // One cast of the shape serves every query: the shorter reaches must still end where a cast of
  // their own would, the surface exactly at a limit counting.
  shape();
  // The limits are unsorted and 9 appears twice, so each answer has to stay with its own slot. The
  // negative one must find nothing, even though other queries in the same walk do hit.
  const float limits[] = {20.0f, 9.0f, 8.99f, -1.0f, 9.0f};
  std::array<PhysicsWorld::RayQuery, std::size(limits)> each{};
  for (std::size_t i = 0; i < each.size(); ++i) each[i].maxDistance = limits[i];
  world.raycastEach({0, 0, 0}, {0, 0, 1}, each);
  for (std::size_t i = 0; i < each.size(); ++i) {
    SCOPED_TRACE("limit " + std::to_string(limits[i]));
    RaycastHit alone;
    // A negative limit is settled here without a cast of its own; the expected answer is simply a
    // miss.
    const bool hits = limits[i] >= 0 && world.raycast({0, 0, 0}, {0, 0, 1}, alone, limits[i]);
    EXPECT_EQ(each[i].found, hits);
    EXPECT_EQ(each[i].found, limits[i] >= 9.0f);
    if (hits) {
      // Compared exactly, without a tolerance: sharing the walk may not change the distance by
      // even a rounding step.
      EXPECT_EQ(each[i].hit.distance, alone.distance);
    }
  }
}

TEST_P(ShapeRay, MissesFromInsideAndBehindAndBeside) {
  shape();
  RaycastHit hit;
  // Only entering a surface counts. A ray that starts inside crosses the shell on its way out, and
  // that crossing is not a hit.
  EXPECT_FALSE(world.raycast({0, 0, 10}, {0, 0, 1}, hit)) << "from the centre";
  EXPECT_FALSE(world.raycast({0, 0, 9.5f}, {0, 0, -1}, hit)) << "from inside, outwards";
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -1}, hit)) << "pointing away";
  EXPECT_FALSE(world.raycast({5, 0, 0}, {0, 0, 1}, hit)) << "passing beside";
}

TEST_P(ShapeRay, AShapeWithANaNPoseStopsNoShots) {
  // An object a script bug moved or scaled to NaN is nowhere: every shot must pass it by.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Collider& c = shape();
  box("Backstop", {0, 0, 30});
  RaycastHit hit;
  std::array<RaycastHit, 4> all;
  // The unary plus turns each lambda into a plain function pointer; without it the two would have
  // different types and the braced list could not be deduced. One pose breaks the position, the
  // other the scale on y.
  for (auto pose : {+[](Transform&t, float n) {
                      t.setPosition({n, 0, 10});
                    },
                    +[](Transform&t, float n) {
                      t.setLocalScale({1, n, 1});
                    }}) {
    pose(c.transform(), nan);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Backstop");
    // A count of 1 means the backstop alone was recorded: a shape at NaN must neither be listed
    // nor take up a place in the buffer.
    EXPECT_EQ(world.raycastAll({0, 0, 0}, {0, 0, 1}, all), 1);
    std::array<PhysicsWorld::RayQuery, 1> each{};
    world.raycastEach({0, 0, 0}, {0, 0, 1}, each);
    ASSERT_TRUE(each[0].found);
    EXPECT_EQ(each[0].hit.gameObject->name(), "Backstop");
    // A finite value clears the NaN, so the second pose is tried with nothing but its scale
    // broken.
    pose(c.transform(), 1);
  }
}

// The case name becomes the suffix of the test name, so names in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeRay, ::testing::ValuesIn(kShapes),
                         [](const auto& shapeCase) { return std::string(shapeCase.param.name); });

using RaycastTest = PhysicsScene;

TEST_F(RaycastTest, CapsuleCapsAndRotatedBoxesReportTheirOwnNormals) {
  auto& cap = object("Cap", {0, 0, 10}).addComponent<CapsuleCollider>();
  cap.setRadius(1);
  cap.setHeight(4);
  RaycastHit hit;
  // The height of 4 includes both caps, so the top is at y = 2 and a ray falling from y = 10
  // travels 8.
  ASSERT_TRUE(world.raycast({0, 10, 10}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 8, kTol);
  EXPECT_NEAR(hit.normal.y, 1, kTol);

  BoxCollider& turned = box("Turned", {20, 0, 10}, {2, 2, 2});
  turned.transform().setEulerAngles({0, 45, 0});
  ASSERT_TRUE(world.raycast({20, 0, 0}, {0, 0, 1}, hit));
  // Turned by 45 degrees, the box points an edge at the ray, half a diagonal from its centre: 10 -
  // 1.414 = 8.586. The ray meets that edge exactly, so either adjoining face may supply the
  // normal, and the check below therefore drops the sign of x.
  EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-3f);
}

TEST_F(RaycastTest, LayerMasksAndTheIgnoreRaycastLayer) {
  BoxCollider& enemy = box("Enemy", {0, 0, 10});
  enemy.gameObject().setLayer(8);
  RaycastHit hit;
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, layerBit(8)));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, ~layerBit(8)));
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit)) << "default layers include 8";
  enemy.gameObject().setLayer(kIgnoreRaycastLayer);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The layer is left out by the default mask only; a caller who passes all layers still hits it.
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, kAllLayers));
  enemy.gameObject().setLayer(40);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, kAllLayers))
      << "a layer outside 0..31 is in no mask";
}

// A caster's own body, its object and everything under it, is passed over; anything else on the
// ray still stops it, and the nearest of the rest is what raycast gives.
TEST_F(RaycastTest, TheIgnoredObjectAndItsChildrenArePassedOver) {
  BoxCollider& body = box("Caster", {0, 0, 2});
  object("Arm", {0, 0, 4}, &body.transform()).addComponent<BoxCollider>();
  BoxCollider& other = box("Other", {0, 0, 6});
  box("Behind", {0, 0, 9});
  RaycastHit hit;
  ASSERT_TRUE(world.raycastIgnoring(&body.gameObject(), {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &other);
  EXPECT_NEAR(hit.distance, 5.5f, kTol);
  ASSERT_TRUE(world.raycastIgnoring(nullptr, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &body) << "nothing ignored: the same as raycast";
  // The ignored boxes at 1.5 and 3.5 lie within the limit of 5 but do not count, and the next
  // surface, at 5.5, lies beyond it.
  EXPECT_FALSE(world.raycastIgnoring(&body.gameObject(), {0, 0, 0}, {0, 0, 1}, hit, 5));
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAskedFor) {
  box("Zone", {0, 0, 5}, {2, 2, 2}, true);
  BoxCollider& wall = box("Wall", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &wall);
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, kDefaultRaycastLayers,
                            TriggerInteraction::Collide));
  EXPECT_EQ(hit.gameObject->name(), "Zone");
}

TEST_F(RaycastTest, OnlyCollidersInTheWorldAreHit) {
  BoxCollider& wall = box("Wall", {0, 0, 10});
  RaycastHit hit;
  wall.setEnabled(false);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  wall.setEnabled(true);
  wall.gameObject().setActive(false);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  wall.gameObject().setActive(true);
  EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  engine.destroy(wall.gameObject());
  // A destroyed object stops being hit at once, while the collider count is checked only after a
  // frame has completed the removal.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit)) << "destroyed, removed at frame end";
  frames(1);
  EXPECT_EQ(world.colliderCount(), 0u);
}

TEST_F(RaycastTest, MovedObjectsAreHitWhereTheyAreNow) {
  BoxCollider& wall = box("Wall", {0, 0, 10});
  wall.transform().setPosition({0, 0, 20});
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 19.5f, kTol);
}

TEST_F(RaycastTest, HitsReportTheRigidBodyOfAChildCollider) {
  // The car has a body but no collider, and the door has a collider but no body. The hit therefore
  // names the door as the object struck, and the car as the owner of the body and as hitObject().
  GameObject& car = object("Car", {0, 0, 10});
  Rigidbody& body = car.addComponent<Rigidbody>();
  body.setKinematic(true);
  GameObject& door = object("Door", {0, 0, 9}, &car.transform());
  door.addComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, &door);
  EXPECT_EQ(hit.rigidbody, &body);
  EXPECT_EQ(hit.rigidbodyObject, &car);
  EXPECT_EQ(hit.hitObject(), &car);
}

// The body a hit reports is the nearest one as the hierarchy stands at the time of the cast.
TEST_F(RaycastTest, HitsReportTheRigidBodyTheHierarchyHasNow) {
  GameObject& car = object("Car", {0, 0, 10});
  GameObject& truck = object("Truck", {0, 0, 30});
  GameObject& door = object("Door", {0, 0, 9}, &car.transform());
  door.addComponent<BoxCollider>();
  // The door is the only collider in the scene and stays on the z axis throughout, so each call
  // hits it and only the reported body can differ.
  auto bodyHit = [&] {
    RaycastHit hit;
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
    return hit.rigidbody;
  };
  EXPECT_EQ(bodyHit(), nullptr);
  Rigidbody& carBody = car.addComponent<Rigidbody>();
  carBody.setKinematic(true);
  EXPECT_EQ(bodyHit(), &carBody);
  Rigidbody& truckBody = truck.addComponent<Rigidbody>();
  truckBody.setKinematic(true);
  door.transform().setParent(&truck.transform());
  EXPECT_EQ(bodyHit(), &truckBody);
  // A body on the door itself is nearer than the truck's and takes over; once it is destroyed, the
  // truck's must be reported again without waiting for a frame.
  Rigidbody& own = door.addComponent<Rigidbody>();
  own.setKinematic(true);
  EXPECT_EQ(bodyHit(), &own);
  engine.destroy(own);
  EXPECT_EQ(bodyHit(), &truckBody);
  door.transform().setParent(nullptr);
  EXPECT_EQ(bodyHit(), nullptr);
}

TEST_F(RaycastTest, AFarRayGrazingARoundShapeMeetsItWhereItsSurfaceIs) {
  // 800 m out and passing 0.98 m from the middle of a ball and of a pillar of radius 1: where
  // the entry point is lost to rounding, a sniper's shot at a distant head lands centimetres off.
  sphere("Ball", {0, 0, 0}, 1);
  auto& pillar = object("Pillar", {0, 0, 50}).addComponent<CapsuleCollider>();
  pillar.setRadius(1);
  pillar.setHeight(6);
  const Vec3 dir{0.6f, 0, 0.8f}, across{0.8f, 0, -0.6f};
  // Half the chord at 0.98 from the middle is sqrt(1 - 0.9604) = 0.199, giving about 799.801.
  // Squared distances near 640000 are 0.0625 apart in float, coarser than the 0.0396 under this
  // root, so subtracting such squares would lose the entry point.
  const float expected = 800 - std::sqrt(1 - 0.98f * 0.98f);
  for (Vec3 middle : {Vec3{0, 0, 0}, Vec3{0, 0, 50}}) {
    RaycastHit hit;
    // dir and across are perpendicular unit vectors: the start is 800 back along the ray and 0.98
    // to the side, which keeps the closest approach at 0.98.
    ASSERT_TRUE(world.raycast(middle + across * 0.98f - dir * 800, dir, hit));
    EXPECT_NEAR(hit.distance, expected, 2e-3f) << hit.gameObject->name();
  }
}

// A zero direction, a NaN in either vector and a negative limit are all plain misses.
TEST_F(RaycastTest, BadRaysHitNothing) {
  box("Wall", {0, 0, 10});
  RaycastHit hit;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {nan, 0, 1}, hit));
  EXPECT_FALSE(world.raycast({nan, 0, 0}, {0, 0, 1}, hit));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
}

TEST_F(RaycastTest, OnlyTheDirectionOfAVeryLongOrShortVectorCounts) {
  // An aim vector far out of scale (a point at the far plane, a difference of near-equal
  // positions) is still a direction, for both kinds of cast.
  box("Wall", {0, 0, 10});
  RaycastHit hit;
  std::array<RaycastHit, 2> all;
  // Squaring these in float fails both ways: 1e30 and 3e38 overflow to infinity, while 1e-20
  // squared falls below the normal range. The length cannot be taken from the raw components.
  for (Vec3 dir : {Vec3{0, 0, 1e30f}, Vec3{1e-30f, 0, 1e-20f}, Vec3{0, 0, 3e38f}}) {
    ASSERT_TRUE(world.raycast({0, 0, 0}, dir, hit)) << dir.z;
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
    EXPECT_EQ(world.raycastAll({0, 0, 0}, dir, all), 1) << dir.z;
  }
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, inf}, hit)) << "not finite";
}

TEST_F(RaycastTest, AllHitsKeepsTheNearestThatFitTheBufferInOrder) {
  // Created out of order so that creation order cannot pass for distance order. With room for
  // three, 25, 10 and 20 could fill the buffer first, and then 5 and 15 must push out 25 and 20.
  for (float z : {25.0f, 10.0f, 20.0f, 5.0f, 15.0f})
    box("At" + std::to_string(static_cast<int>(z)), {0, 0, z});
  box("Aside", {5, 0, 12});
  std::array<RaycastHit, 3> small;
  // The result is the number of hits stored, not the number of boxes on the ray, which is five.
  ASSERT_EQ(world.raycastAll({0, 0, 0}, {0, 0, 1}, small), 3);
  EXPECT_EQ(small[0].gameObject->name(), "At5");
  EXPECT_EQ(small[1].gameObject->name(), "At10");
  EXPECT_EQ(small[2].gameObject->name(), "At15");
  EXPECT_NEAR(small[2].distance, 14.5f, kTol);

  std::array<RaycastHit, 8> big;
  EXPECT_EQ(world.raycastAll({0, 0, 0}, {0, 0, 1}, big), 5);
  EXPECT_EQ(world.raycastAll({0, 0, 0}, {0, 0, 1}, big, 14.5f), 3) << "limit is inclusive";
  // An empty buffer is allowed and gives a count of 0.
  EXPECT_EQ(world.raycastAll({0, 0, 0}, {0, 0, 1}, std::span<RaycastHit>{}), 0);
}

TEST_F(RaycastTest, LayerNames) {
  EXPECT_EQ(world.layerFromName("Default"), 0);
  EXPECT_EQ(world.layerFromName("Ignore Raycast"), 2);
  EXPECT_EQ(world.layerFromName("Water"), 4);
  EXPECT_EQ(world.layerFromName("UI"), 5);
  EXPECT_EQ(world.layerFromName(""), -1);
  EXPECT_TRUE(world.setLayerName(8, "Enemy"));
  EXPECT_EQ(world.layerFromName("Enemy"), 8);
  EXPECT_EQ(world.maskFromNames({"Enemy", "Water"}), layerBit(8) | layerBit(4));

  // Capture has to start before the bad calls, because the checks below look for the messages
  // those calls log.
  engine.log().startCapture();
  // An unknown name adds no bit to the mask, so a mask made of nothing else is 0 and matches no
  // layer.
  EXPECT_EQ(world.maskFromNames({"Nope"}), 0);
  EXPECT_TRUE(engine.log().capturedContains("no layer is named 'Nope'"));
  EXPECT_FALSE(world.setLayerName(32, "Far"));
  EXPECT_TRUE(engine.log().capturedContains("Layer 32 named 'Far' is outside 0..31"));
}

}  // namespace
