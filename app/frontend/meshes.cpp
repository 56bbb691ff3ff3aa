/*
 * Generates the triangles of the primitive shapes and uploads each once to OpenGL. A shape
 * function describes its surface as position and normal over u and v; Builder samples that on a
 * grid, adds discs for flat ends and settles the winding. PrimitiveMeshes does this for all shapes
 * in its constructor, which needs a current context, and keeps only the buffer names and index
 * counts. To draw, call bind and then drawBound with the same shape, since the count comes from
 * the argument and the buffers from the bound vertex array.
 */
#include "app/frontend/meshes.h"

#include <epoxy/gl.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace sniper::frontend {

using platform::PrimitiveShape;
using platform::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects one mesh. Each grid or disc adds vertices of its own, so surfaces that meet at an edge
// keep separate normals there and the edge stays sharp.
class Builder {
 public:
  MeshData data;

  std::uint32_t vertex(Vec3 p, Vec3 n, float u, float v) {
    data.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
    return static_cast<std::uint32_t>(data.vertices.size() - 1);
  }

  // Winds the triangle so that it faces along its vertices' normals, whatever order it is
  // given in: the surface generators below then need not think about handedness.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Vec3 pa = pos(a), pb = pos(b), pc = pos(c);
    Vec3 n = normal(a) + normal(b) + normal(c);
    // For the quad's first triangle the cross product is (0, 0, 1) while the normals sum to (0, 0,
    // -3); the dot product is -3, so b and c change places.
    if (dot(cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
    data.indices.insert(data.indices.end(), {a, b, c});
  }

  // A grid of (columns + 1) x (rows + 1) vertices from `at(u, v)`, u and v in 0..1.
  void grid(int columns, int rows, const std::function<void(float, float, Vec3&, Vec3&)>& at) {
    // Indices count from here, since earlier surfaces may already have filled the list.
    auto first = static_cast<std::uint32_t>(data.vertices.size());
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= columns; ++c) {
        // Needs at least one column and one row, or this divides by zero. On a round shape, u = 0
        // and u = 1 give two vertices at the same place, so the texture can run its full width to
        // the seam.
        float u = static_cast<float>(c) / static_cast<float>(columns);
        float v = static_cast<float>(r) / static_cast<float>(rows);
        Vec3 p, n;
        at(u, v, p, n);
        vertex(p, n, u, v);
      }
    auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        // With 32 columns a row holds 33 vertices, so row 1, column 2 is first + 35.
        std::uint32_t i =
            first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
        // At a sphere's pole or a cone's tip a whole row falls on one point, and one triangle of
        // each cell there has no area and no facing; it is left out.
        if (!degenerate(i, i + stride, i + 1)) triangle(i, i + stride, i + 1);
        if (!degenerate(i + 1, i + stride, i + stride + 1))
          triangle(i + 1, i + stride, i + stride + 1);
      }
  }

  // A flat disc facing `n` at height y.
  void disc(float y, float radius, Vec3 n, int segments) {
    std::uint32_t centre = vertex({0, y, 0}, n, 0.5f, 0.5f);
    std::uint32_t prev = 0;
    // Runs to `segments` inclusive, repeating the first rim point to close the circle: 32 segments
    // give 34 vertices with the centre, and 32 triangles.
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      float x = std::cos(a), z = std::sin(a);
      std::uint32_t cur = vertex({x * radius, y, z * radius}, n, 0.5f + x * 0.5f, 0.5f + z * 0.5f);
      if (i > 0) triangle(centre, prev, cur);
      prev = cur;
    }
  }

 private:
  Vec3 pos(std::uint32_t i) const {
    const float* p = data.vertices[i].position;
    return {p[0], p[1], p[2]};
  }
  Vec3 normal(std::uint32_t i) const {
    const float* p = data.vertices[i].normal;
    return {p[0], p[1], p[2]};
  }
  bool degenerate(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
    // The cross product's length is twice the area. Comparing with a small limit rather than 0
    // matters because sin(pi) in floats is not exactly 0, so a pole's points differ slightly.
    return lengthSquared(cross(pos(b) - pos(a), pos(c) - pos(a))) < 1e-12f;
  }
};

Vec3 onCircle(float u, float radius, float y) {
  float a = 2 * kPi * u;
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}

void box(Builder& b) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vec3 n : normals) {
    // Any axis not parallel to the normal will do; upright faces take y, so v climbs them. For the
    // +x face t is y and s is z, and the corners lie at x = 0.5 with y and z at ±0.5.
    Vec3 t = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 s = cross(n, t);
    b.grid(1, 1, [&](float u, float v, Vec3& p, Vec3& out) {
      p = n * 0.5f + s * (u - 0.5f) + t * (v - 0.5f);
      out = n;
    });
  }
}

void sphere(Builder& b) {
  b.grid(32, 16, [](float u, float v, Vec3& p, Vec3& n) {
    // v runs from the bottom pole to the top one. The normal has length 1 because sin² + cos² = 1,
    // so half of it is a point on the sphere of radius 0.5.
    float polar = kPi * v;
    float ring = std::sin(polar);
    n = {onCircle(u, ring, 0).x, -std::cos(polar), onCircle(u, ring, 0).z};
    p = n * 0.5f;
  });
}

void capsule(Builder& b) {
  // Two half spheres of radius 0.5 joined by a side from y = -0.5 to y = 0.5.
  constexpr int kCap = 8;
  b.grid(32, 2 * kCap + 1, [](float u, float v, Vec3& p, Vec3& n) {
    // Rounding recovers the whole row number, 0 to 17, from v. Rows 8 and 9 both get a polar angle
    // of 90 degrees, one around y = -0.5 and one around y = 0.5; the strip between them is the
    // straight side. The whole capsule reaches from y = -1 to y = 1.
    float row = std::round(v * (2 * kCap + 1));
    float polar = row <= kCap ? row / kCap * kPi / 2 : (row - 1) / kCap * kPi / 2;
    float centreY = row <= kCap ? -0.5f : 0.5f;
    float ring = std::sin(polar);
    n = {onCircle(u, ring, 0).x, -std::cos(polar), onCircle(u, ring, 0).z};
    p = n * 0.5f + Vec3{0, centreY, 0};
  });
}

void cylinder(Builder& b) {
  b.grid(32, 1, [](float u, float v, Vec3& p, Vec3& n) {
    // Two units high and one across, matching the capsule's total height.
    p = onCircle(u, 0.5f, -1 + 2 * v);
    n = onCircle(u, 1, 0);
  });
  b.disc(1, 0.5f, {0, 1, 0}, 32);
  b.disc(-1, 0.5f, {0, -1, 0}, 32);
}

void cone(Builder& b) {
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  const float up = 0.5f / std::sqrt(1.25f), out = 1 / std::sqrt(1.25f);
  b.grid(32, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    p = onCircle(u, 0.5f * (1 - v), -0.5f + v);
    n = onCircle(u, out, up);
  });
  b.disc(-0.5f, 0.5f, {0, -1, 0}, 32);
}

void plane(Builder& b) {
  b.grid(1, 1, [](float u, float v, Vec3& p, Vec3& n) {
    // Ten units along each side, in a single cell.
    p = {(u - 0.5f) * 10, 0, (v - 0.5f) * 10};
    n = {0, 1, 0};
  });
}

void quad(Builder& b) {
  b.grid(1, 1, [](float u, float v, Vec3& p, Vec3& n) {
    p = {u - 0.5f, 0.5f - v, 0};  // v runs down the picture, as texture rows do
    n = {0, 0, -1};
  });
}

}  // namespace

MeshData buildPrimitive(PrimitiveShape shape) {
  Builder b;
  switch (shape) {
    case PrimitiveShape::Box: box(b); break;
    case PrimitiveShape::Sphere: sphere(b); break;
    case PrimitiveShape::Capsule: capsule(b); break;
    case PrimitiveShape::Cylinder: cylinder(b); break;
    case PrimitiveShape::Cone: cone(b); break;
    case PrimitiveShape::Plane: plane(b); break;
    case PrimitiveShape::Quad: quad(b); break;
  }
  // `b.data` is a member, which a plain return would copy; the move hands over its vectors.
  return std::move(b.data);
}

PrimitiveMeshes::PrimitiveMeshes() {
  // The shape's enum value is its index in meshes_, here as in bind and drawBound, so the values
  // must run from 0 without gaps.
  for (std::size_t i = 0; i < kPrimitiveCount; ++i) {
    MeshData data = buildPrimitive(static_cast<PrimitiveShape>(i));
    Gpu& g = meshes_[i];
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    // The vertex array records this binding, so it must be bound first; drawBound relies on that
    // when it passes a null offset.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Captures the buffer now bound to GL_ARRAY_BUFFER. Shaders that draw these meshes must take
    // position at location 0, normal at 1 and uv at 2.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    g.count = static_cast<int>(data.indices.size());
  }
  // Unbound so that a later index buffer binding does not alter the last mesh.
  glBindVertexArray(0);
}

PrimitiveMeshes::~PrimitiveMeshes() {
  for (Gpu& g : meshes_) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
  }
}

void PrimitiveMeshes::bind(PrimitiveShape shape) const {
  glBindVertexArray(meshes_[static_cast<std::size_t>(shape)].vao);
}

void PrimitiveMeshes::drawBound(PrimitiveShape shape) const {
  glDrawElements(GL_TRIANGLES, meshes_[static_cast<std::size_t>(shape)].count, GL_UNSIGNED_INT,
                 nullptr);
}

}  // namespace sniper::frontend
