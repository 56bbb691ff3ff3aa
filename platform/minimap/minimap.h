// The minimap: a map object that shows markers of the objects that carry one. The front end
// draws the map while it is shown, centred on its centre object (or its own object), with the
// markers that are visible.
#pragma once

#include <vector>

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {

class Registry;

class GameObject;

class MinimapMarker final : public Component {
 public:
  friend void registerMinimapComponents(Registry& reg);

  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // Icon size in reference pixels of the map.
  float size() const { return size_; }
  void setSize(float s) { size_ = s < 0 ? 0 : s; }

  // A hidden marker stays hidden until shown again (a dead enemy's marker).
  bool hidden() const { return hidden_; }
  void hide() { hidden_ = true; }
  void show() { hidden_ = false; }
  // Drawn: not hidden, enabled, on an active object.
  bool visible() const { return !hidden_ && isActiveAndEnabled(); }

 private:
  Color color_ = Color::red();
  float size_ = 12;
  bool hidden_ = false;
};

class Minimap final : public Component {
 public:
  friend void registerMinimapComponents(Registry& reg);

  // Shown: the flag set, the component enabled, its object active (the game shows and hides
  // the map by activating its object; show and hide are the same switch without that).
  bool shown() const { return shown_ && isActiveAndEnabled(); }
  void show() { shown_ = true; }
  void hide() { shown_ = false; }

  // Metres from the centre to the map's edge; kept at 1 or more.
  float range() const { return range_; }
  void setRange(float metres) { range_ = metres < 1 ? 1 : metres; }
  // Magnification of the range: 2 shows half as many metres. Kept within 0.1..10.
  float zoom() const { return zoom_; }
  void setZoom(float z);

  // The object the map centres on; empty: the map's own object.
  GameObject* center() const { return center_.get(); }
  void setCenter(GameObject* o);

  // Fills `out` (cleared first) with every visible marker, in creation order.
  void visibleMarkers(std::vector<MinimapMarker*>& out) const;
  // Where a world position falls on the map: x right, y up (world +z) in units of the map's
  // half size, so -1..1 is on the map. The map turns with the centre's heading.
  Vec2 mapPoint(Vec3 world) const;

 private:
  Ref<GameObject> center_;
  float range_ = 100;
  float zoom_ = 1;
  bool shown_ = true;
};

}  // namespace platform
