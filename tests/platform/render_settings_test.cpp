/*
 * Checks how render settings follow scene loads, and how shaders and materials are shared through
 * handles looked up by name. Scene loaders stage values, which take effect when the load succeeds;
 * components can then change the live settings until another scene replaces them.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/materials.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader.h"

using namespace platform;

namespace {

// Changes the live settings from a component, so the fog is not part of the values staged for the
// scene.
struct FogSetter : Component {
  void onStart() override {
    RenderSettings& rs = engine().module<RenderSettings>();
    rs.setFog(true);
    rs.setFogDensity(0.03f);
    rs.setFogColor({60 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1});
  }
};

TEST(RenderSettings, EachSceneStartsFromItsOwnValues) {
  Engine e;
  RenderSettings& rs = e.module<RenderSettings>();
  MaterialRef sky = e.module<Materials>().getOrCreate("Forest Sky");
  // This loader stages nothing, so the scene must begin from default values whatever ran before
  // it.
  e.scenes().add("Indoor", [](Engine& en, std::string&) {
    en.createObject("Level").addComponent<FogSetter>();
    return true;
  });
  // The handle is captured by value because the loader is stored and runs later.
  e.scenes().add("Desert", [sky](Engine& en, std::string&) {
    RenderValues v;
    v.skybox = sky;
    v.fogDensity = 0.002f;
    en.module<RenderSettings>().stageSceneValues(v);
    en.createObject("Dunes");
    return true;
  });
  e.scenes().add("Broken", [](Engine& en, std::string&) {
    RenderValues v;
    v.fog = true;
    en.module<RenderSettings>().stageSceneValues(v);
    // Failure is reported after fog was staged, so the staged values must be dropped rather than
    // applied now or by a later load.
    return false;
  });

  ASSERT_TRUE(e.scenes().loadNow("Indoor"));
  e.step(0.02);
  EXPECT_TRUE(rs.values().fog);
  EXPECT_FLOAT_EQ(rs.values().fogDensity, 0.03f);

  // Unlike loadNow(), load() returns no result to check here; its effect is examined after a step.
  e.scenes().load("Desert");
  e.step(0.02);
  EXPECT_FALSE(rs.values().fog) << "the indoor fog does not leak into the next scene";
  EXPECT_EQ(rs.values().skybox, sky);
  EXPECT_FLOAT_EQ(rs.values().fogDensity, 0.002f);

  e.scenes().load("Broken");
  e.step(0.02);
  EXPECT_FALSE(rs.values().fog) << "a failed load leaves the running scene's settings";
  e.scenes().load("Indoor");
  e.step(0.02);
  e.step(0.02);
  // Desert's skybox must be gone, since Indoor stages none, while the fog comes from FogSetter
  // running again in the reloaded scene.
  EXPECT_EQ(rs.values().skybox, nullptr);
  EXPECT_TRUE(rs.values().fog);
}

TEST(Shaders, LookupsByNameShareOneHandleAndUnknownNamesWarn) {
  Engine e;
  Shaders& shaders = e.module<Shaders>();
  EXPECT_EQ(shaders.find("Standard"), shaders.standard());
  ShaderRef thermal = shaders.find("Two Sided 2");
  ASSERT_NE(thermal, nullptr);
  EXPECT_TRUE(thermal->twoSided);
  EXPECT_EQ(shaders.find("Two Sided 2"), thermal);

  shaders.setGlassShaderName("Particles/Glass Pane");
  ASSERT_NE(shaders.find("Particles/Glass Pane"), nullptr);
  EXPECT_TRUE(shaders.find("Particles/Glass Pane")->transparent);
  // Capturing has to begin before the failing lookups, or their warnings would be missed.
  e.log().startCapture();
  // Setting another glass name replaces the default one instead of adding an alias, so the old
  // name no longer resolves.
  EXPECT_EQ(shaders.find(Shaders::kDefaultGlassName), nullptr);
  EXPECT_EQ(shaders.find("Legacy/Bumped"), nullptr);
  EXPECT_TRUE(e.log().capturedContains("Shader 'Legacy/Bumped' not found"));

  // Materials are shared: switching one handle's shader switches every renderer using it.
  MaterialRef skin = e.module<Materials>().getOrCreate("EnemySkin");
  EXPECT_EQ(skin->shader(), shaders.standard());
  // Asking for an existing name returns the same material, so the change is visible through the
  // handle taken earlier.
  e.module<Materials>().getOrCreate("EnemySkin")->setShader(thermal);
  EXPECT_EQ(skin->shader(), thermal);
}

}  // namespace
