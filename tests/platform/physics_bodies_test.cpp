/*
 * Drops, pushes and hides box-shaped rigid bodies in a stepped physics world and checks where they
 * end up. Each test builds its crates, runs frames of 0.02 s and compares height or velocity with
 * hand-worked values. The ground lies at y = 0 unless a test turns it off, so a resting body's
 * centre is half its size above whatever holds it.
 */
#include <gtest/gtest.h>

#include "physics_test_scene.h"
#include "platform/log/log.h"

using namespace platform;
using platform::testing::PhysicsScene;

namespace {

class BodyTest : public PhysicsScene {
 protected:
  // Dynamic, under gravity and of mass 1 until a test says otherwise; at y = 0.5 the default size
  // just touches the ground.
  Rigidbody& crate(Vec3 at, Vec3 size = Vec3::one()) {
    GameObject& o = object("Crate", at);
    o.addComponent<BoxCollider>().setSize(size);
    return o.addComponent<Rigidbody>();
  }
  float y(const Rigidbody& b) const { return b.transform().position().y; }
};

TEST_F(BodyTest, AReleasedBridgePartFallsAndRestsOnTheGround) {
  Rigidbody& part = crate({0, 5, 0});
  part.setUseGravity(false);
  part.setKinematic(true);
  frames(50);
  EXPECT_FLOAT_EQ(y(part), 5);
  part.setUseGravity(true);
  part.setKinematic(false);
  frames(10);
  // Ten frames are 0.2 s, a fall of about 0.2 m from 5.
  EXPECT_LT(y(part), 4.9f);
  frames(140);
  EXPECT_NEAR(y(part), 0.5f, 0.01f);
  EXPECT_TRUE(part.isSleeping());
  EXPECT_EQ(part.velocity(), Vec3{});
}

TEST_F(BodyTest, FallingPartsRestOnStaticCollidersAndKinematicBodies) {
  box("Ledge", {0, 1.5f, 0}, {4, 1, 4});
  GameObject& deck = object("Deck", {10, 3.5f, 0});
  deck.addComponent<BoxCollider>().setSize({4, 1, 4});
  deck.addComponent<Rigidbody>().setKinematic(true);
  Rigidbody& a = crate({0, 6, 0});
  Rigidbody& b = crate({10, 8, 0});
  frames(150);
  // The ledge's top is at 1.5 + 0.5 = 2 and the deck's at 4; half a crate more gives 2.5 and 4.5.
  EXPECT_NEAR(y(a), 2.5f, 0.02f);
  EXPECT_NEAR(y(b), 4.5f, 0.02f);
  EXPECT_FLOAT_EQ(deck.transform().position().y, 3.5f);
}

TEST_F(BodyTest, ImpulsesMoveBodiesAndFrictionStopsThemOnTheGround) {
  Rigidbody& b = crate({0, 0.5f, 0});
  b.setMass(2);
  frames(5);
  b.addImpulse({10, 0, 0});
  EXPECT_FLOAT_EQ(b.velocity().x, 5) << "impulse over mass";
  // At 0.6 g the slide from 5 m/s lasts about 0.85 s, or 43 frames, which leaves time to fall
  // asleep.
  frames(100);
  float x = b.transform().position().x;
  // Slides v^2 / (2 mu g) with friction 0.6: about 2.1 m.
  EXPECT_NEAR(x, 25 / (2 * 0.6f * 9.81f), 0.2f);
  EXPECT_TRUE(b.isSleeping());
}

TEST_F(BodyTest, ForceModes) {
  world.setGround(false);
  Rigidbody& b = crate({0, 10, 0});
  b.setUseGravity(false);
  b.setMass(4);
  b.addForce({0, 0, 8});  // newtons for one step
  frames(1);
  EXPECT_NEAR(b.velocity().z, 8.0f / 4 * 0.02f, 1e-5f);
  b.addForce({1, 0, 0}, ForceMode::VelocityChange);
  // Takes effect at once and ignores the mass of 4, while the acceleration below needs a step to
  // add its 2 * 0.02.
  EXPECT_FLOAT_EQ(b.velocity().x, 1);
  b.addForce({2, 0, 0}, ForceMode::Acceleration);
  frames(1);
  EXPECT_NEAR(b.velocity().x, 1 + 2 * 0.02f, 1e-5f);
}

TEST_F(BodyTest, WreckPartsThrownUpFallBackAndRest) {
  Rigidbody& part = crate({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  part.addImpulse({3, 8, -2});
  part.setAngularVelocity({90, 0, 0});
  frames(25);
  // Half a second at 8 m/s upwards, less about 1.2 m for gravity, puts it near 3.3.
  EXPECT_GT(y(part), 2);
  frames(300);
  EXPECT_TRUE(part.isGrounded());
  EXPECT_LT(y(part), 0.5f) << "resting on a face or an edge, not in the air";
  // Half the 0.5 m cube is 0.25, so this allows 0.01 of sinking into the ground.
  EXPECT_GE(y(part), 0.24f);
}

TEST_F(BodyTest, KinematicBodiesIgnoreForcesAndTheGroundCanBeTurnedOff) {
  Rigidbody& k = crate({0, 5, 0});
  k.setKinematic(true);
  k.addImpulse({0, 100, 0});
  frames(10);
  EXPECT_FLOAT_EQ(y(k), 5);

  world.setGround(false);
  Rigidbody& d = crate({5, 0.5f, 0});
  frames(50);
  EXPECT_LT(y(d), -1);
}

// A hidden body's place in the world is kept for whichever body joins next: here a crate made
// while another is hidden, then the hidden one shown again. Each must fall as itself.
TEST_F(BodyTest, BodiesHiddenAndShownAgainKeepFallingAsThemselves) {
  Rigidbody& a = crate({0, 5, 0});
  a.gameObject().setActive(false);
  Rigidbody& b = crate({5, 5, 0});
  frames(20);
  EXPECT_FLOAT_EQ(y(a), 5) << "hidden";
  EXPECT_LT(y(b), 4.9f);
  a.gameObject().setActive(true);
  b.gameObject().setActive(false);
  // Taken at the moment of hiding, since b must hold this height while a falls.
  const float bHidden = y(b);
  frames(200);
  EXPECT_NEAR(y(a), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(y(b), bHidden);
  b.gameObject().setActive(true);
  frames(200);
  EXPECT_NEAR(y(b), 0.5f, 0.01f);
  EXPECT_NEAR(y(a), 0.5f, 0.01f);
}

TEST_F(BodyTest, BadMassIsRefusedWithAWarning) {
  Rigidbody& b = crate({0, 0.5f, 0});
  // Capture has to start before the refused call, or its warning would not be recorded.
  engine.log().startCapture();
  b.setMass(0);
  EXPECT_FLOAT_EQ(b.mass(), 1);
  EXPECT_TRUE(engine.log().capturedContains("Rigidbody on 'Crate': mass 0.000000 refused"));
}

}  // namespace
