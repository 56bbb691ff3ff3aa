// Renderers: what the front end draws for an object, at its transform. Drawn while the
// component is enabled on an active object.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/object/component.h"
#include "platform/render/material.h"

namespace platform {

class Registry;

// Unit primitives, scaled by the transform: Box 1 x 1 x 1; Sphere 1 across; Capsule and
// Cylinder 1 across and 2 tall along +y; Cone 1 across its base at y = -0.5 and its tip at
// y = +0.5; Plane 10 x 10 on the x-z plane facing +y; Quad 1 x 1 on the x-y plane facing -z.
// All are centred on the object.
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

class Renderer : public Component {
 public:
  friend void registerRenderComponents(Registry& reg);

  PrimitiveShape shape() const { return shape_; }

  // The first material, or an empty handle when there is none (drawn plain white).
  const MaterialRef& material() const;
  // Replaces the first material (adds it when the list is empty).
  void setMaterial(MaterialRef m);
  // One per sub-part of the mesh; a primitive uses the first.
  const std::vector<MaterialRef>& materials() const { return materials_; }
  void setMaterials(std::vector<MaterialRef> m) { materials_ = std::move(m); }

  bool castShadows() const { return castShadows_; }

 protected:
  Renderer() = default;

 private:
  std::vector<MaterialRef> materials_;
  PrimitiveShape shape_ = PrimitiveShape::Box;
  bool castShadows_ = true;
};

class MeshRenderer final : public Renderer {};

// A character's body. Drawn as its primitive for now; the animator on the object (if any) says
// which pose it would show.
class SkinnedMeshRenderer final : public Renderer {};

}  // namespace platform
