/*
 * Turns the requests a controller stores into movement, shots and animator flags, and handles the
 * character's death. Move, the target setters and RequestFire only record what is wanted. onUpdate
 * spends the move and onLateUpdate the shot, so a shot shows as the Shoot flag in the next
 * onUpdate. Both steps ask frozen() first. OnDead decides whether the character really dies, then
 * sets timers for Sinkit and removal. The component pointers are looked up in onStart and may be
 * null.
 */
#include "character/character_motor.h"

#include <algorithm>
#include <cmath>

#include "character/ai_controller.h"
#include "character/gun.h"
#include "character/player_controller.h"
#include "character/third_person_camera.h"
#include "combat/civilian_detection.h"
#include "combat/game_play_handler.h"
#include "core/game_manager_qv38.h"
#include "levels/objective_handler.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/minimap/minimap.h"
#include "platform/object/game_object.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/registry.h"

namespace sniper {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr float kGravity = 9.81f;
constexpr double kSinkAfter = 2, kRemoveAfter = 9;
constexpr double kActiveEnemyGone = 1;

int enemiesLeft() { return ObjectiveHandler::instance ? ObjectiveHandler::instance->Enemies : 0; }

// Enemies count as kills; civilians and animals, though they think with the same AI, never do.
bool countsAsKill(const GameObject& o) {
  return o.getComponent<AIController>() && !o.getComponent<Civilian_Detection>() &&
         !o.getComponent<Animal_Detection>();
}

void setLayerTree(GameObject& o, int layer) {
  o.setLayer(layer);
  for (platform::Transform* child : o.transform().children())
    setLayerTree(child->gameObject(), layer);
}

}  // namespace

void CharacterMotor::onStart() {
  mover_ = gameObject().getComponent<platform::CharacterMover>();
  capsule_ = gameObject().getComponent<platform::CapsuleCollider>();
  box_ = gameObject().getComponent<platform::BoxCollider>();
  animator_ = gameObject().getComponentInChildren<platform::Animator>(true);
  useDeathCollider(!IsAlive);
}

void CharacterMotor::SelectWeapon(int slot) {
  // The slot is stored unchecked: with four entries, 2 shows only entry 2, while 7 hides them all
  // and currentGun then returns nullptr.
  CurrentWeapon = slot;
  for (std::size_t k = 0; k < WeaponSlots.size(); ++k)
    if (WeaponSlots[k]) WeaponSlots[k]->setActive(static_cast<int>(k) == slot);
}

Gun* CharacterMotor::currentGun() const {
  if (CurrentWeapon <= 0 || static_cast<std::size_t>(CurrentWeapon) >= WeaponSlots.size())
    return nullptr;
  const auto& holder = WeaponSlots[static_cast<std::size_t>(CurrentWeapon)];
  if (!holder || !holder->activeInHierarchy()) return nullptr;
  return holder->getComponentInChildren<Gun>();
}

void CharacterMotor::Move(Vec3 direction, float speedFactor) {
  direction.y = 0;
  float length = platform::length(direction);
  // Only the heading is kept: (3, 5, 4) flattens to length 5 and becomes (0.6, 0, 0.8). A
  // near-zero request becomes a zero vector instead of being divided by almost nothing.
  moveDirection_ = length > 1e-4f ? direction / length : Vec3{};
  moveFactor_ = std::clamp(speedFactor, 0.0f, 1.0f);
}

void CharacterMotor::SetLookTarget(Vec3 point) {
  lookTarget_ = point;
  hasLookTarget_ = true;
}

void CharacterMotor::SetFireTarget(Vec3 point) {
  fireTarget_ = point;
  hasFireTarget_ = true;
}

void CharacterMotor::SetCrouch(bool crouched) {
  if (crouched == crouched_) return;
  crouched_ = crouched;
  float height = crouched ? CrouchHeight : StandHeight;
  if (mover_) mover_->crouchTo(height);
  else if (capsule_) capsule_->setHeight(height);
}

bool CharacterMotor::frozen() {
  if (GameManager_QV38::charactersFrozen()) return true;
  // The rule runs before the flag is read, so a FreezeInPose made inside it stops this same step.
  // Both onUpdate and onLateUpdate come through here, so the rule must bear two calls a frame.
  if (FrameRule) FrameRule(*this);
  // Frozen in its pose by the last kill's shot: it neither walks nor fires until given back.
  return updatecalledonce;
}

void CharacterMotor::onUpdate() {
  if (frozen()) return;
  auto dt = static_cast<float>(engine().time().deltaTime);
  if (IsAlive) {
    walk(dt);
    turn(dt);
  }
  // Runs for the dead too, and before moveFactor_ is cleared, because the Walk flag is read from
  // it.
  showPose();
  moveFactor_ = 0;
}

void CharacterMotor::walk(float dt) {
  if (!mover_ || dt <= 0) return;
  Vec3 delta = moveDirection_ * (WalkSpeed * moveFactor_ * dt);
  // Fall speed builds up in the air: with frames of 0.1, the first reaches 0.981 and drops the
  // body 0.0981, the second reaches 1.962. Touching ground resets it, so the next fall starts from
  // rest.
  if (mover_->isGrounded()) fallSpeed_ = 0;
  else fallSpeed_ += kGravity * dt;
  delta.y -= fallSpeed_ * dt;
  if (platform::length(delta) > 0) mover_->move(delta);
}

void CharacterMotor::turn(float dt) {
  // Without a look target the last move direction is used. It outlives the request, so a character
  // that stops walking goes on turning toward it.
  Vec3 facing = hasLookTarget_ ? lookTarget_ - transform().position() : moveDirection_;
  facing.y = 0;
  if (platform::length(facing) < 1e-3f) return;
  float want = std::atan2(facing.x, facing.z) * 57.29578f;
  float have = transform().eulerAngles().y;
  // The remainder picks the shorter way round: from 350 to 10 it gives 20, not -340. At 240
  // degrees a second, a frame of 0.05 covers 12 of those.
  float diff = std::remainder(want - have, 360.0f);
  float step = std::clamp(diff, -TurnSpeed * dt, TurnSpeed * dt);
  transform().setEulerAngles({0, have + step, 0});
}

void CharacterMotor::onLateUpdate() {
  // Cleared ahead of the frozen check, so a freeze cannot leave an old shot showing as this
  // frame's.
  fired_ = false;
  if (frozen()) return;
  if (fireRequested_ && IsAlive) fire();
  // Dropped even when the gun was not ready, so a request does not wait for a reload to finish.
  fireRequested_ = false;
}

void CharacterMotor::fire() {
  Gun* gun = currentGun();
  if (!gun) return;
  Vec3 origin, direction;
  if (AimFromCamera) {
    const platform::Transform* eye = nullptr;
    if (ThirdPersonCamera::thirdpersoncam) eye = &ThirdPersonCamera::thirdpersoncam->transform();
    else if (auto* main = platform::Camera::main(engine())) eye = &main->transform();
    if (!eye) return;
    origin = eye->position();
    direction = eye->forward();
  } else {
    if (!hasFireTarget_) return;
    origin = gun->muzzlePosition();
    direction = fireTarget_ - origin;
  }
  fired_ = gun->Shoot(origin, direction);
}

void CharacterMotor::showPose() {
  if (!animator_) return;
  const PoseFlags want{moveFactor_ > 0 && platform::length(moveDirection_) > 0,
                       hasFireTarget_ || AimFromCamera, fired_, crouched_, !IsAlive};
  if (want == poseShown_ && animator_->changeCount() == poseWritten_) return;
  animator_->setBool("Walk", want.walk);
  animator_->setBool("Aim", want.aim);
  animator_->setBool("Shoot", want.shoot);
  animator_->setBool("Crouch", want.crouch);
  animator_->setBool("Dead", want.dead);
  poseShown_ = want;
  poseWritten_ = animator_->changeCount();
}

void CharacterMotor::useDeathCollider(bool dead) {
  // The capsule lookup can return the mover itself, which must not be switched off here.
  if (capsule_ && capsule_ != mover_) capsule_->setEnabled(!dead);
  if (box_) box_->setEnabled(dead);
}

void CharacterMotor::OnDead() {
  if (GamePlay_Handler::ms) GamePlay_Handler::ms->restoreSkins();
  // A body already dead stops here, so a second message cannot count its kill twice or set new
  // timers.
  if (!IsAlive) return;
  GameObject& self = gameObject();
  auto* ai = self.getComponent<AIController>();
  bool counted = countsAsKill(self);
  // Only the last enemy stays up: the kill shot's arrival ends it. The player, civilians and
  // animals die at once, so a player killed near the end cannot still win.
  if (enemiesLeft() > 1 || !counted) {
    IsAlive = false;
    if (ai) useDeathCollider(true);
    engine().log().debug("Alive true");
  }
  if (animator_) animator_->setBool("Dead", !IsAlive);
  if (ai) {
    // A character tagged activeEnemy skips the kill count, the marker and the RotateCam child, and
    // is due for removal at 1 instead of 9.
    if (!self.compareTag("activeEnemy")) {
      if (counted && ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
      if (auto* marker = self.getComponent<platform::MinimapMarker>()) marker->hide();
      platform::Transform* cam = self.transform().find("RotateCam");
      if (counted && cam && enemiesLeft() >= 1) cam->gameObject().setActive(true);
      invoke("Sinkit", kSinkAfter, [this] { Sinkit(); });
      engine().destroy(self, kRemoveAfter);
    } else {
      invoke("Sinkit", kActiveEnemyGone, [this] { Sinkit(); });
      engine().destroy(self, kActiveEnemyGone);
    }
  } else if (self.getComponent<PlayerController>()) {
    if (GameManager_QV38::instance) GameManager_QV38::instance->OnFailAfter(0.9f);
  }
}

void CharacterMotor::Sinkit() {
  // The count is read when the timer runs out, not at death, so a body whose delay ends after the
  // last kill keeps its layer.
  if (enemiesLeft() != 0) setLayerTree(gameObject(), None);
}

void CharacterMotor::FreezeInPose() {
  // This flag stops the motor through frozen(). Switching the animator off also stops a
  // CharacterPose that follows it, so the limbs hold still.
  updatecalledonce = true;
  if (auto* ai = gameObject().getComponent<AIController>()) ai->setEnabled(false);
  if (box_) box_->setEnabled(true);
  if (auto* body = gameObject().getComponent<platform::Rigidbody>()) body->setKinematic(true);
  if (animator_) animator_->setEnabled(false);
  engine().log().debug("Return here");
}

bool CharacterMotor::onMessage(std::string_view name, const platform::MessageArg&) {
  if (name != kOnDead) return false;
  OnDead();
  return true;
}

void CharacterMotor::onTriggerEnter(platform::Collider& other) {
  if (other.gameObject().compareTag("Bullet") && BulletArrival) BulletArrival(*this, other);
}

void registerCharacterMotorComponents(platform::Registry& reg) {
  reg.component<CharacterMotor>("CharacterMotor")
      .field("IsAlive", &CharacterMotor::IsAlive)
      .field("CurrentWeapon", &CharacterMotor::CurrentWeapon)
      .field("WeaponSlots", &CharacterMotor::WeaponSlots)
      .field("AimFromCamera", &CharacterMotor::AimFromCamera)
      .field("WalkSpeed", &CharacterMotor::WalkSpeed)
      .field("TurnSpeed", &CharacterMotor::TurnSpeed)
      .field("StandHeight", &CharacterMotor::StandHeight)
      .field("CrouchHeight", &CharacterMotor::CrouchHeight)
      .field("updatecalledonce", &CharacterMotor::updatecalledonce)
      .field("None", &CharacterMotor::None)
      .op("SelectWeapon", &CharacterMotor::SelectWeapon)
      .op("Sinkit", &CharacterMotor::Sinkit)
      .message("OnDead")
      .check([](const CharacterMotor& m, platform::CheckReport& r) {
        if (m.None < 0 || m.None > 31) r.problem("None", "must be a layer number, 0..31");
        // Written as a negated range so that a NaN height is reported too.
        if (!(m.CrouchHeight > 0 && m.CrouchHeight <= m.StandHeight))
          r.problem("CrouchHeight", "must lie between 0 and StandHeight");
      });
}

}  // namespace sniper
