// Which renderers the camera can see and the order to draw them in. The software rasteriser
// skips a pixel's shading once the depth buffer hides it, so what is drawn first should be what
// hides the most: near, solid things first, the big ground and backdrops after them.
#pragma once

#include <array>

#include "app/frontend/mat4.h"
#include "platform/math/vec.h"
#include "platform/render/renderer.h"

namespace sniper::frontend {

// The six planes bounding what a view-projection shows, each (normal, offset) with the normal
// pointing inwards and of unit length, so a plane's value at a point is its distance.
struct Frustum {
  std::array<std::array<float, 4>, 6> planes{};
};

Frustum frustumOf(const Mat4& viewProj);

// False only when the sphere lies wholly outside one of the planes: a few spheres near the
// corners pass without being seen, none that can be seen is refused.
bool inFrustum(const Frustum& frustum, platform::Vec3 centre, float radius);

// The radius of a sphere about the object's position that holds its primitive at this scale,
// however it is turned.
float boundingRadius(platform::PrimitiveShape shape, platform::Vec3 scale);

// The sort key of a solid surface, drawn in increasing order: how far its far side is from the
// eye, so a huge ground under the camera goes after the houses standing on it.
inline float opaqueOrder(float centreDistance, float radius) { return centreDistance + radius; }

}  // namespace sniper::frontend
