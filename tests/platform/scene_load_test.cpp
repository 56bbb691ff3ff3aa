/*
 * Runs scenes from files on disk through the build list, the scene manager and the check command.
 * The fixture writes a small assets folder with two scenes, and tests add or overwrite files in it
 * before they load. What bound operations did is seen through a list of strings that a Probe
 * appends to, once the test has pointed it there after the load.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/scene/build_list.h"
#include "platform/scene/check_command.h"
#include "scene_test_types.h"

using namespace scene_test;

namespace {

// The folder is made anew for each test, so files overwritten by one are not seen by another.
class SceneFiles : public ::testing::Test {
 protected:
  SceneFiles() {
    registerTestTypes(reg);
    files.write("build_list.json", R"({"format": "sniper-build-list", "scenes": [
      {"index": 0, "name": "menu", "file": "scenes/menu.scene.json"},
      {"index": 1, "name": "game", "file": "scenes/game.scene.json"}]})");
    // The menu fills onHold inline and onClick through the bindings block, so one scene covers
    // both ways to bind.
    files.write("scenes/menu.scene.json", R"({"objects": [{"name": "Menu", "components": [
      {"type": "Probe"},
      {"type": "Clicker", "fields": {"onHold": [{"target": "Menu", "component": "Probe", "op": "Add", "arg": 2}]}}]}],
      "bindings": [{"object": "Menu", "component": "Clicker", "field": "onClick", "calls": [
        {"target": "Menu", "component": "Probe", "op": "Bump"},
        {"target": "Menu", "component": "Probe", "op": "Add", "arg": 3},
        {"target": "Menu", "component": "Probe", "op": "Arm", "arg": true},
        {"target": "Menu", "component": "Probe", "op": "SetSpeed", "arg": 2}]}]})");
    files.write("scenes/game.scene.json", R"({"objects": [{"name": "Game"}]})");
  }
  Registry reg;
  TempFolder files;
};

// A hold between two clicks shows that the two lists stay apart and that a click does not use up
// its list.
TEST_F(SceneFiles, ClickListsCallEachOperationOncePerClickInOrder) {
  Engine engine;
  std::string error;
  ASSERT_TRUE(addBuildList(engine, reg, files.path() / "build_list.json", error)) << error;
  ASSERT_TRUE(engine.scenes().loadNow("menu")) << engine.scenes().lastError();
  std::vector<std::string> calls;
  // Set after the load, because the Probe does not exist before it; operations are recorded from
  // here on.
  engine.find("Menu")->getComponent<Probe>()->calls = &calls;
  Clicker* button = engine.findObjectOfType<Clicker>();
  button->click();
  button->hold();
  button->click();
  // The order is that of the bindings block. SetSpeed is given the integer 2 in the file and still
  // reaches the operation as a float, hence 2.000000.
  const std::vector<std::string> once = {"Menu: Bump", "Menu: Add 3", "Menu: Arm on",
                                         "Menu: SetSpeed 2.000000"};
  std::vector<std::string> expected = once;
  expected.push_back("Menu: Add 2");
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(calls, expected);
}

// The inline list holds Bump and the block holds three Adds, so a merge of the two would show up
// as a Bump among the calls.
TEST_F(SceneFiles, BindingsBlockReplacesAnInlineClickListOfTheSameField) {
  std::string scene = R"({"objects": [{"name": "B", "components": [{"type": "Probe"},
      {"type": "Clicker", "fields": {"onClick": [
        {"target": "B", "component": "Probe", "op": "Bump"}]}}]}],
    "bindings": [{"object": "B", "component": "Clicker", "field": "onClick", "calls": [
      {"target": "B", "component": "Probe", "op": "Add", "arg": 1},
      {"target": "B", "component": "Probe", "op": "Add", "arg": 2},
      {"target": "B", "component": "Probe", "op": "Add", "arg": 3}]}]})";
  Engine engine;
  SceneLoad load = loadText(engine, reg, scene);
  ASSERT_TRUE(load.ok()) << joinProblems(load.problems);
  std::vector<std::string> calls;
  engine.find("B")->getComponent<Probe>()->calls = &calls;
  engine.findObjectOfType<Clicker>()->click();
  EXPECT_EQ(calls, (std::vector<std::string>{"B: Add 1", "B: Add 2", "B: Add 3"}));
}

TEST_F(SceneFiles, ABrokenSceneFileLeavesThePreviousSceneRunning) {
  Engine engine;
  std::string error;
  ASSERT_TRUE(addBuildList(engine, reg, files.path() / "build_list.json", error)) << error;
  ASSERT_TRUE(engine.scenes().loadNow(0));
  // The build list was read before this write, so the broken text is met only when the scene is
  // loaded. Game comes before the faulty object and must not be left behind either.
  files.write(
      "scenes/game.scene.json",
      R"({"objects": [{"name": "Game"}, {"name": "Bad", "components": [{"type": "Probe", "fields": {"target": "Nowhere"}}]}]})");
  engine.scenes().load("game");
  // load() is followed by one frame before the result is looked at, unlike loadNow(), whose result
  // is checked at once.
  engine.step(1.0 / 60);
  // The menu must still be active and its objects alive, so the old scene may not be dropped
  // before the new one is known to be good.
  EXPECT_EQ(engine.scenes().activeName(), "menu");
  EXPECT_NE(engine.find("Menu"), nullptr);
  EXPECT_EQ(engine.find("Game"), nullptr);
  EXPECT_NE(engine.scenes().lastError().find(
                "object 'Bad', component 'Probe', field 'target': there is no object 'Nowhere'"),
            std::string::npos)
      << engine.scenes().lastError();

  // The same name loads once the file is mended, so the failed attempt has not blocked the scene.
  files.write("scenes/game.scene.json", R"({"objects": [{"name": "Game"}]})");
  engine.scenes().load("game");
  engine.step(1.0 / 60);
  EXPECT_EQ(engine.scenes().activeName(), "game") << "the file is read at each load";
}

TEST_F(SceneFiles, BuildListProblemsAddNoScene) {
  // Indexes must start at 0, so a list whose only entry says 1 is refused as a whole.
  files.write("bad/build_list.json",
              R"({"scenes": [{"index": 1, "name": "x", "file": "x.scene.json"}]})");
  Engine engine;
  std::string error;
  EXPECT_FALSE(addBuildList(engine, reg, files.path() / "bad/build_list.json", error));
  EXPECT_NE(error.find("expected index 0"), std::string::npos) << error;
  EXPECT_EQ(engine.scenes().count(), 0);
}

TEST_F(SceneFiles, BuildListEntriesMustBeSceneFilesInsideTheAssets) {
  // These two files exist, so the refusals below come from the kind of name or the path and not
  // from a missing file.
  files.write("bad/t.template.json", R"({"objects": []})");
  files.write("outside.scene.json", R"({"objects": []})");
  // The assets folder is the one the build list lies in, here "bad", so "../outside.scene.json"
  // leaves it. The passwd entries also lack the scene ending, yet the path message is expected for
  // them, which means the path is judged before the ending.
  const struct {
    const char* file;
    const char* expected;
  } cases[] = {
      {"t.template.json", "'t.template.json' is not a scene file (*.scene.json)"},
      {"build_list.json", "'build_list.json' is not a scene file"},
      {"../outside.scene.json", "is not a plain path inside the assets folder"},
      {"../../../../etc/passwd", "is not a plain path inside the assets folder"},
      {"/etc/passwd", "is not a plain path inside the assets folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each round overwrites the same list with one entry whose index is valid, leaving the file
    // name as the only fault.
    files.write(
        "bad/build_list.json",
        std::string(R"({"scenes": [{"index": 0, "name": "x", "file": ")") + c.file + "\"}]}");
    Engine engine;
    std::string error;
    EXPECT_FALSE(addBuildList(engine, reg, files.path() / "bad/build_list.json", error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST_F(SceneFiles, CheckCommandPrintsOneLinePerProblemOrASummary) {
  std::ostringstream good;
  // With no arguments the command checks the folder given last; the fixture's two scenes and its
  // build list make up the counts.
  EXPECT_EQ(runCheckCommand({}, good, reg, files.path()), 0) << good.str();
  EXPECT_EQ(good.str(), "checked 2 scenes, 0 templates and 1 build lists: no problems\n");

  // Neither new file is in the build list, so they are found only because the folder itself is
  // searched. -1 has the right type for count and is refused for its value.
  files.write(
      "scenes/neg.scene.json",
      R"({"objects": [{"name": "N", "components": [{"type": "Probe", "fields": {"count": -1}}]}]})");
  files.write("scenes/typo.scene.json",
              R"({"objects": [{"name": "T", "components": [{"type": "Prob"}]}]})");
  std::ostringstream bad;
  // The argument replaces the default folder, so "unused" is never looked up. The result is 1
  // although there are two problems: it tells failure, not a count.
  EXPECT_EQ(runCheckCommand({files.path().string()}, bad, reg, "unused"), 1);
  // The exact text also fixes the order, neg before typo, and that good files print nothing and no
  // summary follows.
  EXPECT_EQ(bad.str(),
            (files.path() / "scenes/neg.scene.json").string() +
                ": object 'N', component 'Probe', field 'count': must not be negative\n" +
                (files.path() / "scenes/typo.scene.json").string() +
                ": object 'T', component 'Prob': unknown component 'Prob' (at "
                "/objects/0/components/0/type)\n");
  std::ostringstream missing;
  // A path that does not exist counts as a problem, so a mistyped argument cannot pass as a
  // successful check.
  EXPECT_EQ(runCheckCommand({"no/such/file.scene.json"}, missing, reg, "unused"), 1);
  EXPECT_EQ(missing.str(), "no/such/file.scene.json: no such file or folder\n");
}

// Mode's values are Off, On and Auto in that order, and the number 1 gives On.
TEST_F(SceneFiles, EnumFieldsTakeAValueByNameOrByItsNumber) {
  files.write("scenes/game.scene.json", R"({"objects": [
    {"name": "ByName", "components": [{"type": "Probe", "fields": {"mode": "Auto"}}]},
    {"name": "ByNumber", "components": [{"type": "Probe", "fields": {"mode": 1}}]}]})");
  Engine engine;
  std::string error;
  ASSERT_TRUE(addBuildList(engine, reg, files.path() / "build_list.json", error)) << error;
  ASSERT_TRUE(engine.scenes().loadNow("game")) << engine.scenes().lastError();
  EXPECT_EQ(engine.find("ByName")->getComponent<Probe>()->mode, Mode::Auto);
  EXPECT_EQ(engine.find("ByNumber")->getComponent<Probe>()->mode, Mode::On);
}

// The first binding has no "arg" and must still run, so its line ends right after "Say ".
TEST_F(SceneFiles, ATextOperationBoundWithoutATextGetsTheEmptyText) {
  files.write("scenes/game.scene.json", R"({"objects": [{"name": "Game", "components": [
      {"type": "Probe"},
      {"type": "Clicker", "fields": {"onClick": [
        {"target": "Game", "component": "Probe", "op": "Say"},
        {"target": "Game", "component": "Probe", "op": "Say", "arg": "hi"}]}}]}]})");
  Engine engine;
  std::string error;
  ASSERT_TRUE(addBuildList(engine, reg, files.path() / "build_list.json", error)) << error;
  ASSERT_TRUE(engine.scenes().loadNow("game")) << engine.scenes().lastError();
  std::vector<std::string> calls;
  engine.find("Game")->getComponent<Probe>()->calls = &calls;
  engine.findObjectOfType<Clicker>()->click();
  EXPECT_EQ(calls, (std::vector<std::string>{"Game: Say ", "Game: Say hi"}));
}

}  // namespace
