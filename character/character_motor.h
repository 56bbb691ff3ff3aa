// The character motor: moves, turns, crouches, arms and fires one character, and carries the
// game's death rules. Every character has one (player, enemies, civilians, animals).
//
// Requests come from a controller (the player controller from the input model, the AI
// controller from its own thinking) and are carried out in the motor's frame steps:
//   onUpdate      the move request of this frame through the CharacterMover (gravity added),
//                 turning toward the look target, the animator's pose flags;
//   onLateUpdate  the fire request: the current gun shoots, from the aiming camera's centre when
//                 AimFromCamera is set, else from the muzzle toward the fire target.
// Both return at once while the gameplay manager is Paused, so nobody moves or fires while a
// dialog or the pause is open, and while the last kill's shot holds the character in its pose.
//
// Hooks for the kill camera: FrameRule runs first in every unfrozen frame step (the scene's
// freeze at the last kill), BulletArrival when a collider tagged "Bullet" enters one of the
// character's trigger volumes, and FreezeInPose does what a freeze does to a character.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class Animator;
class BoxCollider;
class CapsuleCollider;
class CharacterMover;
class Collider;
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class Gun;

class CharacterMotor final : public platform::Component {
 public:
  // ---- Scene fields --------------------------------------------------------------------
  // True while the character lives.
  bool IsAlive = true;
  // Slot 0 is unarmed; 1 pistols, 2 guns, 3 rifles. Auto fire shoots only with slot 3.
  int CurrentWeapon = 0;
  // Entry k holds slot k's weapons; the first active Gun under it is the one held. Entry 0
  // (unarmed) is usually empty.
  std::vector<platform::Ref<platform::GameObject>> WeaponSlots;
  // Shots start at the aiming camera's centre along its view (the player's character).
  bool AimFromCamera = false;
  // Metres per second at full speed, and degrees per second of turning.
  float WalkSpeed = 3;
  float TurnSpeed = 240;
  // Capsule heights in metres, standing and crouched.
  float StandHeight = 1.8f;
  float CrouchHeight = 1.1f;
  // The end-of-mission freeze has been applied to this character.
  bool updatecalledonce = false;
  // The layer number a dead body is moved to, so that later rays pass it by.
  int None = 9;

  // ---- Requests ------------------------------------------------------------------------
  void SelectWeapon(int slot);
  // The gun held in the current slot, nullptr when unarmed or none of the slot's guns is
  // active.
  Gun* currentGun() const;
  // Walk this frame along `direction` (flattened, any length) at 0.5 (walk) or 1.0 (run) of
  // WalkSpeed. Lasts one frame: controllers ask again every frame.
  void Move(platform::Vec3 direction, float speedFactor);
  void SetLookTarget(platform::Vec3 point);
  void ClearLookTarget() { hasLookTarget_ = false; }
  // Where AI shots go; the player's shots follow the aiming camera instead.
  void SetFireTarget(platform::Vec3 point);
  bool hasFireTarget() const { return hasFireTarget_; }
  platform::Vec3 fireTarget() const { return fireTarget_; }
  void ClearFireTarget() { hasFireTarget_ = false; }
  // Shoot at the next after-frame step if the gun is ready then.
  void RequestFire() { fireRequested_ = true; }
  void SetCrouch(bool crouched);
  bool crouching() const { return crouched_; }

  // ---- Death ---------------------------------------------------------------------------
  // The "OnDead" handler.
  void OnDead();
  // A dead body sinks out of the rays: moved to the None layer while enemies remain.
  void Sinkit();
  // Alive: capsule on, box off; dead: the other way round.
  void useDeathCollider(bool dead);
  // What the freeze at the last kill does: AI off, box collider on, rigid body kinematic,
  // animator off, "Return here" in the log; marks updatecalledonce.
  void FreezeInPose();

  // ---- Hooks ---------------------------------------------------------------------------
  static inline std::function<void(CharacterMotor&)> FrameRule;
  static inline std::function<void(CharacterMotor&, platform::Collider&)> BulletArrival;

  // The frame's shot: true when the gun fired in the last after-frame step.
  bool firedThisFrame() const { return fired_; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;
  bool onMessage(std::string_view name, const platform::MessageArg& arg) override;
  void onTriggerEnter(platform::Collider& other) override;

 private:
  bool frozen();
  void walk(float dt);
  void turn(float dt);
  void fire();
  void showPose();

  platform::CharacterMover* mover_ = nullptr;
  platform::CapsuleCollider* capsule_ = nullptr;
  platform::BoxCollider* box_ = nullptr;
  platform::Animator* animator_ = nullptr;
  platform::Vec3 moveDirection_;
  float moveFactor_ = 0;
  float fallSpeed_ = 0;
  platform::Vec3 lookTarget_, fireTarget_;
  bool hasLookTarget_ = false, hasFireTarget_ = false;
  bool fireRequested_ = false;
  bool fired_ = false;
  bool crouched_ = false;
  // The pose flags last written and the animator's change count just after: while neither
  // moved, writing them again would change nothing.
  struct PoseFlags {
    bool walk = false, aim = false, shoot = false, crouch = false, dead = false;
    bool operator==(const PoseFlags&) const = default;
  };
  PoseFlags poseShown_;
  std::uint64_t poseWritten_ = ~std::uint64_t{0};
};

void registerCharacterMotorComponents(platform::Registry& reg);

}  // namespace sniper
