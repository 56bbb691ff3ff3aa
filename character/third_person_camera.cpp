/*
 * Drives the aiming view in two passes: the late update turns, places and senses, and the
 * interface pass draws what was sensed. Within the late update the state number comes first, since
 * sway and scope handling read it; then aim and sway settle the angles, and the transform is set
 * from them before the rays are cast along it. The sensing leaves its result in GotEnemy,
 * GotCivilian and sensed_, which the distance readout, the crosshair colour and auto fire read
 * afterwards. Results derived from angles are kept with the bits of their inputs, so a still
 * camera repeats little work.
 */
#include "character/third_person_camera.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>

#include "character/character_motor.h"
#include "character/gun.h"
#include "combat/game_play_handler.h"
#include "core/game_settings.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/render/camera.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sniper {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr float kSenseRange = 40;
constexpr float kFarRange = 2000;
// Positive pitch looks down, so the view can rise 45 degrees and drop 70.
constexpr float kMinPitch = -45, kMaxPitch = 70;
// Share of the remaining gap closed per second of game time: a frame of 1/60 s closes a tenth of
// it.
constexpr float kFovEase = 6;
// The pulse advances per interface pass, not per second: from 0.14 it takes about thirty steps of
// 0.002 to pass 0.2, then drops back to 0.14.
constexpr float kPulseStep = 0.002f, kPulseTop = 0.2f, kPulseBase = 0.14f;
constexpr double kMarkerSeconds = 0.25;

// The states by their number: crouched adds 1, scoped 2.
constexpr std::array<const char*, 4> kStateNames = {"Normal", "Crouch", "Zoom", "CrouchZoom"};

// Walks the tree rather than gathering its images into a list: this runs every frame.
void paintImagesUnder(const platform::Transform& t, platform::Color color) {
  for (const platform::Transform* c : t.children()) {
    if (auto* image = c->gameObject().getComponent<platform::Image>()) image->setColor(color);
    paintImagesUnder(*c, color);
  }
}

// Depth first: a child's whole subtree is searched before its next sibling, so with duplicate
// names the first in that order wins. The starting object itself is not tested.
GameObject* findNamed(const platform::Transform& t, const std::string& name) {
  for (const platform::Transform* c : t.children()) {
    if (c->gameObject().name() == name) return &c->gameObject();
    if (GameObject* found = findNamed(*c, name)) return found;
  }
  return nullptr;
}

}  // namespace

void ThirdPersonCamera::onStart() {
  thirdpersoncam = this;
  camera_ = gameObject().getComponent<platform::Camera>();
  Vec3 e = transform().eulerAngles();
  yaw_ = e.y;
  // Euler angles may come back as 350 for a view tilted 10 degrees up. The remainder turns that
  // into -10; without it the clamp in aim() would throw the view down to 70.
  pitch_ = std::remainder(e.x, 360.0f);
  breath_ = BreathSeconds;
}

// Only stores the angles; the transform follows in the next late update that runs. The yaw is
// taken as given and wrapped later by aim(), while the pitch is limited at once.
void ThirdPersonCamera::setAngles(float horizontal, float vertical) {
  yaw_ = horizontal;
  pitch_ = std::clamp(vertical, kMinPitch, kMaxPitch);
}

// The pointer leads into States, so it must not be kept across a change to that vector. Null when
// no state has the name.
CameraState* ThirdPersonCamera::findState(const std::string& name) {
  for (CameraState& s : States)
    if (s.Name == name) return &s;
  return nullptr;
}

float ThirdPersonCamera::stateFieldOfView() const {
  if (!scopedState()) return unscopedFieldOfView();
  for (const CameraState& s : States)
    if (s.Name == state_) return s.FieldOfView;
  // With no entry for the scoped state, the camera's present value is returned, which makes the
  // easing in updateScope() stand still instead of jumping.
  return camera_ ? camera_->fieldOfView() : 60;
}

namespace {

// Packs the raw bits of two floats, the first in the upper half. Comparing bits makes the match
// exact: even 0 and -0 count as different, which costs one needless recalculation but never gives
// a stale result.
std::uint64_t anglesKey(float a, float b = 0) {
  return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(a)) << 32 |
         std::bit_cast<std::uint32_t>(b);
}

}  // namespace

float ThirdPersonCamera::unscopedFieldOfView() const {
  const float setting = engine().module<GameSettings>().current().fieldOfView;
  const std::uint64_t key = anglesKey(setting);
  // The known flag is needed because an angle of 0 packs to key 0, the same as an empty record.
  if (!verticalFov_.known || verticalFov_.angles != key)
    verticalFov_ = {true, key, verticalFieldOfView(setting)};
  return verticalFov_.value;
}

CharacterMotor* ThirdPersonCamera::motor() const {
  // Asked several times a frame: the search of the character's tree runs again only when the
  // target changes, or the motor found last is destroyed or no longer under it.
  CharacterMotor* m = motor_.get();
  // The separate test of Target matters when both pointers are null, as they would compare equal.
  // isDestroyed() is asked before the motor's transform is touched.
  const bool stillHeld = m && !m->isDestroyed() && motorOf_ == Target.get() && Target &&
                         m->transform().isChildOf(Target->transform());
  if (stillHeld) return m;
  motorOf_ = Target.get();
  // A search that finds nothing is not remembered as an answer, so a motor added under the same
  // target later is picked up on the next call.
  motor_ = Target ? Target->getComponentInChildren<CharacterMotor>(true) : nullptr;
  return motor_.get();
}

void ThirdPersonCamera::onLateUpdate() {
  // The player character in use is activated after the camera starts, and may be swapped.
  if (!Target || !Target->activeInHierarchy()) Target = engine().findWithTag("Player");
  auto scale = static_cast<float>(engine().time().timeScale);
  if (scale <= 0 || !Target) return;
  CharacterMotor* m = motor();
  bool crouched = m && m->crouching();
  // Indexes kStateNames: scoped and crouched gives 2 + 1 = 3, "CrouchZoom".
  const int state = (GamePlay_Handler::iszoomed ? 2 : 0) + (crouched ? 1 : 0);
  if (state != stateNumber_) {
    stateNumber_ = state;
    state_ = kStateNames[static_cast<std::size_t>(state)];
  }
  auto dt = static_cast<float>(engine().time().unscaledDeltaTime);
  // Aim and sway come before follow(), so this frame's input shows in this frame's view. Both run
  // on unscaled time, while the field of view below eases on scaled time.
  aim(scale);
  updateSway(dt);
  follow();
  // Read after follow(), so the rays leave from the new eye position and along the swayed
  // direction the player really sees.
  Vec3 origin = transform().position();
  Vec3 dir = transform().forward();
  sense(origin, dir);
  updateScope(static_cast<float>(engine().time().deltaTime));
  showHitMarker();
}

platform::Vec2 ThirdPersonCamera::degreesPerAimUnit(float timeScale) const {
  // The same hand movement crosses the same share of the screen at every zoom.
  float zoom = 1.0f;
  if (camera_) {
    const float wide = unscopedFieldOfView(), now = camera_->fieldOfView();
    const std::uint64_t key = anglesKey(wide, now);
    // The key covers both fields of view, so the factor is worked out afresh on each frame in
    // which the scope is still easing, and kept once it settles.
    if (!aimZoom_.known || aimZoom_.angles != key)
      aimZoom_ = {true, key, scopedSensitivity(1, wide, now)};
    zoom = aimZoom_.value;
  }
  return {HorizontalRotateSpeed * timeScale * zoom, VerticalRotateSpeed * timeScale * zoom};
}

void ThirdPersonCamera::aim(float timeScale) {
  if (!RotateWhenUnlocked) return;
  const platform::Input& in = engine().input();
  const platform::Vec2 perUnit = degreesPerAimUnit(timeScale);
  // A game controller's stick turns at a rate where the mouse turns by a distance.
  float stick = StickTurnSpeed * static_cast<float>(engine().time().unscaledDeltaTime);
  // With StickTurnSpeed at 90, a full push over 1/60 s adds 1.5 axis units, whatever the frame
  // rate adds up to over a second. The mouse axis is not multiplied by time.
  yaw_ += (in.axis("MX") + in.axis("LookX") * stick) * perUnit.x;
  // Subtracted because a larger pitch looks down: a positive "MY" raises the view.
  pitch_ -= (in.axis("MY") + in.axis("LookY") * stick) * perUnit.y;
  // Keeps the yaw within -180..180, so 190 becomes -170 and long turning in one direction does not
  // wear away float precision.
  yaw_ = std::remainder(yaw_, 360.0f);
  pitch_ = std::clamp(pitch_, kMinPitch, kMaxPitch);
}

void ThirdPersonCamera::updateSway(float dt) {
  const bool still = engine().module<GameSettings>().current().reducedMotion;
  if (SwayDegrees <= 0 || still || !scopedState()) {
    // Lowering the scope centres the view at once. The breath and the sway clock keep their values
    // until the scope is raised again.
    sway_ = {};
    return;
  }
  // Returning here leaves sway_ at its last offset instead of zeroing it, so the view freezes
  // where it is. The clock stops too, and the sway later goes on from the same point without a
  // jump.
  if (holding_ && breath_ > 0) {
    breath_ = std::max(0.0f, breath_ - dt);
    return;
  }
  // Breath returns at half the speed it is spent: an empty 4 second breath needs 8 seconds to
  // fill.
  breath_ = std::min(BreathSeconds, breath_ + 0.5f * dt);
  swayClock_ += dt;
  // The two rates differ so that the view wanders in a changing curve rather than along one line.
  // The vertical swing is 0.6 of the horizontal one.
  sway_ = {std::sin(swayClock_ * 0.9f) * SwayDegrees,
           std::sin(swayClock_ * 1.7f) * SwayDegrees * 0.6f};
}

platform::Quat ThirdPersonCamera::keptTurn(KeptTurn& kept, float pitch, float yaw) {
  const std::uint64_t key = anglesKey(pitch, yaw);
  if (!kept.known || kept.angles != key) kept = {true, key, platform::Quat::euler({pitch, yaw, 0})};
  return kept.turn;
}

// Needs a Target; onLateUpdate() returns before this when there is none.
void ThirdPersonCamera::follow() {
  CharacterMotor* m = motor();
  float eye = m && m->crouching() ? CrouchEyeHeight : EyeHeight;
  transform().setPosition(Target->transform().position() + Vec3{0, eye, 0});
  // The sway is added only to the turn shown, never to yaw_ or pitch_, so it cannot build up or
  // shift the player's aim for good.
  transform().setRotation(keptTurn(viewTurn_, pitch_ + sway_.y, yaw_ + sway_.x), viewSet_);
  // The body gets the yaw alone, which keeps the character upright when the player looks up or
  // down.
  Target->transform().setRotation(keptTurn(bodyTurn_, 0, yaw_), bodySet_);
  // Must come last: the view model sits under the character, so turning the body could carry it
  // away from the view it has to match.
  holdViewModel();
}

void ThirdPersonCamera::holdViewModel() {
  // The search runs once per target, and a failed one is remembered as well, so a missing part
  // does not cost a walk of the tree every frame.
  if (viewModelOf_ != Target.get()) {
    viewModelOf_ = Target.get();
    viewModel_ = ViewModel.empty() ? nullptr : findNamed(Target->transform(), ViewModel);
  }
  if (!viewModel_) return;
  platform::Transform& held = viewModel_->transform();
  held.setPosition(transform().position());
  held.setRotation(transform().rotation(), viewModelSet_);
}

// The three sensing rays share the camera's line: the physics world answers them in one walk.
void ThirdPersonCamera::sense(Vec3 origin, Vec3 dir) {
  using Query = platform::PhysicsWorld::RayQuery;
  std::array<Query, 3> rays{};
  rays[0].maxDistance = kSenseRange;
  rays[1].maxDistance = kSenseRange;
  rays[1].layerMask = HitLayer;
  rays[2].maxDistance = kFarRange;
  rays[2].layerMask = HitLayer;
  engine().module<platform::PhysicsWorld>().raycastEach(origin, dir, rays);
  senseBodyPart(rays[0]);
  // Has to precede senseRange(), which reads the flags set here.
  senseEnemy(rays[1], origin);
  senseRange(rays[2]);
}

void ThirdPersonCamera::senseBodyPart(const platform::PhysicsWorld::RayQuery& ray) {
  if (!ray.found || !Bodydetection) return;
  if (!GamePlay_Handler::iszoomed) {
    Bodydetection->setEnabled(false);
    return;
  }
  Bodydetection->setEnabled(true);
  const std::string& name = ray.hit.gameObject->name();
  Bodydetection->setText(name == "Head" || name == "Body" ? name : std::string());
}

void ThirdPersonCamera::senseEnemy(const platform::PhysicsWorld::RayQuery& ray, Vec3 origin) {
  if (!ray.found) {
    // Both flags are cleared on a miss so that auto fire and the red cue stop. tempPosition keeps
    // the last enemy point.
    GotEnemy = GotCivilian = false;
    sensed_ = nullptr;
    return;
  }
  GameObject* o = ray.hit.hitObject();
  sensed_ = o;
  // Measured to the object's own position, not to the point where the ray met it.
  sensedDistance_ = platform::distance(o->transform().position(), origin);
  if (o->compareTag("Head")) engine().log().debug("Head");
  GotEnemy = o->compareTag("Enemy");
  if (GotEnemy) tempPosition = ray.hit.point;
  // A civilian carries the "Enemy" tag too and differs by name, so GotEnemy alone does not mean a
  // valid target; onEnemy() combines the two.
  GotCivilian = GotEnemy && o->name() == "Civilian";
  if (stopCivilian) stopCivilian->setActive(GotCivilian);
}

void ThirdPersonCamera::senseRange(const platform::PhysicsWorld::RayQuery& ray) {
  if (!ray.found || !OutOfRange) return;
  // An enemy 100 m away is met by the far ray but not by the 40 m one, so the sign shows; at 30 m
  // GotEnemy is already set and it stays hidden.
  OutOfRange->setActive(ray.hit.hitObject()->compareTag("Enemy") && !GotEnemy && !GotCivilian);
}

void ThirdPersonCamera::updateScope(float dt) {
  if (scopedState()) {
    // The slider's value goes into the state's entry before stateFieldOfView() reads it below, so
    // a zoom step takes effect in the same frame.
    if (ZoomScope)
      if (CameraState* s = findState(state_)) s->FieldOfView = ZoomScope->value();
    bool show = GotEnemy && sensed_ && sensed_->name() != "Civilian";
    if (DistanceText) {
      DistanceText->setEnabled(show);
      if (show) showDistance();
    }
  }
  if (!camera_) return;
  float fov = camera_->fieldOfView();
  // Going from 60 to 30 with a frame of 1/60 s, the factor is 0.1 and the next value 57. The cap
  // at 1 keeps a long frame, such as 0.2 s with a factor of 1.2, from overshooting.
  camera_->setFieldOfView(fov + (stateFieldOfView() - fov) * std::min(1.0f, kFovEase * dt));
}

void ThirdPersonCamera::showDistance() {
  // Written into the text's own storage every frame the scope is up, so it builds no string.
  char digits[24];
  // Two bytes are held back for the space and the "M": 37.6 becomes "38 M". There is no
  // terminating zero, so the length travels in the string view.
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits - 2, std::lround(sensedDistance_));
  if (ec != std::errc()) return;
  *end++ = ' ';
  *end++ = 'M';
  DistanceText->assignText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void ThirdPersonCamera::showHitMarker() {
  CharacterMotor* m = motor();
  Gun* gun = m ? m->currentGun() : nullptr;
  double now = engine().time().unscaledTime;
  if (gun && gun->hitsLanded() != hitsSeen_) {
    // The count is taken over even when the object hit is no enemy, so the same shot is not looked
    // at again next frame.
    hitsSeen_ = gun->hitsLanded();
    if (gun->lastHitObject() && gun->lastHitObject()->compareTag("Enemy"))
      markerUntil_ = now + kMarkerSeconds;
  }
  if (HitMarker) HitMarker->setActive(now < markerUntil_);
}

void ThirdPersonCamera::onGui() {
  bool running = engine().time().timeScale > 0;
  bool drawn = running && IsCrosshairEnabled && Crosshair;
  if (Crosshair) Crosshair->setActive(drawn);
  // The raised scope hides the crosshair behind its own reticle, but a player looking through
  // the scope still expects the red cue over an enemy and auto fire to shoot.
  bool scoped = running && GamePlay_Handler::iszoomed;
  if (!drawn && !scoped) return;
  bool red = onEnemy();
  if (red) {
    if (OutOfRange) OutOfRange->setActive(false);
    CharacterMotor* m = motor();
    // Makes the same request as the fire key, repeated on each pass while the line stays on an
    // enemy.
    if (m && m->CurrentWeapon == 3 && GamePlay_Handler::Auto_Fire) m->RequestFire();
    CrosshairSize = CrosshairSize <= kPulseTop ? CrosshairSize + kPulseStep : kPulseBase;
  }
  if (drawn) paintCrosshair(red);
  if (scoped) paintScopeLines(red);
  if (stopCivilian) stopCivilian->setActive(GotCivilian);
  if (GotCivilian) engine().log().debug("Civil");
}

void ThirdPersonCamera::paintCrosshair(bool red) {
  platform::Vec2 screen = engine().input().screenSize();
  float recoil = 0;
  if (CharacterMotor* m = motor())
    if (Gun* gun = m->currentGun()) recoil = gun->recoil();
  if (auto* rect = crosshairRect_.get(*Crosshair)) {
    // Both sides come from the screen height, which keeps the crosshair square on any aspect
    // ratio: 0.14 of 1080 is about 151. Recoil is a fraction of the height as well.
    float side = CrosshairSize * screen.y;
    rect->setSizeDelta({side, side});
    rect->setAnchoredPosition({0, recoil * screen.y});
  }
  // The crosshair's own object only places it; its children draw it.
  paintImagesUnder(Crosshair->transform(), red ? platform::Color::red() : CrosshairColor);
}

void ThirdPersonCamera::paintScopeLines(bool red) {
  platform::Color color = red ? platform::Color::red() : ScopeLineColor;
  // One image cache per line, matched by index. Resizing changes nothing while the number of lines
  // stays the same, so the caches last between passes.
  scopeLineImages_.resize(ScopeLines.size());
  for (std::size_t i = 0; i < ScopeLines.size(); ++i)
    if (const auto& line = ScopeLines[i])
      if (auto* image = scopeLineImages_[i].get(*line)) image->setColor(color);
}

void registerThirdPersonCameraComponents(platform::Registry& reg) {
  reg.record<CameraState>("CameraState")
      .field("Name", &CameraState::Name)
      .field("FieldOfView", &CameraState::FieldOfView);
  reg.component<ThirdPersonCamera>("ThirdPersonCamera")
      .field("IsCrosshairEnabled", &ThirdPersonCamera::IsCrosshairEnabled)
      .field("Crosshair", &ThirdPersonCamera::Crosshair)
      .field("CrosshairSize", &ThirdPersonCamera::CrosshairSize)
      .field("CrosshairColor", &ThirdPersonCamera::CrosshairColor)
      .field("RotateWhenUnlocked", &ThirdPersonCamera::RotateWhenUnlocked)
      .field("HorizontalRotateSpeed", &ThirdPersonCamera::HorizontalRotateSpeed)
      .field("VerticalRotateSpeed", &ThirdPersonCamera::VerticalRotateSpeed)
      .field("StickTurnSpeed", &ThirdPersonCamera::StickTurnSpeed)
      .field("States", &ThirdPersonCamera::States)
      .field("EyeHeight", &ThirdPersonCamera::EyeHeight)
      .field("CrouchEyeHeight", &ThirdPersonCamera::CrouchEyeHeight)
      .field("SwayDegrees", &ThirdPersonCamera::SwayDegrees)
      .field("BreathSeconds", &ThirdPersonCamera::BreathSeconds)
      .field("ViewModel", &ThirdPersonCamera::ViewModel)
      .field("HitLayer", &ThirdPersonCamera::HitLayer)
      .field("Target", &ThirdPersonCamera::Target)
      .field("Bodydetection", &ThirdPersonCamera::Bodydetection)
      .field("DistanceText", &ThirdPersonCamera::DistanceText)
      .field("stopCivilian", &ThirdPersonCamera::stopCivilian)
      .field("OutOfRange", &ThirdPersonCamera::OutOfRange)
      .field("ZoomScope", &ThirdPersonCamera::ZoomScope)
      .field("HitMarker", &ThirdPersonCamera::HitMarker)
      .field("ScopeLines", &ThirdPersonCamera::ScopeLines)
      .field("ScopeLineColor", &ThirdPersonCamera::ScopeLineColor)
      .check([](const ThirdPersonCamera& c, platform::CheckReport& r) {
        // Written as a negated range so that a value that is not a number is reported too: each
        // comparison with it is false. At 180 degrees a perspective view has no finite projection.
        for (const CameraState& s : c.States)
          if (!(s.FieldOfView >= 1 && s.FieldOfView <= 179))
            r.problem("States", "camera state '" + s.Name + "' needs a field of view in 1..179");
      });
}

}  // namespace sniper
