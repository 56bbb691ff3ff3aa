/*
 * Runs an enemy from patrol to combat. Timed callbacks swap the patrol legs, while each update
 * finds the player, tests perception and then either patrols or engages, acting through the
 * character motor. _isAware ties the parts together: perception and messages set it, and the
 * patrol callbacks stop on it. The player lookup must come before the perception test, which reads
 * the motor it caches.
 */
#include "character/ai_controller.h"

#include <algorithm>
#include <cmath>

#include "character/character_motor.h"
#include "character/hit_record.h"
#include "character/player_controller.h"
#include "core/game_manager_qv38.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

constexpr platform::Vec3 kAimAbovePlayer{0, 1, 0};
// The aim has settled when it is this close to the sampled point.
constexpr float kSettled = 0.5f;
constexpr float kAimCatchUp = 20;
constexpr float kBandWidening = 6;
constexpr float kWalk = 0.5f, kRun = 1.0f;
constexpr float kRadToDeg = 57.29577951f;

// Climbs the parent chain, so a hit on a child collider such as a head counts for the whole
// character. Null belongs to nobody.
bool partOf(const platform::GameObject* o, const platform::GameObject& root) {
  for (; o; o = o->parentObject())
    if (o == &root) return true;
  return false;
}

}  // namespace

platform::Vec3 headPoint(const platform::GameObject& character) {
  const platform::Transform& t = character.transform();
  // Measured from the transform's position, not the capsule's centre: a capsule 2 high gives a
  // point 1.6 up.
  if (const auto* capsule = character.getComponent<platform::CapsuleCollider>())
    return t.position() + t.up() * (0.8f * capsule->height());
  return t.position() + t.up();
}

// ---- A. Patrol --------------------------------------------------------------------------------

void AIController::onCreate() {
  if (!targetobj) return;
  target3 = targetobj->transform().position();
  target4 = {-1, 0, 0};
  target = {1, 0, 0};
  if (back) target2 = back->transform().position();
  walking();
}

void AIController::walking() {
  // Ignores a call while this leg already runs, and ends the patrol once aware, since no further
  // callback is queued. turn starts true, which lets the first call through. With pathdictance 3 a
  // full round takes 6 seconds.
  if (_isAware || !turn) return;
  walk = true;
  turn = false;
  if (targetobj) target3 = targetobj->transform().position();
  invoke("turning", pathdictance, [this] { turning(); });
}

void AIController::turning() {
  if (_isAware || !walk) return;
  walk = false;
  turn = true;
  if (back) target2 = back->transform().position();
  invoke("walking", pathdictance, [this] { walking(); });
}

void AIController::patrol(CharacterMotor& motor) {
  if (targetobj) {
    // Legs are timed, not measured: the enemy keeps moving along +x or -x until the callback swaps
    // the flags, wherever the recorded points lie.
    if (walk) {
      motor.Move(target, kWalk);
      motor.SetLookTarget(target2);
    } else if (turn) {
      motor.Move(target4, kWalk);
      motor.SetLookTarget(target3);
    }
  }
  motor.SelectWeapon(0);
}

// ---- B. Every frame ---------------------------------------------------------------------------

void AIController::onUpdate() {
  if (GameManager_QV38::charactersFrozen()) return;
  // Taken before perception, so that engage() can tell awareness gained in this update from
  // awareness carried over or set by a message.
  const bool wasAware = _isAware;
  CharacterMotor* motor = motor_.get(gameObject());
  if (!motor || !motor->IsAlive) return;
  if (!findPlayer()) return;

  const platform::Vec3 toPlayer = _enemy->transform().position() - transform().position();
  const float dist = platform::length(toPlayer);
  if (perceives(toPlayer, dist)) _isAware = true;

  const auto dt = static_cast<float>(engine().time().deltaTime);
  if (_isGettingAware) {
    if (_reaction <= 0) {
      _isGettingAware = false;
      _isAware = true;
    } else {
      _reaction -= dt;
    }
  } else if (!wasAware && _isAware) {
    _isGettingAware = true;
    _reaction = ReactionTime;
    _isAware = false;
  }
  if (!_isAware) {
    patrol(*motor);
    return;
  }
  engage(*motor, toPlayer, dist, wasAware, dt);
}

bool AIController::findPlayer() {
  // A missing or inactive player is looked up again and the cached motor dropped with it;
  // otherwise the life check would read the former object's motor.
  if (!_enemy || !_enemy->activeInHierarchy()) {
    auto* player = engine().findObjectOfType<PlayerController>();
    if (!player) return false;
    _enemy = &player->gameObject();
    enemyMotor.reset();
  }
  if (!enemyMotor) enemyMotor = _enemy->getComponent<CharacterMotor>();
  return enemyMotor && enemyMotor->IsAlive;
}

bool AIController::perceives(platform::Vec3 toPlayer, float dist) {
  const bool crouched = enemyMotor->crouching();
  // Standing this close is enough from any direction, even behind a wall. A crouching player must
  // pass the cone and sight tests instead.
  if (dist < NoticeDistance && !crouched) return true;
  if (dist >= SightDistance || _isAware || dist <= 0) return false;
  const platform::Vec3 forward = transform().forward();
  const float cosAngle = platform::dot(forward, toPlayer) / dist;
  // Rounding can push the cosine past 1, where acos gives NaN, hence the clamp. A FieldOfView of
  // 160 allows 80 degrees to either side; the ray casts run only for a player inside the cone.
  const float angle = std::acos(std::clamp(cosAngle, -1.0f, 1.0f)) * kRadToDeg;
  return angle <= FieldOfView / 2 && canSee(*_enemy);
}

// ---- C. Line of sight -------------------------------------------------------------------------

bool AIController::canSee(const platform::GameObject& player) {
  const platform::Vec3 from = headPoint(gameObject());
  const platform::Vec3 ray = headPoint(player) - from;
  const float reach = platform::length(ray);
  if (reach <= 0) return true;
  auto& physics = engine().module<platform::PhysicsWorld>();
  // A little past the head point, so that the player's own collider is met.
  const float range = reach + 0.5f;
  // The nearest hit decides most rays at the cost of one closest-hit search: nothing on the way
  // is a clear view, and an obstacle nearer than every part of the player blocks it. Only when
  // the player is nearest do all the hits count, the player's last against the first obstacle.
  platform::RaycastHit first;
  if (!physics.raycastIgnoring(&gameObject(), from, ray, first, range)) return true;
  if (!partOf(first.gameObject, player)) return false;
  const int n = physics.raycastAll(from, ray, _hits, range);
  // The start values are ordered so that a ray without obstacles leaves the player visible. Player
  // hits at 9.8 and 10.1 with a wall at 10.3 compare as 10.1 < 10.3, visible; a wall at 10.0
  // blocks.
  float playerAt = 99999, obstacleAt = 999999;
  for (int i = 0; i < n; ++i) {
    const platform::RaycastHit& h = _hits[static_cast<std::size_t>(i)];
    if (partOf(h.gameObject, player)) {
      playerAt = h.distance;
    } else if (!partOf(h.gameObject, gameObject()) && h.collider && !h.collider->isTrigger()) {
      obstacleAt = std::min(obstacleAt, h.distance);
    }
  }
  return playerAt < obstacleAt;
}

// ---- Engagement -------------------------------------------------------------------------------

void AIController::engage(CharacterMotor& motor, platform::Vec3 toPlayer, float dist, bool wasAware,
                          float dt) {
  const platform::Vec3 aim = _enemy->transform().position() + kAimAbovePlayer;
  // The aim point is sampled and then held while _targetDelay runs down, so a moving player stays
  // ahead of it. When awareness is new, the previous sample becomes the start of the swing.
  if (!wasAware) {
    _currentTarget = _target;
    _target = aim;
    _targetDelay = ReactionTime;
  } else if (_targetDelay <= 0) {
    _target = aim;
    _targetDelay = ReactionTime;
  } else {
    _targetDelay -= dt;
  }
  // Closes 20 * dt of the gap per frame: at 0.02 s a gap of 4 shrinks to 2.4, 1.44, 0.86, 0.52 and
  // 0.31, then rests. The cap at 1 prevents overshoot on frames longer than 0.05 s.
  if (platform::distance(_currentTarget, _target) > kSettled)
    _currentTarget = _currentTarget + (_target - _currentTarget) * std::min(1.0f, kAimCatchUp * dt);
  if (Fire && platform::distance(_currentTarget, _target) <= kSettled) motor.RequestFire();
  if (Look) {
    motor.SetLookTarget(_currentTarget);
    motor.SetFireTarget(_currentTarget);
  }
  keepDistance(motor, toPlayer, dist);
  motor.SelectWeapon(weapon);
}

void AIController::keepDistance(CharacterMotor& motor, platform::Vec3 toPlayer, float dist) {
  platform::Log& log = engine().log();
  // The inner edge is widened in place, and checkMinDistance records that the 6 is included. From
  // 7, a player at 9.5 is under 10 and makes it 13; it drops back to 7 once the distance is above
  // 12 and under 16.
  if (dist < MinStandDistance + 3) {
    if (!checkMinDistance) {
      log.debug("enternow");
      MinStandDistance += kBandWidening;
      checkMinDistance = true;
    } else if (dist > MinStandDistance - 1) {
      log.debug("exitnow");
      MinStandDistance -= kBandWidening;
      checkMinDistance = false;
    }
  }
  if (dist <= 0) return;
  const platform::Vec3 u = toPlayer * (1 / dist);
  // Retreat is tested first because the widened edge can exceed MaxStandDistance: with 13 and 10,
  // a player at 11 makes the enemy step back, not closer. It runs below 9.1 and walks from there
  // up to 13.
  if (dist < 0.7f * MinStandDistance) {
    motor.Move(-u, kRun);
    log.debug("Condition1");
  } else if (dist < MinStandDistance) {
    motor.Move(-u, kWalk);
    log.debug("Condition2");
  } else if (dist >= MaxStandDistance) {
    motor.Move(u, dist >= 1.3f * MaxStandDistance ? kRun : kWalk);
  }
}

// ---- D. Being shot ----------------------------------------------------------------------------

bool AIController::onMessage(std::string_view name, const platform::MessageArg& arg) {
  if (name == kOnHit) {
    // Later hits on an aware enemy raise no new alarm.
    if (!_isAware) {
      _isAware = true;
      alertComrades();
    }
    return true;
  }
  if (name == kOnFriendHit) {
    const auto* shot = arg.get<platform::GameObject*>();
    // The radius is the receiver's own. The alert is not passed on, so one shot cannot spread from
    // enemy to enemy.
    if (!_isAware && shot && *shot &&
        platform::distance((*shot)->transform().position(), transform().position()) <
            FriendHurtDistance)
      _isAware = true;
    return true;
  }
  return false;
}

// Sends to every controller found, without a distance filter. The sender has set _isAware
// beforehand, so a copy reaching it changes nothing.
void AIController::alertComrades() {
  platform::GameObject* self = &gameObject();
  for (AIController* ai : engine().findObjectsOfType<AIController>())
    ai->gameObject().sendMessage(kOnFriendHit, platform::MessageArg::of(self));
}

void registerAIControllerComponents(platform::Registry& reg) {
  using A = AIController;
  reg.component<A>("AIController")
      .field("ReactionTime", &A::ReactionTime)
      .field("SightDistance", &A::SightDistance)
      .field("NoticeDistance", &A::NoticeDistance)
      .field("FieldOfView", &A::FieldOfView)
      .field("FriendHurtDistance", &A::FriendHurtDistance)
      .field("MinStandDistance", &A::MinStandDistance)
      .field("MaxStandDistance", &A::MaxStandDistance)
      .field("weapon", &A::weapon)
      .field("Look", &A::Look)
      .field("Fire", &A::Fire)
      .field("targetobj", &A::targetobj)
      .field("back", &A::back)
      .field("pathdictance", &A::pathdictance)
      .op("walking", &A::walking)
      .op("turning", &A::turning)
      .message("OnHit")
      .message("OnFriendHit")
      .check([](const A& c, platform::CheckReport& r) {
        if (c.MinStandDistance > c.MaxStandDistance)
          r.problem("MinStandDistance", "must not be beyond MaxStandDistance");
        // The negated comparison also reports NaN.
        if (!(c.ReactionTime >= 0)) r.problem("ReactionTime", "must be 0 or more seconds");
        if (!(c.FieldOfView > 0 && c.FieldOfView <= 360))
          r.problem("FieldOfView", "must lie within 0..360 degrees");
        if (c.weapon < 0 || c.weapon > 3) r.problem("weapon", "must be a weapon slot, 0..3");
      });
}

}  // namespace sniper
