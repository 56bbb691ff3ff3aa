/*
 * Calls runHeadless inside the test process on small scenes and checks its return value, its two
 * output streams and what stays in the data folder. Scenes count their runs in the preference
 * store, so a second run on the same folder shows whether the first was saved. This is how the
 * tests check seeds, the data folder lock and stopping by signal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/demo_scene.h"
#include "app/headless_runner.h"
#include "app/product.h"
#include "platform/app/data_lock.h"
#include "platform/log/log.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"

using namespace sniper;

namespace {

// Runs the code demo scene and returns only the normal output. The error stream appears in the
// failure message when the result is not 0.
std::string run(const RunOptions& o) {
  std::ostringstream out, err;
  EXPECT_EQ(runHeadless(
                o, [](platform::Engine& e) { addCodeDemoScene(e); }, out, err),
            0)
      << err.str();
  return out.str();
}

TEST(HeadlessRunner, SameSeedGivesTheSameOutputAndProgressPersists) {
  testsupport::TempFolder tmp{"sniper-runner"};
  RunOptions o;
  o.headless = true;
  o.frames = 600;
  o.seed = 7;
  o.dataDir = (tmp.path() / "a").string();
  std::string first = run(o);
  EXPECT_THAT(first, ::testing::HasSubstr("demo runs so far: 1"));
  // The output includes the run counter, so an equal result needs a new folder; a second run in
  // "a" would print 2 instead of 1.
  o.dataDir = (tmp.path() / "b").string();
  EXPECT_EQ(run(o), first) << "a fresh data folder and the same seed repeat the run exactly";
  EXPECT_THAT(run(o), ::testing::HasSubstr("demo runs so far: 2"));
  o.seed = 8;
  // A new folder again, or the counter alone would make the outputs differ and the seed would
  // prove nothing.
  o.dataDir = (tmp.path() / "c").string();
  EXPECT_NE(run(o), first);
}

TEST(HeadlessRunner, StopsAfterTheFramesAsked) {
  testsupport::TempFolder tmp{"sniper-runner"};
  RunOptions o;
  o.headless = true;
  o.frames = 10;
  o.dataDir = (tmp.path() / "d").string();
  EXPECT_THAT(run(o), ::testing::HasSubstr("Ran 10 frames in scene 'code_demo'"));
}

TEST(HeadlessRunner, ASecondCopyOnTheSameDataFolderSaysSoAndSavesNothing) {
  testsupport::TempFolder tmp{"sniper-runner"};
  RunOptions o;
  o.headless = true;
  o.frames = 600;
  o.dataDir = (tmp.path() / "f").string();
  EXPECT_THAT(run(o), ::testing::HasSubstr("demo runs so far: 1"));
  {
    std::filesystem::create_directories(*o.dataDir);
    // Held until the end of this block, so the run inside it meets a locked folder and the run
    // after it does not.
    platform::DataFolderLock first;  // the copy that is already running
    std::string why;
    ASSERT_EQ(first.take(*o.dataDir, sniper::kProduct, why),
              platform::DataFolderLock::Result::Taken)
        << why;
    std::ostringstream out, err;
    ASSERT_EQ(runHeadless(
                  o, [](platform::Engine& e) { addCodeDemoScene(e); }, out, err),
              0);
    EXPECT_THAT(err.str(), ::testing::HasSubstr("another copy of the game is using the data "
                                                "folder"));
    EXPECT_THAT(err.str(), ::testing::HasSubstr("this copy runs without saving progress"));
    // The locked-out copy still reads the stored 1 and counts itself as 2, but that 2 is not
    // written.
    EXPECT_THAT(out.str(), ::testing::HasSubstr("demo runs so far: 2"));
  }
  EXPECT_THAT(run(o), ::testing::HasSubstr("demo runs so far: 2"))
      << "the second copy's run was not stored; the lock went with the first copy";
}

// A scene that never ends by itself and counts its runs in the store.
bool buildIdleScene(platform::Engine& e, std::string&) {
  // The first run on a folder finds no key and counts from 0, so it logs 1.
  int runs = e.prefs().getInt("IdleRuns", 0) + 1;
  e.prefs().setInt("IdleRuns", runs);
  e.log().debug("idle runs so far: " + std::to_string(runs));
  e.createObject("Idle");
  return true;
}

TEST(HeadlessRunner, ARunWithoutAFrameCountEndsCleanlyOnSigtermOrSigint) {
  testsupport::TempFolder tmp{"sniper-runner"};
  auto idle = [](platform::Engine& e) { e.scenes().add("idle", buildIdleScene); };
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    RunOptions o;
    o.headless = true;
    // A folder for each signal, so the counter starts at 1 both times.
    o.dataDir = (tmp.path() / ("g" + std::to_string(signal))).string();
    // runHeadless blocks this thread, so another one sends the signal. The 300 ms give the run
    // time to start handling signals; before that, the default action would end the whole test
    // process.
    std::thread sender([signal] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::kill(::getpid(), signal);
    });
    std::ostringstream out, err;
    EXPECT_EQ(runHeadless(o, idle, out, err), 0);  // no frame count: only the signal ends it
    // A std::thread destroyed while still joinable terminates the program, so the join must come
    // before the end of the loop body.
    sender.join();
    EXPECT_THAT(out.str(), ::testing::HasSubstr(std::string("Stopped by ") +
                                                (signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                                                " at the end of frame"));
    EXPECT_THAT(out.str(), ::testing::HasSubstr("Ran "));
    // One more frame on the same folder: a count of 2 means the run ended by the signal had saved
    // its 1.
    o.frames = 1;
    std::ostringstream again;
    EXPECT_EQ(runHeadless(o, idle, again, err), 0);
    EXPECT_THAT(again.str(), ::testing::HasSubstr("idle runs so far: 2"))
        << "the store was written";
  }
}

TEST(HeadlessRunner, UnknownSceneAndBadScriptFail) {
  testsupport::TempFolder tmp{"sniper-runner"};
  RunOptions o;
  o.headless = true;
  o.dataDir = (tmp.path() / "e").string();
  o.scene = "nowhere";
  std::ostringstream out, err;
  auto reg = [](platform::Engine& e) { addCodeDemoScene(e); };
  // An unknown scene gives 1, while an input script that cannot be loaded gives 2 below.
  EXPECT_EQ(runHeadless(o, reg, out, err), 1);
  EXPECT_THAT(err.str(), ::testing::HasSubstr("'nowhere' is not in the build list"));
  // Cleared so that the script is the only thing left to fail.
  o.scene.clear();
  o.inputScript = "/nonexistent/script.txt";
  EXPECT_EQ(runHeadless(o, reg, out, err), 2);
}

}  // namespace
