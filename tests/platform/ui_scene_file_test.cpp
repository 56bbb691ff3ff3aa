/*
 * Loads scenes from JSON text held in the tests and checks that the objects, settings and
 * materials come out as written. A registry maps the type names in the text to components, and the
 * loading function given to the engine's scene list passes problems back through its error string.
 * One test goes on to click a button bound by the file; the other loads two scenes in turn to see
 * what a shared material keeps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/platform_components.h"
#include "platform/render/materials.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_input.h"

using namespace platform;

namespace {

// Stands in for a game script: the registry exposes Add under that name, so a binding in the file
// can call it, and clicks shows how often it ran.
struct Counter : Component {
  int clicks = 0;
  void Add() { ++clicks; }
};

// A scene file sets the presentation components' fields, binds a button and stages its fog.
TEST(PresentationSceneFile, FieldsBindingsAndRenderSettingsLoad) {
  Registry reg;
  registerPlatformComponents(reg);
  reg.component<Counter>("Counter").op("Add", &Counter::Add);
  // The bindings name their button by its path, Hud/Play, and list the same call twice on purpose.
  const std::string text = R"({
    "format": "sniper-scene",
    "settings": {"render": {"fog": true, "fogDensity": 0.01},
                 "materials": {"list": [{"name": "Brick", "color": [1, 0, 0, 1],
                                         "shader": "Two Sided 2"}]}},
    "objects": [
      {"name": "Manager", "components": [{"type": "Counter"}]},
      {"name": "Wall", "components": [{"type": "MeshRenderer",
                                       "fields": {"shape": "Cylinder", "materials": ["Brick"]}}]},
      {"name": "Hud", "components": [{"type": "Canvas", "fields": {"sortOrder": 2}}],
       "children": [
         {"name": "Play", "components": [
           {"type": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                            "pivot": [0, 0], "sizeDelta": [100, 50]}},
           {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.5}},
           {"type": "Button"}]},
         {"name": "Zoom", "components": [{"type": "RectLayout",
                                          "fields": {"anchoredPosition": [0, 300]}},
                                         {"type": "Slider",
                                          "fields": {"minValue": 20, "maxValue": 60, "value": 30}}]}]}
    ],
    "bindings": [{"object": "Hud/Play", "component": "Button", "field": "onClick",
                  "calls": [{"target": "Manager", "component": "Counter", "op": "Add"},
                            {"target": "Manager", "component": "Counter", "op": "Add"}]}]
  })";
  Engine engine;
  // The function captures the registry and the text by reference. Both are declared before the
  // engine, so they outlive it.
  engine.scenes().add("Menu", [&](Engine& e, std::string& error) {
    SceneLoad load = loadSceneText(e, reg, text, "menu.scene.json", ".");
    // Every problem is joined into the error text, so a failed load prints all its causes at the
    // assertion below.
    for (const auto& p : load.problems) error += p.field + ": " + p.message + "\n";
    return load.ok();
  });
  ASSERT_TRUE(engine.scenes().loadNow("Menu")) << engine.scenes().lastError();

  const RenderValues& rv = engine.module<RenderSettings>().values();
  EXPECT_TRUE(rv.fog);
  EXPECT_FLOAT_EQ(rv.fogDensity, 0.01f);
  const MeshRenderer* wall = engine.find("Wall")->getComponent<MeshRenderer>();
  EXPECT_EQ(wall->shape(), PrimitiveShape::Cylinder);
  // The wall names Brick only as a string. A material that is not null shows that the name was
  // found among the entries in the file's settings.
  ASSERT_NE(wall->material(), nullptr);
  EXPECT_EQ(wall->material()->color(), Color::red());
  EXPECT_EQ(wall->material()->shader()->name, "Two Sided 2");
  EXPECT_FLOAT_EQ(engine.find("Hud/Play")->getComponent<Image>()->fillAmount(), 0.5f);
  // The value 30 lies between the ends 20 and 60, so loading must keep it unchanged.
  EXPECT_FLOAT_EQ(engine.find("Hud/Zoom")->getComponent<Slider>()->value(), 30);

  // Play starts at the top left corner and is 100 by 50, so (10, 10) is inside it.
  engine.input().click({10, 10});
  engine.step(1.0 / 60);
  // One click gives 2, because identical calls in a binding are not merged.
  EXPECT_EQ(engine.find("Manager")->getComponent<Counter>()->clicks, 2);
}

// A material entry sets the whole look: what it leaves out is as a new material has it, even
// when an earlier scene gave the same library material another look.
TEST(PresentationSceneFile, AMaterialEntryLeavingFieldsOutGivesThemANewMaterialsLook) {
  Registry reg;
  registerPlatformComponents(reg);
  Engine engine;
  // Wraps one material entry in a minimal scene file and loads it under the given name. An ASSERT
  // that fails in here leaves only this lambda, not the test around it.
  auto load = [&](const std::string& name, const std::string& entry) {
    // The entry is captured by copy, because the function stays in the scene list after this
    // call's arguments are gone.
    engine.scenes().add(name, [&reg, entry](Engine& e, std::string& error) {
      SceneLoad l = loadSceneText(
          e, reg, R"({"settings": {"materials": {"list": [)" + entry + "]}}}", "m.scene.json", ".");
      for (const auto& p : l.problems) error += p.field + ": " + p.message + "\n";
      return l.ok();
    });
    ASSERT_TRUE(engine.scenes().loadNow(name)) << engine.scenes().lastError();
  };
  load("Lit", R"({"name": "Glass", "color": [0, 0, 1, 1], "mainTextureOffset": [0.5, 0],
                  "mainTextureScale": [2, 2], "shader": "Two Sided 2", "emissive": true,
                  "emission": [1, 1, 0, 1]})");
  // The reference is taken after the first load and read again after the second, so the second
  // scene has to change this same material rather than put a new one in the library.
  MaterialRef glass = engine.module<Materials>().find("Glass");
  ASSERT_NE(glass, nullptr);
  // Without proof that the first look was applied, the checks for its absence further down would
  // pass for nothing.
  ASSERT_TRUE(glass->hasEmission());

  load("Plain", R"({"name": "Glass"})");
  // Comparing with a newly made material keeps the test right even if the default colour, offset
  // or scale changes.
  const Material fresh;
  EXPECT_EQ(glass->color(), fresh.color());
  EXPECT_EQ(glass->mainTexture(), nullptr);
  EXPECT_EQ(glass->mainTextureOffset(), fresh.mainTextureOffset());
  EXPECT_EQ(glass->mainTextureScale(), fresh.mainTextureScale());
  EXPECT_FALSE(glass->hasEmission());
  EXPECT_EQ(glass->shader(), engine.module<Shaders>().standard()) << "no shader: the standard one";
}

}  // namespace
