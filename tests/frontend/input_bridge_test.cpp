// The window's mouse as the aim axes: motion of a frame becomes that frame's "MX" and "MY" and
// they go back to 0 the frame after, while a still mouse leaves the axes to whatever else drives
// them (the autoplay bot or an input script in a window).
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>

#include "app/frontend/input_bridge.h"
#include "platform/input/input.h"

using sniper::frontend::AimSettings;
using sniper::frontend::InputBridge;

namespace {

SDL_Event motion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// The axes the engine's next frame sees.
std::pair<float, float> aim(platform::Input& input) {
  input.snapshot();
  return {input.axis("MX"), input.axis("MY")};
}

TEST(InputBridge, AStillMouseLeavesTheAimAxesToTheBotOrAScript) {
  InputBridge bridge(AimSettings{0.5f, false});
  platform::Input input;

  bridge.handle(motion(4, 2), input, 1);
  bridge.endOfEvents(input);
  EXPECT_EQ(aim(input), std::make_pair(2.0f, -1.0f)) << "screen y grows downwards";

  bridge.endOfEvents(input);
  EXPECT_EQ(aim(input), std::make_pair(0.0f, 0.0f)) << "the frame after the motion";

  input.setAxis("MX", 1.5f);  // what a bot asks for
  input.setAxis("MY", -0.25f);
  bridge.endOfEvents(input);
  EXPECT_EQ(aim(input), std::make_pair(1.5f, -0.25f));

  bridge.handle(motion(-2, 0), input, 1);
  bridge.endOfEvents(input);
  EXPECT_EQ(aim(input), std::make_pair(-1.0f, 0.0f)) << "the player's own hand wins";
}

}  // namespace
