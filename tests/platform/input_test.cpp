// The input model's last device: what the hints on the screen follow.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <utility>

namespace platform {
namespace {

TEST(InputDevice, FollowsTheLatestPressMotionOrClick) {
  Input in;
  // Each step makes its change, takes a snapshot and only then reads the device, so the value
  // belongs to the frame that just ended.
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
              // MX returns to 0 in the same frame that the stick moves, which leaves LookX as the
              // only axis away from zero.
              in.setAxis("MX", 0);
              in.setAxis("LookX", 0.3f);
            }),
            D::Pad);
  EXPECT_EQ(frame([&] { in.setKey(Key::T, true); }), D::KeyboardMouse)
      << "a key pressed while the stick is held";
  // LookX is still 0.3 here. A held axis counts again in each frame, unlike a held button, so the
  // pad takes over as soon as T stops being the newest input.
  EXPECT_EQ(frame([&] { in.setKey(Key::T, false); }), D::Pad) << "the stick still pushed";
  EXPECT_EQ(frame([&] { in.setAxis("LookX", 0); }), D::Pad);
  EXPECT_EQ(frame([&] { in.setPointer({10, 20}); }), D::KeyboardMouse);
  EXPECT_EQ(frame([&] { in.setAxis("Pads", 1); }), D::KeyboardMouse)
      << "plugging a controller in is no input from it";
  EXPECT_EQ(frame([&] { in.setAxis("MoveY", -1); }), D::Pad);
  // The pointer already sits at 10, 20 from the earlier step, so no motion can be seen and the
  // click alone has to switch the device.
  EXPECT_EQ(frame([&] { in.click({10, 20}); }), D::KeyboardMouse) << "a click where it was";
}

TEST(InputAxes, AFrameReadsTheValuesOfItsSnapshotAsNewNamesArrive) {
  Input in;
  in.setAxis("MY", 2);
  in.snapshot();
  in.setAxis("MY", 3);
  EXPECT_EQ(in.axis("MY"), 2) << "a change waits for the next frame";
  // A name that sorts before the known ones, then one after them, then only changed values.
  in.setAxis("LookX", -1);
  in.snapshot();
  EXPECT_EQ(in.axis("LookX"), -1);
  EXPECT_EQ(in.axis("MY"), 3);
  in.setAxis("Wheel", 5);
  in.setAxis("MY", 4);
  in.snapshot();
  // No new name arrives in this round. MY is left alone and has to keep its 4 while its neighbours
  // on both sides change.
  in.setAxis("LookX", 0.5f);
  in.setAxis("Wheel", 0);
  in.snapshot();
  EXPECT_EQ(in.axis("LookX"), 0.5f);
  EXPECT_EQ(in.axis("MY"), 4);
  EXPECT_EQ(in.axis("Wheel"), 0);
  EXPECT_EQ(in.axis("MoveX"), 0) << "an axis never set";
  // LookX, MY and Wheel are the three; asking for MoveX must not add an entry.
  EXPECT_EQ(in.axes().size(), 3u);
}

TEST(InputAxes, NamesAreToldApartByEveryByteAndTheirLength) {
  Input in;
  // Names alike in their first eight bytes, a name that begins another, and an empty one.
  const std::pair<const char*, float> set[] = {
      {"Throttle", 1}, {"ThrottleLeft", 2}, {"ThrottleRight", 3}, {"Thr", 4}, {"", 5}};
  for (auto [name, value] : set) in.setAxis(name, value);
  in.snapshot();
  for (auto [name, value] : set) EXPECT_EQ(in.axis(name), value) << '"' << name << '"';
  // Near misses: a byte short, a byte long, another case. No stored value is 0, so a wrong match
  // would show.
  for (const char* unknown : {"Throttl", "ThrottleLeftX", "ThrottleRigh", "throttle", "T"})
    EXPECT_EQ(in.axis(unknown), 0) << unknown;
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
