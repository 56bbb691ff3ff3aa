// The level intro's camera dummies, the skin chooser, and the scene checks of the core.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/core_registry.h"
#include "core/level_intro.h"
#include "core/mission_scene.h"
#include "core/smooth_follow.h"
#include "core/texture_selection.h"
#include "platform/platform_components.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/scene/internal/type_tables.h"

namespace sniper::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Each SwitchDummy call activates the next dummy, makes it the follow target and gives the camera
// its rotation. The calls go to entry 0, then entry 1; the third and fourth find the list used up
// and leave the camera on the last one.
TEST_F(MissionSceneTest, SwitchDummyWalksTheDummiesOnceEach) {
  LevelIntro* intro = nullptr;
  std::vector<platform::GameObject*> dummies;
  engine.build([&] {
    platform::GameObject& cam = engine.createObject("IntroCam");
    cam.addComponent<platform::Camera>();
    auto& follow = cam.addComponent<SmoothFollow>();
    for (int i = 0; i < 2; ++i) {
      dummies.push_back(&engine.createObject("Dummy" + std::to_string(i)));
      // Yaws of 40 and 80 degrees differ, so the camera's angle tells which dummy it took.
      dummies.back()->transform().setEulerAngles({0, 40.0f * (i + 1), 0});
      dummies.back()->setActive(false);
    }
    intro = &engine.createObject("Intro").addComponent<LevelIntro>();
    intro->Cam = cam.getComponent<platform::Camera>();
    intro->CamScript = &follow;
    intro->DontRotate = true;
    for (auto* d : dummies) intro->CamDummies.push_back({d, 1.5f});
  });
  intro->SwitchDummy();
  EXPECT_EQ(intro->CamScript->target.get(), dummies[0]);
  EXPECT_TRUE(dummies[0]->activeSelf());
  EXPECT_NEAR(intro->Cam->transform().eulerAngles().y, 40, 1e-3);
  intro->SwitchDummy();
  intro->SwitchDummy();
  intro->SwitchDummy();
  EXPECT_EQ(intro->CamScript->target.get(), dummies[1]) << "extra calls change nothing";
  EXPECT_NEAR(intro->Cam->transform().eulerAngles().y, 80, 1e-3);
}

class SkinsTest : public MissionSceneTest {
 protected:
  // The lists are filled inside the build callback because the chooser has applied the stored
  // index by the time build returns, without a frame. A test must therefore store SelectedTexture
  // before calling this.
  TextureSelection& makeChooser() {
    TextureSelection* chooser = nullptr;
    engine.build([&] {
      platform::GameObject& o = engine.createObject("Character");
      auto& mesh = o.addComponent<platform::SkinnedMeshRenderer>();
      // Slot 0 takes an entry of Skins and slot 1 the entry of Heads at the same index.
      mesh.setMaterials({std::make_shared<platform::Material>("skin"),
                         std::make_shared<platform::Material>("head")});
      chooser = &o.addComponent<TextureSelection>();
      chooser->Mesh = &mesh;
      for (int i = 0; i < 3; ++i) {
        chooser->Skins.push_back(
            platform::makeSolidTexture("skin" + std::to_string(i), platform::Color::white()));
        chooser->Heads.push_back(
            platform::makeSolidTexture("head" + std::to_string(i), platform::Color::white()));
      }
    });
    return *chooser;
  }
  std::string shown(TextureSelection& t, int material) {
    const auto& tex = t.Mesh->materials()[static_cast<std::size_t>(material)]->mainTexture();
    return tex ? tex->name() : "";
  }
};

// With three skins the indexes run from 0 to 2: Next from 2 goes to 0, and Prev from 0 goes back
// to 2. Both the stored number and the materials have to follow.
TEST_F(SkinsTest, NextAndPrevWrapAndAreStored) {
  prefs().setInt("SelectedTexture", 2);
  TextureSelection& t = makeChooser();
  EXPECT_EQ(shown(t, 0), "skin2");
  t.Next();
  EXPECT_EQ(prefs().getInt("SelectedTexture"), 0);
  EXPECT_EQ(shown(t, 0), "skin0");
  EXPECT_EQ(shown(t, 1), "head0");
  t.Prev();
  EXPECT_EQ(prefs().getInt("SelectedTexture"), 2);
  EXPECT_EQ(shown(t, 1), "head2");
}

TEST_F(SkinsTest, AStoredIndexNoSkinMatchesKeepsTheTexturesAndSaysWhy) {
  prefs().setInt("SelectedTexture", 57);
  TextureSelection& t = makeChooser();
  EXPECT_EQ(shown(t, 0), "");
  EXPECT_TRUE(engine.log().capturedContains("Skins has no entry 57 (it has 3)"));
  // 57 is past the end, so Next starts over at 0. Plain wrapping would give (57 + 1) % 3 = 1.
  t.Next();
  EXPECT_EQ(prefs().getInt("SelectedTexture"), 0) << "Next leads back into the list";
  EXPECT_EQ(shown(t, 0), "skin0");
}

TEST_F(MissionSceneTest, ScenesThatFallShortAreCaughtByTheChecks) {
  platform::Registry reg;
  platform::registerPlatformComponents(reg);
  registerCoreComponents(reg);
  loadMission(0);
  // Gathers each reported problem as "field: message", the form the expectations below match
  // against.
  struct Collect : platform::CheckReport {
    std::vector<std::string> out;
    void problem(std::string_view field, std::string_view message) override {
      out.push_back(std::string(field) + ": " + std::string(message));
    }
  };
  auto problemsOf = [&](const platform::Component& c) {
    Collect report;
    // Runs every check registered for the component's type. self() is given a non-const component,
    // hence the cast.
    for (const auto& check : reg.componentOf(c)->checks)
      check(reg.componentOf(c)->self(const_cast<platform::Component&>(c)), report);
    return report.out;
  };
  EXPECT_TRUE(problemsOf(manager()).empty()) << ::testing::PrintToString(problemsOf(manager()));
  EXPECT_TRUE(problemsOf(dialogs()).empty()) << ::testing::PrintToString(problemsOf(dialogs()));

  // Each edit breaks one rule: two sounds remain of three, four stars of five, and the null panel
  // lands at index 2 after Hud and Scope.
  manager().sounds.pop_back();
  manager().feedbackStars.pop_back();
  manager().Panels.push_back(nullptr);
  obj("UI").setTag("Untagged");
  engine.destroy(obj("CutScenes/Cut9"));
  // A frame passes before the checks run, so that the destroyed cut-scene is out of the child
  // count, which drops from 10 to 9.
  engine.step(kFrame);
  std::vector<std::string> problems = problemsOf(manager());
  EXPECT_THAT(problems, Contains(HasSubstr("sounds: needs 3 entries")));
  EXPECT_THAT(problems, Contains(HasSubstr("feedbackStars: needs the 5 stars")));
  EXPECT_THAT(problems, Contains("Panels: entry 2 is not set"));
  EXPECT_THAT(problems,
              Contains(HasSubstr(
                  "AllCutScenes: needs a cut-scene child for each mission 0 to 9 (it has 9)")));
  EXPECT_THAT(problems, Contains(HasSubstr("tagged \"UI\"")));

  dialogs().PauseBtn = nullptr;
  obj("MainCamera").setTag("Untagged");
  problems = problemsOf(dialogs());
  EXPECT_THAT(problems, Contains("PauseBtn: must be set: the dialogs show and hide it"));
  EXPECT_THAT(problems, Contains(HasSubstr("tagged \"MainCamera\"")));
}

TEST_F(MissionSceneTest, AMissingCutSceneOrSoundIsNamedAndOnlyThatStepIsSkipped) {
  GlobalScripts::CurrLevelIndex = 7;
  // loadMission would run the first frame at once. Here the scene is loaded without it, because
  // the cut-scenes have to go before that frame looks up entry 7.
  ASSERT_TRUE(engine.scenes().loadNow(kMissionScene));
  // Taking away 9, 8 and 7 leaves children 0 to 6, so there are seven and entry 7 is the first one
  // missing.
  for (const char* cut : {"CutScenes/Cut9", "CutScenes/Cut8", "CutScenes/Cut7"})
    obj(cut).transform().setParent(nullptr);
  engine.step(kFrame);
  EXPECT_TRUE(engine.log().capturedContains(
      "GameManager_QV38 on 'UI': AllCutScenes children has no entry 7 (it has 7)"));
  EXPECT_EQ(manager().State, GameStates::None) << "the rest of the scene start ran";
  EXPECT_TRUE(active("PlayButton"));

  // Entries 0 and 1 stay, so the start of play, which asks for entry 2, finds none there.
  manager().sounds.resize(2);
  manager().StartTheGamePlay();
  EXPECT_TRUE(
      engine.log().capturedContains("GameManager_QV38 on 'UI': sounds has no entry 2 (it has 2)"));
  EXPECT_EQ(playerHealth().Health, 2000) << "the health of the mission is given all the same";
}

}  // namespace
}  // namespace sniper::testing
