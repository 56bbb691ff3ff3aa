// The renderer's matrices, without a window: what the camera sees must land where the engine's
// own camera says it does (aiming, the crosshair's red cue and the HUD markers use that one).
#include <gtest/gtest.h>

#include <cmath>

#include "app/frontend/mat4.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/render/camera.h"

using namespace sniper::frontend;
using platform::Quat;
using platform::Vec3;

namespace {

// A point after the matrix but before the division by w, kept so that a test can look at w itself.
struct Clip {
  float x, y, z, w;
};

// Treats the point as a column with w = 1, so the matrix's translation applies and a product A * B
// acts with B first.
Clip times(const Mat4& m, Vec3 p) {
  float v[4] = {p.x, p.y, p.z, 1};
  float out[4] = {};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r] += m.at(r, c) * v[c];
  return {out[0], out[1], out[2], out[3]};
}

// For moves, turns and scales w stays 1 and the division changes nothing; after a perspective it
// gives normalized device coordinates. Points in the camera's own plane have w = 0 there and must
// not be passed.
Vec3 transformed(const Mat4& m, Vec3 p) {
  Clip c = times(m, p);
  return {c.x / c.w, c.y / c.w, c.z / c.w};
}

::testing::AssertionResult near(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
  // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print both points.
  if (platform::distance(got, want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
         << want.y << ", " << want.z << ")";
}

TEST(Mat4, TrsScalesThenTurnsThenMoves) {
  Quat turn = Quat::euler({0, 90, 0});
  Mat4 m = Mat4::trs({10, 0, 0}, turn, {2, 1, 1});
  // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved to (10, 0, -2). Turning first
  // would put the point on z, where the scale is 1, and give (10, 0, -1).
  EXPECT_TRUE(near(transformed(m, {1, 0, 0}), {10, 0, -2})) << "x scaled by 2, then turned";
  EXPECT_TRUE(near(transformed(m, {0, 0, 1}), {11, 0, 0}));
}

TEST(Mat4, ViewPutsTheCameraAtTheOriginLookingAlongPlusZ) {
  const struct {
    Vec3 position;
    Vec3 degrees;
  } cameras[] = {{{0, 0, 0}, {0, 0, 0}},
                 {{5, 2, -3}, {0, 90, 0}},
                 {{-1, 40, 7}, {35, -120, 0}},
                 {{0, 1.7f, 0}, {-20, 10, 15}}};
  for (const auto& c : cameras) {
    SCOPED_TRACE(::testing::Message() << "yaw " << c.degrees.y << ", pitch " << c.degrees.x);
    Quat r = Quat::euler(c.degrees);
    Mat4 v = Mat4::view(c.position, r);
    EXPECT_TRUE(near(transformed(v, c.position), {0, 0, 0}));
    // The offset is turned into the world by the camera's rotation, so the view must give back the
    // plain offset. Three axes are tested because one alone would not notice a mirrored or rolled
    // view.
    EXPECT_TRUE(near(transformed(v, c.position + r * Vec3{0, 0, 8}), {0, 0, 8})) << "ahead";
    EXPECT_TRUE(near(transformed(v, c.position + r * Vec3{3, 0, 0}), {3, 0, 0})) << "right";
    EXPECT_TRUE(near(transformed(v, c.position + r * Vec3{0, 2, 0}), {0, 2, 0})) << "up";
  }
}

TEST(Mat4, PerspectiveMapsTheClipPlanesAndTheFieldOfViewsEdges) {
  const float fov = 40, aspect = 16.0f / 9.0f, nearClip = 0.3f, farClip = 1000;
  Mat4 p = Mat4::perspective(fov, aspect, nearClip, farClip);
  EXPECT_NEAR(transformed(p, {0, 0, nearClip}).z, -1, 1e-4f);
  EXPECT_NEAR(transformed(p, {0, 0, farClip}).z, 1, 1e-3f);
  // The field of view is vertical: half of 40 degrees at z = 50 gives a half height of about 18.2,
  // and the aspect widens it to about 32.4.
  const float z = 50, halfHeight = z * std::tan(fov / 2 * 3.14159265f / 180);
  // Depth is compared with that of the view's centre at the same z, so this check is about x and y
  // alone.
  EXPECT_TRUE(near(transformed(p, {0, halfHeight, z}), {0, 1, transformed(p, {0, 0, z}).z}))
      << "the top edge of the view";
  EXPECT_NEAR(transformed(p, {halfHeight * aspect, 0, z}).x, 1, 1e-4f) << "the right edge";
  // w is read before dividing, because a negative w flips the signs and could put a point behind
  // the camera back inside the view.
  EXPECT_LT(times(p, {0, 0, -5}).w, 0) << "behind the camera";
}

TEST(Mat4, InverseUndoesACamerasViewProjection) {
  Mat4 vp =
      Mat4::perspective(55, 1.5f, 0.1f, 500) * Mat4::view({3, 20, -8}, Quat::euler({25, 140, 5}));
  Mat4 id = inverse(vp) * vp;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.at(r, c), r == c ? 1 : 0, 1e-4f) << r << ", " << c;
  // A point on the screen and in the depth range goes back to the world point it came from.
  Vec3 world{10, 18, 30};
  // The tolerance is looser than elsewhere: with clip planes at 0.1 and 500, distant depths crowd
  // close to 1 and rounding grows on the way back.
  EXPECT_TRUE(near(transformed(inverse(vp), transformed(vp, world)), world, 1e-2f));
}

// The picture and the engine agree: a world point drawn by the renderer's matrices lands on the
// pixel the engine's camera gives for it, for any camera placement.
TEST(Mat4, TheDrawnPointIsWhereTheEnginesCameraPutsIt) {
  platform::Engine engine;
  platform::GameObject& eye = engine.createObject("Eye");
  platform::Camera& camera = eye.addComponent<platform::Camera>();
  const platform::Vec2 screen{1280, 720};
  const Vec3 points[] = {{4, 1, 30}, {-12, 6, 55}, {0.5f, -2, 8}};
  for (Vec3 degrees : {Vec3{0, 0, 0}, Vec3{12, 30, 0}, Vec3{-8, -75, 3}}) {
    eye.transform().setPosition({2, 3, -4});
    eye.transform().setRotation(Quat::euler(degrees));
    Mat4 vp = Mat4::perspective(camera.fieldOfView(), screen.x / screen.y, camera.nearClip(),
                                camera.farClip()) *
              Mat4::view(eye.transform().position(), eye.transform().rotation());
    for (Vec3 local : points) {
      // The points are given in the eye's space with positive z, so they stay in front of the
      // camera for each of the rotations.
      Vec3 world = eye.transform().position() + eye.transform().rotation() * local;
      Vec3 ndc = transformed(vp, world);
      Vec3 engineSays = camera.worldToScreenPoint(world, screen);
      // Maps -1..1 onto pixels: x of -1, 0 and 1 gives 0, 640 and 1280. For y the sign is turned,
      // so 1 is row 0 and -1 is row 720.
      EXPECT_NEAR((ndc.x + 1) / 2 * screen.x, engineSays.x, 0.05f);
      EXPECT_NEAR((1 - ndc.y) / 2 * screen.y, engineSays.y, 0.05f) << "screen y runs down";
    }
  }
}

}  // namespace
