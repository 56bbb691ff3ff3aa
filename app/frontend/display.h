// The SDL window with its OpenGL 3.3 core context.
#pragma once

#include <SDL.h>

#include <string>

namespace sniper::frontend {

struct DisplayOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool exclusive =
      false;  // with fullscreen: take the screen's mode rather than a desktop-sized window
  bool vsync = true;
  bool hidden = false;  // tests that only need the context
  std::string title = "Sniper";
};

class Display {
 public:
  Display() = default;
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Opens the window; false with a one-line reason in `error` when there is no display or no
  // usable OpenGL (`noDisplay` tells the two apart).
  bool open(const DisplayOptions& options, std::string& error, bool& noDisplay);

  // Drawable size in pixels, which differs from the window size on HiDPI screens.
  int width() const { return width_; }
  int height() const { return height_; }
  // Drawable pixels per window coordinate.
  float pixelScale() const { return pixelScale_; }
  // Switches between windowed, borderless (a desktop-sized window) and exclusive fullscreen,
  // and turns vsync on or off, while the window is open.
  void setMode(bool fullscreen, bool exclusive);
  void setVsync(bool on);
  // Reads the drawable size again (after a resize).
  void refreshSize();
  void swap();
  SDL_Window* window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoInit_ = false;
  int width_ = 0, height_ = 0;
  float pixelScale_ = 1;
};

}  // namespace sniper::frontend
