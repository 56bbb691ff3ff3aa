/*
 * Compares the mission data with what the player can see, reach and destroy, and adds each
 * mismatch to the check report. It works on the LevelsContoller that sits on the same object as
 * the ObjectiveHandler. Enemy spots are measured against the vantage points of their own
 * environment, then objectives from index 1 on against the vantage points their mission may use,
 * and last the scripted steps are matched with the objectives they rely on. Positions come
 * straight from the holders' children, so the layout need not have run.
 */
#include "levels/mission_content_check.h"

#include <string>
#include <vector>

#include "character/character_health.h"
#include "combat/rocket_colision_checker.h"
#include "core/global_scripts.h"
#include "levels/check_point.h"
#include "levels/levels_contoller.h"
#include "levels/objective_handler.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr float kCheckPointReach = 1.5;  // a checkpoint this close to a vantage point is met

std::string where(int mission, int objective) {
  return "mission " + std::to_string(mission) + ", objective " + std::to_string(objective);
}

// The Progress values at which a scripted step re-enters Progressed by itself
// after 3 s.
bool progressesBySelf(int mission, int progress) {
  // The same pairs stand in `needs` in checkScriptedSteps, so a step added to one list belongs in
  // the other too.
  return (mission == 2 && progress == 3) || ((mission == 11 || mission == 12) && progress == 2);
}

// `vantage` picks the vantage point holder, otherwise it is the enemy spot holder. An index
// outside 0 to 2 gives null, which childPositions turns into an empty list.
const GameObject *holder(const LevelsContoller &l, int env, bool vantage) {
  switch (env) {
    case 0: return (vantage ? l.ArabicPlayer_PositionHolder : l.ArabicEnemy_PositionHolder).get();
    case 1: return (vantage ? l.IndoorPlayer_PositionHolder : l.IndoorEnemy_PositionHolder).get();
    case 2: return (vantage ? l.ForestPlayer_PositionHolder : l.ForestEnemy_PositionHolder).get();
    default: return nullptr;
  }
}

std::vector<Vec3> childPositions(const GameObject *parent) {
  std::vector<Vec3> out;
  if (!parent) return out;
  for (const platform::Transform *t : parent->transform().children()) out.push_back(t->position());
  return out;
}

// Distance from the nearest vantage point's eye to a standing enemy's chest.
float sightDistance(const std::vector<Vec3> &vantage, Vec3 feet) {
  // A start value beyond real scene distances, so that the first vantage point replaces it. An
  // empty list would return it unchanged, which checkSighted rules out beforehand.
  float best = 1e30f;
  Vec3 chest{feet.x, feet.y + kChestHeight, feet.z};
  for (Vec3 v : vantage) {
    float d = platform::distance(Vec3{v.x, v.y + kEyeHeight, v.z}, chest);
    if (d < best) best = d;
  }
  return best;
}

void checkSighted(const std::vector<Vec3> &vantage, Vec3 feet, const std::string &field,
                  const std::string &what, platform::CheckReport &r) {
  // With no vantage points the distance would stay at 1e30, count as out of range and not fit the
  // int cast below. An unset holder is reported by the LevelsContoller's own check.
  if (vantage.empty()) return;
  // The ground is taken to lie at height 0.
  if (feet.y < 0) r.problem(field, what + " stands below the ground");
  float d = sightDistance(vantage, feet);
  // The casts drop the fraction, so 120.9 is shown as 120, and a spot just out of range can print
  // the same number as the limit.
  if (d > kSensingRange)
    r.problem(field, what + " is " + std::to_string(static_cast<int>(d)) +
                         " units from the nearest vantage point; the sights sense " +
                         std::to_string(static_cast<int>(kSensingRange)));
}

// A mission object blows up through the blast control, which also blows up the mission's entry
// of Mission_OBJ (the tank, the van): without that entry the shot that ends the objective
// fails half-way.
void checkMissionObjEntry(const ObjectiveHandler &h, int m, const GameObject &object,
                          const std::string &entry, platform::CheckReport &r) {
  // The scene is checked while it is built, before its objects are live to the lookups.
  const RocketColisionChecker *blast = nullptr;
  const platform::Engine &engine = h.engine();
  // The scan stops at the first RocketColisionChecker, and that one alone is examined.
  for (std::size_t i = 0; i < engine.objectCount() && !blast; ++i)
    blast = engine.objectAt(i).getComponent<RocketColisionChecker>();
  std::string what = entry + " is the mission object '" + object.name() + "'";
  if (!blast) {
    r.problem("AllObjectives", what + " but no RocketColisionChecker in the scene blows it up");
    return;
  }
  // Mission_OBJ is indexed by mission, not by objective: mission 3 needs at least 4 entries, with
  // entry 3 set.
  if (m >= static_cast<int>(blast->Mission_OBJ.size()) || !blast->Mission_OBJ[m])
    r.problem("AllObjectives", what + " but the RocketColisionChecker's Mission_OBJ has no entry " +
                                   "for mission " + std::to_string(m));
}

// A Prefab settles it without a look at AObject, which checkObjective then uses as the place where
// the enemy stands.
bool canDie(const AssociatedObject &a) {
  if (a.Prefab) return true;
  return a.AObject && a.AObject->compareTag("MissionObj");
}

// A checkpoint objective is met only if the player, moved to whichever vantage
// point, lands on one of its checkpoints.
bool checkpointsMeetThePlayer(const Objective &o, const std::vector<Vec3> &vantage,
                              const std::string &what, platform::CheckReport &r) {
  std::vector<Vec3> points;
  for (const AssociatedObject &a : o.AsociatedObjects)
    if (a.AObject && a.AObject->getComponent<CheckPoint>())
      points.push_back(a.AObject->transform().position());
  // The result says whether the objective has checkpoints, not whether they are right. It is true
  // after a reported problem as well, so that checkObjective does not add that there are none.
  if (points.empty()) return false;
  if (!o.SwitchPlayer) {
    r.problem("AllObjectives", what + " has checkpoints but does not move the player to them");
    return true;
  }
  // The player may be moved to any of the vantage points, so each needs a checkpoint of its own
  // within reach. Checkpoints 0.8 and 6 units away meet a point; at 2 and 6 units the point is
  // reported.
  for (Vec3 v : vantage) {
    bool met = false;
    for (Vec3 p : points) met = met || platform::distance(p, v) <= kCheckPointReach;
    if (!met) r.problem("AllObjectives", what + " leaves a vantage point without a checkpoint");
  }
  return true;
}

void checkObjective(const ObjectiveHandler &h, int m, int k, const std::vector<Vec3> &vantage,
                    platform::CheckReport &r) {
  const Objective &o = h.AllObjectives[m].All[k];
  std::string what = where(m, k);
  if (o.type == ObjectiveTypes::Kill) {
    if (o.AsociatedObjects.empty())
      r.problem("AllObjectives", what + " is a Kill objective with nothing to kill");
    for (std::size_t i = 0; i < o.AsociatedObjects.size(); ++i) {
      const AssociatedObject &a = o.AsociatedObjects[i];
      std::string entry = what + ", entry " + std::to_string(i);
      if (!canDie(a))
        r.problem("AllObjectives", entry +
                                       " is neither an enemy (Prefab) nor a mission object "
                                       "(tagged MissionObj): the objective cannot end");
      if (a.AObject && a.AObject->compareTag("MissionObj") &&
          !a.AObject->getComponent<CharacterHealth>())
        r.problem("AllObjectives", entry +
                                       " is a mission object without CharacterHealth: "
                                       "shots cannot blow it up");
      if (a.AObject && a.AObject->compareTag("MissionObj"))
        checkMissionObjEntry(h, m, *a.AObject, entry, r);
      // Only the fixed missions place their targets for one known set of vantage points.
      if (k > 0 && a.Prefab && a.AObject && m < kMissionCount)
        checkSighted(vantage, a.AObject->transform().position(), "AllObjectives", entry, r);
    }
    // Kill objectives are done here: the tests below ask for a checkpoint or a scripted step,
    // which they do not need.
    return;
  }
  if (checkpointsMeetThePlayer(o, vantage, what, r)) return;
  if (!progressesBySelf(m, k))
    r.problem("AllObjectives", what + " has neither checkpoints nor a scripted step to end it");
}

// The steps speak of the objective they open (texts) or re-enter Progressed;
// either way the mission must still have that objective, or the step never
// fires or pays the success twice.
void checkScriptedSteps(const ObjectiveHandler &h, platform::CheckReport &r) {
  struct Need {
    int mission, objective;
    const char *why;
  };
  const Need needs[] = {
      {1, 3, "opens with \" Now Shoot Barral to Destroy Tank \""},
      {1, 4, "opens with \" Go to the Final Check Point. \""},
      {2, 3, "follows the freed prisoners and ends by itself"},
      {11, 2, "ends by itself"},
      {12, 2, "ends by itself"},
  };
  for (const Need &n : needs) {
    // A scene with fewer missions is accepted: a step is tested only when its mission exists. For
    // mission 1, objective 3, `All` then needs at least 4 entries.
    if (n.mission >= static_cast<int>(h.AllObjectives.size())) continue;
    if (n.objective >= static_cast<int>(h.AllObjectives[n.mission].All.size()))
      r.problem("AllObjectives", where(n.mission, n.objective) + " " + n.why +
                                     " in the scripted steps but does not exist");
  }
  // Passes over a missing objective in silence because the loop above has reported it: (1, 3) and
  // (1, 4) stand in `needs`, and when (2, 2) is missing, (2, 3) is missing too.
  auto kindIs = [&](int m, int k, auto test, const std::string &message) {
    if (m >= static_cast<int>(h.AllObjectives.size())) return;
    const auto &all = h.AllObjectives[m].All;
    if (k < static_cast<int>(all.size()) && !test(all[k]))
      r.problem("AllObjectives", where(m, k) + " " + message);
  };
  kindIs(
      1, 3,
      [](const Objective &o) {
        for (const AssociatedObject &a : o.AsociatedObjects)
          if (a.AObject && a.AObject->compareTag("MissionObj")) return true;
        return false;
      },
      "must hold the mission object that blows up the tank");
  kindIs(
      1, 4,
      [](const Objective &o) {
        for (const AssociatedObject &a : o.AsociatedObjects)
          if (a.AObject && a.AObject->getComponent<CheckPoint>()) return true;
        return false;
      },
      "must hold the final checkpoint");
  kindIs(
      2, 2, [](const Objective &o) { return o.type == ObjectiveTypes::Rescue; },
      "must be the Rescue objective that frees the prisoners");
}

}  // namespace

void checkMissionContent(const ObjectiveHandler &h, platform::CheckReport &r) {
  const auto *layout = h.gameObject().getComponent<LevelsContoller>();
  // Without a layout on this object nothing is checked, the scripted steps included.
  if (!layout) return;
  const char *const holders[] = {"ArabicEnemy_PositionHolder", "IndoorEnemy_PositionHolder",
                                 "ForestEnemy_PositionHolder"};
  for (int env = 0; env < 3; ++env) {
    std::vector<Vec3> vantage = childPositions(holder(*layout, env, true));
    std::vector<Vec3> spots = childPositions(holder(*layout, env, false));
    // The message counts spots from 1 but environments from 0, so the forest's spots[0] reads
    // "enemy spot 1 of environment 2".
    for (std::size_t i = 0; i < spots.size(); ++i)
      checkSighted(vantage, spots[i], holders[env],
                   "enemy spot " + std::to_string(i + 1) + " of environment " + std::to_string(env),
                   r);
  }
  for (int m = 0; m < static_cast<int>(h.AllObjectives.size()); ++m) {
    // A mission without a fixed environment may be played in any of the three.
    int fixed = environmentForMission(m, -1);
    // Mission 8 collects the points of environment 1 alone. Mission 10 has no fixed environment
    // and collects those of all three, so its checkpoint objectives must serve every one of them.
    std::vector<Vec3> vantage;
    for (int env = 0; env < 3; ++env) {
      if (fixed >= 0 && env != fixed) continue;
      std::vector<Vec3> points = childPositions(holder(*layout, env, true));
      vantage.insert(vantage.end(), points.begin(), points.end());
    }
    // Starts at 1, so objective 0 is not tested here.
    for (int k = 1; k < static_cast<int>(h.AllObjectives[m].All.size()); ++k)
      checkObjective(h, m, k, vantage, r);
  }
  checkScriptedSteps(h, r);
}

}  // namespace sniper
