/*
 * Drives a character mover by hand against walls, floors and beams and checks where it ends up.
 * The fixture gives each test a fresh mover at the origin, and each test reads the outcome through
 * at(), because a move takes effect within the call and needs no frame afterwards. Expected stops
 * are the obstacle's near face less the mover's radius of 0.5.
 */
#include <gtest/gtest.h>

#include "physics_test_scene.h"
#include "platform/physics/character_mover.h"

using namespace platform;
using platform::testing::PhysicsScene;

namespace {

class MoverTest : public PhysicsScene {
 protected:
  MoverTest() {
    GameObject& o = object("Player", {0, 0, 0});
    mover = &o.addComponent<CharacterMover>();
    frames(1);
  }
  Vec3 at() const { return mover->transform().position(); }

  CharacterMover* mover = nullptr;
};

TEST_F(MoverTest, StopsAtAWallInSmallStepsAndInOneLongMove) {
  box("Wall", {3, 2, 0}, {0.2f, 4, 10});
  for (int i = 0; i < 100; ++i) mover->move({0.1f, 0, 0});
  EXPECT_NEAR(at().x, 3 - 0.1f - 0.5f, 0.01f);
  mover->transform().setPosition({0, 0, 0});
  // Twenty units in one call against a wall 0.2 thick: testing only the end point would find
  // nothing in the way.
  mover->move({20, 0, 0});
  EXPECT_NEAR(at().x, 2.4f, 0.01f) << "a long move does not tunnel through";
}

TEST_F(MoverTest, SlidesAlongAWallItMeetsAtAnAngle) {
  box("Wall", {3, 2, 0}, {0.2f, 4, 20});
  // The wall takes away only the x part; all 6 units along z remain, in the position and in the
  // returned vector.
  Vec3 moved = mover->move({6, 0, 6});
  EXPECT_NEAR(at().x, 2.4f, 0.01f);
  EXPECT_NEAR(at().z, 6, 0.01f);
  EXPECT_NEAR(moved.z, 6, 0.01f);
}

TEST_F(MoverTest, LandsOnTheGroundAndOnBoxesAsGrounded) {
  mover->transform().setPosition({0, 3, 0});
  mover->move({0, -1, 0});
  EXPECT_FALSE(mover->isGrounded());
  mover->move({0, -5, 0});
  EXPECT_TRUE(mover->isGrounded());
  EXPECT_NEAR(at().y, 0, 0.01f);
  mover->move({1, 0, 0});
  EXPECT_FALSE(mover->isGrounded()) << "a move with no downward part touches nothing below";

  box("Roof", {10, 1, 0}, {4, 2, 4});
  mover->transform().setPosition({10, 5, 0});
  mover->move({0, -10, 0});
  EXPECT_TRUE(mover->isGrounded());
  EXPECT_NEAR(at().y, 2, 0.01f);
}

TEST_F(MoverTest, IgnoresItsOwnHitBoxesAndTriggers) {
  // This box spans x = 0.4 to 0.8, right in the mover's path, and the trigger zone fills x = 1.5
  // to 2.5.
  GameObject& head = object("Head", {0.6f, 1.6f, 0}, &mover->transform());
  head.addComponent<BoxCollider>().setSize({0.4f, 0.4f, 0.4f});
  box("Zone", {2, 1, 0}, {1, 2, 1}, true);
  mover->move({4, 0, 0});
  EXPECT_NEAR(at().x, 4, 1e-4f);
}

TEST_F(MoverTest, CrouchingKeepsTheFeetAndPassesUnderALowBeam) {
  box("Beam", {3, 1.75f, 0}, {1, 0.5f, 4});  // underside at 1.5
  mover->move({6, 0, 0});
  EXPECT_LT(at().x, 3) << "standing, it bumps into the beam";
  mover->transform().setPosition({0, 0, 0});
  mover->crouchTo(1.2f);
  EXPECT_NEAR(mover->worldShape().a.y - mover->radius(), 0, 1e-4f) << "bottom stays at the feet";
  mover->move({6, 0, 0});
  EXPECT_NEAR(at().x, 6, 1e-4f);
}

TEST_F(MoverTest, ADestroyedColliderStopsBlockingAtOnce) {
  // A door script removes the door's collider and the player walks on in the same frame, the
  // way shots already pass where it stood.
  BoxCollider& door = box("Door", {2, 1, 0}, {0.2f, 2, 4});
  frames(1);
  // No frame runs between this and the move, so removal at frame end would be too late. The ray
  // below would have met the door's face at x = 2.1, within its reach of 1.5.
  engine.destroy(door);
  mover->move({4, 0, 0});
  EXPECT_NEAR(at().x, 4, 1e-4f);
  RaycastHit hit;
  EXPECT_FALSE(world.raycast({3, 1, 0}, {-1, 0, 0}, hit, 1.5f));
}

TEST_F(MoverTest, ADisabledMoverDoesNotMove) {
  mover->setEnabled(false);
  EXPECT_EQ(mover->move({1, 0, 0}), Vec3{});
  EXPECT_EQ(at(), Vec3{});
}

}  // namespace
