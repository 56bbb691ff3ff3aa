/*
 * Walks the current mission's objectives in order, keeping the set of places the player may stand,
 * and tests each kill objective's aim points from each of those places. A pair is first measured
 * against the sensing range, and only a pair within range costs a raycast. Aim points come from
 * the layout's enemy spots for the first objective and from the objective's own entries
 * afterwards. The physics world must already hold the built environment, since the rays are cast
 * against it.
 */
#include "levels/sight_lines.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "levels/levels_contoller.h"
#include "levels/mission_content_check.h"
#include "levels/mission_controller.h"
#include "levels/objective_handler.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/registry.h"

namespace sniper {

using platform::GameObject;
using platform::Vec3;

namespace {

// A shot stops this short of its aim point: the target's own front.
constexpr float kTargetDepth = 0.5f;

struct Mark {
  Vec3 aim;
  std::string what;
};

std::string at(Vec3 p) {
  return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ", " +
         std::to_string(std::lround(p.z)) + ")";
}

// People walk and the player stands at the eye's own feet: neither is scenery in the way.
bool passable(const GameObject& o, const GameObject* player) {
  // The tag is read from the hit object itself; only the player's own object is also matched
  // through its children.
  if (o.compareTag("Enemy") || o.compareTag("Player")) return true;
  return player && (&o == player || o.transform().isChildOf(player->transform()));
}

// What stands between `eye` and `aim`, or nothing.
const GameObject* blocker(const platform::PhysicsWorld& physics, Vec3 eye, Vec3 aim,
                          const GameObject* player) {
  Vec3 d = aim - eye;
  float length = platform::length(d);
  // A target this close leaves no ray to cast, and returning here also keeps the division by
  // length below away from zero.
  if (length <= kTargetDepth) return nullptr;
  std::array<platform::RaycastHit, 16> hits;
  // The direction is scaled to unit length, so the last argument is a distance in world units: an
  // aim point 10 away is searched for 9.5.
  int n = physics.raycastAll(eye, d / length, hits, length - kTargetDepth);
  for (int i = 0; i < n; ++i) {
    const GameObject* o = hits[static_cast<std::size_t>(i)].hitObject();
    if (o && !passable(*o, player)) return o;
  }
  return nullptr;
}

// Where a shot at a drum or an explosive goes: the middle of its collider.
Vec3 middleOf(const GameObject& o) {
  const auto* collider = o.getComponentInChildren<platform::Collider>(true);
  // Without a collider the object's own position serves as the aim point.
  if (!collider) return o.transform().position();
  platform::Aabb box = collider->bounds();
  return (box.min + box.max) * 0.5f;
}

std::vector<Mark> marksOf(const LevelsContoller& layout, const Objective& o, int k) {
  std::vector<Mark> marks;
  // The first wave is drawn onto the layout's spots, so its entries' own places are ignored and
  // each spot that is set is a mark.
  if (k == 0) {
    const auto& spots = layout.randomPostions();
    for (std::size_t i = 0; i < spots.size(); ++i)
      if (spots[i])
        marks.push_back({spots[i]->transform().position() + Vec3{0, kChestHeight, 0},
                         "enemy spot " + std::to_string(i + 1)});
    return marks;
  }
  for (std::size_t i = 0; i < o.AsociatedObjects.size(); ++i) {
    const AssociatedObject& a = o.AsociatedObjects[i];
    // An entry without an AObject has no place to aim at.
    if (!a.AObject) continue;
    Vec3 foot = a.AObject->transform().position();
    // With a Prefab, AObject is the post where the copy will stand, so the aim is at chest height
    // above it. Without one, only objects with the two tags below are targets; other props give no
    // mark.
    if (a.Prefab)
      marks.push_back({foot + Vec3{0, kChestHeight, 0}, "the enemy post " + a.AObject->name()});
    else if (a.AObject->compareTag("MissionObj") || a.AObject->compareTag("explosive"))
      marks.push_back({middleOf(*a.AObject), "the " + a.AObject->name()});
  }
  return marks;
}

}  // namespace

void checkSightLines(const ObjectiveHandler& h, platform::CheckReport& r) {
  const auto* layout = h.gameObject().getComponent<LevelsContoller>();
  const GameObject* player =
      MissionController::instance ? MissionController::instance->Player.get() : nullptr;
  int m = h.currentLevel;
  // The mission index is checked here because AllObjectives is indexed with it below.
  if (!layout || !player || m < 0 || m >= static_cast<int>(h.AllObjectives.size())) {
    r.problem("", "needs a built mission with its layout and player to check sight lines");
    return;
  }
  const auto& physics = h.engine().module<platform::PhysicsWorld>();
  std::vector<Vec3> stands{player->transform().position()};
  const auto& all = h.AllObjectives[static_cast<std::size_t>(m)].All;
  for (int k = 0; k < static_cast<int>(all.size()); ++k) {
    const Objective& o = all[static_cast<std::size_t>(k)];
    // This comes before the type test so that a switch on a Rescue or Secure objective still
    // counts. The places then stay in force: if objective 1 switches and objective 2 does not,
    // objective 2 is checked from the same places. Any listed position may be the one used, so all
    // that are set are tried.
    if (o.SwitchPlayer && k > 0) {
      stands.clear();
      for (const auto& p : layout->PlayerPostions)
        if (p) stands.push_back(p->transform().position());
    }
    if (o.type != ObjectiveTypes::Kill) continue;
    std::string where = "mission " + std::to_string(m) + ", objective " + std::to_string(k) + ": ";
    for (const Mark& mark : marksOf(*layout, o, k)) {
      for (Vec3 stand : stands) {
        Vec3 eye = stand + Vec3{0, kEyeHeight, 0};
        float d = platform::distance(eye, mark.aim);
        // A mark exactly at the sensing range passes, and a pair gets at most one problem, for
        // range or for a blocker.
        if (d > kSensingRange) {
          r.problem("AllObjectives", where + mark.what + " is " + std::to_string(std::lround(d)) +
                                         " units from the player at " + at(stand) +
                                         "; the sights sense " +
                                         std::to_string(std::lround(kSensingRange)));
        } else if (const GameObject* b = blocker(physics, eye, mark.aim, player)) {
          r.problem("AllObjectives", where + mark.what + " is hidden from the player at " +
                                         at(stand) + " by " + b->name());
        }
      }
    }
  }
}

}  // namespace sniper
