// Cameras and ambient motion: orbit timing, circling a fixed point, key priority of the panning
// camera, water scrolling, the cursor only hidden in play, and the panel toggles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "support/engine_options.h"
#include "support/temp_folder.h"
#include "world/camcontroller.h"
#include "world/mouse_lock.h"
#include "world/move_orbit.h"
#include "world/movement_camera.h"
#include "world/rts_camera.h"
#include "world/to_enable_disable.h"
#include "world/water_move_eft.h"

namespace sniper {
namespace {

using platform::distance;
using platform::GameObject;
using platform::Key;
using platform::Vec3;

// Sixty of these steps make one simulated second, which the frame counts below rely on.
constexpr double kFrame = 1.0 / 60.0;

// Gives each test its own engine over its own folder. Members are built in the order they are
// declared, so data has to stay above engine: the engine's options take the folder's path, and the
// folder is removed only after the engine is gone.
class WorldMotionTest : public ::testing::Test {
 protected:
  WorldMotionTest() : engine(testsupport::optionsFor(data.path())) {
    engine.log().startCapture();
    engine.time().maximumDeltaTime = 10;  // long frames for the slow orbits
  }
  // GameStarted is static and outlives the engine, so a test that sets it would otherwise leave
  // play started for the next one.
  ~WorldMotionTest() override { GlobalScripts::GameStarted = false; }
  testsupport::TempFolder data{"sniper-world-motion"};
  platform::Engine engine;
};

// At the default speed of 0.5, 360 steps of one second turn 180 degrees and 720 steps close the
// circle.
TEST_F(WorldMotionTest, AnOrbitAtHalfADegreePerSecondTakes720Seconds) {
  GameObject& target = engine.createObject("Target");
  GameObject& cam = engine.createObject("Cam");
  cam.transform().setPosition({10, 2, 0});
  cam.addComponent<MoveOrbit>().Target = &target;
  engine.step(kFrame);
  // Read after the first step, because that step already moves the camera along its orbit.
  Vec3 start = cam.transform().position();
  for (int i = 0; i < 360; ++i) engine.step(1.0);
  // Half a turn about a vertical axis through the origin negates x and z and keeps y.
  EXPECT_NEAR(distance(cam.transform().position(), {-start.x, start.y, -start.z}), 0, 0.05)
      << "half way round after 360 s";
  for (int i = 0; i < 360; ++i) engine.step(1.0);
  EXPECT_NEAR(distance(cam.transform().position(), start), 0, 0.05);
  Vec3 toTarget = normalized(target.transform().position() - cam.transform().position());
  EXPECT_NEAR(dot(cam.transform().forward(), toTarget), 1, 1e-3) << "it faces the target";
}

// Covers the two special paths of MoveOrbit::onUpdate: lookAt failing because camera and target
// share a position, and a target that is a child of the orbiting object.
TEST_F(WorldMotionTest, AnOrbitThatCannotFaceItsTargetStillTurnsWithTheOrbit) {
  // Standing on the target there is no direction to face: the turn of the orbit holds.
  GameObject& target = engine.createObject("Target");
  GameObject& cam = engine.createObject("Cam");
  auto& orbit = cam.addComponent<MoveOrbit>();
  orbit.Target = &target;
  orbit.speed = 90;
  engine.step(kFrame);
  const float before = cam.transform().eulerAngles().y;
  engine.step(1.0);
  // The remainder folds the difference into -180 to 180, so a yaw that wraps past 360 still
  // compares: from 300 to 30 gives -270, which becomes 90.
  EXPECT_NEAR(std::remainder(cam.transform().eulerAngles().y - before, 360.0f), 90, 1e-3);

  // A target carried by the orbiting object is faced where the turn has taken it.
  GameObject& carried = engine.createObject("Carried");
  carried.transform().setParent(&cam.transform(), false);
  carried.transform().setLocalPosition({0, 0, 4});
  orbit.Target = &carried;
  // Position and rotation swing by the same turn, so the child ends up where it stood, and lookAt
  // then reads its position after the move.
  engine.step(1.0);
  Vec3 toCarried = normalized(carried.transform().position() - cam.transform().position());
  EXPECT_NEAR(dot(cam.transform().forward(), toCarried), 1, 1e-3);
}

// The camera starts 5 units from the target horizontally and 3 above it, so a turn about the
// vertical axis must keep both figures.
TEST_F(WorldMotionTest, TheCameraCirclesWhereItsTargetFirstStood) {
  GameObject& target = engine.createObject("Target");
  target.transform().setPosition({1, 0, 1});
  GameObject& cam = engine.createObject("Cam");
  cam.transform().setPosition({6, 3, 1});
  cam.addComponent<MovementCamera>().target = &target;
  engine.step(kFrame);
  // onStart has already stored the centre during the step above, so this move must have no effect
  // on the circle.
  target.transform().setPosition({50, 0, 50});
  for (int i = 0; i < 4 * 60; ++i) engine.step(kFrame);
  Vec3 p = cam.transform().position();
  EXPECT_NEAR(distance({p.x, 0, p.z}, {1, 0, 1}), 5, 1e-3);
  EXPECT_NEAR(p.y, 3, 1e-4);
  // The camera starts straight along +x from the centre, at angle 0, so the angle now is the whole
  // turn. The sign is dropped below, and the one degree of tolerance takes in the extra first
  // frame, worth a third of a degree.
  float turned = std::atan2(p.z - 1, p.x - 1) * 180 / 3.14159265f;
  EXPECT_NEAR(std::fabs(turned), 80, 1) << "20 degrees per second for 4 s";
}

// All four keys are held at once, so the result shows which key of each pair wins.
TEST_F(WorldMotionTest, PanningTakesDBeforeAAndSBeforeW) {
  GameObject& cam = engine.createObject("Cam");
  cam.transform().setEulerAngles({0, 90, 0});
  cam.addComponent<RTSCamera>().PanSpeed = 6;
  Vec3 right = cam.transform().right();
  for (Key k : {Key::D, Key::A, Key::S, Key::W}) engine.input().setKey(k, true);
  for (int i = 0; i < 60; ++i) engine.step(kFrame);
  // One second at 6 units per second gives 6 units along each direction. S moves along world z
  // whatever the camera's yaw, while D follows the camera's own right.
  Vec3 expected = right * 6.0f + Vec3{0, 0, 6};
  EXPECT_NEAR(distance(cam.transform().position(), expected), 0, 1e-3);
}

TEST_F(WorldMotionTest, WaterAtTenSecondsUsesTheOffsetMinusTwo) {
  GameObject& water = engine.createObject("Water");
  auto& r = water.addComponent<platform::MeshRenderer>();
  r.setMaterial(std::make_shared<platform::Material>());
  // Steps of 0.25 add up without rounding error, and the small margin in the loop's condition
  // keeps a sum just short of ten from causing one more step.
  water.addComponent<Water_Move_eft>();
  while (engine.time().time < 10 - 1e-9) engine.step(0.25);
  platform::Vec2 offset = r.material()->mainTextureOffset();
  EXPECT_NEAR(offset.x, -2, 1e-4);
  EXPECT_NEAR(offset.y, -2, 1e-4);
}

// One engine runs through all the cases in turn, so each row also tests the change from the row
// before it.
TEST_F(WorldMotionTest, TheCursorIsHiddenOnlyWhilePlayRunsWithNoDialog) {
  engine.createObject("Lock").addComponent<MouseLock>();
  engine.step(kFrame);
  EXPECT_TRUE(engine.input().cursorVisible()) << "a menu scene has no gameplay manager";

  // MouseLock::playing() reaches both components through their static instance, not through a
  // reference on the lock.
  GameObject& ui = engine.createObject("GameManager");
  auto& manager = ui.addComponent<GameManager_QV38>();
  auto& dialogs = ui.addComponent<GameDialogs_QV38>();
  GameObject& pause = engine.createObject("PausePanel");
  pause.setActive(false);
  // The other three panels stay unset, which counts as not shown.
  dialogs.pausedPanel = &pause;

  // The last row repeats the third to show that the cursor is hidden again after a pause. It also
  // leaves the cursor hidden, which the check after the loop needs.
  struct Case {
    GameStates state;
    bool started, paused, hidden;
  };
  for (Case c : {Case{GameStates::None, false, false, false},
                 {GameStates::Start, false, false, false},
                 {GameStates::Start, true, false, true},
                 {GameStates::Start, true, true, false},
                 {GameStates::Paused, true, false, false},
                 {GameStates::Start, true, false, true}}) {
    manager.State = c.state;
    GlobalScripts::GameStarted = c.started;
    pause.setActive(c.paused);
    engine.step(kFrame);
    EXPECT_EQ(engine.input().cursorVisible(), !c.hidden)
        << static_cast<int>(c.state) << c.started << c.paused;
  }
  // Without a manager playing() turns false, and the lock shows the cursor because it was the one
  // that hid it.
  engine.destroy(ui);
  engine.step(kFrame);
  engine.step(kFrame);
  EXPECT_TRUE(engine.input().cursorVisible()) << "back in a menu, the cursor it hid returns";
}

// The mission index must be set before the first step, since onStart copies it only then. It is
// static, so the test puts it back to 0 at the end.
TEST_F(WorldMotionTest, TheIntroCameraShowsThePlayButtonAndRemembersTheMission) {
  GlobalScripts::CurrLevelIndex = 4;
  GameObject& ui = engine.createObject("GameManager");
  // The camera looks the manager up by this tag.
  ui.setTag("UI");
  auto& manager = ui.addComponent<GameManager_QV38>();
  GameObject& play = engine.createObject("PlayButton");
  play.setActive(false);
  manager.PlayButton = &play;
  auto& cam = engine.createObject("Intro").addComponent<camcontroller>();
  engine.step(kFrame);
  EXPECT_EQ(cam.currentLevel, 4);
  EXPECT_TRUE(play.activeSelf());
  GlobalScripts::CurrLevelIndex = 0;
}

// The empty entry comes first in one list and last in the other, so skipping is tested both before
// and after a real object.
TEST_F(WorldMotionTest, ToggleButtonsSkipEmptyEntries) {
  GameObject& a = engine.createObject("A");
  a.setActive(false);
  GameObject& b = engine.createObject("B");
  auto& toggle = engine.createObject("Toggle").addComponent<ToEnableDisable>();
  toggle.ToEnable = {nullptr, &a};
  toggle.ToDisable = {&b, nullptr};
  toggle.OnPressed();
  EXPECT_TRUE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_TRUE(engine.log().capturedContains("Button called"));
}

}  // namespace
}  // namespace sniper
