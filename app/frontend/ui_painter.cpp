/*
 * Turns the engine's active canvases into Dear ImGui draw lists and renders them with OpenGL.
 * init() has to succeed before paint(), which sorts the root canvases and has walk() descend each
 * object tree, passing rectangles down so that children can be placed in them. Drawing goes into
 * list_, which belongs to the current ImGui frame, so the draw methods work only between
 * NewFrame() and Render(). layoutText() leaves its result in pieces_ and lines_, which drawText()
 * reads at once and the next text overwrites.
 */
#include "app/frontend/ui_painter.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_focus.h"

namespace sniper::frontend {

using namespace platform;

namespace {

ImU32 toImColor(Color c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)));
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Asks only for the object's own active flag: walk() gets here through parents already checked,
// and paint() checks each root.
bool present(const GameObject& o) { return o.isLive() && !o.isDestroyed() && o.activeSelf(); }

bool hidesSubtree(const GameObject& o) {
  const Canvas* c = o.getComponent<Canvas>();
  return c && !c->enabled();
}

ImTextureID glTexture(unsigned id) {
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
}

// The first enabled Selectable on the object itself wins, so a tint does not reach the object's
// children.
const Selectable* tintOf(const GameObject& o) {
  for (int i = 0; i < o.componentCount(); ++i)
    if (auto* s = dynamic_cast<const Selectable*>(o.component(i)); s && s->enabled()) return s;
  return nullptr;
}

// Where the ray from the rectangle's centre at `angle` (clockwise from up) leaves it.
ImVec2 edgePoint(const UiRect& r, float angle) {
  float dx = std::sin(angle), dy = -std::cos(angle);
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // The nearer side ends the ray; a direction almost parallel to a side gets a huge distance
  // instead of a division by zero. At 45 degrees in a 100 x 40 rectangle the distances are 70.7
  // and 28.3, so the ray leaves through the top, 20 right of the centre.
  float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                     std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
  return {r.x + hw + dx * t, r.y + hh + dy * t};
}

}  // namespace

UiPainter::~UiPainter() {
  if (!initialised_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

bool UiPainter::init(std::string& error) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // A font problem does not fail init(); the text waits for paint(), which has an engine to log it
  // to.
  fontProblem_ = fonts_.init();
  if (!ImGui_ImplOpenGL3_Init("#version 330")) {
    ImGui::DestroyContext();
    error = "the interface renderer cannot start on this OpenGL";
    return false;
  }
  initialised_ = true;
  return true;
}

void UiPainter::paint(Engine& engine, int width, int height) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = 1.0f / 60.0f;
  if (!fontProblem_.empty()) {
    engine.log().warning(fontProblem_);
    fontProblem_.clear();
  }
  // Changes to the font atlas must come before NewFrame(), which locks it.
  fonts_.prepareFrame();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  list_ = ImGui::GetBackgroundDrawList();

  layers_.clear();
  for (std::size_t i = 0; i < engine.objectCount(); ++i) {
    GameObject& o = engine.objectAt(i);
    if (!o.isLiveAndActive()) continue;
    Canvas* c = o.getComponent<Canvas>();
    // A nested canvas starts no layer, because walk() reaches it from its root and it would be
    // drawn twice.
    if (c && c->isActiveAndEnabled() && Canvas::rootOf(o) == c) layers_.push_back({c, i});
  }
  std::stable_sort(layers_.begin(), layers_.end(), [](const Layer& a, const Layer& b) {
    return a.canvas->sortOrder() < b.canvas->sortOrder();
  });
  Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  for (const Layer& layer : layers_)
    walk(layer.canvas->gameObject(), {0, 0, screen.x, screen.y}, layer.canvas->scaleFactor(screen));
  drawHighlight(engine);

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The game controller's highlighted button: a bright frame just outside it, over everything.
void UiPainter::drawHighlight(Engine& engine) {
  const UiFocus* focus = engine.findModule<UiFocus>();
  if (!focus || !focus->highlighted()) return;
  const UiRect r = focus->highlightedRect();
  constexpr float kGap = 3, kThickness = 3;
  list_->AddRect(ImVec2(r.x - kGap, r.y - kGap),
                 ImVec2(r.x + r.width + kGap, r.y + r.height + kGap), IM_COL32(255, 214, 64, 255),
                 4.0f, 0, kThickness);
}

void UiPainter::walk(GameObject& o, const UiRect& rect, float scale) {
  const Selectable* tint = tintOf(o);
  for (int i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (!c->enabled() || c->isDestroyed()) continue;
    // Only images take the tint found on the object; a slider supplies its own colour and text is
    // drawn untinted.
    if (auto* image = dynamic_cast<Image*>(c)) drawImage(*image, rect, tint);
    else if (auto* slider = dynamic_cast<Slider*>(c)) drawSlider(*slider, rect);
    else if (auto* text = dynamic_cast<Text*>(c)) drawText(*text, rect, scale);
  }
  for (Transform* child : o.transform().children()) {
    GameObject& c = child->gameObject();
    if (!present(c) || hidesSubtree(c)) continue;
    // An object without a RectLayout passes its parent's rectangle on, so layouts below it still
    // resolve.
    const RectLayout* layout = c.getComponent<RectLayout>();
    walk(c, layout ? layout->placeIn(rect, scale) : rect, scale);
  }
}

void UiPainter::drawImage(const Image& image, const UiRect& rect, const Selectable* tint) {
  Color color = image.color();
  if (tint) color = multiply(color, tint->currentColor());
  if (color.a <= 0) return;
  ImU32 col = toImColor(color);
  UiRect r = rect;
  const TextureRef& sprite = image.sprite();
  if (sprite && image.preserveAspect() && sprite->width() > 0 && sprite->height() > 0) {
    float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    // The largest box of the sprite's shape that fits, centred: a 200 x 100 sprite in a 100 x 100
    // rectangle becomes 100 x 50, moved down by 25.
    float w = std::min(r.width, r.height * aspect), h = w / aspect;
    r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }
  // The font atlas also holds a white pixel, which lets the fan below draw plain colour without a
  // sprite.
  ImTextureID tex = sprite ? glTexture(textures_.get(sprite)) : ImGui::GetIO().Fonts->TexID;
  bool filled = image.type() == ImageType::Filled;
  float fill = filled ? image.fillAmount() : 1.0f;
  if (fill <= 0) return;
  if (filled && image.fillMethod() == FillMethod::Radial360 && fill < 1) {
    // A fan from the centre, clockwise from the top, in steps of at most 5 degrees.
    const float total = fill * 2 * std::numbers::pi_v<float>;
    // A fill of 0.25 gives 18 steps of 5 degrees, 0.01 a single step of 3.6.
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * 72)));
    ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    auto uvAt = [&](ImVec2 p) {
      if (!sprite) return white;
      return ImVec2((p.x - r.x) / std::max(r.width, 1e-3f),
                    (p.y - r.y) / std::max(r.height, 1e-3f));
    };
    ImVec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    list_->PushTextureID(tex);
    // The PrimWrite calls do not check for room, so the reserve must match the loop: three
    // vertices and three indices a step.
    list_->PrimReserve(steps * 3, steps * 3);
    for (int i = 0; i < steps; ++i) {
      ImVec2 a = edgePoint(r, total * static_cast<float>(i) / static_cast<float>(steps));
      ImVec2 b = edgePoint(r, total * static_cast<float>(i + 1) / static_cast<float>(steps));
      auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
      list_->PrimWriteVtx(centre, uvAt(centre), col);
      list_->PrimWriteVtx(a, uvAt(a), col);
      list_->PrimWriteVtx(b, uvAt(b), col);
      list_->PrimWriteIdx(base);
      list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
      list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
    }
    list_->PopTextureID();
    return;
  }
  ImVec2 p0(r.x, r.y), p1(r.x + r.width, r.y + r.height), uv0(0, 0), uv1(1, 1);
  // Rectangle and texture coordinates are cut together, so the picture is cropped rather than
  // squeezed. Vertical keeps the bottom: 0.25 of a 100-pixel height starts 75 down, at v = 0.75.
  if (filled && image.fillMethod() == FillMethod::Horizontal) {
    p1.x = r.x + r.width * fill;
    uv1.x = fill;
  } else if (filled && image.fillMethod() == FillMethod::Vertical) {
    p0.y = r.y + r.height * (1 - fill);
    uv0.y = 1 - fill;
  }
  if (sprite) list_->AddImage(tex, p0, p1, uv0, uv1, col);
  else list_->AddRectFilled(p0, p1, col);
}

void UiPainter::drawSlider(const Slider& slider, const UiRect& r) {
  Color tint = slider.currentColor();
  float t = slider.normalizedValue();
  bool horizontal = slider.direction() == SliderDirection::LeftToRight ||
                    slider.direction() == SliderDirection::RightToLeft;
  float thick = horizontal ? r.height : r.width;
  float track = std::max(thick * 0.3f, 2.0f);
  ImVec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  // The bar runs from a, where t is 0, to b, where t is 1, so one formula places the knob: right
  // to left over x 0 to 200, t = 0.25 gives 150. Screen y grows downwards, so bottom to top starts
  // at the larger y.
  ImVec2 a, b, knob;
  switch (slider.direction()) {
    case SliderDirection::LeftToRight:
      a = {r.x, c.y};
      b = {r.x + r.width, c.y};
      break;
    case SliderDirection::RightToLeft:
      a = {r.x + r.width, c.y};
      b = {r.x, c.y};
      break;
    case SliderDirection::BottomToTop:
      a = {c.x, r.y + r.height};
      b = {c.x, r.y};
      break;
    case SliderDirection::TopToBottom:
      a = {c.x, r.y};
      b = {c.x, r.y + r.height};
      break;
  }
  knob = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  float half = track * 0.5f;
  auto bar = [&](ImVec2 from, ImVec2 to, Color color) {
    // The start may lie right of or below the end, and AddRectFilled() wants the smaller corner
    // first.
    ImVec2 lo(std::min(from.x, to.x), std::min(from.y, to.y));
    ImVec2 hi(std::max(from.x, to.x), std::max(from.y, to.y));
    ImVec2 grow = horizontal ? ImVec2(0, half) : ImVec2(half, 0);
    list_->AddRectFilled(ImVec2(lo.x - grow.x, lo.y - grow.y), ImVec2(hi.x + grow.x, hi.y + grow.y),
                         toImColor(multiply(color, tint)), half);
  };
  bar(a, b, {0.1f, 0.12f, 0.15f, 0.85f});
  bar(a, knob, {0.95f, 0.62f, 0.2f, 1});
  float radius = std::max(thick * 0.45f, 4.0f);
  list_->AddCircleFilled(knob, radius, toImColor(multiply({0.15f, 0.15f, 0.17f, 1}, tint)), 24);
  list_->AddCircleFilled(knob, radius * 0.78f, toImColor(multiply(Color::white(), tint)), 24);
}

// Cuts the runs into pieces measured in their own font, then packs the pieces into lines. Pieces
// point into the runs' characters without copying them, so those must outlive the drawing.
void UiPainter::layoutText(const Text& text, float scale, float wrapWidth) {
  pieces_.clear();
  lines_.clear();
  for (const TextRun& run : text.richTextRuns()) {
    float size = 0;
    ImFont* font = fonts_.fontFor(static_cast<float>(run.size) * scale, size);
    const char* p = run.text.data();
    const char* end = p + run.text.size();
    // The text "go now\nup" gives "go ", "now" with lineBreak set, and "up". An empty piece occurs
    // only at a newline, which is then skipped, so each round moves on and a blank line keeps its
    // height.
    while (p < end) {
      const char* q = p;
      while (q < end && *q != ' ' && *q != '\n') ++q;
      while (q < end && *q == ' ') ++q;
      bool newline = q < end && *q == '\n';
      float w = font->CalcTextSizeA(size, 1e9f, 0, p, q).x;
      pieces_.push_back({p, q, font, size, w, newline});
      p = newline ? q + 1 : q;
    }
  }
  Line line{0, 0, 0, 0};
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    // Breaks only when the line already holds a piece, so a word wider than the box still gets a
    // line. Half a pixel absorbs rounding: at a wrap width of 100, pieces of 60 and 40.4 share a
    // line.
    if (line.last > line.first && line.width + piece.width > wrapWidth + 0.5f) {
      lines_.push_back(line);
      line = {i, i, 0, 0};
    }
    line.last = i + 1;
    line.width += piece.width;
    line.height = std::max(line.height, piece.size);
    if (piece.lineBreak) {
      lines_.push_back(line);
      line = {i + 1, i + 1, 0, piece.size};
    }
  }
  // Text that ends in a newline adds no empty last line.
  if (line.last > line.first) lines_.push_back(line);
}

void UiPainter::drawText(const Text& text, const UiRect& rect, float scale) {
  if (text.text().empty() || text.color().a <= 0) return;
  layoutText(text, scale, rect.width);
  const float spacing = 1.1f;
  float total = 0;
  for (const Line& l : lines_) total += l.height * spacing;
  auto align = static_cast<int>(text.alignment());
  // The alignment value counts through a 3 x 3 grid row by row: 5 is column 2, row 1, so
  // right-aligned and vertically centred.
  int column = align % 3, row = align / 3;
  float y = rect.y + (rect.height - total) * 0.5f * static_cast<float>(row);
  ImU32 col = toImColor(text.color());
  for (const Line& l : lines_) {
    float x = rect.x + (rect.width - l.width) * 0.5f * static_cast<float>(column);
    float lineHeight = l.height * spacing;
    for (std::size_t i = l.first; i < l.last; ++i) {
      const Piece& p = pieces_[i];
      // Runs of different sizes on one line share their baseline.
      float top = y + (l.height - p.size) * 0.8f + (lineHeight - l.height) * 0.5f;
      list_->AddText(p.font, p.size, ImVec2(x, top), col, p.begin, p.end);
      x += p.width;
    }
    y += lineHeight;
  }
}

}  // namespace sniper::frontend
