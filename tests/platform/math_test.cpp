// The rotation and vector helpers every transform, camera and aim goes through: the euler order
// and its inverse, look rotations, interpolation and the small vector helpers' edge cases.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/math/vec.h"

using namespace platform;

namespace {

::testing::AssertionResult near(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  // A NaN in either vector makes this comparison false, so it ends as a failure.
  if (distance(got, want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
         << want.y << ", " << want.z << ")";
}

// The same rotation, whichever of the two quaternions for it each side is.
::testing::AssertionResult sameRotation(Quat a, Quat b) {
  float angle = angleBetween(a, b);
  if (angle < 0.1f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// The two "before" cases tell the orders apart. With pitch and yaw of 90, pitch first sends
// forward down, and yaw leaves it there; yaw first would end at right. With roll first, up goes
// left and pitch leaves it; pitch first would end at forward.
TEST(Euler, TurnsRollThenPitchThenYawInTheLeftHandedWorld) {
  const struct {
    const char* what;
    Vec3 degrees, vector, turned;
  } cases[] = {
      {"yaw right", {0, 90, 0}, Vec3::forward(), Vec3::right()},
      {"pitch down", {90, 0, 0}, Vec3::forward(), -Vec3::up()},
      {"roll left", {0, 0, 90}, Vec3::up(), -Vec3::right()},
      {"pitch before yaw", {90, 90, 0}, Vec3::forward(), -Vec3::up()},
      {"roll before pitch", {90, 0, 90}, Vec3::up(), -Vec3::right()},
      {"a full turn is none", {0, 360, 0}, Vec3::forward(), Vec3::forward()},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(near(Quat::euler(c.degrees) * c.vector, c.turned)) << c.what;
}

// Saved poses and replays depend on every bit of a rotation, zeros' signs included.
TEST(Euler, GivesTheBitsOfTheThreeAxisTurnsItIsMadeOf) {
  const Vec3 angles[] = {{0, 0, 0},       {-0.0f, 0, -0.0f}, {0, 37.5f, 0},
                         {-12, -0.0f, 0}, {10, 20, 30},      {0, 0, -90},
                         {1e-30f, 0, 0},  {-30, 200, 5},     {0, 720.25f, 0}};
  for (Vec3 d : angles) {
    SCOPED_TRACE(::testing::Message() << d.x << ", " << d.y << ", " << d.z);
    // The rightmost factor turns first: roll, then pitch, then yaw.
    Quat want = Quat::angleAxis(d.y, Vec3::up()) * Quat::angleAxis(d.x, Vec3::right()) *
                Quat::angleAxis(d.z, Vec3::forward());
    Quat got = Quat::euler(d);
    using Bits = std::array<std::uint32_t, 4>;
    // Compared as integers, because 0 and -0 are equal as floats and would hide a changed sign.
    EXPECT_EQ(std::bit_cast<Bits>(got), std::bit_cast<Bits>(want));
  }
}

TEST(Euler, AnglesReadBackFromTheRotationTheyMake) {
  // Pitches of 270 and -90 point straight up, where yaw and roll turn about the same line and many
  // triples give one rotation.
  const Vec3 angles[] = {{0, 0, 0},   {10, 20, 30},   {-30, 200, 5}, {45, 0, 180},
                         {89, 10, 0}, {0, 359.9f, 0}, {270, 90, 0},  {-90, 30, 0}};
  for (Vec3 a : angles) {
    SCOPED_TRACE(::testing::Message() << a.x << ", " << a.y << ", " << a.z);
    Quat q = Quat::euler(a);
    Vec3 back = q.eulerAngles();
    for (float v : {back.x, back.y, back.z}) {
      EXPECT_GE(v, 0);
      EXPECT_LT(v, 360);
    }
    // Rotations are compared, not the numbers, since another triple may describe the same turn.
    EXPECT_TRUE(sameRotation(Quat::euler(back), q)) << "including looking straight up or down";
  }
  Vec3 plain = Quat::euler({10, 20, 30}).eulerAngles();
  EXPECT_TRUE(near(plain, {10, 20, 30}, 1e-3f)) << "away from straight up, the same numbers";
  // Angles come back from 0 up to but not including 360, so -30 reads as 330.
  EXPECT_TRUE(near(Quat::euler({-30, 0, 0}).eulerAngles(), {330, 0, 0}, 1e-3f));
}

TEST(Quat, RotatingKeepsLengthsAndTheInverseAndProductsAgree) {
  Quat a = Quat::euler({15, 70, -20});
  Quat b = Quat::angleAxis(33, {1, 2, 3});
  Vec3 v{0.3f, -2, 5};
  EXPECT_NEAR(length(a * v), length(v), 1e-4f);
  EXPECT_TRUE(near(a.inverse() * (a * v), v));
  EXPECT_TRUE(near((a * b) * v, a * (b * v))) << "a product turns by the right one first";
  EXPECT_TRUE(near(Quat::angleAxis(90, {0, 5, 0}) * Vec3::forward(), Vec3::right()))
      << "the axis need not be of unit length";
  // The second rotation is the first with 40 degrees more, so that extra turn is all that lies
  // between them, whatever a is.
  EXPECT_NEAR(angleBetween(a, a * Quat::angleAxis(40, {0, 1, 0})), 40, 1e-2f);
}

TEST(LookRotation, ForwardGoesWhereAskedAndRightStaysLevel) {
  const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {3, -1, 2}, {-1, 4, -0.5f}};
  for (Vec3 d : directions) {
    SCOPED_TRACE(::testing::Message() << d.x << ", " << d.y << ", " << d.z);
    Quat q = Quat::lookRotation(d);
    EXPECT_TRUE(near(q * Vec3::forward(), normalized(d)));
    EXPECT_NEAR((q * Vec3::right()).y, 0, 1e-4f) << "no roll";
    // A level right would also fit a view that is upside down; this rules it out.
    EXPECT_GT((q * Vec3::up()).y, 0) << "upright";
  }
  // Along the up direction itself there is no level right; the result is still a rotation.
  for (Vec3 d : {Vec3{0, 1, 0}, Vec3{0, -2, 0}}) {
    Quat q = Quat::lookRotation(d);
    EXPECT_TRUE(near(q * Vec3::forward(), normalized(d)));
    // The usual cross product with up vanishes here. A result that is not of unit length, or is
    // NaN, fails this check.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-4f);
  }
  // A zero vector has no direction, so the answer is exactly the identity.
  EXPECT_EQ(Quat::lookRotation({0, 0, 0}), Quat::identity());
}

TEST(Slerp, EndsAtItsEndsAndTakesTheShortWay) {
  Quat a = Quat::euler({0, 10, 0});
  Quat b = Quat::euler({0, 100, 0});
  EXPECT_TRUE(sameRotation(slerp(a, b, 0), a));
  EXPECT_TRUE(sameRotation(slerp(a, b, 1), b));
  EXPECT_TRUE(sameRotation(slerp(a, b, 0.5f), Quat::euler({0, 55, 0})));
  EXPECT_TRUE(sameRotation(slerp(a, b, 7), b)) << "t is clamped";
  Quat minusB{-b.x, -b.y, -b.z, -b.w};  // the same rotation written the other way
  // All four signs are flipped, so the plain blend would go the long way round, 270 degrees
  // instead of 90, and stand at yaw 235 halfway.
  EXPECT_TRUE(sameRotation(slerp(a, minusB, 0.5f), Quat::euler({0, 55, 0})));
  // The ends are 0.01 degrees apart, where dividing by the sine of the angle becomes unreliable.
  // The tolerance of 0.1 is wider than the whole way, so this checks for a sane result and not for
  // the exact middle.
  EXPECT_TRUE(sameRotation(slerp(a, Quat::euler({0, 10.01f, 0}), 0.5f), a)) << "nearly equal";
}

TEST(Vectors, AnglesDistancesAndStepsAtTheirEdges) {
  EXPECT_NEAR(angleBetween(Vec3{1, 0, 0}, Vec3{0, 0, 3}), 90, 1e-4f);
  EXPECT_NEAR(angleBetween(Vec3{1, 0, 0}, Vec3{-2, 0, 0}), 180, 1e-3f);
  // For parallel vectors the cosine may round to just above 1, outside the range of acos. Close to
  // 1 a tiny rounding error also becomes a visible angle, hence the wider tolerance.
  EXPECT_NEAR(angleBetween(Vec3{1, 1, 0}, Vec3{2, 2, 0}), 0, 1e-2f);
  EXPECT_EQ(angleBetween(Vec3{}, Vec3{1, 0, 0}), 0) << "no direction: no angle, no NaN";
  EXPECT_EQ(normalized(Vec3{}), Vec3{});
  EXPECT_TRUE(near(moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
  // The step of 3 is longer than the distance of 1, so the result is the target itself and can be
  // compared exactly.
  EXPECT_EQ(moveTowards({0, 0, 0}, {1, 0, 0}, 3), Vec3(1, 0, 0)) << "never past the target";
  // Distance and step are both zero, so dividing by the distance would give NaN.
  EXPECT_EQ(moveTowards({2, 2, 2}, {2, 2, 2}, 0), Vec3(2, 2, 2));
  EXPECT_TRUE(near(cross(Vec3::right(), Vec3::up()), Vec3::forward()));
}

}  // namespace
