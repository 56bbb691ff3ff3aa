// Draws the splash and consent pictures the game ships (a dusk skyline seen through a scope,
// and the two backgrounds of the consent screen) and writes them as JPEG files.
//
//   scripts/pictures/make_pictures.sh     # rewrites assets/zorvane_sniper/*.jpg
//
// Everything is computed from a few shapes, so the pictures are the same on every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

namespace {

struct Rgb {
  float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Canvas {
  int w, h;
  std::vector<Rgb> px;
  Canvas(int width, int height) : w(width), h(height), px(std::size_t(width) * height) {}
  Rgb& at(int x, int y) { return px[std::size_t(y) * w + x]; }
  bool write(const std::string& file) const {
    std::vector<std::uint8_t> bytes(px.size() * 3);
    for (std::size_t i = 0; i < px.size(); ++i) {
      bytes[i * 3 + 0] = std::uint8_t(std::clamp(px[i].r, 0.f, 1.f) * 255.f + 0.5f);
      bytes[i * 3 + 1] = std::uint8_t(std::clamp(px[i].g, 0.f, 1.f) * 255.f + 0.5f);
      bytes[i * 3 + 2] = std::uint8_t(std::clamp(px[i].b, 0.f, 1.f) * 255.f + 0.5f);
    }
    return stbi_write_jpg(file.c_str(), w, h, 3, bytes.data(), 88) != 0;
  }
};

// Height of the skyline (pixels from the top) at column x: blocks, domes and minarets.
int skyline(int x, int h) {
  int base = h * 70 / 100;
  int block = (x / 53) * 2654435761u % 97;
  int top = base - 30 - block;
  int domeCentre[] = {210, 640, 1010};
  for (int c : domeCentre) {
    float dx = float(x - c) / 70.f;
    if (std::fabs(dx) < 1) top = std::min(top, base - 110 - int(std::sqrt(1 - dx * dx) * 70));
  }
  int minarets[] = {120, 480, 820, 1160};
  for (int m : minarets) {
    if (std::abs(x - m) < 9) top = std::min(top, base - 250);
    if (std::abs(x - m) < 4) top = std::min(top, base - 290);
  }
  return top;
}

void splash(const std::string& file) {
  Canvas c(1280, 720);
  Rgb skyTop{0.16f, 0.12f, 0.30f}, skyLow{0.98f, 0.58f, 0.26f}, ground{0.05f, 0.04f, 0.06f};
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      Rgb sky = mix(skyTop, skyLow, std::pow(float(y) / c.h, 1.4f));
      float sd = std::hypot(float(x - 880), float(y - 430));
      if (sd < 70) sky = mix(sky, {1.f, 0.92f, 0.7f}, 1.f - sd / 90.f);
      c.at(x, y) = y >= skyline(x, c.h) ? ground : sky;
    }
  // The scope: darkened outside a circle, a thin ring, cross hairs with a gap.
  const float cx = 640, cy = 360, radius = 300;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      float d = std::hypot(x - cx, y - cy);
      Rgb& p = c.at(x, y);
      if (d > radius) p = mix(p, {0, 0, 0}, std::min(1.f, 0.55f + (d - radius) / 400.f));
      else if (d > radius - 6) p = {0.02f, 0.02f, 0.02f};
      bool hair = (std::abs(x - cx) < 1.5f || std::abs(y - cy) < 1.5f) && d < radius && d > 24;
      if (hair) p = mix(p, {0, 0, 0}, 0.85f);
    }
  std::printf("%s: %s\n", file.c_str(), c.write(file) ? "written" : "FAILED");
}

// The consent background: a deep blue field, a lighter card in the middle where the scene's
// text sits, and a band of `accent` along the card's foot (grey unticked, green ticked).
void consent(const std::string& file, Rgb accent) {
  Canvas c(1280, 720);
  Rgb top{0.06f, 0.09f, 0.16f}, low{0.10f, 0.16f, 0.26f}, card{0.93f, 0.94f, 0.96f};
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      Rgb p = mix(top, low, float(y) / c.h);
      if ((x + y) % 40 < 2) p = mix(p, {1, 1, 1}, 0.03f);
      bool inCard = x >= 240 && x < 1040 && y >= 90 && y < 630;
      if (inCard) p = y >= 610 ? accent : card;
      c.at(x, y) = p;
    }
  std::printf("%s: %s\n", file.c_str(), c.write(file) ? "written" : "FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  splash(folder + "/UserSplash.jpg");
  consent(folder + "/ConsentS1.jpg", {0.55f, 0.58f, 0.62f});
  consent(folder + "/ConsentS2.jpg", {0.20f, 0.66f, 0.32f});
  return 0;
}
