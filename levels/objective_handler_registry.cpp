// The objective handler's scene-file names and the checks of the mission content it plays.
#include <algorithm>
#include <string>

#include "core/global_scripts.h"
#include "levels/levels_contoller.h"
#include "levels/mission_content_check.h"
#include "levels/objective_handler.h"
#include "levels/objective_tuning.h"
#include "platform/object/game_object.h"
#include "platform/scene/registry.h"

namespace sniper {

namespace {

std::string missionLabel(std::size_t m) { return "mission " + std::to_string(m) + ": "; }

// The enemy spots a mission's first objective may draw from: its environment's, or for the
// missions whose environment is drawn at random, the fewest of the three.
int spotsFor(const LevelsContoller& layout, int mission) {
  // Passing -1 as the drawn environment leaves the choice open, so a negative result here marks a
  // mission whose environment is drawn at random.
  int env = environmentForMission(mission, -1);
  if (env >= 0) return layout.enemySpotCount(env);
  // The lowest count is the limit that holds whichever environment is drawn: with 6, 4 and 5 spots
  // the mission may place 4 enemies.
  return std::min({layout.enemySpotCount(0), layout.enemySpotCount(1), layout.enemySpotCount(2)});
}

void checkFirstObjective(const ObjectiveHandler& h, std::size_t m, platform::CheckReport& r) {
  const std::vector<Objective>& all = h.AllObjectives[m].All;
  // An empty mission ends its check here, because everything below reads all[0]. The later tests
  // add their problems without stopping, so one run can report several for the same mission.
  if (all.empty()) {
    r.problem("AllObjectives", missionLabel(m) + "has no objective");
    return;
  }
  const Objective& first = all[0];
  if (first.type != ObjectiveTypes::Kill)
    r.problem("AllObjectives", missionLabel(m) +
                                   "the first objective must be a Kill objective (its enemies "
                                   "set the countdown)");
  // Only entries with a Prefab count, since these are the ones copied onto enemy spots; an entry
  // with just an AObject is shown where it stands and needs no spot.
  auto templated = std::count_if(first.AsociatedObjects.begin(), first.AsociatedObjects.end(),
                                 [](const AssociatedObject& a) { return a.Prefab != nullptr; });
  if (templated == 0)
    r.problem("AllObjectives", missionLabel(m) +
                                   "the first objective needs at least one enemy "
                                   "with a Prefab");
  const auto* layout = h.gameObject().getComponent<LevelsContoller>();
  // A missing layout is reported once by checkObjectiveHandler, not again for each mission.
  if (!layout) return;
  int spots = spotsFor(*layout, static_cast<int>(m));
  // Each copy of the first objective takes a free enemy spot, so the entries may equal the spots
  // but not exceed them: 4 on 4 passes, 5 on 4 is reported.
  if (templated > spots)
    r.problem("AllObjectives", missionLabel(m) + "the first objective places " +
                                   std::to_string(templated) + " enemies but its environment has " +
                                   std::to_string(spots) + " enemy spots");
}

// An entry the tuning tables or scripted steps name must exist (with a Prefab when its copy is
// tuned) in every mission the content has.
void checkNamedEntry(const ObjectiveHandler& h, int mission, int objective, int entry,
                     bool needsPrefab, platform::CheckReport& r) {
  // A mission beyond the end of the content is skipped, so missions above 9 may be left out. A
  // shortage among missions 0 to 9 is reported by checkObjectiveHandler.
  if (mission >= static_cast<int>(h.AllObjectives.size())) return;
  const auto& all = h.AllObjectives[static_cast<std::size_t>(mission)].All;
  std::string where = "mission " + std::to_string(mission) + ", objective " +
                      std::to_string(objective) + ", entry " + std::to_string(entry);
  // The objective must be tested first: the || stops there when it is out of range, and the second
  // half can then index all[objective].
  if (objective >= static_cast<int>(all.size()) ||
      entry >= static_cast<int>(all[static_cast<std::size_t>(objective)].AsociatedObjects.size())) {
    r.problem("AllObjectives", where + " is named by the mission's fixed steps but does not exist");
    return;
  }
  const AssociatedObject& a =
      all[static_cast<std::size_t>(objective)].AsociatedObjects[static_cast<std::size_t>(entry)];
  // Tuning is written to the copy made from Prefab, while a scripted step hides AObject itself, so
  // the flag decides which of the two references must be set.
  if (needsPrefab && !a.Prefab)
    r.problem("AllObjectives", where + " is retuned as an enemy copy but has no Prefab");
  if (!needsPrefab && !a.AObject)
    r.problem("AllObjectives", where + " is hidden by a scripted step but has no AObject");
}

// A copy retuned after its own objective has ended must still be there: an entry marked
// DisableOnNext is destroyed as its objective ends.
void checkOutlivesItsObjective(const ObjectiveHandler& h, const TuningEntry& t,
                               platform::CheckReport& r) {
  // An entry tuned as its own objective starts cannot have been removed yet. In the later table,
  // mission 4's row for entry 7 of objective 1 (when 1) returns here, while entry 2 of objective 0
  // (when 1) goes on to the DisableOnNext test.
  if (t.objective >= t.when || t.mission >= static_cast<int>(h.AllObjectives.size())) return;
  const auto& all = h.AllObjectives[static_cast<std::size_t>(t.mission)].All;
  if (t.when >= static_cast<int>(all.size())) return;  // the mission never gets that far
  // The objective index is in range here, because it is below t.when and t.when is below the
  // mission's objective count.
  const auto& entries = all[static_cast<std::size_t>(t.objective)].AsociatedObjects;
  // checkNamedEntry runs first for the same row and has already reported a missing entry.
  if (t.enemy >= static_cast<int>(entries.size())) return;
  // OutOfViewProcess leaves the previous objective before it applies the tuning, so a marked copy
  // is destroyed before its new settings could reach it.
  if (entries[static_cast<std::size_t>(t.enemy)].DisableOnNext)
    r.problem("AllObjectives", "mission " + std::to_string(t.mission) + ", objective " +
                                   std::to_string(t.objective) + ", entry " +
                                   std::to_string(t.enemy) + " is retuned as objective " +
                                   std::to_string(t.when) +
                                   " starts but DisableOnNext removes its copy before that");
}

void checkObjectiveHandler(const ObjectiveHandler& h, platform::CheckReport& r) {
  // Too few missions is reported but does not stop the check; the missions that do exist are still
  // examined below.
  if (h.AllObjectives.size() < kMissionCount)
    r.problem("AllObjectives", "needs a Level for each of missions 0 to 9, has " +
                                   std::to_string(h.AllObjectives.size()));
  for (std::size_t m = 0; m < h.AllObjectives.size(); ++m) checkFirstObjective(h, m, r);
  if (!h.gameObject().getComponent<LevelsContoller>())
    r.problem("", "needs a LevelsContoller on its own object to place the enemies");
  for (const TuningEntry& t : firstObjectiveTuning())
    checkNamedEntry(h, t.mission, t.objective, t.enemy, true, r);
  for (const TuningEntry& t : laterObjectiveTuning()) {
    checkNamedEntry(h, t.mission, t.objective, t.enemy, true, r);
    checkOutlivesItsObjective(h, t, r);
  }
  // These missions and entries mirror the objects level_caseScenerio hides at progress 2: entry 1
  // of the first objective in missions 11, 12 and 14, entries 2 and 3 in mission 13. A change to
  // those steps needs the same change here.
  for (int mission : {11, 12, 14}) checkNamedEntry(h, mission, 0, 1, false, r);
  for (int entry : {2, 3}) checkNamedEntry(h, 13, 0, entry, false, r);
  checkMissionContent(h, r);
}

}  // namespace

// Binds the handler's members to the names scene files use for them. The strings keep the members'
// odd spellings, and changing one would cut off scenes that use the old name. The check registered
// last ties the content rules above to the component.
void registerObjectiveHandlerComponents(platform::Registry& reg) {
  using H = ObjectiveHandler;
  reg.component<H>("ObjectiveHandler")
      .field("AllObjectives", &H::AllObjectives)
      .field("toFade", &H::toFade)
      .field("currentLevel", &H::currentLevel)
      .field("Progress", &H::Progress)
      .field("Enemies", &H::Enemies)
      .field("lastcheckpointtext", &H::lastcheckpointtext)
      .field("players", &H::players)
      .field("players1", &H::players1)
      .field("killedEnemies", &H::killedEnemies)
      .field("TotalEnemies", &H::TotalEnemies)
      .field("KilledEnem", &H::KilledEnem)
      .field("LevelsOrder", &H::LevelsOrder)
      .field("missionobj", &H::missionobj)
      .op("PreObjective", &H::PreObjective)
      .op("InitObjeiveMech", &H::InitObjeiveMech)
      .op("CalculateLevelTime", &H::CalculateLevelTime)
      .op("EnemyKilled", &H::EnemyKilled)
      .op("Progressed", &H::Progressed)
      .op("level_caseScenerio", &H::level_caseScenerio)
      .op("checklastobjective", &H::checklastobjective)
      .op("settextontext", &H::settextontext)
      .op("on_highlightedtext", &H::on_highlightedtext)
      .op("off_highlightedtext", &H::off_highlightedtext)
      .op("Pauseenemies", &H::Pauseenemies)
      .op("Resumeenemies", &H::Resumeenemies)
      .op("FadingIn", &H::FadingIn)
      .op("FadingOut", &H::FadingOut)
      .op("OutOfViewProcess", &H::OutOfViewProcess)
      .check(checkObjectiveHandler);
}

}  // namespace sniper
