#include "app/frontend/front_end.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

#include "core/game_settings.h"

namespace sniper::frontend {

using namespace platform;

namespace {

constexpr std::int64_t kPruneEvery = 600;  // frames between sweeps of dead textures

}  // namespace

FrontEnd::~FrontEnd() {
  // The GL objects go before the context that holds them.
  ui_.reset();
  post_.reset();
  scene_.reset();
  textures_.reset();
}

bool FrontEnd::open(const FrontEndOptions& options, std::ostream& err, bool& noDisplay) {
  std::string error;
  if (!display_.open(options.display, error, noDisplay)) {
    err << "sniper: " << error << (noDisplay ? "; run it with --headless" : "") << '\n';
    return false;
  }
  textures_ = std::make_unique<TextureCache>();
  scene_ = std::make_unique<SceneRenderer>(*textures_);
  post_ = std::make_unique<PostEffects>();
  ui_ = std::make_unique<UiPainter>(*textures_);
  if (!scene_->init(error) || !post_->init(error) || !ui_->init(error)) {
    err << "sniper: cannot draw with this OpenGL: " << error << '\n';
    return false;
  }
  input_ = std::make_unique<InputBridge>(options.aim);
  pads_ = std::make_unique<Gamepads>(options.sticks);
  if (pads_->open(error)) input_->setGamepads(pads_.get());
  else err << "sniper: " << error << '\n';
  mute_ = options.mute;
  if (!mute_) sound_.open(err);
  return true;
}

// The settings the window carries out: applied when the settings screens change them.
void FrontEnd::applySettings(Engine& engine) {
  const GameSettings* settings = engine.findModule<GameSettings>();
  if (!settings || settings->revision() == settingsSeen_) return;
  const Settings& s = settings->current();
  const bool first = settingsSeen_ == 0;
  settingsSeen_ = settings->revision();
  input_->setAim({s.mouseSensitivity, s.invertY});
  resolutionScale_ =
      std::clamp(s.resolutionScale, kResolutionScaleRange.min, kResolutionScaleRange.max);
  // The window opened in the mode and with the vsync of these settings already.
  if (first) return;
  display_.setMode(s.windowMode != WindowMode::Windowed, s.windowMode == WindowMode::Fullscreen);
  display_.setVsync(s.vsync);
}

void FrontEnd::sceneSize(int width, int height, float scale, int& sceneWidth, int& sceneHeight) {
  sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
}

bool FrontEnd::beginFrame(Engine& engine) {
  applySettings(engine);
  display_.refreshSize();
  Input& in = engine.input();
  bool open = input_->poll(in, display_.pixelScale());
  input_->endOfEvents(in);
  in.setScreenSize({static_cast<float>(display_.width()), static_cast<float>(display_.height())});
  return open;
}

void FrontEnd::endFrame(Engine& engine) {
  sound_.update(engine);
  input_->applyCursor(engine.input());
  render(engine);
  if (++frames_ % kPruneEvery == 0) textures_->prune();
}

void FrontEnd::render(Engine& engine) {
  int w = display_.width(), h = display_.height();
  EffectSettings effects = effectsOf(engine);
  // Grayscale and vignette change each pixel by itself, so the scene's shaders apply them and
  // the picture goes straight to the screen; blur and aberration read neighbouring pixels and
  // need the picture first, as does a scene drawn at another resolution and stretched to the
  // screen. The interface is always drawn at the screen's own.
  int sw = w, sh = h;
  sceneSize(w, h, resolutionScale_, sw, sh);
  if (effects.blur || effects.aberration > 0 || sw != w || sh != h) {
    post_->beginScene(sw, sh);
    scene_->draw(engine, sw, sh);
    post_->finish(effects, w, h);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    scene_->draw(engine, w, h,
                 {effects.gray,
                  effects.vignette,
                  {effects.grayTint[0], effects.grayTint[1], effects.grayTint[2]}});
  }
  ui_->paint(engine, w, h);
}

bool FrontEnd::saveScreenshot(const std::string& path, std::string& error) {
  int w = display_.width(), h = display_.height();
  std::size_t row = static_cast<std::size_t>(w) * 3;
  pixels_.resize(row * static_cast<std::size_t>(h) * 2);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
  // OpenGL reads bottom row first; PNG rows go from the top.
  unsigned char* flipped = pixels_.data() + row * static_cast<std::size_t>(h);
  for (int y = 0; y < h; ++y)
    std::memcpy(flipped + row * static_cast<std::size_t>(y),
                pixels_.data() + row * static_cast<std::size_t>(h - 1 - y), row);
  if (!stbi_write_png(path.c_str(), w, h, 3, flipped, static_cast<int>(row))) {
    error = "cannot write the screenshot '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace sniper::frontend
