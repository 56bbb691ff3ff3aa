// The names scene files use for the game core's components.
#include <gtest/gtest.h>

#include "core/core_registry.h"
#include "platform/scene/internal/type_tables.h"
#include "platform/scene/registry.h"
#include "services/services_registry.h"
#include "support/declared_names.h"

namespace sniper::testing {
namespace {

using platform::OpArgKind;
using testsupport::ComponentNames;

// The two argument kinds the table uses: none, or one float.
const OpArgKind kNone = OpArgKind::None, kFloat = OpArgKind::Float;

// Scene files refer to components, fields and operations by these strings, so renaming one in the
// registration breaks the files that use it. The table spells out what the two registrations must
// declare, and expectDeclared compares it with the registry.
TEST(CoreSceneNames, EveryFieldAndBindableOperationIsDeclared) {
  // A row holds the component's name, its fields and then its operations with the kind of argument
  // each takes. OnFailAfter is the one that takes a float; empty braces stand for a component with
  // no fields or no operations to declare.
  const ComponentNames table[] = {
      {"GameManager_QV38",
       {"State",        "player",         "Panels",       "AllCutScenes",   "PlayButton",
        "Deactive_Obj", "Dummy_Cam",      "Dummy_player", "playerpanel",    "Player_Soldier",
        "Main_Camera",  "Missionhandler", "sounds",       "MobileControls", "GameControls",
        "CAdd",         "OnSuccesTxt",    "ContinueBtn",  "LoadingPanel",   "Tutorial",
        "rateText",     "stars",          "feedbackStars"},
       {{"StartGame", kNone},     {"StartTheGamePlay", kNone},
        {"StartPlay", kNone},     {"TutorialPlay", kNone},
        {"closeCAdds", kNone},    {"OnFailAfter", kFloat},
        {"OnFail", kNone},        {"OnSuccessAfter", kNone},
        {"OnSuccess", kNone},     {"OnTapPause", kNone},
        {"OnTapResume", kNone},   {"OnTapRestart", kNone},
        {"RestartOnFail", kNone}, {"OnTapRestartAfterSuccess", kNone},
        {"OnTapMain", kNone},     {"OnTapNext", kNone},
        {"feedbackStar1", kNone}, {"feedbackStar2", kNone},
        {"feedbackStar3", kNone}, {"feedbackStar4", kNone},
        {"feedbackStar5", kNone}, {"OnRated", kNone},
        {"OnLater", kNone},       {"OnSuccessRate", kNone},
        {"rateButton", kNone}}},
      {"GameDialogs_QV38",
       {"successPanel", "failedPanel", "pausedPanel", "RateUsPanel", "timefailedtext",
        "Civiliankilledtext", "Animalkilledtext", "GameControls", "PauseBtn", "mobileControls",
        "lvlComplete", "buttonSound"},
       {{"ClearUI", kNone},
        {"ShowUI", kNone},
        {"Dia_Success", kNone},
        {"Dia_Failed", kNone},
        {"Dia_TimesUp", kNone},
        {"Dia_Paused", kNone},
        {"Dia_Resume", kNone},
        {"Dia_Restart_Custom", kNone},
        {"Dia_Rate", kNone},
        {"Btn_Main", kNone},
        {"Btn_Restart", kNone},
        {"Btn_Next", kNone},
        {"Btn_Resume", kNone}}},
      {"LevelIntro",
       {"Cam", "CamScript", "CamDummies", "DontRotate"},
       {{"EndIt", kNone}, {"SwitchDummy", kNone}}},
      {"SmoothFollow", {"target"}, {}},
      {"TextureSelection", {"Skins", "Heads"}, {{"Next", kNone}, {"Prev", kNone}}},
      {"MessagingInitial", {}, {}},
  };
  // The registry starts empty, and both registrations have to run before the comparison, since the
  // table is checked against what they put in.
  platform::Registry reg;
  registerCoreComponents(reg);
  registerServicesComponents(reg);
  // A new field or operation meant for scene files belongs in both the registration and the table.
  testsupport::expectDeclared(reg, table);
}

}  // namespace
}  // namespace sniper::testing
