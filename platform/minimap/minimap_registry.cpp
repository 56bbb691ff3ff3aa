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
      .op("Show", &MinimapMarker::show);
  reg.component<Minimap>("Minimap")
      .field("shown", &Minimap::shown_)
      .field("range", &Minimap::range_)
      .field("zoom", &Minimap::zoom_)
      .field("center", &Minimap::center_)
      .op("Show", &Minimap::show)
      .op("Hide", &Minimap::hide);
}

}  // namespace platform
