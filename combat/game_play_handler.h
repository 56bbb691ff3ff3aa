// The sniper HUD of a mission: arms the weapons picked in the shop, shows the zoom readout and
// the cash, runs the thermal charges, auto fire, the scope and the minimap toggle. One per
// gameplay scene; the HUD buttons and the player's keys call its operations.
//
// Thermal vision has three charges of 10 s of game time; a charge is spent when it goes off,
// by the button or when its time runs out. Auto fire lasts 10 s and has no charges; it is kept
// for the whole run, so a HUD that starts with it on shows it on and starts its timer again.
#pragma once

#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace platform {
class GameObject;
class Image;
class Registry;
class Slider;
class Text;
}  // namespace platform

namespace sniper {

// A number the HUD shows in a text, with the value and the text it last wrote.
struct ShownNumber {
  double value = 0;
  std::string text;
  bool written = false;
};

class GamePlay_Handler final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  // The running HUD, set when it first runs; empty once its scene is gone.
  static platform::Ref<GamePlay_Handler> ms;
  // The scope is raised; cleared when a HUD first runs.
  static bool iszoomed;
  // Auto fire is on. Kept for the whole run: a new mission does not switch it off.
  static bool Auto_Fire;

  // Its value is the scope's field of view in degrees.
  platform::Ref<platform::Slider> ZoomScope;
  ObjectRef ZoomImage;
  platform::Ref<platform::Text> DistanceText, Bodydetection, zoom_x;
  int z = 5;
  // The player's own visible meshes, hidden while scoped.
  std::vector<ObjectRef> Meshes;
  ObjectRef stopCivilian, OutOfRange, Pathbutton, Mini_map;
  bool Hidemap = false;
  bool thermal = false;
  int t_count = 3;
  platform::Ref<platform::Text> th_counter;
  platform::Ref<platform::Image> Thermaltimer;
  ObjectRef thermalimage, thermalcam;
  platform::Ref<platform::Image> AutoShootTimer;
  platform::Ref<platform::Text> AutoShootText, CashReward;
  std::vector<platform::MaterialRef> enemyskins;
  platform::ShaderRef S_shader, T_shader;
  std::vector<platform::MaterialRef> Buildings;
  platform::ShaderRef StandardBuilding_shader, custBuilding_shader;
  // The scope's dark ring; its picture is made when the HUD starts.
  platform::Ref<platform::Image> ScopeRing;
  ObjectRef Pistol1, pistal2, pistal3, Gun1, Gun2, Gun3, Rifle1, Rifle2, Rifle3;

  void Zoom();
  void Thermal_effect();
  void AutoShoot();
  void Map_Hide();
  // The FIRE button: the player's motor shoots at its next step.
  void Fire();
  // Every enemy skin back to the normal look.
  void restoreSkins();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void arm();
  void showAutoFire(bool on);
  void setSkins(const platform::ShaderRef& shader);
  void setCrosshair(bool on);

  ShownNumber zoomShown_, cashShown_;
};

void registerGamePlayHandlerComponents(platform::Registry& reg);

}  // namespace sniper
