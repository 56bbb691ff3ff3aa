// What a shot hands to the object it hits, with the message "OnHit": where it struck, the
// surface normal there, the firing weapon's damage and who fired. Delivered to every component
// of the hit object that handles "OnHit", in component order; valid during delivery only.
#pragma once

#include "platform/math/vec.h"

namespace platform {
class GameObject;
}

namespace sniper {

struct HitRecord {
  platform::Vec3 Position;
  platform::Vec3 Normal;
  float Damage = 0;
  platform::GameObject* Attacker = nullptr;
};

// The message names the kit sends.
inline constexpr const char* kOnHit = "OnHit";
inline constexpr const char* kOnDead = "OnDead";

}  // namespace sniper
