// HUD hints: the key or the controller button of an action, for the device used last.
#include "combat/control_hint.h"

#include <gtest/gtest.h>

#include "character/player_controller.h"
#include "core/game_settings.h"
#include "levels/levels_fixture.h"
#include "platform/ui/text.h"

namespace sniper::testing {
namespace {

using platform::Key;

// Checks that on-screen hints name the control on the device the player touched last. The fixture
// puts three hints, each a text with a ControlHint, in a scene with a player; `hints` keeps the
// texts in the order Fire, Zoom, HoldBreath, which is the order of the strings expected. Input
// goes in through the engine, and shown() steps a frame before it reads, so that the hints can
// follow the change.
class ControlHintTest : public LevelsFixture {
 protected:
  ControlHintTest() {
    GameObject& p = object("Player");
    p.setTag("Player");
    player = &p.addComponent<PlayerController>();
    for (const char* action : {"Fire", "Zoom", "HoldBreath"}) {
      GameObject& o = object(std::string(action) + " Hint");
      hints.push_back(&o.addComponent<platform::Text>());
      o.addComponent<ControlHint>().Action = action;
    }
  }
  std::vector<std::string> shown() {
    engine.step(0.1);
    std::vector<std::string> out;
    for (platform::Text* t : hints) out.push_back(t->text());
    return out;
  }
  using GameObject = platform::GameObject;
  PlayerController* player = nullptr;
  std::vector<platform::Text*> hints;
};

TEST_F(ControlHintTest, ShowsTheKeysOrTheButtonsOfTheDeviceUsedLast) {
  using V = std::vector<std::string>;
  EXPECT_EQ(shown(), (V{"LMB", "Q / E", "Shift"}));
  // One button switches all three hints, not just the one for Fire.
  engine.input().setKey(Key::PadRightTrigger, true);
  EXPECT_EQ(shown(), (V{"RT", "LB / RB", "LS"}));
  std::string why;  // rebound while the controller is in use
  ASSERT_TRUE(engine.module<GameSettings>().rebind(Action::Fire, Key::K, why)) << why;
  // The trigger is still held down; a movement of 0.1 on this axis is enough to bring the keys
  // back, now with the new binding.
  engine.input().setAxis("MX", 0.1f);
  EXPECT_EQ(shown(), (V{"K", "Q / E", "Shift"}));
}

TEST_F(ControlHintTest, LabelsAreShortAndAnUnknownActionIsAFaultOfTheScene) {
  const std::pair<Key, const char*> labels[] = {
      {Key::MouseRight, "RMB"}, {Key::Escape, "Esc"},        {Key::Num7, "7"},
      {Key::PadStart, "Start"}, {Key::PadLeftTrigger, "LT"}, {Key::PadY, "Y"},
  };
  for (auto [key, label] : labels) EXPECT_EQ(keyHintLabel(key), label);

  platform::Registry reg;
  registerControlHintComponents(reg);
  auto& hint = object("Bad Hint").addComponent<ControlHint>();
  hint.Action = "Jump";
  // The whole list is compared: a single problem, naming the field and the nine actions it
  // accepts.
  EXPECT_EQ(checkProblems(reg, hint),
            (std::vector<std::string>{"Action: must be one of Fire, Scope, Zoom, Thermal, "
                                      "AutoFire, Map, Crouch, HoldBreath, Pause"}));
}

}  // namespace
}  // namespace sniper::testing
