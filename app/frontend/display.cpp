#include "app/frontend/display.h"

#include <epoxy/gl.h>

namespace sniper::frontend {

Display::~Display() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::open(const DisplayOptions& o, std::string& error, bool& noDisplay) {
  noDisplay = false;
  // Asked without any display, SDL's drivers print their own complaints; say it once instead.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    noDisplay = true;
    error = "no display to open a window on";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    noDisplay = true;
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return false;
  }
  videoInit_ = true;
  // Without a display SDL may still start its offscreen driver; that counts as a display only
  // when asked for by name (tests and servers set SDL_VIDEODRIVER=offscreen on purpose).
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    noDisplay = true;
    error = "no display to open a window on";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= o.exclusive ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.width, o.height, flags);
  if (!window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 context (") + SDL_GetError() + ")";
    return false;
  }
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, this driver gives " + std::to_string(epoxy_gl_version() / 10) +
            "." + std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  // Adaptive sync where the driver has it, else plain; never fatal.
  setVsync(o.vsync);
  refreshSize();
  return true;
}

void Display::refreshSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  pixelScale_ = w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
}

void Display::swap() { SDL_GL_SwapWindow(window_); }

void Display::setMode(bool fullscreen, bool exclusive) {
  if (!window_) return;
  Uint32 flags = 0;
  if (fullscreen) flags = exclusive ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, flags);
  refreshSize();
}

void Display::setVsync(bool on) {
  // Adaptive vsync first, where the driver has it: a late frame then tears rather than waits.
  if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!on) SDL_GL_SetSwapInterval(0);
}

}  // namespace sniper::frontend
