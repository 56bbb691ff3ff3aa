// The bullet-time shot of a kill objective's last kill. The scene freezes, a bullet with its
// own camera flies from the spawn point to the point where the scope last met the victim, and
// its arrival finishes the kill: the victim's kill camera circles it, the objective advances,
// and either the next objective fades in or the gameplay manager hears of the win.
//
// One shot at a time, for one victim: the enemy whose death left no enemy standing. The
// arrival acts once, whatever else the bullet passes through. A shot that does not end the
// mission gives play back (controls, camera, crosshair, characters, countdown) once its kill
// camera is over; a winning shot leaves the scene frozen until the success dialog, which only
// the win opens. 8 s after the start, Level_Completed lands a bullet still in flight and, after
// a win, pauses the audio; leaving the scene resumes it unless the sound is switched off.
//
// The HUD panels and the pause button step aside for the shot, which shows the bullet and the
// kill, not the readouts: what was shown comes back as the shot gives play back; after a win
// the panels come back under the end dialog, which keeps the pause button hidden itself.
//
// The player may skip the shot (Space, Return, a click) or turn the kill camera off in the
// settings: the shot then resolves at once, with the arrival's counts and the delays after it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/object/template.h"

namespace platform {
class Canvas;
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class CharacterMotor;

class Slow_Motion_Eft final : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;

  // A shot is running. Cleared whenever a scene's shot controller first runs.
  static bool BulletActive;

  // The bullet: AS_rotation, a renderer, an audio source, a camera among its children and the
  // tag "Bullet".
  platform::TemplateRef Bullet;
  ObjectRef spawnposition;
  // The on-screen controls, hidden during the shot.
  ObjectRef MobilePanel;

  // Starts the shot; the objective handler calls it when the last enemy of a kill objective
  // has died.
  void Bullet_Spawn();
  // 8 s after the start (timed call).
  void Level_Completed();
  // Resolves a shot in flight at once, without a kill camera.
  void SkipShot();
  // The bullet struck: the arrival, once per shot. Called by the bullet and by the motor's
  // bullet hook; `hit` is the character struck, nullptr when the bullet reached its point.
  void Strike(platform::GameObject* hit);

  // For the bullet, the bot and tests.
  enum class Shot { Idle, Flying, Arrived };
  Shot shot() const { return shot_; }
  platform::GameObject* victim() const { return victim_.get(); }
  platform::GameObject* bullet() const { return bullet_.get(); }
  // The shot ended the mission.
  bool won() const { return won_; }

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  struct Frozen {
    platform::Ref<CharacterMotor> motor;
    bool ai, box, kinematic, animator;
  };

  void freeze(CharacterMotor& motor);
  void pickVictim();
  void spawnBullet();
  void hideBullet();
  bool playKillCamera(platform::GameObject& victim);
  void finishKill(platform::GameObject& victim);
  void advanceObjective();
  void endShot();
  void thaw();
  void hidePanels();
  void showPanels();

  platform::Ref<platform::Canvas> hiddenControls_;
  std::vector<ObjectRef> hiddenPanels_;
  ObjectRef hiddenPause_;
  ObjectRef victim_;
  ObjectRef bullet_;
  std::vector<Frozen> frozen_;
  Shot shot_ = Shot::Idle;
  bool won_ = false;
  bool skipping_ = false;
  bool crosshairOff_ = false;
  bool foundGameStarted_ = false;
  bool countdownPending_ = false;
  bool audioPaused_ = false;
  std::int64_t spawnFrame_ = 0;
};

void registerSlowMotionEftComponents(platform::Registry& reg);

}  // namespace sniper
