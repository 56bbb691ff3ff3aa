// The aiming camera: the camera the player looks through. It follows the player's character
// at eye height, turns with the aim axes "MX" and "MY", keeps a field of view per camera state
// ("Normal", "Crouch", "Zoom", "CrouchZoom") and eases toward it, and senses what lies under
// the crosshair:
//   after all frame updates  aim input; ray 1 names the aimed body part; ray 2 (40 m) finds an
//                            enemy or a civilian; ray 3 (2000 m) marks an enemy out of range;
//                            the scope's field of view and the distance readout;
//   interface pass           the crosshair: red and pulsing over an enemy (and the auto-fire
//                            trigger), the do-not-shoot warning over a civilian; with the
//                            scope raised the crosshair hides and the reticle lines turn red.
// Both are skipped while the time scale is 0 or no player character is known.
//
// The unscoped states ("Normal", "Crouch") look with the player's field of view from the
// settings; the scoped ones with the scope's. Mouse and stick aim are scaled by the scope's field
// of view against the unscoped one (core/settings.h scopedSensitivity), so the view moves as far on
// screen at every zoom. A small breathing sway moves the scoped view; holding the breath
// steadies it for a few seconds. Sway is off (0) unless the scene sets it, and always off with
// the settings' reduced motion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/component_cache.h"
#include "platform/object/ref.h"
#include "platform/physics/physics_world.h"

namespace platform {
class Camera;
class GameObject;
class Image;
class RectLayout;
class Registry;
class Slider;
class Text;
}  // namespace platform

namespace sniper {

class CharacterMotor;

struct CameraState {
  std::string Name;
  float FieldOfView = 60;
};

class ThirdPersonCamera final : public platform::Component {
 public:
  // The running aiming camera, set when it first runs; empty once its scene is gone.
  static inline platform::Ref<ThirdPersonCamera> thirdpersoncam;
  // Where the sensing ray last met an enemy: the kill shot's bullet flies there.
  static inline platform::Vec3 tempPosition;

  // ---- The kit's settings ----------------------------------------------------------------
  bool IsCrosshairEnabled = true;
  // The crosshair's object; every Image under it takes the crosshair's colour.
  platform::Ref<platform::GameObject> Crosshair;
  // The crosshair's side as a fraction of the screen height.
  float CrosshairSize = 0.14f;
  platform::Color CrosshairColor{1, 1, 1, 0.9f};
  bool RotateWhenUnlocked = true;
  // Degrees per axis unit.
  float HorizontalRotateSpeed = 1;
  float VerticalRotateSpeed = 1;
  // Axis units per second that a game controller's aiming stick ("LookX"/"LookY") gives at
  // full push, before the zoom's scaling.
  float StickTurnSpeed = 90;
  // The scoped states' fields of view follow the scope's slider; the unscoped ones' are the
  // settings' field of view in play.
  std::vector<CameraState> States{{"Normal", 60}, {"Crouch", 60}, {"Zoom", 30}, {"CrouchZoom", 30}};
  // Metres above the character's feet, standing and crouched.
  float EyeHeight = 1.6f;
  float CrouchEyeHeight = 1.0f;
  // Breathing sway of the raised scope in degrees (0: none), and the seconds a held breath
  // keeps the view still.
  float SwayDegrees = 0;
  float BreathSeconds = 4;
  // The part of the player's character held before the eyes (the rifle the player sees): it
  // moves and turns with the view, as a first-person view model does. Found by name under
  // the character; none when empty or missing.
  std::string ViewModel = "Rifle";

  // ---- Target sensing --------------------------------------------------------------------
  int HitLayer = platform::kDefaultRaycastLayers;
  // The player's character; found by the tag "Player" when the camera first runs if not set.
  platform::Ref<platform::GameObject> Target;
  bool GotEnemy = false;
  bool GotCivilian = false;
  // The HUD pieces the sensing writes to (all optional).
  platform::Ref<platform::Text> Bodydetection;
  platform::Ref<platform::Text> DistanceText;
  platform::Ref<platform::GameObject> stopCivilian;
  platform::Ref<platform::GameObject> OutOfRange;
  platform::Ref<platform::Slider> ZoomScope;
  // Shown for a moment when the player's shot lands.
  platform::Ref<platform::GameObject> HitMarker;
  // The raised scope's reticle lines: red over an enemy as the crosshair would be, else their
  // own colour.
  std::vector<platform::Ref<platform::GameObject>> ScopeLines;
  platform::Color ScopeLineColor{0.05f, 0.05f, 0.05f, 0.9f};

  // ---- Read by the HUD, the bot and tests ------------------------------------------------
  const std::string& currentState() const { return state_; }
  float stateFieldOfView() const;
  // The settings' field of view in play as the camera's vertical one, degrees.
  float unscopedFieldOfView() const;
  // Degrees one unit of the aim axes turns the view now (horizontal, vertical): scaled by the
  // zoom and by the time scale.
  platform::Vec2 degreesPerAimUnit(float timeScale) const;
  // Horizontal and vertical angles in degrees (vertical: positive looks down).
  float horizontalAngle() const { return yaw_; }
  float verticalAngle() const { return pitch_; }
  void setAngles(float horizontal, float vertical);
  // The sensing ray is on an enemy that is not a civilian: the crosshair is red.
  bool onEnemy() const { return GotEnemy && !GotCivilian; }
  // The object ray 2 met last (empty when it met nothing).
  platform::GameObject* sensedObject() const { return sensed_.get(); }
  // Hold the breath (the player's steady key); the sway stops while breath is left.
  void holdBreath(bool held) { holding_ = held; }
  float breathLeft() const { return breath_; }
  platform::Vec2 swayOffset() const { return sway_; }

 protected:
  void onStart() override;
  void onLateUpdate() override;
  void onGui() override;

 private:
  void aim(float timeScale);
  void follow();
  void holdViewModel();
  void sense(platform::Vec3 origin, platform::Vec3 dir);
  void senseBodyPart(const platform::PhysicsWorld::RayQuery& ray);
  void senseEnemy(const platform::PhysicsWorld::RayQuery& ray, platform::Vec3 origin);
  void senseRange(const platform::PhysicsWorld::RayQuery& ray);
  void updateScope(float dt);
  void updateSway(float dt);
  void showDistance();
  void showHitMarker();
  void paintCrosshair(bool red);
  void paintScopeLines(bool red);
  CameraState* findState(const std::string& name);
  CharacterMotor* motor() const;

  platform::Camera* camera_ = nullptr;
  std::string state_ = "Normal";
  // The state's number, which the name is written from only when it changes.
  int stateNumber_ = 0;
  bool scopedState() const { return stateNumber_ >= 2; }
  float yaw_ = 0, pitch_ = 0;
  platform::Ref<platform::GameObject> sensed_;
  platform::Ref<platform::GameObject> viewModel_;
  const platform::GameObject* viewModelOf_ = nullptr;
  float sensedDistance_ = 0;
  bool holding_ = false;
  float breath_ = 0;
  float swayClock_ = 0;
  platform::Vec2 sway_;
  std::uint32_t hitsSeen_ = 0;
  double markerUntil_ = 0;
  mutable platform::Ref<CharacterMotor> motor_;
  mutable const platform::GameObject* motorOf_ = nullptr;
  platform::ComponentCache<platform::RectLayout> crosshairRect_;
  std::vector<platform::ComponentCache<platform::Image>> scopeLineImages_;
  // A figure kept with the exact bits of the angles it was worked out from: the aim's
  // tangents are worked out again only when an angle changes, which is seldom.
  struct KeptAngleFigure {
    bool known = false;
    std::uint64_t angles = 0;
    float value = 0;
  };
  mutable KeptAngleFigure verticalFov_;  // from the settings' field of view
  mutable KeptAngleFigure aimZoom_;      // from the unscoped and the current field of view
  // A turn kept in the same way: the view and the character hold their angles between aims.
  struct KeptTurn {
    bool known = false;
    std::uint64_t angles = 0;
    platform::Quat turn;
  };
  static platform::Quat keptTurn(KeptTurn& kept, float pitch, float yaw);
  KeptTurn viewTurn_;  // pitch and yaw of the view, sway included
  KeptTurn bodyTurn_;  // the character's yaw
  // What the view, the character and the view model were last turned to: a camera held still
  // sets the same rotations again.
  platform::KeptRotation viewSet_, bodySet_, viewModelSet_;
};

void registerThirdPersonCameraComponents(platform::Registry& reg);

}  // namespace sniper
