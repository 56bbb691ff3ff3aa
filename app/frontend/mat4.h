// 4x4 matrices for the renderer, column-major as OpenGL reads them.
//
// The game's world is left-handed (+z forward); the view matrix keeps that, and the projection
// maps +z in front of the camera into OpenGL's clip space, so no axis is flipped anywhere else.
#pragma once

#include <array>

#include "platform/math/vec.h"

namespace sniper::frontend {

struct Mat4 {
  std::array<float, 16> m{};  // m[column * 4 + row]

  static Mat4 identity();
  // Translation, rotation and scale, applied scale first.
  static Mat4 trs(platform::Vec3 t, platform::Quat r, platform::Vec3 s);
  // World to camera space for a camera at `position` with `rotation`.
  static Mat4 view(platform::Vec3 position, platform::Quat rotation);
  // Vertical field of view in degrees; looks along +z.
  static Mat4 perspective(float fovDegrees, float aspect, float nearClip, float farClip);

  float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  const float* data() const { return m.data(); }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
// The inverse of a matrix that is invertible (the view-projection of a camera).
Mat4 inverse(const Mat4& a);

}  // namespace sniper::frontend
