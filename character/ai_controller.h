// The enemy's AI controller, on top of the character motor. While unaware it patrols back and
// forth between two points; once it perceives the player (close by, or in its view cone with
// a clear line of sight, or because a comrade nearby was shot) it turns on the player, aims
// with a lag, fires once its aim has settled and keeps to a preferred distance band, stepping
// back or closing in. Awareness is for the rest of its life.
//
// Distances are world units, times seconds of game time. The objective handler sets the
// perception and distance settings per objective when it places an enemy.
#pragma once

#include <array>

#include "platform/math/vec.h"
#include "platform/object/component.h"
#include "platform/object/component_cache.h"
#include "platform/object/ref.h"
#include "platform/physics/physics_world.h"

namespace platform {
class GameObject;
class Registry;
}  // namespace platform

namespace sniper {

class CharacterMotor;

class AIController final : public platform::Component {
 public:
  // ---- Settings --------------------------------------------------------------------------
  // Seconds before a newly perceived player is engaged; also how often the aim is re-sampled.
  float ReactionTime = 0.3f;
  float SightDistance = 20;
  // A standing player closer than this is noticed without being seen.
  float NoticeDistance = 6;
  // The whole view cone, degrees.
  float FieldOfView = 160;
  // Reacts to a comrade being shot within this radius.
  float FriendHurtDistance = 12;
  // The preferred distance band to the player; the inner edge widens by 6 while the player is
  // inside it, so that the enemy backs off well clear before it steps in again.
  float MinStandDistance = 7;
  float MaxStandDistance = 10;
  // The weapon slot armed while engaged (slot 0, unarmed, while patrolling).
  int weapon = 3;
  bool Look = true;
  bool Fire = true;
  // The patrol's two end points and the seconds of each leg; no patrol without targetobj.
  platform::Ref<platform::GameObject> targetobj;
  platform::Ref<platform::GameObject> back;
  float pathdictance = 3;

  // ---- Run-time state --------------------------------------------------------------------
  bool _isAware = false;
  bool _isGettingAware = false;
  float _reaction = 0;
  platform::Ref<platform::GameObject> _enemy;
  platform::Ref<CharacterMotor> enemyMotor;
  platform::Vec3 _target;
  platform::Vec3 _currentTarget;
  float _targetDelay = 0;
  bool checkMinDistance = false;
  bool walk = false;
  bool turn = true;
  platform::Vec3 target{1, 0, 0};
  platform::Vec3 target4{-1, 0, 0};
  platform::Vec3 target2, target3;

  void walking();
  void turning();
  // The player's head is visible from this enemy's head (line-of-sight test).
  bool canSee(const platform::GameObject& player);

 protected:
  void onCreate() override;
  void onUpdate() override;
  bool onMessage(std::string_view name, const platform::MessageArg& arg) override;

 private:
  bool findPlayer();
  bool perceives(platform::Vec3 toPlayer, float dist);
  void patrol(CharacterMotor& motor);
  void engage(CharacterMotor& motor, platform::Vec3 toPlayer, float dist, bool wasAware, float dt);
  void keepDistance(CharacterMotor& motor, platform::Vec3 toPlayer, float dist);
  void alertComrades();

  std::array<platform::RaycastHit, 64> _hits{};
  platform::ComponentCache<CharacterMotor> motor_;
};

// A character's head point: its position plus its up axis times 0.8 of its capsule's height,
// or one unit up without a capsule.
platform::Vec3 headPoint(const platform::GameObject& character);

// The message a shot enemy sends to every enemy AI, with its own object as the payload.
inline constexpr const char* kOnFriendHit = "OnFriendHit";

void registerAIControllerComponents(platform::Registry& reg);

}  // namespace sniper
