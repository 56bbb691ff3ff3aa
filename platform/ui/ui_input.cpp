/*
 * Finds the widget under a click and hands the click to its handler. A hit test lists the root
 * canvases from the top down, walks each one's object tree in drawing order and stops at the first
 * canvas where something catches the point; from there it climbs the parents to the handler. No
 * hit is kept between clicks, so each click sees the interface as the previous one left it.
 */
#include "platform/ui/ui_input.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/selectable.h"

namespace platform {

namespace {

struct Layer {
  Canvas* canvas;
  std::size_t order;  // creation order of the canvas's object
};

// Looks only at the object's own switch: the walk starts at an active root and skips an absent
// object together with its children, so the parents need no second test.
bool present(const GameObject& o) { return o.isLive() && !o.isDestroyed() && o.activeSelf(); }

bool catchesClicks(const GameObject& o) {
  for (int i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (!c->isActiveAndEnabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c); g && g->raycastTarget()) return true;
    if (dynamic_cast<Selectable*>(c)) return true;
  }
  return false;
}

// A nested canvas that is switched off hides its part of the interface.
bool hidesSubtree(const GameObject& o) {
  const Canvas* c = o.getComponent<Canvas>();
  return c && !c->enabled();
}

UiRect placeChild(const GameObject& o, const UiRect& parent, float scale) {
  const RectLayout* l = o.getComponent<RectLayout>();
  return l ? l->placeIn(parent, scale) : parent;
}

// Depth first in drawing order, so the last object found under the point is the topmost.
void search(GameObject& o, const UiRect& rect, float scale, Vec2 point, GameObject*& top) {
  // Children are searched even when the point misses this rectangle, so a widget reaching outside
  // its parent can still be hit.
  if (catchesClicks(o) && rect.contains(point)) top = &o;
  for (Transform* child : o.transform().children()) {
    GameObject& c = child->gameObject();
    if (!present(c) || hidesSubtree(c)) continue;
    search(c, placeChild(c, rect, scale), scale, point, top);
  }
}

Selectable* handlerFor(GameObject& caught, const GameObject& canvasObject) {
  for (GameObject* o = &caught; o; o = o->parentObject()) {
    for (int i = 0; i < o->componentCount(); ++i)
      if (auto* s = dynamic_cast<Selectable*>(o->component(i)); s && s->isActiveAndEnabled())
        return s;
    // The canvas object itself is still examined; the climb ends after it, so that nothing above
    // the canvas takes the click.
    if (o == &canvasObject) break;
  }
  return nullptr;
}

std::vector<Layer> layersTopFirst(const Engine& engine) {
  std::vector<Layer> layers;
  for (std::size_t i = 0; i < engine.objectCount(); ++i) {
    GameObject& o = engine.objectAt(i);
    if (!o.isLiveAndActive()) continue;
    Canvas* c = o.getComponent<Canvas>();
    // Nested canvases get no layer of their own; the walk from their root reaches them.
    if (c && c->isActiveAndEnabled() && Canvas::rootOf(o) == c) layers.push_back({c, i});
  }
  std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    // Canvases made in the order first, second, third with sort orders 0, 5, 5 come out as third,
    // second, first.
    if (a.canvas->sortOrder() != b.canvas->sortOrder())
      return a.canvas->sortOrder() > b.canvas->sortOrder();
    return a.order > b.order;
  });
  return layers;
}

}  // namespace

UiHit UiInput::hitTest(Vec2 point) const { return hitTest(point, engine().input().screenSize()); }

UiHit UiInput::hitTest(Vec2 point, Vec2 screenSize) const {
  for (const Layer& layer : layersTopFirst(engine())) {
    GameObject& root = layer.canvas->gameObject();
    GameObject* top = nullptr;
    search(root, {0, 0, screenSize.x, screenSize.y}, layer.canvas->scaleFactor(screenSize), point,
           top);
    if (!top) continue;
    UiHit hit;
    hit.object = top;
    hit.canvas = layer.canvas;
    // For a caption with raycastTarget on inside a button, object is the caption and handler the
    // button, whose rectangle is the one returned.
    hit.handler = handlerFor(*top, root);
    if (hit.handler)
      hit.handlerRect = RectLayout::screenRectOf(hit.handler->gameObject(), screenSize);
    return hit;
  }
  return {};
}

bool UiInput::click(Vec2 point) {
  UiHit hit = hitTest(point);
  if (!hit.object) return false;
  if (hit.handler && hit.handler->acceptsClicks())
    hit.handler->pointerClick(point, hit.handlerRect);
  return true;
}

void UiInput::frameBegin() {
  caught_ = 0;
  const std::vector<PointerClick>& clicks = engine().input().clicks();
  for (std::size_t i = 0; i < clicks.size(); ++i)
    if (click(clicks[i].position)) ++caught_;
}

}  // namespace platform
