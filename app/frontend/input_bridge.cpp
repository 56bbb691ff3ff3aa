#include "app/frontend/input_bridge.h"

#include "app/frontend/gamepad.h"

namespace sniper::frontend {

using platform::Key;

std::optional<Key> keyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return Key::LeftControl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return Key::LeftAlt;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_F2: return Key::F2;
    case SDL_SCANCODE_F3: return Key::F3;
    case SDL_SCANCODE_F4: return Key::F4;
    default: return std::nullopt;
  }
}

std::optional<Key> keyFromMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return Key::MouseLeft;
    case SDL_BUTTON_RIGHT: return Key::MouseRight;
    case SDL_BUTTON_MIDDLE: return Key::MouseMiddle;
    default: return std::nullopt;
  }
}

bool InputBridge::poll(platform::Input& input, float pixelScale) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (!handle(event, input, pixelScale)) open = false;
  if (pads_) pads_->publish(input);
  return open;
}

bool InputBridge::handle(const SDL_Event& e, platform::Input& input, float pixelScale) {
  auto at = [&](int x, int y) {
    return platform::Vec2{static_cast<float>(x) * pixelScale, static_cast<float>(y) * pixelScale};
  };
  if (pads_) pads_->handle(e, input);
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (auto k = keyFromScancode(e.key.keysym.scancode)) input.setKey(*k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      motionX_ += static_cast<float>(e.motion.xrel);
      motionY_ += static_cast<float>(e.motion.yrel);
      input.setPointer(at(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL:
      wheel_ +=
          static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      break;
    case SDL_WINDOWEVENT:
      // Losing the focus releases the mouse and pauses play; the game reads it from the input.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.setFocused(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.setFocused(true);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (auto k = keyFromMouseButton(e.button.button)) input.setKey(*k, down);
      input.setPointer(at(e.button.x, e.button.y));
      // A tap is a press and release; the release is the click, as a finger lifting would be.
      if (!down && e.button.button == SDL_BUTTON_LEFT) input.click(at(e.button.x, e.button.y));
      break;
    }
    default: break;
  }
  return true;
}

void InputBridge::endOfEvents(platform::Input& input) {
  // The mouse writes the axes on a frame it moved and once more (back to 0) on the frame after,
  // so that a still mouse leaves them to the autoplay bot or an input script.
  bool moved = motionX_ != 0 || motionY_ != 0;
  if (moved || aimMoved_) {
    // Screen y grows downwards; aiming up is a positive "MY" unless inverted.
    float y = aim_.invertY ? motionY_ : -motionY_;
    input.setAxis("MX", motionX_ * aim_.sensitivity);
    input.setAxis("MY", y * aim_.sensitivity);
  }
  aimMoved_ = moved;
  // Wheel notches of this frame; positive rolls away from the player.
  if (wheel_ != 0 || wheelMoved_) input.setAxis("Wheel", wheel_);
  wheelMoved_ = wheel_ != 0;
  motionX_ = motionY_ = wheel_ = 0;
}

void InputBridge::applyCursor(const platform::Input& input) {
  bool shown = input.cursorVisible();
  if (cursorShown_ == shown) return;
  cursorShown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  SDL_SetRelativeMouseMode(shown ? SDL_FALSE : SDL_TRUE);
}

}  // namespace sniper::frontend
