/*
 * Decides when a gun may fire, casts the shot as a ray and reports the hit to its target. onUpdate
 * eases the recoil and runs down the reload, ready() reads that state along with the next shot
 * time, and Shoot updates it before casting the ray. On a hit, deliver records the details in the
 * gun and then sends the message.
 */
#include "character/gun.h"

#include <algorithm>
#include <cmath>

#include "character/character_health.h"
#include "character/character_motor.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

using platform::Vec3;

void Gun::onStart() { rounds_ = Weapon.Magazine; }

void Gun::onUpdate() {
  auto dt = static_cast<float>(engine().time().deltaTime);
  // Recoil fades at a steady rate and stops at zero: a kick of 0.05 with a recovery of 0.1 is gone
  // after half a second.
  recoil_ = std::max(0.0f, recoil_ - Weapon.RecoilRecovery * dt);
  if (reloadLeft_ > 0) {
    reloadLeft_ -= dt;
    if (reloadLeft_ <= 0) {
      reloadLeft_ = 0;
      rounds_ = Weapon.Magazine;
    }
  }
}

bool Gun::ready() const {
  if (!isActiveAndEnabled() || reloadLeft_ > 0) return false;
  // A Magazine of 0 means rounds are not counted, so such a gun is held back only by its interval.
  if (Weapon.Magazine > 0 && rounds_ <= 0) return false;
  return engine().time().time >= nextShotAt_;
}

Vec3 Gun::muzzlePosition() const {
  return Muzzle ? Muzzle->transform().position() : transform().position();
}

bool Gun::Shoot(Vec3 origin, Vec3 direction) {
  if (!ready()) return false;
  ++shots_;
  nextShotAt_ = engine().time().time + Weapon.FireInterval;
  recoil_ += Weapon.RecoilKick;
  // With a magazine of 5, the fifth shot brings rounds_ to 0 and starts the reload timer without a
  // separate request.
  if (Weapon.Magazine > 0 && --rounds_ <= 0) reloadLeft_ = Weapon.ReloadTime;
  // Emptied before the ray is cast, so a miss does not leave the previous target showing; lastHit_
  // keeps its old record.
  lastHitObject_ = nullptr;
  auto& audio = engine().module<platform::Audio>();
  audio.playClipAtPoint(ShotSound, muzzlePosition());
  platform::RaycastHit hit;
  auto& physics = engine().module<platform::PhysicsWorld>();
  if (physics.raycast(origin, direction, hit, Weapon.Range, HitLayer)) deliver(hit);
  return true;
}

void Gun::deliver(const platform::RaycastHit& hit) {
  platform::GameObject* target = hit.hitObject();
  if (!target) return;
  ++hits_;
  auto* owner = gameObject().getComponentInParent<CharacterMotor>();
  // A gun with no CharacterMotor above it names its own object as the attacker.
  lastHit_ =
      HitRecord{hit.point, hit.normal, Weapon.Damage, owner ? &owner->gameObject() : &gameObject()};
  lastHitObject_ = target;
  if (HitSound && target->getComponent<CharacterHealth>()) {
    auto& audio = engine().module<platform::Audio>();
    if (HitSoundFlat) audio.playClip(HitSound);
    else audio.playClipAtPoint(HitSound, hit.point);
  }
  // Sent last, so a handler that looks back at the gun already finds this hit's record, target and
  // count.
  target->sendMessage(kOnHit, platform::MessageArg::of(lastHit_));
}

void registerWeaponRecord(platform::Registry& reg) {
  reg.record<WeaponRecord>("WeaponRecord")
      .field("Name", &WeaponRecord::Name)
      .field("Damage", &WeaponRecord::Damage)
      .field("FireInterval", &WeaponRecord::FireInterval)
      .field("RecoilKick", &WeaponRecord::RecoilKick)
      .field("RecoilRecovery", &WeaponRecord::RecoilRecovery)
      .field("Magazine", &WeaponRecord::Magazine)
      .field("ReloadTime", &WeaponRecord::ReloadTime)
      .field("MinZoom", &WeaponRecord::MinZoom)
      .field("MaxZoom", &WeaponRecord::MaxZoom)
      .field("Range", &WeaponRecord::Range);
}

void registerGunComponents(platform::Registry& reg) {
  registerWeaponRecord(reg);
  reg.component<Gun>("Gun")
      .field("Weapon", &Gun::Weapon)
      .field("Muzzle", &Gun::Muzzle)
      .field("HitLayer", &Gun::HitLayer)
      .field("ShotSound", &Gun::ShotSound)
      .field("HitSound", &Gun::HitSound)
      .field("HitSoundFlat", &Gun::HitSoundFlat)
      .check([](const Gun& g, platform::CheckReport& r) {
        const WeaponRecord& w = g.Weapon;
        // The negated comparisons also report NaN, which a plain test for below zero would let
        // through.
        if (!(w.Damage >= 0)) r.problem("Weapon.Damage", "must not be negative");
        if (!(w.FireInterval >= 0)) r.problem("Weapon.FireInterval", "must not be negative");
        if (w.Magazine < 0) r.problem("Weapon.Magazine", "must not be negative");
        if (!(w.ReloadTime >= 0)) r.problem("Weapon.ReloadTime", "must not be negative");
        if (!(w.MinZoom >= 1 && w.MinZoom <= w.MaxZoom && w.MaxZoom <= 179))
          r.problem("Weapon.MinZoom", "the zoom range must lie within 1..179 degrees, min first");
        if (!(w.Range > 0)) r.problem("Weapon.Range", "must be above 0");
      });
}

}  // namespace sniper
