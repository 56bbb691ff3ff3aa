// A character's health, on every character (player, enemies, civilians, animals): takes the
// shots' "OnHit", sends "OnDead" to its own object at zero, heals, and shows itself on an
// optional gauge and an optional world-space bar.
#pragma once

#include <functional>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace platform {
class GameObject;
class Image;
class Registry;
}  // namespace platform

namespace sniper {

struct HitRecord;

class CharacterHealth final : public platform::Component {
 public:
  // The player's pair is overwritten with the mission's value when play starts; other
  // characters keep what the scene gives them.
  float Health = 100;
  float MaxHealth = 100;
  // Optional gauge (fill = Health / MaxHealth).
  platform::Ref<platform::Image> HealthImage;
  // Optional world-space bar (x scale = Health / MaxHealth); its parent is hidden at death.
  platform::Ref<platform::GameObject> bar;
  bool Player = false;
  // Optional full-screen blood overlay, the player's only.
  platform::Ref<platform::GameObject> bloodimage;

  void OnHit(const HitRecord& hit);
  // No upper limit at MaxHealth.
  void Heal(float addhealth);
  void bloodClear();

  // True while the player takes no damage (the kill camera's first moments); set by the kill
  // camera's code.
  static inline std::function<bool()> PlayerShielded;
  // Blows up an explosive or mission object whose health ran out; set by the combat code.
  static inline std::function<void(platform::GameObject&)> BlowUp;

 protected:
  void onLateUpdate() override;
  bool onMessage(std::string_view name, const platform::MessageArg& arg) override;

 private:
  void showBlood();
  void dieAsPlayer();
  float fraction() const;
};

void registerCharacterHealthComponents(platform::Registry& reg);

}  // namespace sniper
