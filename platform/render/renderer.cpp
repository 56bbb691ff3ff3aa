#include "platform/render/renderer.h"

#include <array>

namespace platform {

namespace {

constexpr std::array<std::string_view, 7> kShapeNames = {"Box",  "Sphere", "Capsule", "Cylinder",
                                                         "Cone", "Plane",  "Quad"};

}  // namespace

std::string_view primitiveShapeName(PrimitiveShape shape) {
  return kShapeNames[static_cast<std::size_t>(shape)];
}

std::optional<PrimitiveShape> primitiveShapeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kShapeNames.size(); ++i)
    if (kShapeNames[i] == name) return static_cast<PrimitiveShape>(i);
  return std::nullopt;
}

const MaterialRef& Renderer::material() const {
  static const MaterialRef none;
  return materials_.empty() ? none : materials_.front();
}

void Renderer::setMaterial(MaterialRef m) {
  if (materials_.empty()) materials_.push_back(std::move(m));
  else materials_.front() = std::move(m);
}

}  // namespace platform
