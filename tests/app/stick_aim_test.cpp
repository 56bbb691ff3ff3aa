// Aiming with a game controller's stick in the shipped gameplay scene: the view turns at the
// stick's rate, the right way, and through the raised scope slower by the zoom, as the mouse does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/assets_location.h"
#include "app/game_scenes.h"
#include "character/third_person_camera.h"
#include "combat/game_play_handler.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "mission_in_play.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/object/game_object.h"
#include "platform/render/camera.h"

using namespace sniper;

namespace {

class StickAimTest : public testsupport::MissionInPlay {
 protected:
  StickAimTest() : MissionInPlay("sniper-stick-aim") {}
  float yaw() const { return cam->transform().eulerAngles().y; }
  // Degrees the view turns in half a second of the stick pushed fully right.
  float turnInHalfASecond() {
    float before = yaw();
    engine->input().setAxis("LookX", 1);
    run(30);
    engine->input().setAxis("LookX", 0);
    run(1);
    return std::remainder(yaw() - before, 360.0f);
  }
  float zoomNow() const {
    float normal = 0;
    for (const CameraState& s : cam->States)
      if (s.Name == "Normal") normal = s.FieldOfView;
    return cam->gameObject().getComponent<platform::Camera>()->fieldOfView() / normal;
  }
};

TEST_F(StickAimTest, TheViewTurnsAtTheSticksRateAndSlowerThroughTheScope) {
  const float open = zoomNow();
  EXPECT_NEAR(turnInHalfASecond(), cam->StickTurnSpeed * 0.5f * open, 1.0f);

  GamePlay_Handler::ms->Zoom();
  run(240);  // the scope's field of view eases in
  ASSERT_TRUE(GamePlay_Handler::iszoomed);
  const float scoped = zoomNow();
  ASSERT_LT(scoped, open * 0.9f);
  EXPECT_NEAR(turnInHalfASecond(), cam->StickTurnSpeed * 0.5f * scoped, 0.5f);
}

}  // namespace
