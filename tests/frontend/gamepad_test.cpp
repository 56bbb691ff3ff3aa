// The game controller mapping, fed with SDL events made by hand: no device is needed.
#include "app/frontend/gamepad.h"

#include <gtest/gtest.h>

using namespace sniper::frontend;
using platform::Key;

namespace {

// The fixture attaches kPad; kOther stays unknown to the mapper until a test attaches it.
constexpr SDL_JoystickID kPad = 7, kOther = 9;

// SDL gives `which` two meanings: a device index when a controller is added, an instance id when
// one is removed.
SDL_Event deviceEvent(Uint32 type, SDL_JoystickID which) {
  SDL_Event e{};
  e.type = type;
  e.cdevice.which = which;
  return e;
}

SDL_Event buttonEvent(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// Turns a share from -1 to 1 into SDL's 16-bit range: 0.6 becomes 19660, the fraction being cut
// off. That error is far below the 1e-3 the tests allow.
SDL_Event axisEvent(SDL_JoystickID pad, SDL_GameControllerAxis axis, float share) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(share * 32767);
  return e;
}

// A mapper with one controller attached and the input it feeds. Events change the mapper through
// send(); the game's view changes when frame() is called, so several events can be gathered into
// one frame.
class GamepadTest : public ::testing::Test {
 protected:
  GamepadTest() { mapper.attached(kPad, input); }

  void send(const SDL_Event& e) { mapper.handle(e, input); }
  // What the game sees in the next frame.
  platform::Input& frame() {
    // Publishing has to come before the snapshot, or the stick values would miss the frame being
    // checked.
    mapper.publish(input);
    input.snapshot();
    return input;
  }

  // Declared before the mapper because members are initialized in this order and the mapper is
  // built from it.
  StickSettings sticks{0.2f, 1.0f, false};
  PadMapper mapper{sticks};
  platform::Input input;
};

TEST_F(GamepadTest, ButtonsPressThePadKeysOfTheInputModel) {
  const std::pair<SDL_GameControllerButton, Key> cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::PadA},
      {SDL_CONTROLLER_BUTTON_B, Key::PadB},
      {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, Key::PadLeftStick},
  };
  // Press and release get a frame of their own, since keyDown and keyUp report the change in the
  // frame where it happens.
  for (auto [button, key] : cases) {
    send(buttonEvent(kPad, button, true));
    EXPECT_TRUE(frame().keyDown(key)) << platform::keyName(key);
    send(buttonEvent(kPad, button, false));
    EXPECT_TRUE(frame().keyUp(key)) << platform::keyName(key);
  }
  // The guide button belongs to the system, and a controller never opened is nobody's.
  send(buttonEvent(kPad, SDL_CONTROLLER_BUTTON_GUIDE, true));
  send(buttonEvent(kOther, SDL_CONTROLLER_BUTTON_A, true));
  frame();
  // Going through all the keys also catches a button that landed on the wrong key.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    EXPECT_FALSE(input.key(static_cast<Key>(k))) << platform::keyName(static_cast<Key>(k));
}

TEST_F(GamepadTest, SticksGiveShapedAxesWithUpPositive) {
  struct Case {
    float x, y;          // the pad's raw axes, y down
    float lookX, lookY;  // what the game reads
  };
  // Dead zone 0.2, straight curve: the rest of the travel maps onto 0 to 1.
  const Case cases[] = {
      {0.1f, -0.1f, 0, 0},        // resting stick drift
      {1, 0, 1, 0},               // full right
      {0, -1, 0, 1},              // pushed away: aim up
      {0, 0.6f, 0, -0.5f},        // half way past the dead zone, down
      {0.6f, -0.8f, 0.6f, 0.8f},  // full diagonal keeps its direction
  };
  // The dead zone works on the stick's length, not on x and y apart. Drift of (0.1, -0.1) has
  // length 0.14, under 0.2, and gives 0. A pull of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The diagonal
  // has length 1 and stays (0.6, 0.8), where shaping the axes separately would bend it to (0.5,
  // 0.75). Both axes are sent in each case, so nothing is left over from the one before.
  for (const Case& c : cases) {
    send(axisEvent(kPad, SDL_CONTROLLER_AXIS_RIGHTX, c.x));
    send(axisEvent(kPad, SDL_CONTROLLER_AXIS_RIGHTY, c.y));
    frame();
    EXPECT_NEAR(input.axis("LookX"), c.lookX, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(input.axis("LookY"), c.lookY, 1e-3) << c.x << "," << c.y;
  }
  send(axisEvent(kPad, SDL_CONTROLLER_AXIS_LEFTY, -1));
  EXPECT_NEAR(frame().axis("MoveY"), 1, 1e-3) << "the left stick walks forward when pushed away";
}

TEST_F(GamepadTest, InvertYTurnsTheAimingStickOnly) {
  PadMapper inverted({0.2f, 1.0f, true});
  inverted.attached(kPad, input);
  inverted.handle(axisEvent(kPad, SDL_CONTROLLER_AXIS_RIGHTY, -1), input);
  inverted.handle(axisEvent(kPad, SDL_CONTROLLER_AXIS_LEFTY, -1), input);
  inverted.publish(input);
  // This also publishes the fixture's own mapper, whose sticks are at rest, so the expectations
  // need a resting mapper to leave the axes alone.
  frame();
  EXPECT_NEAR(input.axis("LookY"), -1, 1e-3);
  EXPECT_NEAR(input.axis("MoveY"), 1, 1e-3);
}

TEST_F(GamepadTest, TriggersPressPastHalfAndLetGoBelowAThird) {
  struct Step {
    float pull;
    bool held;
  };
  // The order matters, as the state depends on the step before: 0.45 on the way up is not yet
  // held, while 0.4 on the way down still is. A single threshold could not give both, and a finger
  // resting near it would make the trigger flutter.
  const Step steps[] = {{0.2f, false}, {0.45f, false}, {0.55f, true},
                        {0.4f, true},  {0.25f, false}, {1.0f, true}};
  for (const Step& s : steps) {
    send(axisEvent(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, s.pull));
    EXPECT_EQ(frame().key(Key::PadRightTrigger), s.held) << s.pull;
  }
  send(axisEvent(kPad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9f));
  EXPECT_TRUE(frame().keyDown(Key::PadLeftTrigger));
  EXPECT_FLOAT_EQ(input.axis("LookX"), 0) << "a trigger is no stick";
}

TEST_F(GamepadTest, PluggingInAsksToOpenAndUnpluggingLetsGoOfEverything) {
  // The mapper does not open the device itself: it returns a request, and the pad counts once
  // attached() is called with its instance id.
  auto added = mapper.handle(deviceEvent(SDL_CONTROLLERDEVICEADDED, 0), input);
  EXPECT_EQ(added.kind, PadMapper::DeviceChange::Kind::Open);
  EXPECT_EQ(added.which, 0);
  mapper.attached(kOther, input);
  EXPECT_FLOAT_EQ(frame().axis("Pads"), 2);

  // Both pads hold A, but just kPad has a trigger and a stick out, so the removal below must tell
  // shared from unshared input.
  send(buttonEvent(kPad, SDL_CONTROLLER_BUTTON_A, true));
  send(buttonEvent(kOther, SDL_CONTROLLER_BUTTON_A, true));
  send(axisEvent(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1));
  send(axisEvent(kPad, SDL_CONTROLLER_AXIS_RIGHTX, 1));
  frame();

  auto removed = mapper.handle(deviceEvent(SDL_CONTROLLERDEVICEREMOVED, kPad), input);
  EXPECT_EQ(removed.kind, PadMapper::DeviceChange::Kind::Close);
  EXPECT_EQ(removed.which, kPad);
  frame();
  EXPECT_FALSE(input.key(Key::PadRightTrigger)) << "a gun must not keep firing";
  EXPECT_FLOAT_EQ(input.axis("LookX"), 0) << "nor the view keep turning";
  EXPECT_TRUE(input.key(Key::PadA)) << "the other controller still holds its button";
  EXPECT_FLOAT_EQ(input.axis("Pads"), 1);

  // A second removal of the same pad yields None, so the caller is not told to close it twice.
  auto again = mapper.handle(deviceEvent(SDL_CONTROLLERDEVICEREMOVED, kPad), input);
  EXPECT_EQ(again.kind, PadMapper::DeviceChange::Kind::None);
}

}  // namespace
