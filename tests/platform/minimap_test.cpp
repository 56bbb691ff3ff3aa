#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/minimap/minimap.h"
#include "platform/minimap/minimap_registry.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"

using namespace platform;

namespace {

SceneLoad loadMap(Engine& engine, const std::string& component, const std::string& fields) {
  Registry reg;
  registerMinimapComponents(reg);
  LoadOptions options;
  options.runChecks = true;
  SceneLoad result;
  engine.buildOrDiscard([&] {
    result = loadSceneText(engine, reg,
                           R"({"format": "sniper-scene", "objects": [{"name": "Map",
                               "components": [{"type": ")" +
                               component + R"(", "fields": )" + fields + "}]}]}",
                           "hud.scene.json", ".", options);
    return result.ok();
  });
  return result;
}

// The setters keep range and zoom where the map can be drawn; a scene file's values must be
// held to the same, or a zoom of 0 draws every marker on the centre and a range of 0 off the map.
TEST(MinimapSceneFile, ChecksRefuseValuesTheMapCannotShow) {
  struct Case {
    const char* component;
    const char* fields;
    const char* field;  // empty: the values are fine
  };
  const Case cases[] = {
      {"Minimap", R"({"range": 0})", "range"},         {"Minimap", R"({"range": 0.5})", "range"},
      {"Minimap", R"({"zoom": 0})", "zoom"},           {"Minimap", R"({"zoom": 11})", "zoom"},
      {"Minimap", R"({"range": 250, "zoom": 2})", ""}, {"MinimapMarker", R"({"size": -1})", "size"},
      {"MinimapMarker", R"({"size": 0})", ""},
  };
  for (const Case& c : cases) {
    Engine engine;
    SceneLoad load = loadMap(engine, c.component, c.fields);
    if (std::string(c.field).empty()) {
      EXPECT_TRUE(load.ok()) << c.fields;
      continue;
    }
    ASSERT_EQ(load.problems.size(), 1u) << c.fields;
    EXPECT_EQ(load.problems[0].field, c.field);
  }
}

}  // namespace
