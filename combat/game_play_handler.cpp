/*
 * Runs the in-mission HUD: weapon choice, zoom, thermal vision, auto fire, minimap and the fire
 * button. onStart puts the display into a known state and publishes the HUD through ms. The
 * buttons call toggles that flip a flag and update the matching widgets, while onUpdate refreshes
 * the readouts and drains the two timers, calling the same toggles when one runs empty. Because
 * those are toggles and not setters, each timer is checked only while its flag is on.
 */
#include "combat/game_play_handler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "character/character_motor.h"
#include "character/third_person_camera.h"
#include "combat/damage_manager.h"
#include "combat/scope_ring.h"
#include "core/global_scripts.h"
#include "core/pref_keys.h"
#include "menus/guns_selection.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/renderer.h"
#include "platform/render/textures.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "services/custom_analytics.h"

namespace sniper {

using platform::Color;

// Other combat code finds the HUD through this reference, FindEnemy for one, and must expect it to
// be empty before onStart has run.
platform::Ref<GamePlay_Handler> GamePlay_Handler::ms;
bool GamePlay_Handler::iszoomed = false;
bool GamePlay_Handler::Auto_Fire = false;

namespace {

// Share of a timer bar used per second of game time: a full bar of 1 lasts 10 s.
constexpr float kDrainPerSecond = 0.1f;
const Color kGreen{0.2f, 0.8f, 0.2f, 1};

// Shows `value` in `text` by `format`, formatting only when the value or the text changed
// since the last frame: the zoom and the cash read the same nearly every frame.
void showNumber(platform::Text& text, ShownNumber& shown, const char* format, double value) {
  // Comparing the widget's own text as well means a label overwritten elsewhere is written again,
  // even though the value is unchanged.
  if (shown.written && shown.value == value && text.text() == shown.text) return;
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, format, value);
  if (n < 0) return;
  // snprintf returns the length the full text would have had, which can exceed the buffer. The cap
  // keeps the copy to the 47 characters that can really be there.
  shown.text.assign(buf, std::min(static_cast<std::size_t>(n), sizeof buf - 1));
  shown.value = value;
  shown.written = true;
  text.assignText(shown.text);
}

void setActive(const platform::Ref<platform::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

// One weapon family: selection s picks the first (always owned) or the second or third when
// the key says it is owned; anything else leaves the scene's choice alone.
void armFamily(platform::PrefStore& prefs, int s, const char* k1, const char* k2,
               const std::array<platform::Ref<platform::GameObject>, 3>& family) {
  // Stays -1 when the selection is not owned or out of range. With s at 1 and k1 stored as 0,
  // nothing is switched, so the player keeps the weapon the scene has active.
  int pick = -1;
  if (s == 0) pick = 0;
  else if (s == 1 && prefs.getInt(k1, 0) == 1) pick = 1;
  else if (s == 2 && prefs.getInt(k2, 0) == 1) pick = 2;
  if (pick < 0) return;
  // Switches the other two off in the same pass, so one weapon of the family is left active.
  for (int i = 0; i < 3; ++i) setActive(family[static_cast<std::size_t>(i)], i == pick);
}

platform::TextureRef scopeRing(platform::Engine& engine) {
  auto& textures = engine.module<platform::Textures>();
  // The ring is computed once and stored under its name; a later HUD finds it there and skips the
  // pixel work.
  if (auto found = textures.find("Scope Ring")) return found;
  auto ring = std::make_shared<platform::Texture>("Scope Ring", kScopeRingSize, kScopeRingSize,
                                                  platform::Texture::PixelMaker(scopeRingPixels));
  textures.add(ring);
  return ring;
}

}  // namespace

void GamePlay_Handler::onStart() {
  // A pool spent in an earlier mission must not fail this one at its first hit.
  DamageManager::plHP = DamageManager::kPlayerPool;
  arm();
  if (ScopeRing) ScopeRing->setSprite(scopeRing(engine()));
  auto& shaders = engine().module<platform::Shaders>();
  // The lookups must come before setSkins and the building loop below, which hand these shaders to
  // the materials.
  T_shader = shaders.find("Two Sided 2");
  S_shader = shaders.find("Standard");
  StandardBuilding_shader = S_shader;
  custBuilding_shader = shaders.find(shaders.glassShaderName());
  showAutoFire(Auto_Fire);
  if (th_counter) th_counter->setText(std::to_string(t_count));
  thermal = false;
  // The charge's timer bar shows only while thermal vision is on.
  if (Thermaltimer) Thermaltimer->setEnabled(false);
  // The flag is static and may still be true from a mission that ended while zoomed. Zoom flips
  // it, so a stale value would make the first press zoom out.
  iszoomed = false;
  ms = this;
  setSkins(S_shader);
  for (const auto& m : Buildings)
    if (m) m->setShader(StandardBuilding_shader);
  // The level index counts from 0 and the logged number from 1, so index 0 is reported as "1".
  CustomAnalytics::logLevelStarted("Level", std::to_string(GlobalScripts::CurrLevelIndex + 1));
}

// Each family is settled on its own from the selection made in the guns menu and the ownership
// flags in the preferences.
void GamePlay_Handler::arm() {
  platform::PrefStore& prefs = engine().prefs();
  armFamily(prefs, Guns_Selection::p_no, prefkeys::Pistol1, prefkeys::Pistol2,
            {Pistol1, pistal2, pistal3});
  armFamily(prefs, Guns_Selection::g_no, prefkeys::Gun1, prefkeys::Gun2, {Gun1, Gun2, Gun3});
  armFamily(prefs, Guns_Selection::r_no, prefkeys::Rifle1, prefkeys::Rifle2,
            {Rifle1, Rifle2, Rifle3});
}

void GamePlay_Handler::onUpdate() {
  // The readout is the slider's value divided by z: a value of 45 with z at 10 shows "4.5X". A z
  // of 0 would divide by zero, so the text is then left alone.
  if (zoom_x && ZoomScope && z != 0)
    showNumber(*zoom_x, zoomShown_, "%.1fX", static_cast<double>(ZoomScope->value() / z));
  // Cash is read from the preferences every frame, so a change shows at once without anyone
  // telling the HUD.
  if (CashReward)
    showNumber(*CashReward, cashShown_, "%.0f $ ", engine().prefs().getInt(prefkeys::Cash, 0));
  // Both timers use game time, so they stand still while deltaTime is 0.
  auto drain = kDrainPerSecond * static_cast<float>(engine().time().deltaTime);
  if (thermal && Thermaltimer) {
    Thermaltimer->setFillAmount(Thermaltimer->fillAmount() - drain);
    if (Thermaltimer->fillAmount() <= 0) {
      // The toggle turns thermal vision off here because the flag is known to be on. The charge in
      // use is still counted in t_count at this point, so the guard at the top of Thermal_effect
      // lets the call through.
      Thermal_effect();
      engine().log().debug("ThermalDisabled");
    }
  }
  if (Auto_Fire && AutoShootTimer) {
    AutoShootTimer->setFillAmount(AutoShootTimer->fillAmount() - drain);
    if (AutoShootTimer->fillAmount() <= 0) {
      AutoShoot();
      engine().log().debug("AutoTimerDisabled");
    }
  }
}

// A charge is paid when the view is switched off, not on. With t_count at 1, the first press
// switches on, the second switches off and leaves 0, and a third stops at the guard. Switching off
// early costs the whole charge, since the bar is refilled at each start.
void GamePlay_Handler::Thermal_effect() {
  if (t_count < 1) {
    engine().log().debug("youcan " + std::to_string(t_count));
    return;
  }
  thermal = !thermal;
  if (thermal) {
    if (Thermaltimer) {
      Thermaltimer->setEnabled(true);
      Thermaltimer->setFillAmount(1);
    }
    setActive(thermalimage, true);
    setActive(thermalcam, true);
    setSkins(T_shader);
  } else {
    setActive(thermalimage, false);
    setActive(thermalcam, false);
    setSkins(S_shader);
    t_count -= 1;
    if (th_counter) {
      th_counter->setText(std::to_string(t_count));
      if (t_count <= 0) th_counter->setColor(Color::red());
    }
    if (Thermaltimer) Thermaltimer->setEnabled(false);
  }
  engine().log().debug("thermal " + std::to_string(t_count));
}

// Flips the static flag that outlives this HUD, then lets showAutoFire bring the label and timer
// into line.
void GamePlay_Handler::AutoShoot() {
  Auto_Fire = !Auto_Fire;
  showAutoFire(Auto_Fire);
}

// Also used when the HUD starts: auto fire survives missions, so a new HUD shows its true state
// and gives it a fresh timer.
void GamePlay_Handler::showAutoFire(bool on) {
  if (AutoShootText) {
    AutoShootText->setText(on ? "Auto Fire" : "Manual");
    AutoShootText->setColor(on ? kGreen : Color::red());
  }
  if (!AutoShootTimer) return;
  AutoShootTimer->setEnabled(on);
  if (on) AutoShootTimer->setFillAmount(1);
}

// The scope widgets follow iszoomed while the listed meshes and the crosshair follow its opposite,
// so the two views do not overlap. The setting is applied in full on each press, and widgets that
// are not assigned are skipped.
void GamePlay_Handler::Zoom() {
  iszoomed = !iszoomed;
  if (ZoomScope) ZoomScope->gameObject().setActive(iszoomed);
  setActive(ZoomImage, iszoomed);
  if (DistanceText) DistanceText->setEnabled(iszoomed);
  for (const auto& mesh : Meshes)
    if (mesh)
      for (auto* r : mesh->getComponentsInChildren<platform::Renderer>(true))
        r->setEnabled(!iszoomed);
  setCrosshair(!iszoomed);
  engine().log().debug(std::string("Zoom ") + (iszoomed ? "True" : "False"));
}

void GamePlay_Handler::setCrosshair(bool on) {
  if (ThirdPersonCamera::thirdpersoncam) ThirdPersonCamera::thirdpersoncam->IsCrosshairEnabled = on;
}

// Hidemap holds what the next press will do, not what is on screen: when false, this press hides
// the map and the flag turns true, so the following press shows it again.
void GamePlay_Handler::Map_Hide() {
  setActive(Mini_map, Hidemap);
  Hidemap = !Hidemap;
  engine().log().debug(std::string("Map ") + (Hidemap ? "True" : "False"));
}

// The shot goes to whichever character the third-person camera follows. Without a camera, a target
// or a motor on it, the press does nothing.
void GamePlay_Handler::Fire() {
  ThirdPersonCamera* cam = ThirdPersonCamera::thirdpersoncam.get();
  platform::GameObject* player = cam && cam->Target ? cam->Target.get() : nullptr;
  if (auto* motor = player ? player->getComponent<CharacterMotor>() : nullptr) motor->RequestFire();
}

// Needs onStart to have run, since S_shader is looked up there.
void GamePlay_Handler::restoreSkins() { setSkins(S_shader); }

// Changes the listed materials themselves, so whatever is drawn with them switches look together.
void GamePlay_Handler::setSkins(const platform::ShaderRef& shader) {
  for (const auto& m : enemyskins)
    if (m) m->setShader(shader);
}

void registerGamePlayHandlerComponents(platform::Registry& reg) {
  using G = GamePlay_Handler;
  // The strings are the names scene files use, so they must keep their spelling, "pistal2"
  // included, even if a member is renamed; otherwise existing scenes no longer match.
  reg.component<G>("GamePlay_Handler")
      .field("ZoomScope", &G::ZoomScope)
      .field("ZoomImage", &G::ZoomImage)
      .field("DistanceText", &G::DistanceText)
      .field("Bodydetection", &G::Bodydetection)
      .field("zoom_x", &G::zoom_x)
      .field("z", &G::z)
      .field("Meshes", &G::Meshes)
      .field("stopCivilian", &G::stopCivilian)
      .field("OutOfRange", &G::OutOfRange)
      .field("Pathbutton", &G::Pathbutton)
      .field("Mini_map", &G::Mini_map)
      .field("Hidemap", &G::Hidemap)
      .field("t_count", &G::t_count)
      .field("th_counter", &G::th_counter)
      .field("Thermaltimer", &G::Thermaltimer)
      .field("thermalimage", &G::thermalimage)
      .field("thermalcam", &G::thermalcam)
      .field("AutoShootTimer", &G::AutoShootTimer)
      .field("AutoShootText", &G::AutoShootText)
      .field("CashReward", &G::CashReward)
      .field("ScopeRing", &G::ScopeRing)
      .field("enemyskins", &G::enemyskins)
      .field("Buildings", &G::Buildings)
      .field("Pistol1", &G::Pistol1)
      .field("pistal2", &G::pistal2)
      .field("pistal3", &G::pistal3)
      .field("Gun1", &G::Gun1)
      .field("Gun2", &G::Gun2)
      .field("Gun3", &G::Gun3)
      .field("Rifle1", &G::Rifle1)
      .field("Rifle2", &G::Rifle2)
      .field("Rifle3", &G::Rifle3)
      .op("Zoom", &G::Zoom)
      .op("Thermal_effect", &G::Thermal_effect)
      .op("AutoShoot", &G::AutoShoot)
      .op("Map_Hide", &G::Map_Hide)
      .op("Fire", &G::Fire)
      .check([](const G& g, platform::CheckReport& r) {
        if (g.z == 0) r.problem("z", "the zoom readout's divisor must not be 0");
      });
}

}  // namespace sniper
