#include "app/frontend/mat4.h"

#include <cmath>
#include <numbers>

namespace sniper::frontend {

using platform::Quat;
using platform::Vec3;

Mat4 Mat4::identity() {
  Mat4 r;
  for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
  return r;
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Vec3 x = q * Vec3{s.x, 0, 0};
  Vec3 y = q * Vec3{0, s.y, 0};
  Vec3 z = q * Vec3{0, 0, s.z};
  Mat4 r;
  const Vec3 cols[4] = {x, y, z, t};
  for (int c = 0; c < 4; ++c) {
    r.at(0, c) = cols[c].x;
    r.at(1, c) = cols[c].y;
    r.at(2, c) = cols[c].z;
  }
  r.at(3, 3) = 1;
  return r;
}

// The camera's transform undone: turn back by its rotation after moving back by its position.
Mat4 Mat4::view(Vec3 position, Quat rotation) {
  Quat inv = rotation.inverse();
  return trs(inv * (-position), inv, Vec3{1, 1, 1});
}

Mat4 Mat4::perspective(float fovDegrees, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovDegrees * std::numbers::pi_v<float> / 360.0f);
  Mat4 r;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // Camera space +z in front: clip w = z, and depth runs from -1 at near to +1 at far.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2.0f * f * n / (f - n);
  r.at(3, 2) = 1;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, col);
      r.at(row, col) = sum;
    }
  return r;
}

Mat4 inverse(const Mat4& a) {
  // Gauss-Jordan with partial pivoting: clear and short, and run once a frame.
  double w[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) w[r][c] = c < 4 ? a.at(r, c) : (c - 4 == r ? 1 : 0);
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::abs(w[r][c]) > std::abs(w[pivot][c])) pivot = r;
    if (pivot != c)
      for (int k = 0; k < 8; ++k) std::swap(w[c][k], w[pivot][k]);
    double d = w[c][c];
    if (std::abs(d) < 1e-20) return Mat4::identity();
    for (int k = 0; k < 8; ++k) w[c][k] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      double f = w[r][c];
      for (int k = 0; k < 8; ++k) w[r][k] -= f * w[c][k];
    }
  }
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.at(r, c) = static_cast<float>(w[r][c + 4]);
  return out;
}

}  // namespace sniper::frontend
