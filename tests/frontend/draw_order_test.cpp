// Culling and ordering of the renderers before they are drawn: pure arithmetic, no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/frontend/draw_order.h"
#include "app/frontend/meshes.h"

using namespace sniper::frontend;
using platform::PrimitiveShape;
using platform::Quat;
using platform::Vec3;

namespace {

// A 60 degree, square view from the origin, 0.1 to 100 along the camera's forward.
Frustum viewFrom(Quat rotation) {
  return frustumOf(Mat4::perspective(60, 1, 0.1f, 100) * Mat4::view({}, rotation));
}

}  // namespace

TEST(DrawOrder, FrustumKeepsWhatTheCameraCanSeeAndDropsTheRest) {
  const float edge = std::tan(30.0f * 3.14159265f / 180.0f) * 10;  // half the view at z = 10
  struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    bool seen;
  } cases[] = {
      {"ahead", {0, 0, 10}, 1, true},
      {"behind", {0, 0, -10}, 1, false},
      {"behind but reaching past the near plane", {0, 0, -0.5f}, 1, true},
      {"past the far plane", {0, 0, 102}, 1, false},
      {"straddling the far plane", {0, 0, 100.5f}, 1, true},
      {"off to the left", {-30, 0, 10}, 1, false},
      {"off to the right, its edge inside", {edge + 0.9f, 0, 10}, 1, true},
      {"above, clear of the top", {0, edge + 1.5f, 10}, 1, false},
      {"below, clear of the bottom", {0, -edge - 1.5f, 10}, 1, false},
      {"huge ground under the eye", {0, -20, 0}, 300, true},
  };
  Frustum f = viewFrom(Quat::identity());
  for (const Case& c : cases) EXPECT_EQ(inFrustum(f, c.centre, c.radius), c.seen) << c.what;
}

TEST(DrawOrder, FrustumTurnsWithTheCamera) {
  // Turned 90 degrees right about y the camera looks along +x in the left-handed world.
  Frustum f = viewFrom(Quat::euler({0, 90, 0}));
  EXPECT_TRUE(inFrustum(f, {10, 0, 0}, 1));
  EXPECT_FALSE(inFrustum(f, {-10, 0, 0}, 1));
  EXPECT_FALSE(inFrustum(f, {0, 0, 10}, 1));
}

TEST(DrawOrder, BoundingRadiusHoldsEveryVertexOfEveryShapeAtAnyScale) {
  const Vec3 scales[] = {{1, 1, 1}, {2, 0.5f, 3}, {-1, 4, 1}, {0.1f, 0.1f, 20}};
  for (int s = 0; s < static_cast<int>(kPrimitiveCount); ++s) {
    auto shape = static_cast<PrimitiveShape>(s);
    MeshData mesh = buildPrimitive(shape);
    for (Vec3 scale : scales) {
      float radius = boundingRadius(shape, scale), farthest = 0;
      for (const Vertex& v : mesh.vertices) {
        Vec3 p{v.position[0] * scale.x, v.position[1] * scale.y, v.position[2] * scale.z};
        farthest = std::max(farthest, length(p));
      }
      EXPECT_LE(farthest, radius * 1.0001f) << "shape " << s;
      // Not so loose that it keeps far more than it needs: at most a box's corner over its face.
      EXPECT_GE(farthest, radius * 0.5f) << "shape " << s;
    }
  }
}

TEST(DrawOrder, SolidHouseNearTheEyeGoesBeforeTheGroundItStandsOn) {
  float house = opaqueOrder(40, boundingRadius(PrimitiveShape::Box, {8, 10, 8}));
  float ground = opaqueOrder(12, boundingRadius(PrimitiveShape::Box, {400, 1, 400}));
  float farHouse = opaqueOrder(90, boundingRadius(PrimitiveShape::Box, {8, 10, 8}));
  EXPECT_LT(house, farHouse);
  EXPECT_LT(house, ground);
}
