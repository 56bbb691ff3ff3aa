/*
 * Builds a small scene around one LevelsContoller and checks what its first frame and its
 * generator calls leave behind: the environment model, the enemy spots and vantage points, the fog
 * and the sky. Tests that step the engine write GlobalScripts::CurrLevelIndex first, then call
 * makeLayout, then run one frame, because the layout is chosen from that index during the frame.
 * Direct calls to the generators follow that frame and work on the lists it filled. The free-spot
 * scan is tested on plain vectors, and the scene check on layouts that are not stepped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "levels/levels_contoller.h"
#include "levels/levels_registry.h"
#include "levels_fixture.h"
#include "platform/nav/path_follower.h"
#include "platform/render/render_settings.h"

namespace sniper::testing {
namespace {

using platform::Color;
using platform::GameObject;
using ::testing::ElementsAre;

// The numbers double as indexes into kModels and, through makeLayout, into City and CityPosition,
// so the three orders must stay the same.
constexpr int kArabic = 0, kIndoor = 1, kForest = 2;
const char* const kModels[] = {"Arabic city", "Indoor city", "Forest"};

// A layout with 2 Arabic, 3 indoor and 4 forest enemy spots, two vantage points per
// environment with a two-waypoint path each, the three models and five skies.
class LayoutTest : public LevelsFixture {
 protected:
  // The defaults give a complete layout. One path per environment leaves the second vantage point
  // without a path, and two city entries leave the forest (index 2) without model and marker. More
  // than three entries would read past kModels. The engine owns the objects; the returned
  // reference points into it.
  LevelsContoller& makeLayout(int pathsPerEnvironment = 2, int cityEntries = 3) {
    LevelsContoller* made = nullptr;
    engine.build([&] {
      GameObject& h = object("Handler");
      LevelsContoller& l = h.addComponent<LevelsContoller>();
      l.ArabicEnemy_PositionHolder = &holder("ArabicEnemies", 2);
      l.IndoorEnemy_PositionHolder = &holder("IndoorEnemies", 3);
      l.ForestEnemy_PositionHolder = &holder("ForestEnemies", 4);
      l.ArabicPlayer_PositionHolder = &holder("ArabicPoints", 2);
      l.IndoorPlayer_PositionHolder = &holder("IndoorPoints", 2);
      l.ForestPlayer_PositionHolder = &holder("ForestPoints", 2);
      l.ArabicdummyPlayer_PositionHolder = &pathHolder("ArabicPaths", pathsPerEnvironment);
      l.IndoordummyPlayer_PositionHolder = &pathHolder("IndoorPaths", pathsPerEnvironment);
      l.ForestdummyPlayer_PositionHolder = &pathHolder("ForestPaths", pathsPerEnvironment);
      for (int env = 0; env < cityEntries; ++env) {
        std::string name = kModels[env];
        // The callable captures the name by value because it runs after this loop's string is
        // gone. The object it creates bears the model's name, which is what chosenEnvironment
        // looks for.
        l.City.push_back(std::make_shared<platform::Template>(platform::Template{
            name, [name](platform::Engine& e) { return &e.createObject(name); }}));
        // The marker's name differs from the model's, so a lookup by model name finds only a
        // placed model. Markers stand at z = 100, 200 and 300, so the model's position tells which
        // marker was used.
        GameObject& marker = object(name + " marker");
        marker.transform().setPosition({0, 0, 100.0f * (env + 1)});
        l.CityPosition.push_back(&marker);
      }
      for (int i = 0; i < 5; ++i)
        l.skyboxes.push_back(std::make_shared<platform::Material>("sky" + std::to_string(i)));
      GameObject& dummy = object("DummyPlayer");
      // The follower starts disabled, so finding it enabled later shows that GetPlayerPosition
      // switched it on.
      dummy.addComponent<platform::PathFollower>().setEnabled(false);
      l.DummyPlayer = &dummy;
      made = &l;
    });
    return *made;
  }

  // Child i carries a path whose first waypoint stands at (i, 5, 0).
  GameObject& pathHolder(const std::string& name, int count) {
    GameObject& h = object(name);
    for (int i = 0; i < count; ++i) {
      GameObject& carrier = object(name + " " + std::to_string(i), &h);
      carrier.addComponent<platform::WaypointPath>();
      // Vantage points from holder() stand at height 0, these waypoints at height 5, so the
      // dummy's position shows whether it came from the path or from the point.
      object("start", &carrier).transform().setPosition({static_cast<float>(i), 5, 0});
      object("end", &carrier).transform().setPosition({static_cast<float>(i), 5, 50});
    }
    return h;
  }

  // Returns a reference to the live settings, so writing through it changes the scene.
  platform::RenderValues& render() { return engine.module<platform::RenderSettings>().values(); }

  // The scene's own fog, which the Arabic city leaves alone.
  void setSceneFog() {
    // These values differ from the fog of the indoor and forest cases, so finding them unchanged
    // after the frame means the layout wrote none of them.
    render().fog = false;
    render().fogDensity = 0.5f;
    render().fogColor = Color(0.1f, 0.2f, 0.3f, 1);
  }

  // Returns -1 when no model is placed and 99 when there are several: with Arabic and forest both
  // placed, found goes from 0 to 99.
  int chosenEnvironment() {
    int found = -1;
    for (int env = 0; env < 3; ++env)
      if (engine.find(kModels[env])) found = found < 0 ? env : 99;
    return found;
  }
};

struct MissionCase {
  int mission;
  int environment;  // -1: any of the three
};

class EnvironmentByMission : public LayoutTest,
                             public ::testing::WithParamInterface<MissionCase> {};

TEST_P(EnvironmentByMission, PicksTheEnvironmentItsSpotsModelFogAndSky) {
  GlobalScripts::CurrLevelIndex = GetParam().mission;
  LevelsContoller& l = makeLayout();
  setSceneFog();
  engine.step(0.01);

  int env = chosenEnvironment();
  // With -1 the choice itself is left open, and the checks below follow whichever environment was
  // found.
  if (GetParam().environment >= 0) {
    EXPECT_EQ(env, GetParam().environment);
  }
  // Both assertions must stop the test here, because -1 or 99 would index outside spots and
  // kModels.
  ASSERT_GE(env, 0) << "exactly one model is placed";
  ASSERT_LE(env, 2);
  const int spots[] = {2, 3, 4};
  EXPECT_EQ(l.randomPostions().size(), static_cast<std::size_t>(spots[env]));
  // Each(0) also holds for an empty list; the size comparison on the next line rules that out.
  EXPECT_THAT(l.isallocated, ::testing::Each(0));
  EXPECT_EQ(l.isallocated.size(), l.randomPostions().size());
  EXPECT_EQ(l.PlayerPostions.size(), 2u);
  EXPECT_EQ(engine.find(kModels[env])->transform().position(),
            platform::Vec3(0, 0, 100.0f * (env + 1)));

  const platform::RenderValues& v = render();
  if (env == kArabic) {
    EXPECT_FALSE(v.fog);
    EXPECT_FLOAT_EQ(v.fogDensity, 0.5f);
    EXPECT_EQ(v.fogColor, Color(0.1f, 0.2f, 0.3f, 1));
  } else if (env == kIndoor) {
    EXPECT_TRUE(v.fog);
    EXPECT_FLOAT_EQ(v.fogDensity, 0.03f);
    EXPECT_EQ(v.fogColor, Color(60 / 255.f, 150 / 255.f, 150 / 255.f, 1));
  } else {
    EXPECT_TRUE(v.fog);
    EXPECT_FLOAT_EQ(v.fogDensity, 0.01f);
    EXPECT_EQ(v.fogColor, Color(111 / 255.f, 111 / 255.f, 111 / 255.f, 1));
    // Only the forest has a fixed sky to compare with. The random draw has its own test below.
    EXPECT_EQ(v.skybox, l.skyboxes[4]);
  }
  EXPECT_THAT(errors(), ::testing::IsEmpty());
}

// Missions 0 to 9 appear once each with a fixed environment; 10 and 14 lie beyond them.
INSTANTIATE_TEST_SUITE_P(Missions, EnvironmentByMission,
                         ::testing::Values(MissionCase{0, kArabic}, MissionCase{3, kArabic},
                                           MissionCase{5, kArabic}, MissionCase{6, kArabic},
                                           MissionCase{2, kIndoor}, MissionCase{8, kIndoor},
                                           MissionCase{9, kIndoor}, MissionCase{1, kForest},
                                           MissionCase{4, kForest}, MissionCase{7, kForest},
                                           MissionCase{10, -1}, MissionCase{14, -1}));

TEST_F(LayoutTest, TheRandomSkyNeverTakesTheLastEntryAndTheForestEndsOnEntryFour) {
  GlobalScripts::CurrLevelIndex = 0;
  LevelsContoller& l = makeLayout();
  engine.step(0.01);
  // Comparing whole sets checks two things at once: sky4 is not drawn, and each of the other four
  // is. If the four are equally likely, the chance that 200 draws miss one is negligible.
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    l.EnvironmentGenerator(kArabic);
    seen.insert(render().skybox->name());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"sky0", "sky1", "sky2", "sky3"}));
  for (int i = 0; i < 20; ++i) {
    l.EnvironmentGenerator(kForest);
    EXPECT_EQ(render().skybox, l.skyboxes[4]);
  }
}

// In taken, 1 marks a used spot and 0 a free one. draw is the index where the scan starts, and
// expected is -1 when no spot can be given.
struct ScanCase {
  std::vector<int> taken;
  int draw;
  int expected;
};

TEST(FreeEnemySpot, ScansUpwardFirstThenDownward) {
  // Both scans go outward from the draw: {0, 0, 1, 1, 1} with draw 2 finds nothing above and gives
  // 1, the nearest below, not 0. A draw equal to the size gives -1 even though free spots exist.
  const ScanCase cases[] = {
      {{0, 0, 0, 0, 0}, 2, 2},  // a free draw is taken as it is
      {{0, 0, 0, 1, 1}, 3, 2},  // nothing free above: the downward scan
      {{0, 1, 0, 0, 0}, 1, 2},  // the upward scan comes first
      {{0, 0, 1, 1, 1}, 2, 1},
      {{1, 1, 1, 1, 0}, 0, 4},   // up to the last spot
      {{1, 1, 1, 1, 1}, 2, -1},  // all taken
      {{}, 0, -1},               // no spots at all
      {{0, 0}, 2, -1},           // a draw outside the spots
  };
  for (const ScanCase& c : cases)
    EXPECT_EQ(pickFreeSpot(c.taken, c.draw), c.expected) << "draw " << c.draw;
}

TEST_F(LayoutTest, EnemySpotsAreHandedOutOnceEachThenTheShortageIsAnError) {
  GlobalScripts::CurrLevelIndex = 1;  // the forest: 4 spots
  LevelsContoller& l = makeLayout();
  engine.step(0.01);
  std::set<GameObject*> handed;
  for (int i = 0; i < 4; ++i) handed.insert(l.EnemyGenerator());
  EXPECT_EQ(handed.size(), 4u);
  // A null pointer would count as one of the four distinct entries, so it is ruled out separately.
  EXPECT_EQ(handed.count(nullptr), 0u);
  EXPECT_THAT(l.isallocated, ElementsAre(1, 1, 1, 1));
  EXPECT_EQ(l.EnemyGenerator(), nullptr);
  EXPECT_THAT(errors(), ElementsAre("LevelsContoller on 'Handler': no free enemy spot is left "
                                    "(4 spots, all taken)"));
}

TEST_F(LayoutTest, AVantagePointStartsTheDummyOnItsOwnPath) {
  GlobalScripts::CurrLevelIndex = 2;
  LevelsContoller& l = makeLayout();
  engine.step(0.01);
  for (int call = 0; call < 6; ++call) {
    platform::Transform* point = l.GetPlayerPosition();
    ASSERT_NE(point, nullptr);
    // The draw is random, so the test accepts either point and derives the index from it. The next
    // line then proves that a point other than the first really is the second.
    int i = point == &l.PlayerPostions[0]->transform() ? 0 : 1;
    EXPECT_EQ(point, &l.PlayerPostions[i]->transform());
    auto* follower = l.DummyPlayer->getComponent<platform::PathFollower>();
    EXPECT_TRUE(follower->enabled());
    EXPECT_EQ(follower->path(), l.paths[i].get());
    EXPECT_EQ(l.paths[i]->gameObject().name(), "IndoorPaths " + std::to_string(i));
    // No frame runs between the calls, so the follower has not moved the dummy away from the
    // path's start.
    EXPECT_EQ(l.DummyPlayer->transform().position(), platform::Vec3(static_cast<float>(i), 5, 0));
  }
}

TEST_F(LayoutTest, AShortArrayIsAnErrorAndOnlyItsStepIsSkipped) {
  GlobalScripts::CurrLevelIndex = 4;  // the forest, environment 2
  LevelsContoller& l = makeLayout(/*pathsPerEnvironment=*/1, /*cityEntries=*/1);
  engine.step(0.01);
  // The order is part of the check: paths are collected before the model is placed. Two vantage
  // points ask for path entries 0 and 1, and only entry 0 exists.
  EXPECT_THAT(errors(),
              ElementsAre("LevelsContoller on 'Handler': ForestdummyPlayer_PositionHolder's "
                          "children has no entry 1 (it has 1)",
                          "LevelsContoller on 'Handler': City has no entry 2 (it has 1)"));
  EXPECT_EQ(l.PlayerPostions.size(), 2u);
  EXPECT_EQ(l.paths.size(), 1u);
  // Fog and sky are still set although the model before them is missing.
  EXPECT_TRUE(render().fog);
  EXPECT_FLOAT_EQ(render().fogDensity, 0.01f);
  EXPECT_EQ(render().skybox, l.skyboxes[4]);
}

TEST_F(LayoutTest, TheSceneCheckNamesWhatTheLayoutNeeds) {
  platform::Registry reg;
  registerLevelsComponents(reg);
  // The default layout reports nothing, so the problems listed for the second one come from the
  // changes made to it.
  LevelsContoller& good = makeLayout();
  EXPECT_THAT(checkProblems(reg, good), ::testing::IsEmpty());

  LevelsContoller& bad = makeLayout(/*pathsPerEnvironment=*/1, /*cityEntries=*/2);
  bad.skyboxes.resize(4);
  // Without this holder there are no vantage points to count, so the indoor environment reports
  // only the missing holder and not its single path.
  bad.IndoorPlayer_PositionHolder = nullptr;
  EXPECT_THAT(
      checkProblems(reg, bad),
      ElementsAre(
          "ArabicdummyPlayer_PositionHolder: has 1 children but ArabicPlayer_PositionHolder "
          "has 2 vantage points: each needs its own path",
          "IndoorPlayer_PositionHolder: must be set: its children are the vantage points",
          "ForestdummyPlayer_PositionHolder: has 1 children but ForestPlayer_PositionHolder "
          "has 2 vantage points: each needs its own path",
          "City: needs an environment model for environment 2",
          "CityPosition: needs a marker for environment 2",
          "skyboxes: needs at least 5 sky materials (entry 4 is the forest's sky), has 4"));
}

}  // namespace
}  // namespace sniper::testing
