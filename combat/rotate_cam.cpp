/*
 * Runs a kill camera from activation to hiding and restores the game state it borrowed. onEnable()
 * swaps the picture over, onStart() calls begin() to slow time and schedule the end, and
 * onUpdate() moves the camera. The timers and a skip both end in deactivation, so onDisable() is
 * the one place that leads to finish(). Overlapping cameras share one file-wide clock whose
 * counters must be raised and lowered in pairs.
 */
#include "combat/rotate_cam.h"

#include "combat/game_play_handler.h"
#include "combat/play_clock.h"
#include "combat/slow_motion_eft.h"
#include "core/global_scripts.h"
#include "levels/objective_handler.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/scene/registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sniper {

bool RotateCam::rot_cam_on = false;

namespace {

constexpr double kKillCameraScale = 0.35;
constexpr double kMoveInSeconds = 1.8;
// Counted in game time: at a scale of 0.35 these 2 s last about 5.7 s for the player.
constexpr double kOrbitSeconds = 2;
constexpr float kForwardSpeed = 1.3f;  // units per second, toward the enemy
constexpr float kSideSpeed = 2.3f;     // units per second, around it

// What the kill cameras of this scene found and changed, shared by overlapping ones.
struct KillCamClock {
  int running = 0;
  // Kept apart from running, since a camera stops moving in before it ends.
  int movingIn = 0;
  bool changedScale = false;
  double foundScale = 1;
  bool foundGameStarted = false;
  // The last camera ended behind a dialog, so foundGameStarted still has to be written back.
  bool countdownPending = false;
};
KillCamClock clock;

platform::Camera* mainCamera(platform::Engine& engine) {
  platform::GameObject* o = engine.findWithTag("MainCamera");
  return o ? o->getComponent<platform::Camera>() : nullptr;
}

// The scope's slider, overlay and distance readout, hidden or shown together.
void showScope(bool shown) {
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  if (!hud) return;
  if (hud->ZoomScope) hud->ZoomScope->gameObject().setActive(shown);
  if (hud->ZoomImage) hud->ZoomImage->setActive(shown);
  if (hud->DistanceText) hud->DistanceText->setEnabled(shown);
}

// The first part tagged "Body" under `o`, depth first.
platform::GameObject* bodyPart(const platform::GameObject& o) {
  for (platform::Transform* child : o.transform().children()) {
    platform::GameObject& c = child->gameObject();
    if (c.compareTag("Body")) return &c;
    if (platform::GameObject* found = bodyPart(c)) return found;
  }
  return nullptr;
}

bool scopeShown() {
  GamePlay_Handler* hud = GamePlay_Handler::ms.get();
  return hud && hud->ZoomScope && hud->ZoomScope->gameObject().activeInHierarchy();
}

}  // namespace

int RotateCam::running() { return clock.running; }

// The clock outlives a scene. A count left above 0 would keep the next camera from noting the
// state it finds and from ever being the last to end.
void RotateCam::resetForScene() {
  clock = KillCamClock{};
  rot_cam_on = false;
}

void RotateCam::settle() {
  // A new camera that starts before the dialog closes takes the pending value over in begin(), so
  // nothing is written back while one runs.
  if (!clock.countdownPending || clock.running > 0 || timeScaleHeld()) return;
  clock.countdownPending = false;
  GlobalScripts::GameStarted = clock.foundGameStarted;
}

void RotateCam::onCreate() {
  camera_ = gameObject().getComponent<platform::Camera>();
  if (platform::Transform* parent = transform().parent()) target = &parent->gameObject();
  if (target) body_ = bodyPart(*target);
}

platform::Vec3 RotateCam::focusPoint() const {
  // Needs a target; onUpdate() tests for one before it calls this.
  return body_ ? body_->transform().position() : target->transform().position();
}

void RotateCam::onEnable() {
  if (killCameraOff(engine())) {
    // Turned off in the settings: nothing shows, and the child hides itself on its first run.
    skipped_ = true;
    // Switched off at once so that nothing is drawn before onStart() hides the child; onDisable()
    // switches it on again.
    if (camera_) camera_->setEnabled(false);
    return;
  }
  if (platform::Camera* main = mainCamera(engine())) main->setEnabled(false);
  if (scopeShown()) showScope(false);
  const ObjectiveHandler* h = ObjectiveHandler::instance.get();
  bool lastKill = h && h->KilledEnem == h->TotalEnemies;
  if (lastKill || Slow_Motion_Eft::BulletActive) setVignette(true);
}

void RotateCam::onStart() {
  firstFrame_ = engine().time().frameCount;
  if (skipped_) {
    gameObject().setActive(false);
    return;
  }
  begin();
}

void RotateCam::begin() {
  began_ = true;
  stop = false;
  movingIn_ = true;
  ++clock.movingIn;
  rot_cam_on = true;
  if (clock.running++ == 0) {
    // Only the first camera notes the countdown. If GameStarted was true, a second camera starting
    // 0.5 s later would find the false set below and restore that instead. A pending value is kept
    // for the same reason: GameStarted is still false from the earlier camera.
    clock.foundGameStarted =
        clock.countdownPending ? clock.foundGameStarted : GlobalScripts::GameStarted;
    clock.countdownPending = false;
    clock.foundScale = engine().time().timeScale;
    clock.changedScale = false;
  }
  if (!timeScaleHeld()) {
    // Covers a first camera that began behind a dialog and left the scale alone: the next one
    // notes the current scale before overwriting it. Once the scale is changed, reading it again
    // would save 0.35 as the value to restore.
    if (!clock.changedScale) clock.foundScale = engine().time().timeScale;
    engine().time().timeScale = kKillCameraScale;
    clock.changedScale = true;
  }
  GlobalScripts::GameStarted = false;
  invoke("StopIt", kMoveInSeconds, [this] { StopIt(); });
  invoke("FalseThis", kOrbitSeconds, [this] { FalseThis(); });
}

void RotateCam::onUpdate() {
  if (!began_) return;
  // Presses in the starting frame are ignored, so the click that fired the shot cannot end the
  // camera it set off.
  if (engine().time().frameCount > firstFrame_ && killCameraSkipPressed(engine())) {
    StopIt();
    FalseThis();
    return;
  }
  const float dt = static_cast<float>(engine().time().deltaTime);
  platform::Transform& t = transform();
  if (!stop) t.translate(t.forward() * (kForwardSpeed * dt));
  // Both moves follow the camera's own axes, and lookAt() turns those axes afterwards, so the
  // sideways steps bend into a curve around the focus.
  t.translate(t.right() * (kSideSpeed * dt));
  if (target) t.lookAt(focusPoint());
}

void RotateCam::StopIt() {
  stop = true;
  // Reached by the timer, by a skip and again from finish(); the flag makes each camera lower the
  // count once.
  if (!movingIn_) return;
  movingIn_ = false;
  // With two cameras moving in, the first to stop leaves 1 and the player stays protected; the
  // second leaves 0 and ends it.
  rot_cam_on = --clock.movingIn > 0;
}

void RotateCam::FalseThis() { gameObject().setActive(false); }

void RotateCam::onDisable() {
  if (skipped_) {
    skipped_ = false;
    if (camera_) camera_->setEnabled(true);
    return;
  }
  // finish() lowers the shared counter, so it may run only once, and only for a camera that raised
  // it in begin().
  if (!began_ || finished_) return;
  finish();
}

void RotateCam::finish() {
  finished_ = true;
  // After a skip the timers are still waiting and would otherwise fire on a camera that has ended.
  cancelInvoke();
  StopIt();
  setVignette(false);
  if (GamePlay_Handler::iszoomed) showScope(true);
  if (--clock.running > 0) return;
  // Behind a dialog the scale belongs to the dialog and is not restored here; only the countdown
  // is left for settle().
  if (clock.changedScale && !timeScaleHeld()) engine().time().timeScale = clock.foundScale;
  clock.changedScale = false;
  if (timeScaleHeld()) clock.countdownPending = true;
  else GlobalScripts::GameStarted = clock.foundGameStarted;
  if (platform::Camera* main = mainCamera(engine())) main->setEnabled(true);
}

void RotateCam::setVignette(bool on) {
  if (auto* v = gameObject().getComponent<platform::VignetteEffect>()) v->setEnabled(on);
  if (!on) return;
  if (platform::GameObject* main = engine().findWithTag("MainCamera"))
    if (auto* v = main->getComponent<platform::VignetteEffect>()) v->setEnabled(true);
}

void registerRotateCamComponents(platform::Registry& reg) {
  reg.component<RotateCam>("RotateCam")
      .field("stop", &RotateCam::stop)
      .op("StopIt", &RotateCam::StopIt)
      .op("FalseThis", &RotateCam::FalseThis);
}

}  // namespace sniper
