#include "combat/slow_motion_eft.h"

#include <limits>

#include "character/ai_controller.h"
#include "character/character_health.h"
#include "character/character_motor.h"
#include "character/third_person_camera.h"
#include "combat/as_rotation.h"
#include "combat/game_play_handler.h"
#include "combat/play_clock.h"
#include "combat/rotate_cam.h"
#include "core/game_dialogs_qv38.h"
#include "core/game_manager_qv38.h"
#include "core/global_scripts.h"
#include "levels/entry_check.h"
#include "levels/objective_handler.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"

namespace sniper {

bool Slow_Motion_Eft::BulletActive = false;

namespace {

constexpr double kShotSeconds = 8;
// The scope's sensing point counts as on the victim within this many units of its chest.
constexpr float kOnVictim = 1.5f;
constexpr platform::Vec3 kChest{0, 1.1f, 0};

platform::Camera* mainCamera(platform::Engine& engine) {
  platform::GameObject* o = engine.findWithTag("MainCamera");
  return o ? o->getComponent<platform::Camera>() : nullptr;
}

bool successShown() {
  const GameDialogs_QV38* d = GameDialogs_QV38::instance.get();
  return d && d->successPanel && d->successPanel->activeInHierarchy();
}

bool failureShown() {
  const GameDialogs_QV38* d = GameDialogs_QV38::instance.get();
  return d && d->failedPanel && d->failedPanel->activeInHierarchy();
}

bool isEnemy(const platform::GameObject& o) {
  return o.compareTag("Enemy") && o.name() != "Civilian" && o.getComponent<AIController>();
}

// The character a collider belongs to: its own object or the nearest parent with a motor.
platform::GameObject* characterOf(platform::GameObject& o) {
  auto* motor = o.getComponentInParent<CharacterMotor>();
  return motor ? &motor->gameObject() : nullptr;
}

}  // namespace

void Slow_Motion_Eft::onCreate() {
  platform::Ref<Slow_Motion_Eft> self(this);
  CharacterMotor::FrameRule = [self](CharacterMotor& motor) {
    if (self) self->freeze(motor);
  };
  CharacterMotor::BulletArrival = [self](CharacterMotor& motor, platform::Collider&) {
    if (self) self->Strike(&motor.gameObject());
  };
}

void Slow_Motion_Eft::onDestroy() {
  CharacterMotor::FrameRule = nullptr;
  CharacterMotor::BulletArrival = nullptr;
  // The shot paused every sound for its success dialog; the menu must not come up silent.
  if (audioPaused_ && !soundSwitchedOff()) engine().module<platform::Audio>().resumeAll();
}

void Slow_Motion_Eft::onStart() {
  BulletActive = false;
  RotateCam::resetForScene();
}

// ---- A. The start -----------------------------------------------------------------------------

void Slow_Motion_Eft::Bullet_Spawn() {
  if (shot_ != Shot::Idle) return;
  BulletActive = true;
  shot_ = Shot::Flying;
  won_ = false;
  skipping_ = false;
  spawnFrame_ = engine().time().frameCount;
  if (MobilePanel && MobilePanel->activeInHierarchy())
    if (auto* canvas = MobilePanel->getComponent<platform::Canvas>(); canvas && canvas->enabled()) {
      canvas->setEnabled(false);
      hiddenControls_ = canvas;
    }
  hidePanels();
  if (GamePlay_Handler* hud = GamePlay_Handler::ms.get()) hud->restoreSkins();
  engine().log().debug("Bullet Instantiated");
  if (ThirdPersonCamera* aim = ThirdPersonCamera::thirdpersoncam.get()) {
    crosshairOff_ = aim->IsCrosshairEnabled;
    aim->IsCrosshairEnabled = false;
  }
  // The countdown waits while the shot plays: a kill camera never costs the player time.
  foundGameStarted_ = GlobalScripts::GameStarted;
  GlobalScripts::GameStarted = false;
  pickVictim();
  invoke("Level_Completed", kShotSeconds, [this] { Level_Completed(); });
  if (killCameraOff(engine()) || !Bullet) {
    skipping_ = true;
    Strike(nullptr);
    return;
  }
  spawnBullet();
}

// The victim is the enemy whose death left none standing: dead by its health, still alive to
// its motor until the bullet lands. Without one (a kill the scene did not see) the bullet flies
// to the scope's last point and the arrival still counts.
void Slow_Motion_Eft::pickVictim() {
  victim_.reset();
  const platform::Vec3 aim = ThirdPersonCamera::tempPosition;
  float best = std::numeric_limits<float>::max();
  for (CharacterMotor* motor : engine().findObjectsOfType<CharacterMotor>()) {
    platform::GameObject& o = motor->gameObject();
    const auto* health = o.getComponent<CharacterHealth>();
    if (!isEnemy(o) || !motor->IsAlive || !health || health->Health > 0) continue;
    float d = platform::distance(o.transform().position(), aim);
    if (d < best) {
      best = d;
      victim_ = &o;
    }
  }
}

void Slow_Motion_Eft::spawnBullet() {
  platform::Vec3 from = spawnposition ? spawnposition->transform().position() : platform::Vec3{};
  platform::Quat turn = spawnposition ? spawnposition->transform().rotation() : platform::Quat{};
  platform::GameObject* b = engine().instantiate(*Bullet, from, turn);
  bullet_ = b;
  if (!b) {
    skipping_ = true;
    Strike(nullptr);
    return;
  }
  // The scope's point, unless it is not on the victim (never set, stale, or another enemy
  // beyond it): then the victim itself, so that the bullet always arrives.
  platform::Vec3 aim = ThirdPersonCamera::tempPosition;
  if (victim_) {
    platform::Vec3 chest = victim_->transform().position() + kChest;
    if (platform::distance(aim, chest) > kOnVictim) aim = chest;
  }
  if (auto* flight = b->getComponent<AS_rotation>()) flight->aimAt(aim, victim_.get(), this);
  if (platform::Camera* main = mainCamera(engine())) main->setEnabled(false);
}

// Only the panels shown now: one the player or the game had hidden stays hidden after the shot.
void Slow_Motion_Eft::hidePanels() {
  hiddenPanels_.clear();
  hiddenPause_.reset();
  if (const GameDialogs_QV38* d = GameDialogs_QV38::instance.get();
      d && d->PauseBtn && d->PauseBtn->activeSelf()) {
    d->PauseBtn->setActive(false);
    hiddenPause_ = d->PauseBtn;
  }
  const GameManager_QV38* manager = GameManager_QV38::instance.get();
  if (!manager) return;
  for (const ObjectRef& panel : manager->Panels)
    if (panel && panel->activeSelf()) {
      panel->setActive(false);
      hiddenPanels_.push_back(panel);
    }
}

void Slow_Motion_Eft::showPanels() {
  for (const ObjectRef& panel : hiddenPanels_)
    if (panel) panel->setActive(true);
  hiddenPanels_.clear();
}

// ---- B. The freeze ----------------------------------------------------------------------------

void Slow_Motion_Eft::freeze(CharacterMotor& motor) {
  const ObjectiveHandler* h = ObjectiveHandler::instance.get();
  if (!BulletActive || motor.updatecalledonce || !h || h->Enemies > 0) return;
  platform::GameObject& o = motor.gameObject();
  auto* ai = o.getComponent<AIController>();
  auto* box = o.getComponent<platform::BoxCollider>();
  auto* body = o.getComponent<platform::Rigidbody>();
  auto* animator = o.getComponent<platform::Animator>();
  frozen_.push_back({&motor, ai && ai->enabled(), box && box->enabled(),
                     body && body->isKinematic(), animator && animator->enabled()});
  motor.FreezeInPose();
}

void Slow_Motion_Eft::thaw() {
  for (const Frozen& f : frozen_) {
    CharacterMotor* motor = f.motor.get();
    if (!motor) continue;
    platform::GameObject& o = motor->gameObject();
    if (auto* ai = o.getComponent<AIController>()) ai->setEnabled(f.ai);
    if (auto* box = o.getComponent<platform::BoxCollider>()) box->setEnabled(f.box);
    if (auto* body = o.getComponent<platform::Rigidbody>()) body->setKinematic(f.kinematic);
    if (auto* animator = o.getComponent<platform::Animator>()) animator->setEnabled(f.animator);
    motor->updatecalledonce = false;
  }
  frozen_.clear();
}

// ---- C/D. The arrival -------------------------------------------------------------------------

void Slow_Motion_Eft::Strike(platform::GameObject* hit) {
  if (shot_ != Shot::Flying) return;
  platform::GameObject* struck = hit ? characterOf(*hit) : nullptr;
  // Only the victim: the player, a comrade or a civilian on the way are passed through.
  if (hit && victim_ && struck != victim_.get()) return;
  if (hit && !victim_ && !(struck && isEnemy(*struck))) return;
  shot_ = Shot::Arrived;
  hideBullet();
  platform::GameObject* v = victim_ ? victim_.get() : struck;
  bool camera = v && !skipping_ && playKillCamera(*v);
  if (v) finishKill(*v);
  if (!camera)
    if (platform::Camera* main = mainCamera(engine())) main->setEnabled(true);
  advanceObjective();
  // Nothing to watch: play comes back at once rather than after a frozen frame.
  if (!won_ && !camera && RotateCam::running() == 0) endShot();
}

bool Slow_Motion_Eft::playKillCamera(platform::GameObject& v) {
  platform::Transform* child = v.transform().find("RotateCam");
  if (!child) return false;
  child->gameObject().setActive(true);
  return true;
}

void Slow_Motion_Eft::finishKill(platform::GameObject& v) {
  if (auto* motor = v.getComponent<CharacterMotor>()) motor->IsAlive = false;
  // Its death pose plays, although the freeze held its animator.
  if (auto* animator = v.getComponent<platform::Animator>()) {
    animator->setEnabled(true);
    animator->setBool("Dead", true);
  }
}

void Slow_Motion_Eft::advanceObjective() {
  ObjectiveHandler* h = ObjectiveHandler::instance.get();
  if (!h || h->Enemies > 0) return;
  h->Progress += 1;
  h->level_caseScenerio();
  const int mission = GlobalScripts::CurrLevelIndex;
  if (!hasEntry(*this, "ObjectiveHandler.AllObjectives", h->AllObjectives.size(), mission)) return;
  const std::size_t objectives = h->AllObjectives[static_cast<std::size_t>(mission)].All.size();
  if (static_cast<std::size_t>(h->Progress) < objectives) {
    // The next objective fades in; Progress has been raised already.
    h->FadeToNextObjective();
    return;
  }
  won_ = true;
  GameManager_QV38* manager = GameManager_QV38::instance.get();
  if (!manager) {
    reportProblem(*this, "there is no GameManager_QV38 to tell of the win");
    return;
  }
  if (static_cast<std::size_t>(mission) + 1 < h->AllObjectives.size()) manager->OnSuccessAfter();
  else manager->OnSuccessAfter(false);
}

void Slow_Motion_Eft::hideBullet() {
  platform::GameObject* b = bullet_.get();
  if (!b) return;
  if (auto* flight = b->getComponent<AS_rotation>()) flight->setEnabled(false);
  if (auto* renderer = b->getComponent<platform::Renderer>()) renderer->setEnabled(false);
  for (int i : {0, 2})
    if (platform::Transform* child = b->transform().child(i)) child->gameObject().setActive(false);
  if (auto* sound = b->getComponent<platform::AudioSource>()) sound->setEnabled(false);
  if (auto* camera = b->getComponentInChildren<platform::Camera>()) camera->setEnabled(false);
}

// ---- The end ----------------------------------------------------------------------------------

void Slow_Motion_Eft::onUpdate() {
  RotateCam::settle();
  if (countdownPending_ && !timeScaleHeld()) {
    countdownPending_ = false;
    GlobalScripts::GameStarted = foundGameStarted_;
  }
  if (won_ && !audioPaused_ && successShown()) {
    // The shot's win ends in silence under its dialog, as the scene freezes.
    engine().module<platform::Audio>().pauseAll();
    audioPaused_ = true;
  }
  // A won shot's readouts (every target down) stand under the mission's end dialog, as after
  // any win; a failure still pending at the win opens the failure dialog instead.
  if (won_ && !hiddenPanels_.empty() && (successShown() || failureShown())) showPanels();
  if (shot_ == Shot::Flying && engine().time().frameCount > spawnFrame_ &&
      killCameraSkipPressed(engine()))
    SkipShot();
  // A shot that leaves objectives to play gives play back once its kill camera is over.
  if (shot_ == Shot::Arrived && !won_ && RotateCam::running() == 0) endShot();
}

void Slow_Motion_Eft::SkipShot() {
  if (shot_ != Shot::Flying) return;
  skipping_ = true;
  Strike(nullptr);
}

void Slow_Motion_Eft::Level_Completed() {
  if (shot_ == Shot::Flying) {
    skipping_ = true;
    Strike(nullptr);
  }
  if (!won_) {
    if (shot_ == Shot::Arrived) endShot();
    return;
  }
  // The win's dialog is the gameplay manager's to open, 5 s after the arrival: one dialog,
  // paid once. The audio pauses when it opens.
  BulletActive = false;
}

void Slow_Motion_Eft::endShot() {
  cancelInvoke("Level_Completed");
  shot_ = Shot::Idle;
  BulletActive = false;
  thaw();
  if (hiddenControls_) hiddenControls_->setEnabled(true);
  hiddenControls_.reset();
  showPanels();
  if (hiddenPause_) hiddenPause_->setActive(true);
  hiddenPause_.reset();
  if (crosshairOff_ && ThirdPersonCamera::thirdpersoncam)
    ThirdPersonCamera::thirdpersoncam->IsCrosshairEnabled = true;
  crosshairOff_ = false;
  if (platform::Camera* main = mainCamera(engine())) main->setEnabled(true);
  if (timeScaleHeld()) countdownPending_ = true;
  else GlobalScripts::GameStarted = foundGameStarted_;
  if (bullet_) engine().destroy(*bullet_);
  bullet_.reset();
  victim_.reset();
}

void registerSlowMotionEftComponents(platform::Registry& reg) {
  reg.component<Slow_Motion_Eft>("Slow_Motion_Eft")
      .field("Bullet", &Slow_Motion_Eft::Bullet)
      .field("spawnposition", &Slow_Motion_Eft::spawnposition)
      .field("MobilePanel", &Slow_Motion_Eft::MobilePanel)
      .op("Bullet_Spawn", &Slow_Motion_Eft::Bullet_Spawn)
      .op("Level_Completed", &Slow_Motion_Eft::Level_Completed)
      .op("SkipShot", &Slow_Motion_Eft::SkipShot)
      .check([](const Slow_Motion_Eft& s, platform::CheckReport& r) {
        if (!s.Bullet)
          r.problem("Bullet", "must name the bullet template (the shot lands at once without one)");
      });
}

}  // namespace sniper
