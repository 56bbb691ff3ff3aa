/*
 * Binds the scene-file names of the map and its markers to their private members, which the friend
 * declarations in both classes make reachable. The fields name the members themselves and not the
 * setters, so the checks state the limits again.
 */
#include "platform/minimap/minimap_registry.h"

#include "platform/minimap/minimap.h"
#include "platform/scene/registry.h"

namespace platform {

void registerMinimapComponents(Registry& reg) {
  reg.component<MinimapMarker>("MinimapMarker")
      .field("color", &MinimapMarker::color_)
      .field("size", &MinimapMarker::size_)
      .field("hidden", &MinimapMarker::hidden_)
      .op("Hide", &MinimapMarker::hide)
      .op("Show", &MinimapMarker::show)
      .check([](const MinimapMarker& m, CheckReport& r) {
        // Written as a negated test so that a NaN size is reported too.
        if (!(m.size_ >= 0)) r.problem("size", "must not be negative");
      });
  reg.component<Minimap>("Minimap")
      .field("shown", &Minimap::shown_)
      .field("range", &Minimap::range_)
      .field("zoom", &Minimap::zoom_)
      .field("center", &Minimap::center_)
      .op("Show", &Minimap::show)
      .op("Hide", &Minimap::hide)
      // The same bounds as the setters: a zoom of 0 or a range below a metre cannot be drawn.
      .check([](const Minimap& m, CheckReport& r) {
        if (!(m.range_ >= 1)) r.problem("range", "must be at least 1 metre");
        // A NaN fails both comparisons and is reported here, whereas setZoom turns it into 1.
        if (!(m.zoom_ >= 0.1f && m.zoom_ <= 10)) r.problem("zoom", "must be 0.1 to 10");
      });
}

}  // namespace platform
