// Hit points of a vehicle, turret or other destructible prop. A shot that lands on a prop
// tagged "tank", "car1", "enemy", "turret" or "Player" calls ApplyDamage with its damage.
//
// Props tagged "Player" stand for the player's position: their hits drain the shared pool
// plHP (8000, filled again whenever a gameplay scene's HUD starts), shown on `plbar`; once it
// is spent the failure dialog opens. Other props lose their own HP and blow up at zero.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class DamageManager final : public platform::Component {
 public:
  static constexpr int kPlayerPool = 8000;
  // The player's hit-point pool, shared by every prop tagged "Player".
  static int plHP;

  std::vector<platform::AudioClipRef> HitSound;
  platform::Ref<platform::GameObject> heath_bar;
  // Carries the filled image of the player's damage gauge.
  platform::Ref<platform::GameObject> plbar;
  int HP = 200;
  bool checkonetime = true;
  double dmgvalue = 0, dmgvalue_all = 0, dmgvalue_tank = 0;

  void ApplyDamage(int damage);
  void Dead();

 protected:
  void onEnable() override;
  void onStart() override;
  bool onMessage(std::string_view name, const platform::MessageArg& arg) override;
};

void registerDamageManagerComponents(platform::Registry& reg);

}  // namespace sniper
