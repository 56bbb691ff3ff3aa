// The player's controller with a game controller in hand: Start pauses, B in the pause dialog
// resumes, and a controller unplugged in the middle of play pauses the game.
#include <gtest/gtest.h>

#include "gameplay_scene.h"

namespace sniper::testing {
namespace {

using platform::Key;

class PlayerPadTest : public GameplayFixture {
 protected:
  void SetUp() override {
    buildScene(0);
    engine.input().setAxis("Pads", 1);
    engine.step(0.25);
    manager->StartTheGamePlay();
    engine.step(0.25);
  }
  // Presses and lets go of `key` over two frames.
  void tap(Key key) {
    engine.input().setKey(key, true);
    engine.step(0.25);
    engine.input().setKey(key, false);
    engine.step(0.25);
  }
  bool paused() const { return dialogs->pausedPanel->activeSelf(); }
};

TEST_F(PlayerPadTest, StartPausesAndResumesAndBResumes) {
  tap(Key::PadStart);
  EXPECT_TRUE(paused());
  tap(Key::PadStart);
  EXPECT_FALSE(paused());
  EXPECT_EQ(manager->State, GameStates::Start);
  tap(Key::PadB);
  EXPECT_FALSE(paused()) << "B is the minimap in play, not the pause";
  tap(Key::PadStart);
  tap(Key::PadB);
  EXPECT_FALSE(paused());
  EXPECT_EQ(manager->State, GameStates::Start);
}

TEST_F(PlayerPadTest, UnpluggingTheControllerInPlayPauses) {
  engine.input().setAxis("Pads", 2);
  engine.step(0.25);
  EXPECT_FALSE(paused()) << "plugging one in";
  engine.input().setAxis("Pads", 1);
  engine.step(0.25);
  EXPECT_TRUE(paused());

  manager->OnTapResume();
  engine.step(0.25);
  engine.input().setAxis("Pads", 0);
  engine.step(0.25);
  EXPECT_TRUE(paused()) << "the last one too";
  manager->OnTapResume();
  engine.step(0.25);
  EXPECT_FALSE(paused()) << "playing on with the keyboard";
}

}  // namespace
}  // namespace sniper::testing
