// The names scene files use for the game core's components: every field the editor fills and
// every operation a scene may bind, with the argument the binding has to give.
#include <gtest/gtest.h>

#include <vector>

#include "core/core_registry.h"
#include "platform/scene/registry.h"
#include "services/services_registry.h"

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

const OpArgKind kNone = OpArgKind::None, kFloat = OpArgKind::Float;

TEST(CoreSceneNames, EveryFieldAndBindableOperationIsDeclared) {
  const ComponentNames table[] = {
      {"GameManager_QV38",
       {"State", "player", "Panels", "AllCutScenes", "PlayButton", "Deactive_Obj", "Dummy_Cam",
        "Dummy_player", "playerpanel", "Player_Soldier", "Main_Camera", "Missionhandler",
        "sounds", "MobileControls", "GameControls", "CAdd", "OnSuccesTxt", "ContinueBtn",
        "LoadingPanel", "Tutorial", "rateText", "stars", "feedbackStars"},
       {{"StartGame", kNone},
        {"StartTheGamePlay", kNone},
        {"StartPlay", kNone},
        {"TutorialPlay", kNone},
        {"closeCAdds", kNone},
        {"OnFailAfter", kFloat},
        {"OnFail", kNone},
        {"OnSuccessAfter", kNone},
        {"OnSuccess", kNone},
        {"OnTapPause", kNone},
        {"OnTapResume", kNone},
        {"OnTapRestart", kNone},
        {"RestartOnFail", kNone},
        {"OnTapRestartAfterSuccess", kNone},
        {"OnTapMain", kNone},
        {"OnTapNext", kNone},
        {"feedbackStar1", kNone},
        {"feedbackStar2", kNone},
        {"feedbackStar3", kNone},
        {"feedbackStar4", kNone},
        {"feedbackStar5", kNone},
        {"OnRated", kNone},
        {"OnLater", kNone},
        {"OnSuccessRate", kNone},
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
  platform::Registry reg;
  registerCoreComponents(reg);
  registerServicesComponents(reg);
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
