/*
 * Treats the first entry of a renderer's material list as its single material.
 */
#include "platform/render/renderer.h"

namespace platform {

const MaterialRef& Renderer::material() const {
  // Static, so the reference returned for an empty list stays valid after the call.
  static const MaterialRef none;
  return materials_.empty() ? none : materials_.front();
}

void Renderer::setMaterial(MaterialRef m) {
  if (materials_.empty()) materials_.push_back(std::move(m));
  else materials_.front() = std::move(m);
}

}  // namespace platform
