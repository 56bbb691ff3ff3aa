// Draws the interface widgets of the active, enabled canvases over the scene with Dear ImGui's
// draw lists: canvases by sort order (later made on top among equals), inside a canvas each
// object after its parent and in child order, the same order the engine's UiInput hit-tests in,
// so what is seen on top is what takes the click. ImGui only draws here; it never sees input.
#pragma once

#include <string>
#include <vector>

#include "app/frontend/texture_cache.h"
#include "app/frontend/ui_fonts.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_rect.h"

struct ImDrawList;
struct ImFont;

namespace platform {
class Canvas;
class Image;
class Selectable;
class Slider;
class Text;
}  // namespace platform

namespace sniper::frontend {

class UiPainter {
 public:
  explicit UiPainter(TextureCache& textures) : textures_(textures) {}
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Makes the ImGui context and its OpenGL backend; false with `error` set when it cannot.
  bool init(std::string& error);
  // Draws every widget onto the bound framebuffer of `width` x `height` pixels.
  void paint(platform::Engine& engine, int width, int height);

 private:
  struct Layer {
    platform::Canvas* canvas;
    std::size_t order;
  };
  struct Piece {  // a word of one run, with the space after it
    const char* begin;
    const char* end;
    ImFont* font;
    float size;
    float width;
    bool lineBreak;  // a '\n' ends the line after this piece
  };
  struct Line {
    std::size_t first, last;  // pieces [first, last)
    float width, height;
  };

  void walk(platform::GameObject& object, const platform::UiRect& rect, float scale);
  void drawHighlight(platform::Engine& engine);
  void drawImage(const platform::Image& image, const platform::UiRect& rect,
                 const platform::Selectable* tint);
  void drawSlider(const platform::Slider& slider, const platform::UiRect& rect);
  void drawText(const platform::Text& text, const platform::UiRect& rect, float scale);
  void layoutText(const platform::Text& text, float scale, float wrapWidth);

  TextureCache& textures_;
  bool initialised_ = false;
  ImDrawList* list_ = nullptr;
  UiFonts fonts_;
  std::string fontProblem_;  // logged at the first frame
  std::vector<Layer> layers_;
  std::vector<Piece> pieces_;
  std::vector<Line> lines_;
};

}  // namespace sniper::frontend
