// The names scene files use for the levels' components: every field the editor fills and every
// operation a scene may bind, with the argument the binding has to give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/levels_registry.h"
#include "platform/scene/registry.h"

namespace sniper::testing {
namespace {

using platform::OpArgKind;

struct OpName {
  const char* name;
  OpArgKind arg;
};

struct ComponentNames {
  const char* component;
  std::vector<const char*> fields;
  std::vector<OpName> ops;
};

const OpArgKind kNone = OpArgKind::None, kInt = OpArgKind::Int, kString = OpArgKind::String;

TEST(LevelsSceneNames, EveryFieldAndBindableOperationIsDeclared) {
  const ComponentNames table[] = {
      {"LevelsContoller",
       {"isallocated", "ArabicEnemy_PositionHolder", "IndoorEnemy_PositionHolder",
        "ForestEnemy_PositionHolder", "ArabicPlayer_PositionHolder", "IndoorPlayer_PositionHolder",
        "ForestPlayer_PositionHolder", "ArabicCityPostions", "IndoorCityPostions",
        "ForestPostions", "City", "CityPosition", "ArabicPlayerPostions", "indoorPlayerPostions",
        "ForestPlayerPostions", "skyboxes", "ArabicdummyPlayer_PositionHolder",
        "IndoordummyPlayer_PositionHolder", "ForestdummyPlayer_PositionHolder",
        "ArabicPlayerPath", "indoorPlayerPath", "ForestPlayerPath", "paths", "DummyPlayer",
        "PlayerPostions"},
       {{"AssignedEnemyRandomPostion", kInt},
        {"AssignedPlayerRandomPostion", kInt},
        {"EnvironmentGenerator", kInt},
        {"EnemyGenerator", kNone},
        {"GetPlayerPosition", kNone}}},
      {"MissionController",
       {"EnemyinLevels", "IntroLevels", "Player", "Levels", "missionstatement"},
       {{"selectlevelIntro", kNone},
        {"selectlevel", kNone},
        {"selectlevelstart", kNone},
        {"GetMissionText", kInt}}},
      {"TextReading", {"sounds", "thisText"}, {}},
      {"TextReading_Success", {"sounds", "thisText"}, {{"textForSuccess", kNone}}},
      {"TypingText", {"TimePause", "DlgBar_Text", "TypeSound"}, {{"ShowDlgBar", kString}}},
      {"ObjectiveHandler",
       {"AllObjectives", "toFade", "currentLevel", "Progress", "Enemies", "lastcheckpointtext",
        "players", "players1", "killedEnemies", "TotalEnemies", "KilledEnem", "LevelsOrder",
        "missionobj"},
       {{"PreObjective", kNone},
        {"InitObjeiveMech", kNone},
        {"CalculateLevelTime", kNone},
        {"EnemyKilled", kNone},
        {"Progressed", kNone},
        {"level_caseScenerio", kNone},
        {"checklastobjective", kString},
        {"settextontext", kString},
        {"on_highlightedtext", kNone},
        {"off_highlightedtext", kNone},
        {"Pauseenemies", kNone},
        {"Resumeenemies", kNone},
        {"FadingIn", kNone},
        {"FadingOut", kNone},
        {"OutOfViewProcess", kNone}}},
      {"CheckPoint", {}, {}},
      {"Timer", {"timerText", "BestTime", "time"}, {}},
  };
  platform::Registry reg;
  registerLevelsComponents(reg);
  for (const ComponentNames& c : table) {
    SCOPED_TRACE(c.component);
    const platform::ComponentInfo* info = reg.findComponent(c.component);
    ASSERT_NE(info, nullptr);
    for (const char* field : c.fields) EXPECT_NE(info->findField(field), nullptr) << field;
    for (const OpName& op : c.ops) {
      const platform::OpInfo* found = info->findOp(op.name);
      if (!found)
        ADD_FAILURE() << op.name << " is not declared";
      else
        EXPECT_EQ(found->arg, op.arg) << op.name;
    }
  }
}

}  // namespace
}  // namespace sniper::testing
