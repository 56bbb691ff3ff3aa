// A gun: one weapon record, the shot ray and the delivery of hits.
//
// A shot is a ray: from the aiming camera's centre along its view for the player, from the
// muzzle toward the fire target for everyone else (the character motor chooses and calls
// Shoot). What the ray meets first on `HitLayer` gets the hit record as "OnHit": every
// component of the hit object, in component order, where the hit object is the rigid body's
// object when the collider belongs to one (a character's head and body boxes belong to the
// character), else the collider's own object.
//
// The gun keeps its own fire interval, magazine and reload on scaled game time, and a recoil
// offset that jumps with each shot and eases back; the aiming camera shifts the crosshair by it.
#pragma once

#include <cstdint>

#include "character/hit_record.h"
#include "character/weapon_record.h"
#include "platform/audio/audio_clip.h"
#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/physics/physics_world.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class Gun final : public platform::Component {
 public:
  WeaponRecord Weapon;
  // Where AI shots start; the gun's own object when empty.
  platform::Ref<platform::GameObject> Muzzle;
  int HitLayer = platform::kDefaultRaycastLayers;
  // Heard at the muzzle on every shot, and when a shot hits a character: where the bullet
  // lands, or (HitSoundFlat) flat and close as the shooter's own sign that the shot told.
  platform::AudioClipRef ShotSound, HitSound;
  bool HitSoundFlat = false;

  // Fires when the gun is ready (interval passed, a round in the magazine, not reloading) and
  // returns whether it did. A shot that meets nothing still counts.
  bool Shoot(platform::Vec3 origin, platform::Vec3 direction);
  bool ready() const;
  // The muzzle's position (the gun's object when no muzzle is set).
  platform::Vec3 muzzlePosition() const;

  int roundsLeft() const { return rounds_; }
  bool reloading() const { return reloadLeft_ > 0; }
  // The crosshair's current recoil offset, a fraction of the screen height (upward).
  float recoil() const { return recoil_; }
  // Counters for what watches the gun (the hit marker, the bot, tests).
  std::uint32_t shotsFired() const { return shots_; }
  std::uint32_t hitsLanded() const { return hits_; }
  // The last hit's record; its Attacker may be gone by now, so it is for reading positions.
  const HitRecord& lastHit() const { return lastHit_; }
  // The object the last shot hit, empty when it missed or the object is gone.
  platform::GameObject* lastHitObject() const { return lastHitObject_.get(); }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void deliver(const platform::RaycastHit& hit);

  int rounds_ = 0;
  double nextShotAt_ = 0;
  float reloadLeft_ = 0;
  float recoil_ = 0;
  std::uint32_t shots_ = 0;
  std::uint32_t hits_ = 0;
  HitRecord lastHit_;
  platform::Ref<platform::GameObject> lastHitObject_;
};

void registerGunComponents(platform::Registry& reg);

}  // namespace sniper
