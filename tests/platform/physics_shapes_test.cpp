// The contact routine's shortcuts: whatever it turns away early, the whole computation (asked
// with a margin no pair can exceed) would have found farther apart than the margin, what it
// accepts comes out the same to the bit, and what the quick look calls touching it finds touching.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/physics/shapes.h"

using namespace platform;

namespace {

bool sameBits(const ShapeContact& p, const ShapeContact& q) {
  return std::memcmp(&p.normal, &q.normal, sizeof(Vec3)) == 0 &&
         std::memcmp(&p.point, &q.point, sizeof(Vec3)) == 0 &&
         std::memcmp(&p.separation, &q.separation, sizeof(float)) == 0;
}

class ShapePairs : public ::testing::Test {
 protected:
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Vec3 near(Vec3 at, float spread) {
    return at + Vec3{uniform(-spread, spread), uniform(-spread, spread), uniform(-spread, spread)};
  }
  Quat anyRotation() { return Quat::euler({uniform(0, 360), uniform(0, 360), uniform(0, 360)}); }
  // Upright and axis-aligned ones too: the level's walls and the characters standing by them.
  WorldShape anyShape(Vec3 at, int kind) {
    const bool upright = rng() % 2 == 0;
    switch (kind) {
      case 0: return makeSphere(at, uniform(0.05f, 1));
      case 1:
        return makeCapsule(at, upright ? Vec3::up() : normalized(near({}, 1)), uniform(0.05f, 0.6f),
                           uniform(0.2f, 3));
      default:
        return makeBox(at, upright ? Quat{} : anyRotation(),
                       {uniform(0.05f, 2), uniform(0.05f, 2), uniform(0.05f, 2)});
    }
  }

  std::mt19937 rng{99};
};

TEST_F(ShapePairs, ShortcutsAgreeWithTheWholeComputation) {
  constexpr float kNoLimit = 1e30f;
  const float margins[] = {0.0f, 0.02f, 0.5f};
  // Near the origin and far from it, where rounding is coarser.
  const Vec3 places[] = {{0, 0, 0}, {850, 12, -630}};
  int refused = 0, accepted = 0, surely = 0;
  for (const Vec3 place : places) {
    for (int i = 0; i < 6000; ++i) {
      const WorldShape a = anyShape(near(place, 0.5f), i % 3);
      const WorldShape b = anyShape(near(place, 3), (i / 3) % 3);
      ShapeContact whole;
      ASSERT_TRUE(shapeContact(a, b, kNoLimit, whole));
      for (const float margin : margins) {
        SCOPED_TRACE("pair " + std::to_string(i) + ", margin " + std::to_string(margin));
        ShapeContact got;
        const bool touching = shapeContact(a, b, margin, got);
        ASSERT_EQ(touching, whole.separation <= margin);
        if (touching) {
          EXPECT_TRUE(sameBits(got, whole));
          ++accepted;
        } else {
          ++refused;
        }
        if (surelyTouching(a, b, margin)) {
          ASSERT_TRUE(touching);
          ++surely;
        }
      }
    }
  }
  // Both ways are well exercised.
  EXPECT_GT(refused, 5000);
  EXPECT_GT(accepted, 5000);
  EXPECT_GT(surely, 2000);
}

// Resting on a box at gaps either side of the margin, where a bound without room for rounding
// would call touching what the whole computation finds just apart.
TEST_F(ShapePairs, QuickLookNeverCallsTouchingWhatRestsJustApart) {
  constexpr float kMargin = 0.02f;
  const Vec3 places[] = {{0, 0, 0}, {850, 12, -630}, {-4000, 3, 2500}};
  for (const Vec3 place : places) {
    const WorldShape floor = makeBox(place, Quat{}, {2, 0.5f, 2});
    for (int i = 0; i < 800; ++i) {
      const float gap = uniform(-0.01f, 0.04f);
      const float tilt = i % 2 ? uniform(-3, 3) : 0;
      const Vec3 above{uniform(-2.5f, 2.5f), 0.5f + gap, uniform(-2.5f, 2.5f)};
      const WorldShape capsule = makeCapsule(place + above + Vec3{0, 0.9f, 0},
                                             Quat::euler({tilt, 0, tilt}) * Vec3::up(), 0.3f, 1.8f);
      const WorldShape crate =
          makeBox(place + above + Vec3{0, 0.25f, 0}, Quat::euler({tilt, uniform(0, 90), 0}),
                  {0.25f, 0.25f, 0.25f});
      for (const WorldShape& other : {capsule, crate}) {
        SCOPED_TRACE("case " + std::to_string(i));
        ShapeContact k;
        ASSERT_TRUE(!surelyTouching(other, floor, kMargin) ||
                    shapeContact(other, floor, kMargin, k));
        ASSERT_TRUE(!surelyTouching(floor, other, kMargin) ||
                    shapeContact(floor, other, kMargin, k));
      }
    }
  }
}

}  // namespace
