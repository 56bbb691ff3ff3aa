// Lights besides the sun of the render settings (lamps, muzzle flashes). The front end adds
// each enabled light on an active object to the scene's lighting.
#pragma once

#include "platform/math/vec.h"
#include "platform/object/component.h"

namespace platform {

class Registry;

// Directional lights shine along the object's forward axis; point lights from its position.
enum class LightType { Directional, Point };

class Light final : public Component {
 public:
  friend void registerRenderComponents(Registry& reg);

  LightType type() const { return type_; }
  void setType(LightType t) { type_ = t; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float intensity() const { return intensity_; }
  void setIntensity(float i) { intensity_ = i < 0 ? 0 : i; }
  // Point lights: metres at which the light has faded to nothing.
  float range() const { return range_; }
  void setRange(float r) { range_ = r < 0 ? 0 : r; }

 private:
  LightType type_ = LightType::Point;
  Color color_ = Color::white();
  float intensity_ = 1;
  float range_ = 10;
};

}  // namespace platform
