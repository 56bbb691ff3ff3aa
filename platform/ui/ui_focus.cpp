#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_input.h"

namespace platform {

namespace {

// The stick moves the highlight once per push past the first share; it moves again after it
// came back under the second, or when swung round to another way.
constexpr float kStickPush = 0.5f;
constexpr float kStickRest = 0.3f;
// A button off to the side counts this many times its sideways distance, so that the one most
// in line wins over a nearer one far off the line.
constexpr float kSidewaysWeight = 2.0f;

Vec2 centre(const UiRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

bool readingOrder(const UiRect& a, const UiRect& b) {
  if (std::fabs(a.y - b.y) > 1) return a.y < b.y;
  return a.x < b.x;
}

}  // namespace

Button* UiFocus::highlighted() const { return active_ ? focus_.get() : nullptr; }

void UiFocus::frameBegin() {
  Input& in = engine().input();
  Vec2 step = stepThisFrame();
  const bool wasActive = active_;
  active_ = in.cursorVisible() && in.lastDevice() == InputDevice::Pad;
  if (!active_) return;
  // Only the highlighted button is looked at in a quiet frame; all of them when it is gone or
  // the highlight moves.
  if (!stillThere()) {
    gatherCandidates();
    auto first = std::min_element(
        candidates_.begin(), candidates_.end(),
        [](const Candidate& a, const Candidate& b) { return readingOrder(a.rect, b.rect); });
    focus_ = first == candidates_.end() ? nullptr : first->button;
    rect_ = first == candidates_.end() ? UiRect{} : first->rect;
    // The press that brought the highlight shows where it is; it does not move it yet.
    return;
  }
  // The press that brings the highlight back shows where it is, as the first one does.
  if (!wasActive) return;
  if (step.x != 0 || step.y != 0) {
    gatherCandidates();
    moveFocus(step);
  } else if (in.keyDown(Key::PadA)) {
    focus_->click();
  }
}

bool UiFocus::stillThere() {
  Button* b = focus_.get();
  if (!b || !b->acceptsClicks()) return false;
  const Vec2 screen = engine().input().screenSize();
  UiRect r = RectLayout::screenRectOf(b->gameObject(), screen);
  if (!catchesAtCentre(*b, r)) return false;
  rect_ = r;
  return true;
}

bool UiFocus::catchesAtCentre(const Button& b, const UiRect& r) const {
  if (r.width <= 0 || r.height <= 0) return false;
  return engine().module<UiInput>().hitTest(centre(r)).handler == &b;
}

Vec2 UiFocus::stepThisFrame() {
  const Input& in = engine().input();
  Vec2 step;
  if (in.keyDown(Key::PadUp)) step = {0, -1};
  else if (in.keyDown(Key::PadDown)) step = {0, 1};
  else if (in.keyDown(Key::PadLeft)) step = {-1, 0};
  else if (in.keyDown(Key::PadRight)) step = {1, 0};
  // Stick up is positive; the screen's y grows downwards.
  Vec2 stick{in.axis("MoveX"), -in.axis("MoveY")};
  float push = std::max(std::fabs(stick.x), std::fabs(stick.y));
  if (push < kStickRest) stickWay_ = {};
  if (push < kStickPush) return step;
  Vec2 way = std::fabs(stick.x) > std::fabs(stick.y) ? Vec2{stick.x > 0 ? 1.0f : -1.0f, 0}
                                                     : Vec2{0, stick.y > 0 ? 1.0f : -1.0f};
  // Held one way it moves once; swung round to another way it moves again.
  if (way != stickWay_ && step.x == 0 && step.y == 0) step = way;
  stickWay_ = way;
  return step;
}

void UiFocus::gatherCandidates() {
  candidates_.clear();
  const Vec2 screen = engine().input().screenSize();
  for (std::size_t i = 0; i < engine().objectCount(); ++i) {
    GameObject& o = engine().objectAt(i);
    if (!o.isLiveAndActive()) continue;
    auto* b = o.getComponent<Button>();
    if (!b || !b->acceptsClicks()) continue;
    UiRect r = RectLayout::screenRectOf(o, screen);
    if (catchesAtCentre(*b, r)) candidates_.push_back({b, r});
  }
}

void UiFocus::moveFocus(Vec2 direction) {
  const Vec2 from = centre(rect_);
  const Candidate* best = nullptr;
  float bestScore = 0;
  for (const Candidate& c : candidates_) {
    Vec2 d = centre(c.rect) - from;
    float ahead = d.x * direction.x + d.y * direction.y;
    float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
    // Within 45 degrees of the way pressed: down never leads to the button on the right.
    if (ahead <= 1 || ahead < sideways) continue;
    float score = ahead + kSidewaysWeight * sideways;
    if (!best || score < bestScore) {
      best = &c;
      bestScore = score;
    }
  }
  if (!best) return;
  focus_ = best->button;
  rect_ = best->rect;
}

}  // namespace platform
