/*
 * Gathers the markers to draw and converts world positions to map units, working from the engine's
 * objects and the centre's transform afresh on each call.
 */
#include "platform/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace platform {

// std::clamp would let a NaN through, so that becomes 1 first.
void Minimap::setZoom(float z) { zoom_ = std::isnan(z) ? 1.0f : std::clamp(z, 0.1f, 10.0f); }

void Minimap::setCenter(GameObject* o) { center_ = o; }

void Minimap::visibleMarkers(std::vector<MinimapMarker*>& out) const {
  out.clear();
  const Engine& e = engine();
  for (std::size_t i = 0; i < e.objectCount(); ++i) {
    const GameObject& o = e.objectAt(i);
    if (!o.isLiveAndActive()) continue;
    for (int c = 0; c < o.componentCount(); ++c)
      if (auto* m = dynamic_cast<MinimapMarker*>(o.component(c)); m && m->visible())
        out.push_back(m);
  }
}

Vec2 Minimap::mapPoint(Vec3 world) const {
  const GameObject* c = center_.get();
  const Transform& t = c ? c->transform() : transform();
  // Only the heading turns the map: a tilted camera must not squash it.
  Vec3 forward = t.forward();
  float heading = std::atan2(forward.x, forward.z);
  Vec3 d = world - t.position();
  float cs = std::cos(heading), sn = std::sin(heading);
  // Undoes the centre's heading: facing +x (cs 0, sn 1), a point 10 m along +x gives right 0,
  // ahead 10; at range 100 and zoom 2 that maps to (0, 0.2).
  float right = d.x * cs - d.z * sn;
  float ahead = d.x * sn + d.z * cs;
  float half = range_ / zoom_;
  return {right / half, ahead / half};
}

}  // namespace platform
