/*
 * Builds scenes in code, writes them as text and loads that text into a second engine, then
 * compares the two. Writing the second engine again must give the same text, and direct checks on
 * its objects catch a field that the writer would leave out both times. Further tests cover deep
 * nesting and the exact layout of the text. The fog settings are a global shared by all engines,
 * so they are reset around the loads.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene_writer.h"
#include "scene_test_types.h"

using namespace scene_test;

namespace {

class SceneRoundTrip : public ::testing::Test {
 protected:
  SceneRoundTrip() {
    registerTestTypes(reg);
    // The fog lives outside any engine, so without this a test would start with the values left by
    // the one before.
    gFog = Fog{};
  }
  Registry reg;
};

// Builds, in code, a scene that uses every kind of field, nested records and bindings.
void buildScene(Engine& e, const Registry&) {
  // The template is made in code, so the written scene can only refer to it by name.
  auto crate = std::make_shared<Template>(
      Template{"Crate", [](Engine& en) { return &en.createObject("Crate"); }});
  e.templates().add(crate);
  GameObject& level = e.createObject("Level");
  level.setTag("World");
  level.setLayer(3);
  level.transform().setLocalPosition({1, 2, 3});
  level.transform().setLocalEulerAngles({0, 90, 0});
  level.transform().setLocalScale({2, 2, 2});
  // A and B both exist before any field is set, because the references below go both to a sibling
  // and to the parent.
  GameObject& a = e.createObject("A", &level.transform());
  GameObject& b = e.createObject("B", &level.transform());
  b.setActive(false);
  Probe& pa = a.addComponent<Probe>();
  pa.count = 7;
  // 0.1 has no exact binary form, so the writer must give enough digits for the same float to come
  // back.
  pa.speed = 0.1f;
  pa.precise = 1e-9;
  pa.armed = true;
  pa.label = "two words, \"quoted\"";
  pa.tint = Color(0.25f, 0.5f, 1, 0.75f);
  pa.size = {3, 4};
  pa.offset = {-1, 0.5f, 8};
  pa.turn = Quat::euler({10, 20, 30});
  pa.mode = Mode::Auto;
  pa.target = &b;
  pa.spawn = crate;
  pa.numbers = {3, 1, 2};
  Probe& pb = b.addComponent<Probe>();
  pb.setEnabled(false);
  // Has to wait until B's Probe exists; A's other fields are set before that.
  pa.partner = &pb;
  Entry entry;
  entry.flag = true;
  entry.mode = Mode::On;
  entry.object = &a;
  entry.prefab = crate;
  entry.extras = {Ref<GameObject>(&level), Ref<GameObject>(&b)};
  // The default Entry and the group without entries check that empty records keep their place in
  // the list instead of being left out.
  pa.groups = {Group{"first", {entry, Entry{}}}, Group{"empty", {}}};
  Clicker& button = e.createObject("Button").addComponent<Clicker>();
  // Bindings name their target by path, unlike the references above. Together they cover no
  // argument, an integer, a text and a float.
  button.onClick = {Binding{"Level/A", "Probe", "Bump", {}, {}},
                    Binding{"Level/B", "Probe", "Add", 4, {}},
                    Binding{"Level/A", "Probe", "Say", std::string("hi"), {}},
                    Binding{"Level/A", "Probe", "SetSpeed", 2.5f, {}}};
  e.keepAcrossLoads(button.gameObject());
  gFog = Fog{true, Color(0, 0, 0.5f, 1)};
}

TEST_F(SceneRoundTrip, WrittenSceneReadsBackToTheSameObjectsFieldsAndBindings) {
  Engine first;
  first.build([&] { buildScene(first, reg); });
  const std::string text = writeScene(first, reg);

  Engine second;
  // The text does not contain the template itself, so it must be known here before the load;
  // otherwise the Probe's spawn field would name a template that does not exist.
  second.templates().add(first.templates().get("Crate"));
  // Cleared after writing, so that fog found on later can only come from the loaded text.
  gFog = Fog{};
  SceneLoad load = loadText(second, reg, text);
  ASSERT_TRUE(load.ok()) << joinProblems(load.problems) << "\n" << text;
  // Compares every written field at once, without a check for each.
  EXPECT_EQ(writeScene(second, reg), text);

  EXPECT_TRUE(gFog.on) << "the settings block was applied";
  GameObject* level = second.find("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->tag(), "World");
  EXPECT_EQ(level->layer(), 3);
  EXPECT_EQ(level->transform().localScale(), Vec3(2, 2, 2));
  Probe* a = level->transform().find("A")->gameObject().getComponent<Probe>();
  GameObject& b = level->transform().find("B")->gameObject();
  EXPECT_FALSE(b.activeSelf());
  EXPECT_FALSE(b.getComponent<Probe>()->enabled());
  EXPECT_EQ(a->speed, 0.1f);
  EXPECT_EQ(a->label, "two words, \"quoted\"");
  // References must lead to the second engine's own objects, so addresses are compared and not
  // names.
  EXPECT_EQ(a->target.get(), &b);
  EXPECT_EQ(a->partner.get(), b.getComponent<Probe>());
  ASSERT_EQ(a->groups.size(), 2u);
  EXPECT_EQ(a->groups[0].entries[0].extras[0].get(), level);
  EXPECT_EQ(a->groups[0].entries[0].prefab->name, "Crate");
  EXPECT_TRUE(second.find("Button")->keptAcrossLoads());

  std::vector<std::string> calls;
  // Both Probes append to the same list, which gives the order of calls across the two objects.
  a->calls = &calls;
  b.getComponent<Probe>()->calls = &calls;
  Clicker* button = second.findObjectOfType<Clicker>();
  ASSERT_EQ(button->onClick.size(), 4u);
  EXPECT_EQ(button->onClick[1], (Binding{"Level/B", "Probe", "Add", 4, {}}));
  button->click();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"A: Bump", "B: Add 4", "A: Say hi", "A: SetSpeed 2.500000"}));
}

// A character rig nests its bones deeply; whatever the writer saves, the loader must read.
TEST_F(SceneRoundTrip, ADeeplyNestedRigReadsBack) {
  // With children nested in their parents, each bone adds two levels, an array and an object: the
  // last bone's object is at level 3 + 2 * 99 = 201, and its groups go a few deeper. That must
  // stay under the loader's limit of 512.
  constexpr int kBones = 100;
  Engine first;
  first.build([&] {
    Transform* parent = nullptr;
    for (int i = 0; i < kBones; ++i) {
      GameObject& bone = first.createObject("Bone" + std::to_string(i), parent);
      // An empty record on each bone adds its own nesting below the components.
      bone.addComponent<Probe>().groups = {Group{}};
      // The next bone hangs below this one, which makes a single chain and not 100 siblings.
      parent = &bone.transform();
    }
  });
  const std::string text = writeScene(first, reg);
  Engine second;
  SceneLoad load = loadText(second, reg, text);
  ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
  EXPECT_EQ(writeScene(second, reg), text);
}

TEST_F(SceneRoundTrip, DefaultsAreLeftOutAndEachObjectTakesFewLines) {
  Engine e;
  e.build([&] {
    e.createObject("Plain").addComponent<Probe>();
    e.createObject("Other").addComponent<Probe>().count = 2;
  });
  const std::string text = writeScene(e, reg);
  // Plain has no "fields" key at all, as nothing differs from the defaults, while Other lists just
  // the changed count. Objects keep the order of creation, and short values stay on one line.
  EXPECT_EQ(text,
            "{\n"
            "  \"format\": \"sniper-scene\",\n"
            "  \"objects\": [\n"
            "    {\n"
            "      \"name\": \"Plain\",\n"
            "      \"components\": [\n"
            "        {\"type\": \"Probe\"}\n"
            "      ]\n"
            "    },\n"
            "    {\n"
            "      \"name\": \"Other\",\n"
            "      \"components\": [\n"
            "        {\n"
            "          \"type\": \"Probe\",\n"
            "          \"fields\": {\"count\": 2}\n"
            "        }\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

}  // namespace
