// The window front end of one run: the window, the renderer of the scene and its effects, the
// interface painter, the input bridge and the sound, in the order a frame uses them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/display.h"
#include "app/frontend/gamepad.h"
#include "app/frontend/input_bridge.h"
#include "app/frontend/post_effects.h"
#include "app/frontend/scene_renderer.h"
#include "app/frontend/sound_out.h"
#include "app/frontend/texture_cache.h"
#include "app/frontend/ui_painter.h"
#include "platform/engine/engine.h"

namespace sniper::frontend {

struct FrontEndOptions {
  DisplayOptions display;
  AimSettings aim;
  StickSettings sticks;
  bool mute = false;
};

class FrontEnd {
 public:
  FrontEnd() = default;
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Opens everything; false with one line on `err` when the window or its OpenGL cannot be
  // had (`noDisplay` set when there is no display at all). A missing sound device is said in
  // one line and the run goes on.
  bool open(const FrontEndOptions& options, std::ostream& err, bool& noDisplay);

  // Before Engine::step: the window's events into the engine's input, the aim axes and the
  // screen size. Returns false when the window was closed.
  bool beginFrame(platform::Engine& engine);
  // After Engine::step: the sound requests, the cursor, then the picture into the back buffer.
  void endFrame(platform::Engine& engine);
  // Draws the engine's current state into the back buffer.
  void render(platform::Engine& engine);
  void present() { display_.swap(); }
  // Saves the back buffer as a PNG; false with `error` set when the file cannot be written.
  bool saveScreenshot(const std::string& path, std::string& error);

  // The scene's size in pixels for a screen of `width` × `height` at a resolution scale.
  static void sceneSize(int width, int height, float scale, int& sceneWidth, int& sceneHeight);

  Display& display() { return display_; }
  InputBridge& input() { return *input_; }
  SoundOut& sound() { return sound_; }

 private:
  Display display_;
  std::unique_ptr<InputBridge> input_;
  std::unique_ptr<Gamepads> pads_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<PostEffects> post_;
  std::unique_ptr<UiPainter> ui_;
  void applySettings(platform::Engine& engine);

  SoundOut sound_;
  bool mute_ = false;
  std::uint64_t settingsSeen_ = 0;  // GameSettings::revision() last applied
  float resolutionScale_ = 1;
  std::int64_t frames_ = 0;
  std::vector<unsigned char> pixels_;
};

}  // namespace sniper::frontend
