#include "platform/math/vec.h"

#include <algorithm>
#include <numbers>

namespace platform {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 delta = to - from;
  float dist = length(delta);
  if (dist <= maxStep || dist < 1e-9f) return to;
  return from + delta * (maxStep / dist);
}

float angleBetween(Vec3 a, Vec3 b) {
  float denom = std::sqrt(lengthSquared(a) * lengthSquared(b));
  if (denom < 1e-15f) return 0;
  float c = std::clamp(dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRadToDeg;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = normalized(axis);
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// angleAxis about one of the unit axes, to the bit: normalizing a unit axis leaves it as it is,
// and the sine of a zero half angle is that zero (its sign kept) and its cosine is 1. Poses set
// by euler angles every frame mostly leave one or two of them at zero.
Quat turnAboutUnitAxis(float degrees, Vec3 n) {
  float half = degrees * kDegToRad * 0.5f;
  if (half == 0) return {n.x * half, n.y * half, n.z * half, 1.0f};
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}
}  // namespace

Quat Quat::euler(Vec3 d) {
  // Roll about z first, then pitch about x, then yaw about y.
  return turnAboutUnitAxis(d.y, Vec3::up()) * turnAboutUnitAxis(d.x, Vec3::right()) *
         turnAboutUnitAxis(d.z, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): yaw (y), pitch (x), roll (z) from the rotation matrix.
  float sinPitch = 2.0f * (w * x - y * z);
  float pitch;
  float yaw;
  float roll;
  if (std::fabs(sinPitch) >= 0.9999f) {
    pitch = std::copysign(90.0f, sinPitch);
    yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    roll = 0;
  } else {
    pitch = std::asin(sinPitch) * kRadToDeg;
    yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  }
  return {wrapDegrees(pitch), wrapDegrees(yaw), wrapDegrees(roll)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = normalized(forward);
  if (lengthSquared(f) < 1e-12f) return identity();
  Vec3 r = cross(up, f);
  if (lengthSquared(r) < 1e-12f) r = cross(Vec3::forward(), f);
  if (lengthSquared(r) < 1e-12f) r = Vec3::right();
  r = normalized(r);
  Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float trace = r.x + u.y + f.z;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return normalized(q);
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (c < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    c = -c;
  }
  if (c > 0.9995f) {
    return normalized(Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                           a.w + (b.w - a.w) * t});
  }
  float theta = std::acos(c);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angleBetween(Quat a, Quat b) {
  float c = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(c, 1.0f)) * kRadToDeg;
}

}  // namespace platform
