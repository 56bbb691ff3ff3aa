// The input model's last device: what the hints on the screen follow.
#include "platform/input/input.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(InputDevice, FollowsTheLatestPressMotionOrClick) {
  Input in;
  auto frame = [&](auto&& change) {
    change();
    in.snapshot();
    return in.lastDevice();
  };
  using D = InputDevice;
  EXPECT_EQ(in.lastDevice(), D::KeyboardMouse);
  EXPECT_EQ(frame([&] { in.setKey(Key::PadA, true); }), D::Pad);
  EXPECT_EQ(frame([] {}), D::Pad) << "a held button changes nothing";
  EXPECT_EQ(frame([&] { in.setKey(Key::PadA, false); }), D::Pad) << "nor does letting go";
  EXPECT_EQ(frame([&] { in.setAxis("MX", 0.5f); }), D::KeyboardMouse);
  EXPECT_EQ(frame([&] {
              in.setAxis("MX", 0);
              in.setAxis("LookX", 0.3f);
            }),
            D::Pad);
  EXPECT_EQ(frame([&] { in.setKey(Key::T, true); }), D::KeyboardMouse)
      << "a key pressed while the stick is held";
  EXPECT_EQ(frame([&] { in.setKey(Key::T, false); }), D::Pad) << "the stick still pushed";
  EXPECT_EQ(frame([&] { in.setAxis("LookX", 0); }), D::Pad);
  EXPECT_EQ(frame([&] { in.setPointer({10, 20}); }), D::KeyboardMouse);
  EXPECT_EQ(frame([&] { in.setAxis("Pads", 1); }), D::KeyboardMouse)
      << "plugging a controller in is no input from it";
  EXPECT_EQ(frame([&] { in.setAxis("MoveY", -1); }), D::Pad);
  EXPECT_EQ(frame([&] { in.click({10, 20}); }), D::KeyboardMouse) << "a click where it was";
}

TEST(InputDevice, PadKeysHaveNamesForScriptsAndReplays) {
  for (Key k : {Key::PadA, Key::PadStart, Key::PadRightTrigger, Key::PadRight}) {
    EXPECT_TRUE(isPadKey(k));
    EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
  }
  EXPECT_EQ(keyName(Key::PadRightTrigger), "PadRightTrigger");
  EXPECT_FALSE(isPadKey(Key::MouseMiddle));
}

}  // namespace
}  // namespace platform
