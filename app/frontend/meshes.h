// The unit primitives of platform/render/renderer.h as triangle lists, and their GPU buffers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace sniper::frontend {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // every triangle wound so its cross product faces out
};

// The shape at its unit size and centre (see PrimitiveShape).
MeshData buildPrimitive(platform::PrimitiveShape shape);

inline constexpr std::size_t kPrimitiveCount = 7;

// One vertex array per primitive, made once a context exists.
class PrimitiveMeshes {
 public:
  PrimitiveMeshes();
  ~PrimitiveMeshes();
  PrimitiveMeshes(const PrimitiveMeshes&) = delete;
  PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

  // Binding is apart from drawing so that a run of one shape binds its vertex array once.
  void bind(platform::PrimitiveShape shape) const;
  // Draws the shape, whose vertex array must be the bound one.
  void drawBound(platform::PrimitiveShape shape) const;

 private:
  struct Gpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  std::array<Gpu, kPrimitiveCount> meshes_;
};

}  // namespace sniper::frontend
