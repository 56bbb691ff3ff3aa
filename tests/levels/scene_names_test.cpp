// The names scene files use for the levels' components.
#include <gtest/gtest.h>

#include "levels/levels_registry.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/registry.h"
#include "support/declared_names.h"

namespace sniper::testing {
namespace {

using platform::OpArgKind;
using testsupport::ComponentNames;

// Short names for the argument kinds, so that an operation and its kind fit on one table row.
const OpArgKind kNone = OpArgKind::None, kInt = OpArgKind::Int, kString = OpArgKind::String;

// Pins the names that scene files rely on. If a field or operation listed here is renamed or
// dropped in the registration, the table no longer matches, and scenes that use the old name are
// affected as well.
TEST(LevelsSceneNames, EveryFieldAndBindableOperationIsDeclared) {
  // A row gives the component's name, its fields, and its operations with the kind of argument
  // each takes: GetMissionText takes an int, ShowDlgBar a string. Odd spellings such as
  // LevelsContoller or level_caseScenerio are the actual names and must be matched letter by
  // letter. CheckPoint has two empty lists because it is listed with no field or operation.
  const ComponentNames table[] = {
      {"LevelsContoller",
       {"isallocated",
        "ArabicEnemy_PositionHolder",
        "IndoorEnemy_PositionHolder",
        "ForestEnemy_PositionHolder",
        "ArabicPlayer_PositionHolder",
        "IndoorPlayer_PositionHolder",
        "ForestPlayer_PositionHolder",
        "ArabicCityPostions",
        "IndoorCityPostions",
        "ForestPostions",
        "City",
        "CityPosition",
        "ArabicPlayerPostions",
        "indoorPlayerPostions",
        "ForestPlayerPostions",
        "skyboxes",
        "ArabicdummyPlayer_PositionHolder",
        "IndoordummyPlayer_PositionHolder",
        "ForestdummyPlayer_PositionHolder",
        "ArabicPlayerPath",
        "indoorPlayerPath",
        "ForestPlayerPath",
        "paths",
        "DummyPlayer",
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
  // This registry is given the levels' components alone, so a name registered by another group
  // cannot stand in for a missing one.
  platform::Registry reg;
  registerLevelsComponents(reg);
  testsupport::expectDeclared(reg, table);
}

}  // namespace
}  // namespace sniper::testing
