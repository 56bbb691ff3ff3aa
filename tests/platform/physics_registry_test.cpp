/*
 * Loads small scene texts through the scene loader and checks what they leave in the physics world
 * and on the path follower, and what a bad field reports. The fixture fills one registry with the
 * physics and navigation component types, and the loader reads each text against it. Shapes are
 * checked by casting rays, so a size that reached the component but not the world would show.
 * Distances are worked out from the positions and sizes in the text.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/nav/nav_registry.h"
#include "platform/nav/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_registry.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

namespace {

class PhysicsSceneFile : public ::testing::Test {
 protected:
  PhysicsSceneFile() {
    registerPhysicsComponents(reg);
    registerNavComponents(reg);
  }
  // The build's callback can only hand back a flag, so the load result is captured by reference;
  // returning ok() tells the build whether the load worked.
  SceneLoad load(const std::string& text, bool checks = false) {
    SceneLoad result;
    LoadOptions options;
    options.runChecks = checks;
    engine.buildOrDiscard([&] {
      result = loadSceneText(engine, reg, text, "test.scene.json", ".", options);
      return result.ok();
    });
    return result;
  }
  Registry reg;
  Engine engine;
};

TEST_F(PhysicsSceneFile, FieldsSettingsAndPathReferencesLoad) {
  SceneLoad r = load(R"({
    "format": "sniper-scene",
    "settings": {"physics": {"ground": false, "layers": [{"layer": 9, "name": "Enemy"}]}},
    "objects": [
      {"name": "Bridge", "position": [0, 0, 10], "layer": 9, "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 1, 2], "isTrigger": false}},
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false, "mass": 3}}]},
      {"name": "Route", "components": [{"type": "WaypointPath"}],
       "children": [{"name": "A", "position": [1, 0, 0]}, {"name": "B", "position": [2, 0, 0]}]},
      {"name": "Walker", "components": [
        {"type": "PathFollower", "fields": {"path": "Route", "speed": 5, "loop": true}}]}
    ]})");
  ASSERT_TRUE(r.ok()) << joinProblems(r.problems);
  PhysicsWorld& world = engine.module<PhysicsWorld>();
  EXPECT_FALSE(world.groundEnabled());
  EXPECT_EQ(world.layerFromName("Enemy"), 9);
  RaycastHit hit;
  // The mask is made from the layer name, so a hit also needs the name from the settings and the
  // object's own layer 9 to agree.
  ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, world.maskFromNames({"Enemy"})));
  // The box is centred at z 10 and 2 deep, so its near face is at 10 - 1 = 9.
  EXPECT_NEAR(hit.distance, 9, 1e-4f) << "the loaded size is what rays meet";
  EXPECT_EQ(hit.rigidbody->mass(), 3);
  EXPECT_TRUE(hit.rigidbody->isKinematic());
  PathFollower* f = engine.find("Walker")->getComponent<PathFollower>();
  // The file gives the path as the object name "Route"; it must have become a pointer before the
  // lines below follow it.
  ASSERT_NE(f->path(), nullptr);
  EXPECT_EQ(f->path()->waypointCount(), 2);
  EXPECT_TRUE(f->loop());
}

// Outside a build a collider joins the world as it is made, before the file's fields are written
// into it, and the object is placed after: rays must meet the sizes and centres of the file.
TEST_F(PhysicsSceneFile, RaysMeetTheLoadedShapesInsideAndOutsideABuild) {
  const std::string text = R"({"format": "sniper-scene", "settings": {"physics": {"ground": false}},
    "objects": [
      {"name": "Bridge", "position": [0, 0, 10], "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 1, 2], "center": [0, 0, 1]}}]},
      {"name": "Ball", "position": [6, 0, 0], "components": [
        {"type": "SphereCollider", "fields": {"radius": 2}}]}]})";
  for (bool inBuild : {true, false}) {
    SCOPED_TRACE(inBuild ? "in a build" : "outside a build");
    // A new engine each round, or the second load would meet the first round's Bridge and Ball.
    Engine fresh;
    SceneLoad r;
    auto loadIt = [&] {
      r = loadSceneText(fresh, reg, text, "test.scene.json", ".", LoadOptions{});
      return r.ok();
    };
    if (inBuild) fresh.buildOrDiscard(loadIt);
    else loadIt();
    ASSERT_TRUE(r.ok()) << joinProblems(r.problems);
    PhysicsWorld& world = fresh.module<PhysicsWorld>();
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Centre 10 + 1 = 11, less half the depth, gives 10; without the loaded centre it would be 9.
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    // This ray passes 1.5 from the sphere's centre, so it hits only if the radius is larger than
    // that.
    EXPECT_TRUE(world.raycast({7.5f, 0, -5}, {0, 0, 1}, hit)) << "the sphere's loaded radius";
  }
}

TEST_F(PhysicsSceneFile, ChecksNameTheBadField) {
  SceneLoad r = load(R"({"format": "sniper-scene", "objects": [
      {"name": "Crate", "components": [{"type": "Rigidbody", "fields": {"mass": 0}}]}]})",
                     true);
  // Stops the test here on an empty list, since the lines below index its first entry.
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].component, "Rigidbody");
  EXPECT_EQ(r.problems[0].field, "mass");
  EXPECT_EQ(r.problems[0].message, "must be above 0");
}

}  // namespace
