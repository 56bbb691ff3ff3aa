/*
 * Keeps ImGui fonts at whole pixel sizes in one atlas. fontFor() runs while a frame is being
 * built, when the atlas must not change, so it only notes a missing size; prepareFrame() adds the
 * noted ones between frames. fonts_ and sizes_ are parallel and sorted by size.
 */
#include "app/frontend/ui_fonts.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace sniper::frontend {

namespace {

// Made at start: the sizes most labels use at the reference resolution.
constexpr float kFirstSizes[] = {14, 16, 18, 20, 22, 24, 26, 28, 30, 36, 44};
// Sizes beyond these are drawn scaled from the nearest one: the atlas must stay one texture.
constexpr std::size_t kMaxSizes = 40;
constexpr float kMinPixels = 6, kMaxPixels = 160;

// Whole sizes keep the number of fonts small and make the exact float comparisons in the lookups
// reliable: 17.4 and 16.8 both become 17.
float roundedSize(float pixels) { return std::clamp(std::round(pixels), kMinPixels, kMaxPixels); }

// A TrueType or OpenType file starts with one of these tags; anything else would reach the
// font loader's asserts.
bool looksLikeFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char tag[4] = {};
  if (!in.read(tag, 4)) return false;
  // The length is given because a tag may contain zero bytes, which would end a C string early.
  const std::string_view t(tag, 4);
  return t == std::string_view("\0\1\0\0", 4) || t == "true" || t == "OTTO";
}

}  // namespace

// An empty SNIPER_UI_FONT counts as unset. A bad file named there is reported and the default is
// not tried in its place.
std::string findUiFontFile(std::string& problem) {
  const char* own = std::getenv("SNIPER_UI_FONT");
  const std::string path = own && *own ? own : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    problem = "The interface font '" + path + "' is missing" +
              (own && *own ? "" : " (package fonts-dejavu-core)");
    return "";
  }
  if (!looksLikeFont(path)) {
    problem = "The interface font '" + path + "' is not a TrueType font";
    return "";
  }
  return path;
}

std::string UiFonts::init() {
  std::string problem;
  file_ = findUiFontFile(problem);
  if (file_.empty()) {
    // These are the sizes for the whole run, as fontFor() asks for no new ones without a typeface.
    for (float size : {13.0f, 20.0f, 26.0f, 39.0f, 52.0f, 78.0f}) add(size);
    return problem + "; drawing text with the built-in bitmap font";
  }
  for (float size : kFirstSizes) add(size);
  return "";
}

ImFont* UiFonts::add(float pixels) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ImFontConfig config;
  config.SizePixels = pixels;
  ImFont* font = nullptr;
  if (!file_.empty()) {
    // Sharp edges at small sizes; the default oversampling blurs a 14 px caption.
    config.OversampleH = 2;
    config.OversampleV = 1;
    font = atlas.AddFontFromFileTTF(file_.c_str(), pixels, &config);
  } else {
    font = atlas.AddFontDefault(&config);
  }
  if (!font) return nullptr;
  // The position is found before either list changes, so font and size land at the same index. A
  // font that failed to load is in neither list.
  auto at = std::lower_bound(sizes_.begin(), sizes_.end(), pixels);
  fonts_.insert(fonts_.begin() + (at - sizes_.begin()), font);
  sizes_.insert(at, pixels);
  return font;
}

void UiFonts::prepareFrame() {
  if (wanted_.empty()) return;
  // The limit is checked again for each size, because several may be waiting: with 39 made and 3
  // wanted, one is added.
  for (float size : wanted_)
    if (fonts_.size() < kMaxSizes && !std::binary_search(sizes_.begin(), sizes_.end(), size))
      add(size);
  wanted_.clear();
  // New glyphs change the atlas image, so the backend's texture has to be made again from it.
  ImGui::GetIO().Fonts->Build();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

// Needs init() to have made at least one font. If 21 px is asked for and not made yet, the 22 px
// font is returned with drawSize 21, and 21 is queued once.
ImFont* UiFonts::fontFor(float pixels, float& drawSize) {
  drawSize = std::max(pixels, 1.0f);
  const float size = roundedSize(pixels);
  auto at = std::lower_bound(sizes_.begin(), sizes_.end(), size);
  if (at != sizes_.end() && *at == size) {
    drawSize = size;
    return fonts_[static_cast<std::size_t>(at - sizes_.begin())];
  }
  if (trueType() && fonts_.size() < kMaxSizes &&
      std::find(wanted_.begin(), wanted_.end(), size) == wanted_.end())
    wanted_.push_back(size);
  // Takes the next larger size, as shrinking glyphs looks better than stretching them, or the
  // largest when none is larger.
  return at != sizes_.end() ? fonts_[static_cast<std::size_t>(at - sizes_.begin())] : fonts_.back();
}

}  // namespace sniper::frontend
