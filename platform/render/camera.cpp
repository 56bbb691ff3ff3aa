/*
 * Chooses cameras by scanning the engine's objects, and converts between screen pixels and world
 * space. Both conversions scale by the tangent of half the vertical field of view, and
 * horizontally by width over height as well, so a change to one has to be mirrored in the other.
 * The scans keep nothing between calls.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"

namespace platform {

namespace {

// The scan walks every object instead of asking for a list, because the game asks for the
// main camera every frame and a list would allocate each time.
bool looksThrough(const GameObject& o) { return o.isLiveAndActive(); }

float tanHalfFov(float degrees) {
  return std::tan(degrees * 0.5f * std::numbers::pi_v<float> / 180.0f);
}

float aspectOf(Vec2 screen) { return screen.y > 0 ? screen.x / screen.y : 1.0f; }

}  // namespace

Camera* Camera::main(const Engine& engine) {
  for (std::size_t i = 0; i < engine.objectCount(); ++i) {
    GameObject& o = engine.objectAt(i);
    if (!looksThrough(o) || !o.compareTag("MainCamera")) continue;
    if (Camera* c = o.getComponent<Camera>(); c && c->enabled()) return c;
  }
  return nullptr;
}

Camera* Camera::rendering(const Engine& engine) {
  Camera* best = nullptr;
  for (std::size_t i = 0; i < engine.objectCount(); ++i) {
    GameObject& o = engine.objectAt(i);
    if (!looksThrough(o)) continue;
    Camera* c = o.getComponent<Camera>();
    // The strict comparison keeps the earlier of equals: depths 0, 1, 1 pick the second camera.
    if (c && c->enabled() && (!best || c->depth() > best->depth())) best = c;
  }
  return best;
}

void Camera::setFieldOfView(float degrees) {
  // std::clamp would let NaN through, so it is tested first.
  fieldOfView_ = std::isnan(degrees) ? 60.0f : std::clamp(degrees, 1.0f, 179.0f);
}

ViewRay Camera::screenPointToRay(Vec2 screenPoint, Vec2 screenSize) const {
  const Transform& t = transform();
  float w = std::max(screenSize.x, 1.0f);
  float h = std::max(screenSize.y, 1.0f);
  float tanHalf = tanHalfFov(fieldOfView_);
  // Pixel 600 of 800 gives 2 * 600 / 800 - 1 = 0.5, halfway from the centre to the right edge; y
  // is flipped because pixels count downwards.
  float ndcX = 2.0f * screenPoint.x / w - 1.0f;
  float ndcY = 1.0f - 2.0f * screenPoint.y / h;
  Vec3 local{ndcX * tanHalf * aspectOf({w, h}), ndcY * tanHalf, 1.0f};
  return ViewRay{t.position(), normalized(t.rotation() * local)};
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  const Transform& t = transform();
  Vec3 local = t.rotation().inverse() * (world - t.position());
  float z = local.z;
  float tanHalf = tanHalfFov(fieldOfView_);
  // Avoids dividing by zero for a point in the camera's own plane; the returned z stays exact.
  float depth = std::abs(z) > 1e-6f ? z : 1e-6f;
  float ndcX = local.x / (depth * tanHalf * aspectOf(screenSize));
  float ndcY = local.y / (depth * tanHalf);
  return {(ndcX + 1.0f) * 0.5f * screenSize.x, (1.0f - ndcY) * 0.5f * screenSize.y, z};
}

}  // namespace platform
