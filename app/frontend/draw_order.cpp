/*
 * Finds what a view can show: frustumOf takes six planes from the matrix, inFrustum tests a sphere
 * against them, and boundingRadius supplies the radius for a primitive.
 */
#include "app/frontend/draw_order.h"

#include <cmath>

namespace sniper::frontend {

using platform::PrimitiveShape;
using platform::Vec3;

Frustum frustumOf(const Mat4& vp) {
  // Each clip-space bound -w <= x, y, z <= w is a plane: row 3 plus or minus row 0, 1 or 2.
  Frustum f;
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      float sign = side == 0 ? 1.0f : -1.0f;
      auto& p = f.planes[static_cast<std::size_t>(axis * 2 + side)];
      for (int c = 0; c < 4; ++c)
        p[static_cast<std::size_t>(c)] = vp.at(3, c) + sign * vp.at(axis, c);
      // The offset is divided along with the normal, so that inFrustum can compare plane values
      // with a radius; a zero normal is left undivided.
      float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (n > 0)
        for (float& v : p) v /= n;
    }
  return f;
}

bool inFrustum(const Frustum& f, Vec3 c, float radius) {
  for (const auto& p : f.planes)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
  return true;
}

float boundingRadius(PrimitiveShape shape, Vec3 scale) {
  Vec3 half{0.5f, 0.5f, 0.5f};  // box, sphere and cone
  switch (shape) {
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cylinder: half = {0.5f, 1.0f, 0.5f}; break;
    case PrimitiveShape::Plane: half = {5.0f, 0.0f, 5.0f}; break;
    case PrimitiveShape::Quad: half = {0.5f, 0.5f, 0.0f}; break;
    default: break;
  }
  // The half diagonal of the scaled box: an unscaled cylinder gives sqrt(0.25 + 1 + 0.25), about
  // 1.22.
  return length(
      Vec3{half.x * std::abs(scale.x), half.y * std::abs(scale.y), half.z * std::abs(scale.z)});
}

}  // namespace sniper::frontend
