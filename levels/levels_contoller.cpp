/*
 * Lays out a mission in one pass when the component starts: one environment index is settled, by
 * the mission or by a draw, and the three layout steps all use it. The holders' children are
 * copied into that environment's arrays and from there into the common ones, RandomPostions with
 * isallocated and PlayerPostions with paths. EnemyGenerator and GetPlayerPosition draw from the
 * common arrays, so the layout has to run before them. A separate check reads the holders
 * themselves and reports gaps in the scene.
 */
#include "levels/levels_contoller.h"

#include <array>
#include <string>

#include "core/global_scripts.h"
#include "levels/entry_check.h"
#include "platform/engine/engine.h"
#include "platform/nav/path_follower.h"
#include "platform/object/game_object.h"
#include "platform/random/random.h"
#include "platform/render/render_settings.h"
#include "platform/scene/registry.h"

namespace sniper {

using platform::GameObject;

namespace {

// These values also index kPrefixes, City and CityPosition, so changing one means reordering those
// too.
constexpr int kArabic = 0, kIndoor = 1, kForest = 2;
// An index into skyboxes, which is why the check below asks for at least 5 entries.
constexpr int kForestSky = 4;

// The holders and filled arrays of one environment.
struct EnvironmentSlots {
  const char* prefix;  // for error lines: "Arabic", "Indoor", "Forest"
  LevelsContoller::ObjectRef* enemyHolder;
  LevelsContoller::ObjectRef* playerHolder;
  LevelsContoller::ObjectRef* dummyHolder;
  std::vector<LevelsContoller::ObjectRef>* spots;
  std::vector<LevelsContoller::ObjectRef>* vantagePoints;
  std::vector<LevelsContoller::PathRef>* paths;
};

// Points `out` at the component's own fields, so writing through it changes the LevelsContoller.
// For an index outside 0 to 2 it returns false and leaves `out` unset, so the result must be
// tested first.
bool slotsOf(LevelsContoller& l, int index, EnvironmentSlots& out) {
  switch (index) {
    case kArabic:
      out = {"Arabic",
             &l.ArabicEnemy_PositionHolder,
             &l.ArabicPlayer_PositionHolder,
             &l.ArabicdummyPlayer_PositionHolder,
             &l.ArabicCityPostions,
             &l.ArabicPlayerPostions,
             &l.ArabicPlayerPath};
      return true;
    case kIndoor:
      out = {"Indoor",
             &l.IndoorEnemy_PositionHolder,
             &l.IndoorPlayer_PositionHolder,
             &l.IndoordummyPlayer_PositionHolder,
             &l.IndoorCityPostions,
             &l.indoorPlayerPostions,
             &l.indoorPlayerPath};
      return true;
    case kForest:
      out = {"Forest",
             &l.ForestEnemy_PositionHolder,
             &l.ForestPlayer_PositionHolder,
             &l.ForestdummyPlayer_PositionHolder,
             &l.ForestPostions,
             &l.ForestPlayerPostions,
             &l.ForestPlayerPath};
      return true;
    default: return false;
  }
}

// The holder's child count, or 0 with an error line when the holder is not set.
int childCountOf(const LevelsContoller& owner, const LevelsContoller::ObjectRef& holder,
                 const std::string& field) {
  if (holder) return holder->transform().childCount();
  reportProblem(owner, field + " is not set");
  return 0;
}

// Gives null when the holder is unset or yields no child at `i`.
GameObject* childObject(const LevelsContoller::ObjectRef& holder, int i) {
  platform::Transform* t = holder ? holder->transform().child(i) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

// Indexed by environment, so the order must follow kArabic, kIndoor, kForest.
const char* const kPrefixes[] = {"Arabic", "Indoor", "Forest"};

// The enemy spot, vantage point and dummy path holders of an environment.
std::array<const LevelsContoller::ObjectRef*, 3> holdersOf(const LevelsContoller& l, int env) {
  if (env == kArabic)
    return {&l.ArabicEnemy_PositionHolder, &l.ArabicPlayer_PositionHolder,
            &l.ArabicdummyPlayer_PositionHolder};
  if (env == kIndoor)
    return {&l.IndoorEnemy_PositionHolder, &l.IndoorPlayer_PositionHolder,
            &l.IndoordummyPlayer_PositionHolder};
  // An index other than 0 and 1 ends up here, so callers keep `env` within 0 to 2 themselves:
  // enemySpotCount tests it, and the check loops over just those values.
  return {&l.ForestEnemy_PositionHolder, &l.ForestPlayer_PositionHolder,
          &l.ForestdummyPlayer_PositionHolder};
}

}  // namespace

// Mission 8 gives 1 whatever was drawn, while mission 10 gives the draw back. The content check
// passes -1 as the draw to find out that a mission has no fixed environment.
int environmentForMission(int mission, int randomDraw) {
  switch (mission) {
    case 0:
    case 3:
    case 5:
    case 6: return kArabic;
    case 2:
    case 8:
    case 9: return kIndoor;
    case 1:
    case 4:
    case 7: return kForest;
    default: return randomDraw;
  }
}

// With flags {0, 1, 1, 0} a draw of 1 finds 1 and 2 taken and settles on 3. With {0, 1, 1, 1} a
// draw of 2 finds nothing free above, goes down past 1 and settles on 0. An empty list gives -1
// for any draw.
int pickFreeSpot(const std::vector<int>& isallocated, int draw) {
  int n = static_cast<int>(isallocated.size());
  if (draw < 0 || draw >= n) return -1;
  if (isallocated[draw] == 0) return draw;
  for (int i = draw + 1; i < n; ++i)
    if (isallocated[i] == 0) return i;
  for (int i = draw - 1; i >= 0; --i)
    if (isallocated[i] == 0) return i;
  return -1;
}

void LevelsContoller::onStart() {
  // The upper bound is exclusive, so this is 0, 1 or 2. The draw is made even when the mission
  // fixes the environment and the value is dropped.
  int TempIndex = engine().random().range(0, 3);
  TempIndex = environmentForMission(GlobalScripts::CurrLevelIndex, TempIndex);
  AssignedEnemyRandomPostion(TempIndex);
  AssignedPlayerRandomPostion(TempIndex);
  EnvironmentGenerator(TempIndex);
}

void LevelsContoller::AssignedEnemyRandomPostion(int TempIndex) {
  EnvironmentSlots env;
  if (!slotsOf(*this, TempIndex, env)) return;
  const ObjectRef& holder = *env.enemyHolder;
  int count = childCountOf(*this, holder, std::string(env.prefix) + "Enemy_PositionHolder");
  env.spots->assign(static_cast<std::size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) (*env.spots)[i] = childObject(holder, i);
  // EnemyGenerator uses one index for both RandomPostions and isallocated, so the two must keep
  // the same length and order. Every spot starts out free.
  RandomPostions = *env.spots;
  isallocated.assign(RandomPostions.size(), 0);
}

void LevelsContoller::AssignedPlayerRandomPostion(int TempIndex) {
  EnvironmentSlots env;
  if (!slotsOf(*this, TempIndex, env)) return;
  const ObjectRef& points = *env.playerHolder;
  const ObjectRef& dummies = *env.dummyHolder;
  int pointCount = childCountOf(*this, points, std::string(env.prefix) + "Player_PositionHolder");
  int pathCount =
      childCountOf(*this, dummies, std::string(env.prefix) + "dummyPlayer_PositionHolder");
  env.vantagePoints->assign(static_cast<std::size_t>(pointCount), nullptr);
  env.paths->assign(static_cast<std::size_t>(pathCount), nullptr);
  std::string pathArray = std::string(env.prefix) + "dummyPlayer_PositionHolder's children";
  for (int i = 0; i < pointCount; ++i) {
    (*env.vantagePoints)[i] = childObject(points, i);
    // A vantage point without a path carrier is still stored and can be handed out, it just has no
    // path. With 5 points and 3 carriers, points 3 and 4 each log an error and skip the path step.
    if (!hasEntry(*this, pathArray, static_cast<std::size_t>(pathCount), i)) continue;
    GameObject* carrier = childObject(dummies, i);
    auto* path = carrier ? carrier->getComponent<platform::WaypointPath>() : nullptr;
    if (!path)
      reportProblem(*this, pathArray + ": child " + std::to_string(i) + " carries no WaypointPath");
    (*env.paths)[i] = path;
  }
  PlayerPostions = *env.vantagePoints;
  // One slot per carrier, where slot i belongs to vantage point i. Carriers beyond the last
  // vantage point leave a null slot: 2 points and 4 carriers give two copied paths and two nulls.
  paths.assign(static_cast<std::size_t>(pathCount), nullptr);
  for (int i = 0; i < pointCount && i < pathCount; ++i) paths[i] = (*env.paths)[i];
}

void LevelsContoller::EnvironmentGenerator(int TempIndex) {
  auto& render = engine().module<platform::RenderSettings>();
  int skyCount = static_cast<int>(skyboxes.size());
  // With 5 materials this is range(0, 4), which draws 0 to 3, so entry 4 is left to the forest
  // branch below.
  int sky = engine().random().range(0, skyCount - 1);
  if (hasEntry(*this, "skyboxes", skyboxes.size(), sky)) render.setSkybox(skyboxes[sky]);

  if (hasEntry(*this, "City", City.size(), TempIndex) &&
      hasEntry(*this, "CityPosition", CityPosition.size(), TempIndex)) {
    const platform::TemplateRef& model = City[TempIndex];
    const ObjectRef& marker = CityPosition[TempIndex];
    // An entry can exist and still be unset, which the size tests above do not notice.
    if (!model || !marker)
      reportProblem(*this,
                    "City or CityPosition entry " + std::to_string(TempIndex) + " is not set");
    else
      engine().instantiate(*model, marker->transform().position(), marker->transform().rotation());
  }

  // The Arabic city has no branch here, so its fog stays as the render settings have it.
  if (TempIndex == kIndoor) {
    render.setFog(true);
    render.setFogDensity(0.03f);
    render.setFogColor(platform::Color(60 / 255.f, 150 / 255.f, 150 / 255.f, 1));
  } else if (TempIndex == kForest) {
    render.setFog(true);
    render.setFogDensity(0.01f);
    render.setFogColor(platform::Color(111 / 255.f, 111 / 255.f, 111 / 255.f, 1));
    // Comes after the random sky was set, so that it replaces the drawn one.
    if (hasEntry(*this, "skyboxes", skyboxes.size(), kForestSky))
      render.setSkybox(skyboxes[kForestSky]);
  }
}

GameObject* LevelsContoller::EnemyGenerator() {
  int draw = engine().random().range(0, static_cast<int>(isallocated.size()));
  int spot = pickFreeSpot(isallocated, draw);
  // isallocated is a registered field that a scene can fill too, so its length may differ from
  // that of RandomPostions. The second test keeps the index inside the latter.
  if (spot < 0 || static_cast<std::size_t>(spot) >= RandomPostions.size()) {
    reportProblem(*this, "no free enemy spot is left (" + std::to_string(isallocated.size()) +
                             " spots, all taken)");
    return nullptr;
  }
  // Nothing in this class frees a single spot again: the flag stays set until
  // AssignedEnemyRandomPostion resets them all.
  isallocated[spot] = 1;
  return RandomPostions[spot].get();
}

platform::Transform* LevelsContoller::GetPlayerPosition() {
  if (PlayerPostions.empty()) {
    reportProblem(*this, "the chosen environment has no player vantage point");
    return nullptr;
  }
  // The one index picks both the vantage point and its path. A missing path, DummyPlayer or
  // follower does not change which point is returned.
  int a = engine().random().range(0, static_cast<int>(PlayerPostions.size()));
  if (hasEntry(*this, "paths", paths.size(), a) && paths[a]) {
    platform::WaypointPath& path = *paths[a];
    platform::Transform* first = path.transform().child(0);
    if (!DummyPlayer) {
      reportProblem(*this, "DummyPlayer is not set");
    } else {
      // A path without children leaves DummyPlayer where it is, but the follower is still given
      // the path.
      if (first) DummyPlayer->transform().setPosition(first->position());
      if (auto* follower = DummyPlayer->getComponent<platform::PathFollower>()) {
        // The path is set before the follower is enabled, so that it does not start out on the
        // path of an earlier call.
        follower->setPath(&path);
        follower->setEnabled(true);
      } else {
        reportProblem(*this, "DummyPlayer has no PathFollower");
      }
    }
  }
  GameObject* point = PlayerPostions[a].get();
  return point ? &point->transform() : nullptr;
}

// Asks the holder instead of the filled arrays, so it answers for each environment and does not
// need the layout to have run.
int LevelsContoller::enemySpotCount(int environment) const {
  if (environment < kArabic || environment > kForest) return 0;
  const ObjectRef& holder = *holdersOf(*this, environment)[0];
  return holder ? holder->transform().childCount() : 0;
}

namespace {

void checkEnvironment(const LevelsContoller& l, int env, platform::CheckReport& r) {
  auto [enemies, points, dummies] = holdersOf(l, env);
  std::string prefix = kPrefixes[env];
  std::string playerField = prefix + "Player_PositionHolder";
  std::string dummyField = prefix + "dummyPlayer_PositionHolder";
  if (!*enemies)
    r.problem(prefix + "Enemy_PositionHolder", "must be set: its children are the enemy spots");
  if (!*points) r.problem(playerField, "must be set: its children are the vantage points");
  if (!*dummies) {
    r.problem(dummyField, "must be set: its children carry the vantage points' paths");
    return;
  }
  int pointCount = *points ? (*points)->transform().childCount() : 0;
  int carriers = (*dummies)->transform().childCount();
  // With 6 vantage points and 4 carriers, points 4 and 5 would have no path. An unset vantage
  // point holder counts as 0 points and is reported just once, above.
  if (carriers < pointCount)
    r.problem(dummyField, "has " + std::to_string(carriers) + " children but " + playerField +
                              " has " + std::to_string(pointCount) +
                              " vantage points: each needs its own path");
  // The index stays below both counts, so childObject has a child to return and its result is used
  // without a null test.
  for (int i = 0; i < pointCount && i < carriers; ++i)
    if (!childObject(*dummies, i)->getComponent<platform::WaypointPath>())
      r.problem(dummyField, "child " + std::to_string(i) + " carries no WaypointPath");
}

void checkLevelsContoller(const LevelsContoller& l, platform::CheckReport& r) {
  for (int env = kArabic; env <= kForest; ++env) checkEnvironment(l, env, r);
  for (int env = kArabic; env <= kForest; ++env) {
    std::string n = std::to_string(env);
    // The size is tested first, so that || stops before City[env] could read past the end.
    if (static_cast<int>(l.City.size()) <= env || !l.City[env])
      r.problem("City", "needs an environment model for environment " + n);
    if (static_cast<int>(l.CityPosition.size()) <= env || !l.CityPosition[env])
      r.problem("CityPosition", "needs a marker for environment " + n);
  }
  if (l.skyboxes.size() < 5)
    r.problem("skyboxes", "needs at least 5 sky materials (entry 4 is the forest's sky), has " +
                              std::to_string(l.skyboxes.size()));
}

}  // namespace

void registerLevelsContollerComponents(platform::Registry& reg) {
  using L = LevelsContoller;
  // The quoted names are what scene files use, odd spellings included, so renaming a member must
  // leave its string as it is.
  reg.component<L>("LevelsContoller")
      .field("isallocated", &L::isallocated)
      .field("ArabicEnemy_PositionHolder", &L::ArabicEnemy_PositionHolder)
      .field("IndoorEnemy_PositionHolder", &L::IndoorEnemy_PositionHolder)
      .field("ForestEnemy_PositionHolder", &L::ForestEnemy_PositionHolder)
      .field("ArabicPlayer_PositionHolder", &L::ArabicPlayer_PositionHolder)
      .field("IndoorPlayer_PositionHolder", &L::IndoorPlayer_PositionHolder)
      .field("ForestPlayer_PositionHolder", &L::ForestPlayer_PositionHolder)
      .field("ArabicCityPostions", &L::ArabicCityPostions)
      .field("IndoorCityPostions", &L::IndoorCityPostions)
      .field("ForestPostions", &L::ForestPostions)
      .field("City", &L::City)
      .field("CityPosition", &L::CityPosition)
      .field("ArabicPlayerPostions", &L::ArabicPlayerPostions)
      .field("indoorPlayerPostions", &L::indoorPlayerPostions)
      .field("ForestPlayerPostions", &L::ForestPlayerPostions)
      .field("skyboxes", &L::skyboxes)
      .field("ArabicdummyPlayer_PositionHolder", &L::ArabicdummyPlayer_PositionHolder)
      .field("IndoordummyPlayer_PositionHolder", &L::IndoordummyPlayer_PositionHolder)
      .field("ForestdummyPlayer_PositionHolder", &L::ForestdummyPlayer_PositionHolder)
      .field("ArabicPlayerPath", &L::ArabicPlayerPath)
      .field("indoorPlayerPath", &L::indoorPlayerPath)
      .field("ForestPlayerPath", &L::ForestPlayerPath)
      .field("paths", &L::paths)
      .field("DummyPlayer", &L::DummyPlayer)
      .field("PlayerPostions", &L::PlayerPostions)
      .op("AssignedEnemyRandomPostion", &L::AssignedEnemyRandomPostion)
      .op("AssignedPlayerRandomPostion", &L::AssignedPlayerRandomPostion)
      .op("EnvironmentGenerator", &L::EnvironmentGenerator)
      .op("EnemyGenerator", &L::EnemyGenerator)
      .op("GetPlayerPosition", &L::GetPlayerPosition)
      .check(checkLevelsContoller);
}

}  // namespace sniper
