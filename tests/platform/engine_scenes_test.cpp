/*
 * Drives an engine one frame at a time and checks when a requested scene load takes effect and
 * what it leaves behind. The fixture registers its builders and loads the first at once; the tests
 * then request loads, mostly through a one-shot component action or directly, and step the engine
 * to have them applied. The last test builds its own engine on a temporary folder and reads
 * preferences back from disk to see when writes land.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"

#include "support/temp_folder.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The action is cleared after it runs, so it fires in one update only. That touches the component
// after a load was requested, which works because the old scene lives until the end of the frame.
struct Loader : Component {
  std::function<void(Engine&)> action;
  void onUpdate() override {
    if (action) action(engine());
    action = nullptr;
  }
};

class ScenesTest : public ::testing::Test {
 protected:
  ScenesTest() {
    // Registration order sets the build index: Start is 0, Menu 1, Game 2, and the tests rely on
    // it.
    for (const char* name : {"Start", "Menu", "Game"})
      engine.scenes().add(name, [name](Engine& e, std::string&) {
        e.createObject(std::string(name) + "Root").addComponent<Loader>();
        return true;
      });
    // Creates an object before failing, so there is something half built to clean up.
    engine.scenes().add("Broken", [](Engine& e, std::string& error) {
      e.createObject("HalfBuilt");
      error = "line 3: unknown component 'Nope'";
      return false;
    });
    EXPECT_TRUE(engine.scenes().loadNow(0));
  }
  // Looks the component up on every call, because each load replaces the root that carries it.
  Loader& loader() { return *engine.findObjectOfType<Loader>(); }
  Engine engine;
};

TEST_F(ScenesTest, LoadByIndexAndByNameIsAppliedAtTheEndOfTheFrame) {
  // Reports through a pointer to a local of the test, since the load removes the probe itself.
  struct Probe : Component {
    bool* sawOld;
    explicit Probe(bool* s) : sawOld(s) {}
    void onGui() override { *sawOld = engine().find("StartRoot") != nullptr; }
  };
  bool sawOld = false;
  engine.createObject("Probe").addComponent<Probe>(&sawOld);
  loader().action = [](Engine& e) { e.scenes().load(1); };
  engine.step(kFrame);
  EXPECT_TRUE(sawOld) << "the old scene runs to the end of the frame";
  EXPECT_EQ(engine.scenes().activeName(), "Menu");
  EXPECT_EQ(engine.find("StartRoot"), nullptr);
  EXPECT_NE(engine.find("MenuRoot"), nullptr);

  loader().action = [](Engine& e) { e.scenes().load("Game"); };
  engine.step(kFrame);
  EXPECT_EQ(engine.scenes().activeIndex(), 2);
}

TEST_F(ScenesTest, KeptObjectsSurviveAndTheRestAreDestroyed) {
  GameObject& keeper = engine.createObject("Keeper");
  // Only the parent is marked as kept; the child has to survive through it.
  engine.createObject("Child", &keeper.transform());
  engine.keepAcrossLoads(keeper);
  // A Ref turns false once its object is destroyed, so both can be tested after the load.
  Ref<GameObject> kept(&keeper);
  Ref<GameObject> root(engine.find("StartRoot"));
  engine.scenes().load(1);
  engine.step(kFrame);
  EXPECT_TRUE(kept);
  EXPECT_NE(engine.find("Keeper/Child"), nullptr);
  EXPECT_FALSE(root);
}

TEST_F(ScenesTest, FailedBuildLeavesThePreviousSceneAndNoHalfBuiltObjects) {
  engine.log().startCapture();
  engine.scenes().load("Broken");
  engine.step(kFrame);
  EXPECT_EQ(engine.scenes().activeName(), "Start");
  EXPECT_NE(engine.find("StartRoot"), nullptr);
  EXPECT_EQ(engine.find("HalfBuilt"), nullptr);
  for (std::size_t i = 0; i < engine.objectCount(); ++i)
    EXPECT_NE(engine.objectAt(i).name(), "HalfBuilt");
  EXPECT_THAT(engine.scenes().lastError(), ::testing::HasSubstr("unknown component 'Nope'"));
  EXPECT_TRUE(engine.log().capturedContains("Scene 'Broken' failed to load"));
}

TEST_F(ScenesTest, HeldBackAsyncLoadWaitsAtPointNineUntilActivationIsAllowed) {
  auto op = engine.scenes().loadAsync("Game");
  // Must be cleared before the first step, or the load could activate during the loop.
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) engine.step(kFrame);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.scenes().activeName(), "Start");
  op->allowSceneActivation = true;
  engine.step(kFrame);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(engine.scenes().activeName(), "Game");
}

TEST_F(ScenesTest, UnknownScenesAreRefusedWithALogLine) {
  engine.log().startCapture();
  // Only indexes 0 to 3 are registered here.
  engine.scenes().load(9);
  engine.scenes().load("Nowhere");
  engine.step(kFrame);
  EXPECT_EQ(engine.scenes().activeName(), "Start");
  EXPECT_TRUE(engine.log().capturedContains("build index 9"));
  EXPECT_TRUE(engine.log().capturedContains("'Nowhere'"));
}

// What the file on disk holds for `key` right now, or -1.
int onDisk(const std::filesystem::path& folder, const char* key) {
  // A separate store reads the folder anew, so the answer comes from disk and not from the
  // engine's memory.
  Log log;
  PrefStore reread(folder, log);
  reread.load();
  return reread.getInt(key, -1);
}

TEST(ScenesSavingTest, AFrameHandsItsWritesOffALoadCanWaitForThemAndQuitAlwaysDoes) {
  testsupport::TempFolder data;
  EngineOptions options;
  options.dataDir = data.path();
  // Differs from the -1 of a missing key, so a build that never ran can be told apart.
  int seenByBuild = -2;
  {
    Engine engine(options);
    engine.scenes().add("Start", [](Engine& e, std::string&) {
      e.createObject("Root").addComponent<Loader>();
      return true;
    });
    engine.scenes().add("Next", [&](Engine&, std::string&) {
      seenByBuild = onDisk(data.path(), "progress");
      return true;
    });
    ASSERT_TRUE(engine.scenes().loadNow(0));
    engine.prefs().setInt("progress", 1);
    engine.step(kFrame);
    // The step only hands the write over; without this wait the read below could come too early.
    engine.prefs().waitForWriter();
    EXPECT_EQ(onDisk(data.path(), "progress"), 1) << "the frame's write reached the disk";

    engine.findObjectOfType<Loader>()->action = [](Engine& e) {
      e.prefs().setInt("progress", 2);
      e.scenes().saveBeforeLoad();
      e.scenes().load("Next");
    };
    engine.step(kFrame);
    EXPECT_EQ(seenByBuild, 2) << "the load waited for the write of its own frame";

    // No step follows, so only the engine's destruction at the end of this scope can save the 3.
    engine.prefs().setInt("progress", 3);  // changed after the last frame
  }
  EXPECT_EQ(onDisk(data.path(), "progress"), 3) << "quitting saved everything";
}

}  // namespace
