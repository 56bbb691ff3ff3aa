// Draws the game's icon: the view through the rifle scope over the desert city at noon (the
// gameplay scene's sky and horizon colours, a domed roof), the scope's black ring, its
// crosshair and the red aim dot. Run at build time for every size the desktop asks for:
//   make_icon SIZE OUT.png
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

constexpr Rgba kSkyTop{0x77 / 255.f, 0xA6 / 255.f, 0xDA / 255.f, 1};
constexpr Rgba kHorizon{0xD9 / 255.f, 0xCD / 255.f, 0xB4 / 255.f, 1};
constexpr Rgba kRoof{0xB8 / 255.f, 0x93 / 255.f, 0x5A / 255.f, 1};
constexpr Rgba kRing{0.06f, 0.06f, 0.07f, 1};
constexpr Rgba kDot{0.86f, 0.08f, 0.06f, 1};
constexpr Rgba kClear{0, 0, 0, 0};

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The colour at a point of the unit square, y down, centre (0.5, 0.5).
Rgba shade(float x, float y, float pixel) {
  const float dx = x - 0.5f, dy = y - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy);
  if (r > 0.48f) return kClear;
  if (r > 0.40f) return kRing;
  // Lines at least one pixel wide, so the 16-pixel icon still shows the crosshair.
  const float line = std::max(0.012f, pixel * 0.9f);
  if (r < std::max(0.035f, pixel * 1.5f)) return kDot;
  if ((std::fabs(dx) < line * 0.5f || std::fabs(dy) < line * 0.5f) && r > 0.08f) return kRing;
  const float domeX = x - 0.62f, domeY = y - 0.78f;
  if (y > 0.78f || (domeX * domeX + domeY * domeY < 0.17f * 0.17f && y <= 0.78f))
    return y > 0.78f && y < 0.80f ? mix(kRoof, kRing, 0.4f) : kRoof;
  return mix(kSkyTop, kHorizon, std::clamp(y / 0.78f, 0.f, 1.f));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 8 || size > 1024) {
    std::fprintf(stderr, "make_icon: size %s is not between 8 and 1024\n", argv[1]);
    return 2;
  }
  constexpr int kSamples = 4;  // per axis: smooth edges at every size
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
  const float pixel = 1.0f / static_cast<float>(size);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (static_cast<float>(px) + (sx + 0.5f) / kSamples) * pixel;
          const float y = (static_cast<float>(py) + (sy + 0.5f) / kSamples) * pixel;
          Rgba c = shade(x, y, pixel);
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      }
      const std::size_t i = (static_cast<std::size_t>(py) * size + px) * 4;
      const float n = kSamples * kSamples;
      const float alpha = sum.a / n;
      auto channel = [&](float premultiplied) {
        float v = alpha > 0 ? premultiplied / n / alpha : 0;
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
      };
      pixels[i] = channel(sum.r);
      pixels[i + 1] = channel(sum.g);
      pixels[i + 2] = channel(sum.b);
      pixels[i + 3] = static_cast<unsigned char>(std::lround(alpha * 255));
    }
  }
  if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
