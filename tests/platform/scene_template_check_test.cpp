// A load checks the templates it lists without building them where it can; the checker's load
// (runChecks) still builds each one. Both must find the same problems, word for word.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "scene_test_types.h"

using namespace scene_test;

namespace {

// Counts the components of its type made, to tell a build from a check without one.
struct Tally : Component {
  Tally() { ++made; }
  static inline int made = 0;
};

// An asset whose lookup logs the names it does not know, as a picture that fails to decode does.
struct Widget {
  std::string name;
};
struct Holder : Component {
  Widget widget;
};

class TemplateCheck : public ::testing::Test {
 protected:
  TemplateCheck() {
    registerTestTypes(reg);
    reg.component<Tally>("Tally");
    reg.asset<Widget>(
        "widget",
        [](Engine& e, std::string_view name, Widget& out) {
          if (name != "gear") e.log().error("no widget '" + std::string(name) + "'");
          out.name = std::string(name);
          return name == "gear";
        },
        [](const Widget& w) { return w.name; });
    reg.component<Holder>("Holder").field("widget", &Holder::widget);
    // A part with references inside it, and a nest of parts, one of them a copy left unnamed.
    files.write("part.template.json", R"({"name": "Part", "root": {"name": "Part",
      "components": [{"type": "Probe", "fields": {"target": "Arm", "partner": "Arm"}}],
      "children": [{"name": "Arm", "components": [{"type": "Probe"}, {"type": "Tally"}]},
                   {"name": "Leg", "components": [{"type": "Tally"}]}]}})");
    files.write("nest.template.json", R"({"name": "Nest", "templates": ["part.template.json"],
      "root": {"name": "Nest", "children": [{"name": "P1", "template": "Part"},
        {"name": "Sub", "children": [{"template": "Part", "position": [1, 0, 0]}]}]}})");
  }

  struct Loads {
    std::string game, checker;  // the problems of each load
    int made = 0;               // Tally components the game's load made
  };
  // A scene that lists a template with `root` as its root, loaded as the game and the checker
  // load it.
  Loads load(const std::string& root, SceneLimits limits) {
    files.write("t.template.json", R"({"name": "T",
      "templates": ["part.template.json", "nest.template.json"], "root": )" +
                                       root + "}");
    Loads out;
    for (bool checker : {false, true}) {
      LoadOptions options;
      options.limits = limits;
      options.runChecks = checker;
      Engine scratch;
      Tally::made = 0;
      SceneLoad load =
          loadText(scratch, reg, R"({"templates": ["t.template.json"]})", files.path(), options);
      (checker ? out.checker : out.game) = joinProblems(load.problems);
      if (!checker) out.made = Tally::made;
    }
    return out;
  }

  Registry reg;
  TempFolder files;
};

struct Case {
  const char* what;
  std::string root;
  bool broken;
  int maxObjects = 100000;
  int maxNesting = 16;
};

std::string withChild(const std::string& child) {
  return R"({"name": "T", "children": [{"name": "N", "template": "Nest"}, )" + child + "]}";
}
std::string overriding(const std::string& overrides) {
  return R"({"name": "T", "children": [{"name": "N", "template": "Nest", "overrides": )" +
         overrides + "}]}";
}
std::string probeOn(const std::string& fields) {
  return withChild(R"({"name": "W", "components": [{"type": "Probe", "fields": )" + fields + "}]}");
}

const Case kCases[] = {
    {"references into copies inside copies",
     probeOn(R"({"target": "N/Sub/Part/Leg", "partner": "N/P1/Arm",
                 "groups": [{"entries": [{"object": "N/Sub/Part", "prefab": "Part"}]}]})"),
     false},
    // Inside Nest its unnamed copy goes by the default name; a copy of Nest holds it by its own.
    {"overrides of copies inside a copy",
     overriding(R"({"P1/Arm": {"Probe": {"count": 2, "partner": "N/Sub/Part/Arm"}},
                    "Sub/GameObject": {"Probe": {"target": "N/P1/Leg"}}})"),
     false},
    {"a binding into a copy",
     withChild(R"({"name": "W", "components": [{"type": "Clicker", "fields": {"onClick":
                 [{"target": "N/P1/Arm", "component": "Probe", "op": "Add", "arg": 2}]}}]})"),
     false},
    {"an unnamed copy is found by its own name, not by the default one",
     probeOn(R"({"target": "N/Sub/GameObject/Arm"})"), true},
    {"a reference to an object without that component", probeOn(R"({"partner": "N/P1/Leg"})"),
     true},
    {"a binding to an object without that component",
     withChild(R"({"name": "W", "components": [{"type": "Clicker", "fields": {"onClick":
                 [{"target": "N/P1/Leg", "component": "Probe", "op": "Bump"}]}}]})"),
     true},
    {"a binding to an unknown operation",
     withChild(R"({"name": "W", "components": [{"type": "Clicker", "fields": {"onClick":
                 [{"target": "N/P1", "component": "Probe", "op": "Jump"}]}}]})"),
     true},
    {"an override of no object", overriding(R"({"P1/Nose": {"Probe": {"count": 1}}})"), true},
    {"an override of a component the object lacks", overriding(R"({"P1/Leg": {"Probe": {}}})"),
     true},
    {"an override of an unknown component", overriding(R"({"P1": {"Nope": {}}})"), true},
    {"an override by the name a copy of Nest gives", overriding(R"({"Sub/Part": {"Probe": {}}})"),
     true},
    {"a bad value in an override", overriding(R"({"Sub/GameObject": {"Probe": {"count": "x"}}})"),
     true},
    {"overrides that are not an object", overriding("[]"), true},
    {"an unknown template", withChild(R"({"name": "X", "template": "Nope"})"), true},
    {"a copy with components", withChild(R"({"template": "Part", "components": []})"), true},
    {"an unknown key", withChild(R"({"name": "X", "colour": 1})"), true},
    {"a kept object in a template", withChild(R"({"name": "X", "keep": true})"), true},
    {"a layer out of range", withChild(R"({"name": "X", "template": "Part", "layer": 40})"), true},
    {"a bad enabled flag", withChild(R"({"name": "X", "components": [{"type": "Tally",
                                          "enabled": 1}]})"),
     true},
    {"a component with an unknown key",
     withChild(R"({"name": "X", "components": [{"type": "Tally", "field": {}}]})"), true},
    {"children that are not an array", withChild(R"({"name": "X", "children": {}})"), true},
    {"a bad value in a nested record",
     probeOn(R"({"groups": [{"entries": [{"mode": "Sideways"}]}]})"), true},
    // The limit counts eleven for T: itself, X, the node of N and the nest's eight objects. A
    // fresh build of the nest would count its own copy nodes too: the check leaves the close
    // call to a build.
    {"the object limit, met exactly", withChild(R"({"name": "X"})"), false, 11},
    {"the object limit, passed", withChild(R"({"name": "X"})"), true, 10},
    {"the nesting limit, met exactly", withChild(R"({"name": "X"})"), false, 100000, 3},
    {"the nesting limit, passed", withChild(R"({"name": "X"})"), true, 100000, 2},
};

TEST_F(TemplateCheck, FindsWhatABuildFindsInTheSameWords) {
  for (const Case& c : kCases) {
    SceneLimits limits;
    limits.maxObjects = static_cast<std::size_t>(c.maxObjects);
    limits.maxTemplateNesting = c.maxNesting;
    Loads loads = load(c.root, limits);
    EXPECT_EQ(loads.game, loads.checker) << c.what;
    EXPECT_EQ(!loads.game.empty(), c.broken) << c.what << ": " << loads.game;
    // A sound template is checked without a build; Tally has no fields to read into a sample.
    if (!c.broken && c.maxObjects == 100000) {
      EXPECT_EQ(loads.made, 0) << c.what;
    }
  }
}

// Templates a scene lists but does not copy (the cities a mission does not play in) are checked
// with one sample component of each type they read fields into: no object of theirs is made
// until the game copies one.
TEST_F(TemplateCheck, ATemplateNoOneCopiesIsNotBuilt) {
  Engine engine;
  Tally::made = 0;
  SceneLoad load = loadText(engine, reg, R"({"templates": ["nest.template.json"]})", files.path());
  ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
  EXPECT_EQ(Tally::made, 0);
  TemplateRef nest = engine.templates().get("Nest");
  ASSERT_NE(nest, nullptr);
  GameObject* copy = engine.instantiate(*nest, {0, 0, 0}, Quat::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Tally::made, 4);
  GameObject* arm = engine.find("Nest/Sub/Part/Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->transform().parent()->gameObject().getComponent<Probe>()->partner.get(),
            arm->getComponent<Probe>());
}

// A copy the scene makes is a build of its template: the template needs no check of its own,
// unless a template checked without a build copies it (Nest copies Part) and goes by its shape.
TEST_F(TemplateCheck, ACopyTheSceneMakesStandsForTheCheckOfItsTemplate) {
  Engine engine;
  Tally::made = 0;
  SceneLoad load = loadText(engine, reg, R"({"templates": ["part.template.json",
    "nest.template.json"], "objects": [{"name": "Copy", "template": "Part"}]})",
                            files.path());
  ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
  EXPECT_EQ(Tally::made, 2);  // the scene's copy alone: no copy was built to check a template
  EXPECT_NE(engine.find("Copy/Leg"), nullptr);
  ASSERT_NE(engine.templates().get("Nest"), nullptr);
  EXPECT_NE(engine.instantiate(*engine.templates().get("Nest"), {0, 0, 0}, Quat::identity()),
            nullptr);
}

// A broken template the scene copies is worded as the checker words it.
TEST_F(TemplateCheck, ABrokenTemplateTheSceneCopiesIsReportedAsTheCheckerReportsIt) {
  files.write("b.template.json", R"({"name": "B", "root": {"name": "B", "children": [
    {"name": "X", "colour": 1}, {"name": "Y", "components": [{"type": "Probe",
      "fields": {"target": "Nowhere"}}]}]}})");
  const std::string scene = R"({"templates": ["part.template.json", "b.template.json"],
    "objects": [{"name": "Copy", "template": "B"}, {"template": "Part"}]})";
  std::string words[2];
  for (bool checker : {false, true}) {
    LoadOptions options;
    options.runChecks = checker;
    Engine engine;
    words[checker] = joinProblems(loadText(engine, reg, scene, files.path(), options).problems);
  }
  EXPECT_NE(words[0].find("unknown key 'colour'"), std::string::npos) << words[0];
  EXPECT_NE(words[0].find("Nowhere"), std::string::npos) << words[0];
  EXPECT_EQ(words[0], words[1]);
}

// What a load that fails logs is logged once, though the load looks at the template twice.
TEST_F(TemplateCheck, AFailedLoadLogsItsLinesOnce) {
  files.write("w.template.json", R"({"name": "W", "root": {"name": "W", "children": [
    {"name": "A", "components": [{"type": "Holder", "fields": {"widget": "gear"}}]},
    {"name": "B", "components": [{"type": "Holder", "fields": {"widget": "cog"}}]}]}})");
  Engine engine;
  engine.log().startCapture();
  SceneLoad load = loadText(engine, reg, R"({"templates": ["w.template.json"]})", files.path());
  ASSERT_FALSE(load.ok());
  EXPECT_NE(joinProblems(load.problems).find("there is no widget 'cog'"), std::string::npos)
      << joinProblems(load.problems);
  std::vector<std::string> lines;
  for (const LogLine& line : engine.log().captured()) lines.push_back(line.text);
  EXPECT_EQ(lines, std::vector<std::string>{"no widget 'cog'"});
}

}  // namespace
