/*
 * Writes template and scene JSON into a temporary folder, loads it into an engine, and compares
 * either the objects that were built or the problems that were reported. The fixture gives a test
 * its own registry, folder and engine, with an Enemy template already on disk for scenes to list
 * and copy. Tests that need several independent loads make further engines, because a load that
 * succeeds leaves its objects in the engine it was given. Failure tests compare parts of the
 * loader's messages, so rewording those messages breaks them.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "scene_test_types.h"

using namespace scene_test;

namespace {

class SceneTemplates : public ::testing::Test {
 protected:
  // The root's target "Head" is a path inside the template, so each copy must resolve it to its
  // own Head. Head's Probe has no target, which leaves it null in a copy unless an override sets
  // it.
  SceneTemplates() {
    registerTestTypes(reg);
    files.write("templates/enemy.template.json", R"({
      // An enemy: a body with a gun that aims at the enemy's own head.
      "format": "sniper-template", "name": "Enemy",
      "root": {"name": "Enemy", "components": [{"type": "Probe", "fields": {"count": 1, "target": "Head"}}],
               "children": [{"name": "Head", "components": [{"type": "Probe"}]}]}})");
  }
  // A scene that lists only `file` does not load, and its problems say `expected`.
  void expectListingFails(const char* file, const char* expected) {
    // The scene has no objects, so a problem can come only from the listed template.
    std::string scene = std::string(R"({"templates": [")") + file + R"("], "objects": []})";
    SceneLoad load = loadText(engine, reg, scene, files.path());
    // A failed ASSERT returns from this helper only, so the calling loop still goes on to its next
    // case.
    ASSERT_FALSE(load.ok()) << file;
    EXPECT_NE(joinProblems(load.problems).find(expected), std::string::npos)
        << joinProblems(load.problems);
  }

  // Members are destroyed in reverse order: the engine and its objects go first, while the folder
  // and the registry still exist.
  Registry reg;
  TempFolder files;
  Engine engine;
};

// Override keys are paths inside the copy, with "." for its root. Values given there are resolved
// in the scene, so Enemy 1's Head can aim at Marker, while the "Head" written in the template
// stays local to the copy.
TEST_F(SceneTemplates, TwoCopiesWithOverridesAreIndependent) {
  std::string scene = R"({
    "templates": ["templates/enemy.template.json"],
    "objects": [
      {"name": "Marker"},
      {"name": "Enemy 1", "template": "Enemy", "position": [1, 0, 0],
       "overrides": {".": {"Probe": {"count": 5}}, "Head": {"Probe": {"target": "Marker"}}}},
      {"name": "Enemy 2", "template": "Enemy", "position": [2, 0, 0]},
      {"name": "Watcher", "components": [{"type": "Probe", "fields": {"target": "Enemy 2/Head"}}]}
    ]})";
  SceneLoad load = loadText(engine, reg, scene, files.path());
  ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
  GameObject* e1 = engine.find("Enemy 1");
  GameObject* e2 = engine.find("Enemy 2");
  ASSERT_TRUE(e1 && e2);
  Probe* p1 = e1->getComponent<Probe>();
  Probe* p2 = e2->getComponent<Probe>();
  EXPECT_EQ(p1->count, 5);
  EXPECT_EQ(p2->count, 1) << "the override reached only its own copy";
  // The override of "." sets only count, so the target read from the template must still be there.
  EXPECT_EQ(p1->target.get(), engine.find("Enemy 1/Head"))
      << "template paths stay inside their copy";
  EXPECT_EQ(p2->target.get(), engine.find("Enemy 2/Head"));
  EXPECT_EQ(engine.find("Enemy 1/Head")->getComponent<Probe>()->target.get(),
            engine.find("Marker"));
  // Null is what the template leaves here; Marker would mean that Enemy 1's override had reached
  // the template or the other copy.
  EXPECT_EQ(engine.find("Enemy 2/Head")->getComponent<Probe>()->target.get(), nullptr);
  EXPECT_EQ(engine.find("Watcher")->getComponent<Probe>()->target.get(),
            engine.find("Enemy 2/Head"));
  EXPECT_EQ(e2->transform().position(), Vec3(2, 0, 0));

  // Changing a live component must not reach the other copy or the template: the game's copy below
  // still starts at 1, not at 5 or 9.
  p1->count = 9;
  EXPECT_EQ(p2->count, 1);
  TemplateRef tmpl = engine.templates().get("Enemy");
  ASSERT_TRUE(tmpl) << "the scene's templates are in the library for the game's copies";
  GameObject* copy = engine.instantiate(*tmpl, {5, 0, 0}, Quat::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getComponent<Probe>()->count, 1);
  // Head is looked up under this copy's own transform, so the result cannot be the Head of one of
  // the scene's enemies.
  EXPECT_EQ(copy->getComponent<Probe>()->target.get(),
            &copy->transform().find("Head")->gameObject());
}

// A copy may replace a list the template fills with references by a longer or shorter one;
// the copy ends up with exactly the scene's list, pointing at scene objects.
TEST_F(SceneTemplates, FilesEditedBetweenLoadsAreReadAnew) {
  // A process keeps what it parsed; a designer's edit must still show on the next load.
  auto level = [&](int x) {
    // The scenes for x = 1 and x = 2 have the same length, so a comparison of file sizes alone
    // would not notice the edit.
    files.write("level.scene.json",
                R"({"templates": ["templates/enemy.template.json"], "objects": [)"
                R"({"name": "E", "template": "Enemy", "position": [)" +
                    std::to_string(x) + R"(, 0, 0]}]})");
  };
  level(1);
  {
    // This engine is gone before the files change, so whatever the second load reuses was kept
    // outside it.
    Engine first;
    SceneLoad load = loadScene(first, reg, files.path() / "level.scene.json");
    ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
    EXPECT_EQ(first.find("E")->getComponent<Probe>()->count, 1);
  }
  level(2);
  // Scene and template are both edited before the second load: position 2 proves the scene was
  // read again, count 7 the template.
  files.write("templates/enemy.template.json", R"({"format": "sniper-template", "name": "Enemy",
      "root": {"name": "Enemy", "components": [{"type": "Probe", "fields": {"count": 7}}]}})");
  Engine second;
  SceneLoad load = loadScene(second, reg, files.path() / "level.scene.json");
  ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
  EXPECT_EQ(second.find("E")->getComponent<Probe>()->count, 7);
  EXPECT_EQ(second.find("E")->transform().position(), Vec3(2, 0, 0));
  files.write("templates/enemy.template.json", R"({"format": "sniper-template", "root": 3})");
  Engine third;
  EXPECT_FALSE(loadScene(third, reg, files.path() / "level.scene.json").ok())
      << "a broken edit is found, not the copy parsed before";
}

// The template has two groups, the first with two extras and the second with two entries. One
// group in the override makes the outer list shorter and five make it longer, while the inner
// lists shrink to one item. An item left over from the template would show as a wrong size or as a
// reference to Head.
TEST_F(SceneTemplates, OverriddenReferenceListsReplaceTheTemplatesOwn) {
  files.write("templates/squad.template.json", R"({"name": "Squad",
      "root": {"name": "Squad", "components": [{"type": "Probe", "fields": {"groups": [
                 {"entries": [{"object": "Head", "extras": ["Head", "Head"]}]},
                 {"entries": [{"object": "Head"}, {"object": "Head"}]}]}}],
               "children": [{"name": "Head"}]}})");
  const std::string group = R"({"entries": [{"object": "Marker", "extras": ["Marker"]}]})";
  for (int groups : {1, 5}) {
    std::string list;
    for (int i = 0; i < groups; ++i) list += (i ? ", " : "") + group;
    std::string scene = R"({"templates": ["templates/squad.template.json"], "objects": [
        {"name": "Marker"},
        {"name": "Squad 1", "template": "Squad", "overrides": {".": {"Probe": {"groups": [)" +
                        list + "]}}}}]}";
    // A fresh engine for each round keeps the paths unique; otherwise "Marker" and "Squad 1" could
    // name the objects of the round before.
    Engine scratch;
    SceneLoad load = loadText(scratch, reg, scene, files.path());
    ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
    const Probe* probe = scratch.find("Squad 1")->getComponent<Probe>();
    ASSERT_EQ(probe->groups.size(), static_cast<std::size_t>(groups));
    for (const Group& g : probe->groups) {
      ASSERT_EQ(g.entries.size(), 1u);
      EXPECT_EQ(g.entries[0].object.get(), scratch.find("Marker"));
      // The template's first group had two extras, so a size of one shows that the inner list was
      // replaced and not merged.
      ASSERT_EQ(g.entries[0].extras.size(), 1u);
      EXPECT_EQ(g.entries[0].extras[0].get(), scratch.find("Marker"));
    }
  }
}

// The templates a and b list each other, so following the lists never ends unless the loader
// notices that it is back at a file it is still reading.
TEST_F(SceneTemplates, BrokenTemplatesNameTheirFile) {
  files.write("templates/a.template.json",
              R"({"templates": ["b.template.json"], "root": {"name": "A"}})");
  files.write("templates/b.template.json",
              R"({"templates": ["a.template.json"], "root": {"name": "B"}})");
  // This file has no "name" beside its root, so the template goes by its file name: 'bad' in the
  // message and in the library, not the root's "Bad".
  files.write(
      "templates/bad.template.json",
      R"({"root": {"name": "Bad", "components": [{"type": "Probe", "fields": {"target": "Nose"}}]}})");
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {
      {"templates/a.template.json",
       "a cycle of templates: a.template.json -> b.template.json -> a.template.json"},
      {"templates/bad.template.json",
       "bad.template.json: object '.', component 'Probe', field 'target': there is no object "
       "'Nose' in the template 'bad'"},
  };
  // These loads all use the fixture's engine, so the library checked afterwards is the one the
  // failed loads could have added to.
  for (const auto& c : cases) expectListingFails(c.file, c.expected);
  EXPECT_EQ(engine.templates().get("bad"), nullptr) << "a failed load adds no template";
}

// A path that names no object is reported once every object exists, long after the values
// around it were read: the message still names the copy, the nested field and the JSON path.
TEST_F(SceneTemplates, AMissingObjectDeepInAnOverrideIsNamedInFull) {
  // Nobody sits in the second entry of the second group, so both indexes in the JSON path are 1
  // and cannot be mistaken for a default 0.
  std::string scene = R"({"templates": ["templates/enemy.template.json"], "objects": [
    {"name": "Squad", "children": [{"name": "Enemy 1", "template": "Enemy", "overrides": {"Head":
      {"Probe": {"groups": [{"name": "a"}, {"entries": [{"flag": true}, {"object": "Nobody"}]}]}}}}]}]})";
  SceneLoad load = loadText(engine, reg, scene, files.path());
  ASSERT_EQ(load.problems.size(), 1u) << joinProblems(load.problems);
  const SceneProblem& p = load.problems[0];
  EXPECT_EQ(p.objectPath, "Squad/Enemy 1/Head");
  EXPECT_EQ(p.component, "Probe");
  // The field path names the nested fields without list positions; the JSON path below carries
  // those.
  EXPECT_EQ(p.field, "groups.entries.object");
  // The path leads into the scene's override, where the bad name is written, and not into the
  // template's file.
  EXPECT_EQ(p.jsonPath, "/objects/0/children/0/overrides/Head/Probe/groups/1/entries/1/object");
  EXPECT_EQ(p.message, "there is no object 'Nobody' in the scene");
}

TEST_F(SceneTemplates, ACycleIsFoundThroughLinkedFoldersAndFiles) {
  // Templates are told apart by the files they are, however a list spells the way there.
  files.write("templates/a.template.json",
              R"({"templates": ["../linked/b.template.json"], "root": {"name": "A"}})");
  files.write("templates/b.template.json",
              R"({"templates": ["../templates/a.template.json"], "root": {"name": "B"}})");
  // The alias made below is a link to c itself, so c lists itself under another name. The expected
  // message gives the real file name on both sides.
  files.write("templates/c.template.json",
              R"({"templates": ["alias.template.json"], "root": {"name": "C"}})");
  files.write("templates/d.template.json",
              R"({"templates": ["..//templates/./d.template.json"], "root": {"name": "D"}})");
  // A relative link target is resolved from the folder holding the link, so "templates" here means
  // the folder beside "linked", and the "c.template.json" below means the file beside the alias.
  std::filesystem::create_directory_symlink("templates", files.path() / "linked");
  std::filesystem::create_symlink("c.template.json",
                                  files.path() / "templates/alias.template.json");
  // In "linked/../templates", the ".." leads to the same folder whether it is taken from the text
  // or through the link, since both folders lie directly in the temporary one.
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {
      {"templates/a.template.json",
       "a cycle of templates: a.template.json -> b.template.json -> a.template.json"},
      {"linked/c.template.json", "a cycle of templates: c.template.json -> c.template.json"},
      {"linked/../templates//d.template.json",
       "a cycle of templates: d.template.json -> d.template.json"},
      {"./templates/../linked/a.template.json",
       "a cycle of templates: a.template.json -> b.template.json -> a.template.json"},
  };
  for (const auto& c : cases) expectListingFails(c.file, c.expected);
}

}  // namespace

// Where a load checks a template by building a copy of it (the checker's loads, a load whose
// quick attempt fails), the first copy of it is that one; it must still look like a fresh build
// to the checks, the limits and the engine, as the copies of a load that built none do.
TEST_F(SceneTemplates, TheFirstCopyActsAsAFreshBuild) {
  // With no "name" of its own this template is called "unused", the name looked up near the end of
  // the test.
  files.write("templates/unused.template.json",
              R"({"root": {"name": "Unused", "children": [{"name": "Part"}]}})");
  // The text stops after the comma, so each load below can add its own "objects" and close the
  // scene.
  const std::string listed =
      R"({"templates": ["templates/enemy.template.json", "templates/unused.template.json"], )";
  // Each call loads into its own engine, so no count or copy carries over. If no problem was found
  // it returns an empty one, which fails the comparisons instead of reading past an empty list.
  auto problemOf = [&](const std::string& objects, LoadOptions options = {}) {
    Engine scratch;
    SceneLoad load =
        loadText(scratch, reg, listed + R"("objects": [)" + objects + "]}", files.path(), options);
    EXPECT_FALSE(load.ok()) << objects;
    return load.problems.empty() ? SceneProblem{} : load.problems[0];
  };
  // An override breaks a check of the copy: the first copy and a later one say the same.
  const char* broken = R"({"name": "E", "template": "Enemy",
                           "overrides": {".": {"Probe": {"count": -1}}}})";
  // The check on Probe's count has to run for the negative override to be reported.
  LoadOptions checked;
  checked.runChecks = true;
  // Here E is the first copy of Enemy; in the second load E0 takes that place and E is a later
  // one. Equal texts mean that the origin of the copy does not show.
  SceneProblem first = problemOf(broken, checked);
  SceneProblem later =
      problemOf(std::string(R"({"name": "E0", "template": "Enemy"}, )") + broken, checked);
  EXPECT_NE(first.message.find("must not be negative"), std::string::npos) << first.text();
  EXPECT_EQ(first.text(), later.text());
  // A copy that passes the object limit is refused where a fresh build counts past it.
  LoadOptions two;
  // M is one object and Enemy brings two, itself and Head, which makes three against a limit of
  // two. The limit is passed inside the template, so the problem names the template's file.
  two.limits.maxObjects = 2;
  SceneProblem many = problemOf(R"({"name": "M"}, {"name": "E", "template": "Enemy"})", two);
  EXPECT_NE(many.message.find("more than 2 objects"), std::string::npos) << many.text();
  EXPECT_NE(many.file.find("enemy.template.json"), std::string::npos) << many.text();

  // A good load leaves the engine exactly its objects; unused checked copies are gone.
  SceneLoad load =
      loadText(engine, reg, listed + R"("objects": [{"name": "E1", "template": "Enemy"},
                                                    {"name": "E2", "template": "Enemy"}]})",
               files.path());
  ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
  // Two copies of two objects each make four. A leftover copy of either listed template would add
  // two more.
  EXPECT_EQ(engine.objectCount(), 4u);
  engine.step(1.0 / 60);
  for (const char* name : {"E1", "E2"}) {
    GameObject* e = engine.find(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_TRUE(e->isLiveAndActive());
    // The reference must lead to the Head under the name the scene gave this copy.
    EXPECT_EQ(e->getComponent<Probe>()->target.get(), engine.find(std::string(name) + "/Head"));
  }
  // The game's copies of a listed template the scene did not copy.
  TemplateRef unused = engine.templates().get("unused");
  ASSERT_NE(unused, nullptr);
  GameObject* a = engine.instantiate(*unused, {1, 0, 0}, Quat::identity());
  GameObject* b = engine.instantiate(*unused, {2, 0, 0}, Quat::identity());
  ASSERT_TRUE(a && b && a != b);
  // Each copy of Unused adds its root and Part, so the count goes from 4 to 8.
  EXPECT_EQ(engine.objectCount(), 8u);
  for (GameObject* copy : {a, b}) {
    EXPECT_TRUE(copy->isLiveAndActive());
    ASSERT_EQ(copy->transform().childCount(), 1);
    // Part has no position in its file, so it must lie where its copy was placed. A Part that
    // stayed behind when the root was placed would differ.
    EXPECT_EQ(copy->transform().child(0)->position(), copy->transform().position());
  }
  EXPECT_EQ(b->transform().position(), Vec3(2, 0, 0));
}

// Objects that share a path: the first one built under it is the one a reference names, among
// plain objects, template copies and the objects inside copies alike.
TEST_F(SceneTemplates, APathSharedByTwoObjectsNamesTheFirst) {
  // Both children are called In, so "N/In/Head" fits two objects inside a single copy of Nest.
  files.write("templates/nest.template.json",
              R"({"name": "Nest", "templates": ["enemy.template.json"],
      "root": {"name": "Nest",
      "children": [{"name": "In", "template": "Enemy"}, {"name": "In", "template": "Enemy"}]}})");
  // Three objects are named A, but only the second has a B and only the third, a copy of Enemy,
  // has a Head. A lookup that settled on the first A and searched only below it would find neither
  // "A/B" nor "A/Head".
  std::string scene = R"({
    "templates": ["templates/enemy.template.json", "templates/nest.template.json"],
    "objects": [
      {"name": "A", "components": [{"type": "Probe", "fields": {"label": "first A"}}]},
      {"name": "A", "children": [
        {"name": "B", "components": [{"type": "Probe", "fields": {"label": "B of the second A"}}]}]},
      {"name": "A", "template": "Enemy"},
      {"name": "N", "template": "Nest"},
      {"name": "W", "components": [
        {"type": "Probe", "fields": {"target": "A", "partner": "A/B"}},
        {"type": "Probe", "fields": {"target": "A/Head", "partner": "N/In/Head"}}]}
    ]})";
  SceneLoad load = loadText(engine, reg, scene, files.path());
  ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
  GameObject* w = engine.find("W");
  ASSERT_NE(w, nullptr);
  // A null object or a missing Probe gives "none", so a wrong reference fails the comparison
  // instead of crashing the test.
  auto label = [](GameObject* o) {
    Probe* p = o ? o->getComponent<Probe>() : nullptr;
    return p ? p->label : std::string("none");
  };
  // W holds two Probes, so they are fetched by their position in the file's list, which
  // getComponent by type could not tell apart.
  auto* first = dynamic_cast<Probe*>(w->component(0));
  auto* second = dynamic_cast<Probe*>(w->component(1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(label(first->target.get()), "first A");
  EXPECT_EQ(first->partner->label, "B of the second A");
  ASSERT_NE(second->target.get(), nullptr);
  // Count 1 comes from the Enemy template: the first A's Probe keeps the default 0 and the second
  // A has no Probe.
  EXPECT_EQ(second->target->transform().parent()->gameObject().getComponent<Probe>()->count, 1)
      << "A/Head is the head of the copy named A";
  GameObject* nest = engine.find("N");
  ASSERT_NE(nest, nullptr);
  ASSERT_EQ(nest->transform().childCount(), 2);
  // The two Heads share one path, so the expected one is reached through the first child and not
  // by a search from the engine.
  EXPECT_EQ(&second->partner->gameObject(), &nest->transform().child(0)->find("Head")->gameObject())
      << "N/In/Head is in the first copy named In";
}
